#pragma once
// A plain description of an object tree made of meshes: what the person, car and rifle builders
// produce. The same description can be built into a scene (Build) or written out by the scene
// generator as template data, so both always agree on names and poses.
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

struct ArtNode {
    std::string name;
    std::string mesh; ///< mesh library name; empty: an empty pivot
    Color color;      ///< inline colour of the mesh renderer
    std::string shader = "Standard";
    Vec3 position{0}; ///< local position
    Vec3 euler{0};    ///< local rotation, Euler degrees
    Vec3 scale{1};    ///< local scale
    bool active = true;
    std::vector<ArtNode> children;

    /// A node with a name, a mesh (empty: a pivot), a colour and a local position.
    static ArtNode Make(std::string name, std::string mesh = {}, Color color = {}, Vec3 position = Vec3(0)) {
        ArtNode n;
        n.name = std::move(name);
        n.mesh = std::move(mesh);
        n.color = color;
        n.position = position;
        return n;
    }

    ArtNode& Add(ArtNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
    /// The descendant at a slash-separated path of names below this node; nullptr if none.
    const ArtNode* Find(std::string_view path) const;
    /// Every path below this node ("Hips", "Hips/Spine", ...), depth first.
    std::vector<std::string> Paths() const;
};

/// Creates the tree as objects of `scene` (under `parent` when given, which must be in that scene),
/// each with a MeshFilter and MeshRenderer where it names a mesh. Returns the root object.
GameObject* BuildArt(const ArtNode& node, Scene& scene, Transform* parent = nullptr);

} // namespace engine
