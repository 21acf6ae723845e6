/*
 * Turns a tree of plain nodes into scene objects and answers path queries on that tree. Paths
 * start below the node that is asked, so its own name is not part of them, and Paths lists them in
 * the form Find takes. BuildArt walks the nodes top down, creating each parent before its
 * children.
 */
#include "engine/art/ArtNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {
void CollectPaths(const ArtNode& node, const std::string& prefix, std::vector<std::string>& out) {
    for (const ArtNode& child : node.children) {
        std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
        out.push_back(path);
        CollectPaths(child, path, out);
    }
}
} // namespace

// Walks down one name at a time. An empty path gives this node, "Hips/" gives the same node as
// "Hips", and of siblings with equal names the first one wins.
const ArtNode* ArtNode::Find(std::string_view path) const {
    const ArtNode* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const ArtNode* next = nullptr;
        for (const ArtNode& child : at->children)
            if (child.name == head) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

std::vector<std::string> ArtNode::Paths() const {
    std::vector<std::string> out;
    CollectPaths(*this, "", out);
    return out;
}

GameObject* BuildArt(const ArtNode& node, Scene& scene, Transform* parent) {
    GameObject* object = scene.CreateObject(node.name, parent);
    Transform& t = object->transform();
    t.SetLocalPosition(node.position);
    t.SetLocalEulerAngles(node.euler);
    t.SetLocalScale(node.scale);
    // A pivot gets no mesh components, so its colour and shader go unused.
    if (!node.mesh.empty()) {
        object->AddComponent<MeshFilter>()->mesh = node.mesh;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->color = node.color;
        renderer->shader = node.shader;
    }
    for (const ArtNode& child : node.children)
        BuildArt(child, scene, &t);
    // Comes last, so the node is switched off only once its whole subtree exists.
    if (!node.active) object->SetActive(false);
    return object;
}

} // namespace engine
