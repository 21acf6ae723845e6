/*
 * Turns loose data values into the form a field's type wants, and finds objects by slash path.
 * ConvertFieldValue switches on the type's kind and calls itself for list elements and record
 * fields, while rotations, colours and references go to helpers. A conversion either fills out and
 * returns true or returns false with a reason in error, and list and record levels prepend their
 * position as that reason travels up. References reach objects through the caller's RefResolver
 * and end up as ids. HoldsReference answers from the type alone, without a value.
 */
#include "engine/data/FieldConversion.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <cctype>

namespace engine {
namespace {

bool IsHexColour(const std::string& s) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    // The cast matters: isxdigit is undefined for negative arguments, and bytes outside ASCII are
    // negative where char is signed.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

bool ConvertColour(const Value& in, Value& out, std::string& error) {
    if (in.GetKind() == Value::Kind::Text) {
        const std::string& s = in.AsText();
        if (!IsHexColour(s)) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + in.Describe();
            return false;
        }
        // Each pair of digits becomes one channel: "#ff8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0, and the missing alpha is filled in as 1. The check above guarantees that
        // stoi sees hex digits and cannot throw.
        Value::List l;
        for (size_t i = 1; i + 1 < s.size(); i += 2)
            l.push_back(Value(double(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0));
        if (l.size() == 3) l.push_back(Value(1.0));
        out = Value(std::move(l));
        return true;
    }
    // Only the length is looked at here; whether the three elements are numbers is left to the
    // codec.
    if (in.GetKind() == Value::Kind::List && in.AsList().size() == 3) {
        Value::List l = in.AsList();
        l.push_back(Value(1.0));
        out = Value(std::move(l));
        return true;
    }
    out = in; // four numbers, or something the colour codec will refuse with its own reason
    return true;
}

// Three numbers are read as Euler degrees and written back through the Quat codec, so both
// accepted forms leave here as quaternion values.
bool ConvertRotation(const Value& in, Value& out, std::string& error) {
    if (in.GetKind() == Value::Kind::List && in.AsList().size() == 3) {
        Vec3 euler;
        if (!Codec<Vec3>::From(euler, in, error)) return false;
        out = Codec<Quat>::To(math::Euler(euler));
        return true;
    }
    // Passed on unchanged: neither the element kinds nor the quaternion's length is checked at
    // this point.
    if (in.GetKind() == Value::Kind::List && in.AsList().size() == 4) {
        out = in;
        return true;
    }
    error = "expected a rotation as [x, y, z] degrees or an [x, y, z, w] quaternion, got " + in.Describe();
    return false;
}

// Finds the target object first, then stores either its own id or that of one of its components,
// depending on the field's kind. Null is handled before refs is looked at, so a reference can be
// cleared even where no resolver is given.
bool ConvertReference(const Value& in, const TypeDesc& type, RefResolver* refs, Value& out,
                      std::string& error) {
    if (in.IsNull()) {
        out = Value();
        return true;
    }
    GameObject* target = nullptr;
    std::string what;
    if (!refs) {
        error = "references cannot be given here";
        return false;
    }
    if (in.GetKind() == Value::Kind::Text) {
        // Kept for the message at the end, which has to say which object or template lacks the
        // component.
        what = "'" + in.AsText() + "'";
        target = refs->ResolvePath(in.AsText(), error);
    } else if (in.GetKind() == Value::Kind::Record && in.AsRecord().keys.size() == 2 &&
               in.AsRecord().Find("path") && in.AsRecord().Find("component")) {
        // A component reference that names the component's type, for fields declared with a base
        // type (a control's listener may call any component of the object).
        const Value& path = *in.AsRecord().Find("path");
        const Value& typeName = *in.AsRecord().Find("component");
        if (path.GetKind() != Value::Kind::Text || typeName.GetKind() != Value::Kind::Text) {
            error = "expected {\"path\": text, \"component\": type name}";
            return false;
        }
        if (type.kind != FieldKind::ComponentRef) {
            error = "\"component\" names a component, but this field holds an object";
            return false;
        }
        const TypeInfo* named = TypeRegistry::Find(typeName.AsText());
        // A field type may come without a declared component type; wanted is then null and a
        // component of any registered type is accepted.
        const TypeInfo* wanted = type.componentType ? type.componentType() : nullptr;
        if (!named) {
            error = "unknown component type " + typeName.AsText();
            return false;
        }
        // Tested before the object is looked up, so a type that does not fit the field is reported
        // as such and not as a component missing from the object.
        if (wanted && !named->IsA(*wanted)) {
            error = typeName.AsText() + " is not a " + wanted->Name();
            return false;
        }
        target = refs->ResolvePath(path.AsText(), error);
        if (!target) return false;
        Component* c = target->GetComponent(*named);
        if (!c) {
            error = "'" + path.AsText() + "' has no " + typeName.AsText();
            return false;
        }
        out = Value(RefValue{c->Id()});
        return true;
    } else if (in.GetKind() == Value::Kind::Record && in.AsRecord().keys.size() == 1) {
        // The branch requires exactly one key, so values[0] is the argument that belongs to
        // keys[0].
        const Value::Record& r = in.AsRecord();
        const Value& arg = r.values[0];
        if (arg.GetKind() != Value::Kind::Text || (r.keys[0] != "path" && r.keys[0] != "template")) {
            error = "expected {\"path\": text} or {\"template\": file}";
            return false;
        }
        what = r.keys[0] == "template" ? "template " + arg.AsText() : "'" + arg.AsText() + "'";
        target = r.keys[0] == "template" ? refs->ResolveTemplate(arg.AsText(), error)
                                         : refs->ResolvePath(arg.AsText(), error);
    } else {
        error = "expected a reference (a path, {\"path\": ...}, {\"template\": ...} or null), got " +
                in.Describe();
        return false;
    }
    // The resolver has already put its reason in error.
    if (!target) return false;
    if (type.kind == FieldKind::ObjectRef) {
        out = Value(RefValue{target->Id()});
        return true;
    }
    // The short forms do not name a component type, so the field's declared type decides which
    // component is taken; without one there is nothing to look for and the conversion fails.
    const TypeInfo* wanted = type.componentType ? type.componentType() : nullptr;
    Component* c = wanted ? target->GetComponent(*wanted) : nullptr;
    if (!c) {
        error = what + " has no " + (wanted ? wanted->Name() : std::string("component of the wanted type"));
        return false;
    }
    out = Value(RefValue{c->Id()});
    return true;
}

} // namespace

bool ConvertFieldValue(const Value& in, const TypeDesc& type, RefResolver* refs, Value& out,
                       std::string& error) {
    switch (type.kind) {
    case FieldKind::Quat:
        return ConvertRotation(in, out, error);
    case FieldKind::Enum:
        // Names become numbers here so that loose values compare with field values.
        if (in.GetKind() == Value::Kind::Text) {
            const EnumEntry* entry = type.FindEnum(in.AsText());
            if (!entry) {
                error = "unknown enum name " + in.Describe();
                return false;
            }
            out = Value(entry->value);
            return true;
        }
        // A number is not compared with the enum's entries here.
        out = in;
        return true;
    case FieldKind::Color:
        return ConvertColour(in, out, error);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        return ConvertReference(in, type, refs, out, error);
    case FieldKind::List: {
        if (in.GetKind() != Value::Kind::List) {
            error = "expected a list, got " + in.Describe();
            return false;
        }
        // Built aside and moved into out at the end, so a failing element leaves out as it was.
        Value::List result;
        result.reserve(in.AsList().size());
        for (size_t i = 0; i < in.AsList().size(); ++i) {
            Value item;
            if (!ConvertFieldValue(in.AsList()[i], *type.element, refs, item, error)) {
                // The position grows from the inside out. If field "mode" of element 3 fails, the
                // record level makes ".mode: reason" and this level turns it into "[3].mode:
                // reason". The colon is added just once, because an outer level sees a text that
                // already starts with a bracket or a dot.
                error = "[" + std::to_string(i) + "]" +
                        (error.starts_with("[") || error.starts_with(".") ? "" : ": ") + error;
                return false;
            }
            result.push_back(std::move(item));
        }
        out = Value(std::move(result));
        return true;
    }
    case FieldKind::Record: {
        if (in.GetKind() != Value::Kind::Record) {
            error = "expected a record of " + type.name + ", got " + in.Describe();
            return false;
        }
        // Holds only the fields given in the input, in their order; omitted ones are not filled in
        // with defaults.
        Value::Record result;
        const Value::Record& r = in.AsRecord();
        for (size_t i = 0; i < r.keys.size(); ++i) {
            const FieldInfo* f = type.record->fields.Find(r.keys[i]);
            if (!f) {
                error = "unknown field " + r.keys[i] + " of " + type.name;
                return false;
            }
            Value item;
            if (!ConvertFieldValue(r.values[i], *f->type, refs, item, error)) {
                error =
                    "." + r.keys[i] + (error.starts_with("[") || error.starts_with(".") ? "" : ": ") + error;
                return false;
            }
            result.Set(r.keys[i], std::move(item));
        }
        out = Value(std::move(result));
        return true;
    }
    default:
        out = in;
        return true;
    }
}

bool HoldsReference(const TypeDesc& type) {
    switch (type.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        return true;
    case FieldKind::List:
        // A list type without an element type counts as holding no references.
        return type.element && HoldsReference(*type.element);
    case FieldKind::Record:
        if (!type.record) return false;
        for (const FieldInfo& f : type.record->fields.fields)
            if (HoldsReference(*f.type)) return true;
        return false;
    default:
        return false;
    }
}

GameObject* FindUniqueByPath(const Scene& scene, const std::string& path, std::string& error) {
    return FindUniqueByPath(scene.roots(), path, error);
}

// Walks the tree one step at a time: for "A/B" it looks for A among the roots, then for B among
// A's children. Each level is scanned to its end instead of stopping at the first match, since
// only that reveals a second object of the same name.
GameObject* FindUniqueByPath(const std::vector<GameObject*>& rootObjects, const std::string& path,
                             std::string& error) {
    if (path.empty()) {
        error = "empty path";
        return nullptr;
    }
    const std::vector<Transform*>* level = nullptr;
    std::vector<Transform*> roots;
    // The roots are gathered as transforms so that the first level has the same form as the
    // children() of later ones.
    for (GameObject* g : rootObjects)
        roots.push_back(&g->transform());
    level = &roots;
    GameObject* found = nullptr;
    size_t start = 0;
    // With <= a trailing slash still yields a last, empty step: for "A/" start becomes 2, the
    // path's size, and the search goes on for a child with an empty name instead of returning A.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (Transform* t : *level) {
            // Objects on their way out are skipped, so a replacement with the same name does not
            // make the path ambiguous.
            if (t->gameObject().name() != step || t->gameObject().IsDestroying()) continue;
            if (found) {
                error = "path '" + path + "' is ambiguous: two objects named '" + step + "'";
                return nullptr;
            }
            found = &t->gameObject();
        }
        if (!found) {
            error = "no object at '" + path + "'";
            return nullptr;
        }
        if (slash == std::string::npos) break;
        // Points into the found object's own child list, so the hierarchy must not change during
        // the walk.
        level = &found->transform().children();
        start = slash + 1;
    }
    return found;
}

} // namespace engine
