#pragma once
// Turning the loose values of a data file (JSON as engine::Value) into the exact values a field
// table expects, guided by the field's TypeDesc, and back.
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

/// Answers the references a data file makes while it is converted.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    /// The object a slash path names (from the scene's or template's root); nullptr with a reason.
    virtual GameObject* ResolvePath(const std::string& path, std::string& error) = 0;
    /// The root object of a template file, loaded once; nullptr with a reason.
    virtual GameObject* ResolveTemplate(const std::string& file, std::string& error) = 0;
};

/// Converts `input` to the Value a field of type `type` accepts:
/// - bool, int, float, text, vectors and enums (a name or a number) pass through for the field's
///   own codec to check;
/// - a rotation is [x, y, z] Euler degrees or an [x, y, z, w] quaternion;
/// - a colour is [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa";
/// - lists and records are converted element by element (an unknown record field is an error);
/// - an object or component reference is null, a path "A/B/C", {"path": "A/B/C"} or
///   {"template": "templates/x.json"}; a component reference takes the field's declared component
///   type from the named object.
/// References need `refs`; without one any reference is an error. The reason names the position
/// inside the value ("[3].TimmerNumber: ...").
bool ConvertFieldValue(const Value& input, const TypeDesc& type, RefResolver* refs, Value& out,
                       std::string& error);

/// True when a value of this type can hold a reference (directly, or in a list or record).
bool HoldsReference(const TypeDesc& type);

/// Finds an object by slash path from the roots of `scene`. Unlike Scene::FindByPath, a path whose
/// step matches two siblings of the same name is refused as ambiguous: a reference must name one
/// object.
GameObject* FindUniqueByPath(const Scene& scene, const std::string& path, std::string& error);
/// The same among the given roots only (a template's own tree).
GameObject* FindUniqueByPath(const std::vector<GameObject*>& roots, const std::string& path,
                             std::string& error);

} // namespace engine
