#pragma once
#include "engine/core/Engine.h"
#include "engine/data/FieldConversion.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetReader;

/// Reads scene and template files (JSON) from one asset root (an AssetReader) and builds their
/// objects.
///
/// A scene file is {"objects": [object, ...]}; a template file is {"object": object}. An object is
///   {"name": "Canvas", "tag": "Untagged", "layer": 5, "active": true,
///    "position": [x, y, z], "rotation": [x, y, z] degrees or [x, y, z, w], "scale": [x, y, z],
///    "components": [{"type": "LevelManager", "m_levels": [...], ...}],
///    "children": [object, ...]}
/// with only "name" required. A component sets the fields it lists; the others keep the class's
/// defaults. See docs/scene-format.md.
///
/// Loading is all or nothing: objects and components are created first, references resolved
/// second, and on any error the caller gets false with a message naming the file, the object path,
/// the component and field, and the reason. Files are named relative to the asset root; absolute
/// names and ".." steps are refused.
class SceneLoader {
public:
    /// Deepest object nesting (children of children ...) a file may have.
    static constexpr int kMaxObjectDepth = 32;

    explicit SceneLoader(std::shared_ptr<const AssetReader> assets);
    /// Reads from the folder or zip archive `root` (tools and tests name theirs).
    explicit SceneLoader(const std::string& root);
    ~SceneLoader();

    /// The root's name; empty for a loader with no root (which reads nothing) or the bare root "".
    const std::string& assetFolder() const;
    const std::shared_ptr<const AssetReader>& assets() const { return m_assets; }

    /// Builds the objects of a scene file into `into`, a scene that is not live yet.
    bool LoadScene(const std::string& file, Scene& into, std::string& error);
    /// The same from a document already parsed; `file` only names it in messages.
    bool BuildScene(const Value& document, const std::string& file, Scene& into, std::string& error);

    /// The root of a template in Engine::Current().templateStore(), loaded on first use and then
    /// served from the cache. A template that reaches itself through template references is an
    /// error. nullptr with a reason on failure; a failed template leaves nothing in the store.
    GameObject* LoadTemplate(const std::string& file, std::string& error);

    /// A SceneBuilder for an engine scene list that loads `file` from this loader's root.
    SceneBuilder Builder(const std::string& file) const;

    /// The file a template root came from, or empty (used by the writer).
    static std::string TemplateFileOf(const GameObject& root);

private:
    std::shared_ptr<const AssetReader> m_assets;
    std::string m_openError; ///< why the root could not be opened, when it could not
    std::vector<std::string> m_templateStack; ///< templates being loaded, outermost first

    struct Pending;
    class Build;
    bool Resolve(const std::string& file, std::string& full, std::string& error) const;
};

} // namespace engine
