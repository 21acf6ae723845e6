/*
 * Resolves text paths such as Type.field[2].member against components in the running scenes, then
 * reads, writes or calls what they name. Locate parses the path, has Select pick the starting
 * component and lets Walk follow the steps into a Place, from which Read, Write and ResolveObject
 * continue; Call goes through ResolveObject. A Place holds a copy of the value, so changing an
 * inner element means storing the whole field again. Virtual fields and read forms sit in
 * process-wide tables keyed by type name. A selector must have passed CheckSelector before it
 * reaches Select, which reads its keys without testing their kinds.
 */
#include "engine/app/FieldAccess.h"

#include "engine/data/JsonValue.h"

#include <cmath>
#include <map>

namespace engine {
namespace {

// A field computed by functions instead of found in the component's reflected fields. The
// description is borrowed, not copied, so it must outlive the table entry. An empty setter makes
// the field read only.
struct VirtualField {
    const TypeDesc* type;
    FieldAccess::Getter get;
    FieldAccess::Setter set;
};

// Keyed by component type name, then by field name. The function-local static is built on first
// use, so registering during static initialisation works in whatever order the files are
// initialised.
std::map<std::string, std::map<std::string, VirtualField>>& VirtualFields() {
    static std::map<std::string, std::map<std::string, VirtualField>> fields;
    return fields;
}
std::map<std::string, std::vector<std::string>>& ReadForms() {
    static std::map<std::string, std::vector<std::string>> forms;
    return forms;
}

// The two kinds whose value is an object id, which has to be resolved before a path can continue
// through it.
bool IsRef(const TypeDesc& t) {
    return t.kind == FieldKind::ObjectRef || t.kind == FieldKind::ComponentRef;
}

// Judged by the game object alone; a component's own state plays no part.
bool IsLiveComponent(const Component* c) {
    return c->gameObject().activeInHierarchy() && !c->gameObject().IsDestroying();
}

// The active scene wins when both scenes have an object at the path.
GameObject* ObjectByPath(const std::string& path) {
    Engine& e = Engine::Current();
    if (GameObject* g = e.activeScene().FindByPath(path)) return g;
    return e.persistentScene().FindByPath(path);
}

// Loose values from a file compare with typed field values by meaning: numbers within float
// precision (a float field holding 0.4f equals 0.4), lists and records element by element.
bool SameValue(const Value& a, const Value& b) {
    // Tested before the kinds are compared, so an integer can equal a float. The tolerance is
    // absolute up to 1 and relative above: 1e-6 for 0.4, but 0.001 for 1000.
    if (a.IsNumber() && b.IsNumber()) {
        double x = a.AsNumber(), y = b.AsNumber();
        return std::fabs(x - y) <= 1e-6 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    }
    if (a.GetKind() != b.GetKind()) return false;
    if (a.GetKind() == Value::Kind::List) {
        if (a.AsList().size() != b.AsList().size()) return false;
        for (size_t i = 0; i < a.AsList().size(); ++i)
            if (!SameValue(a.AsList()[i], b.AsList()[i])) return false;
        return true;
    }
    if (a.GetKind() == Value::Kind::Record) {
        // One-sided: keys found only in b are ignored. Matches passes the wanted value as a, so
        // extra members in the actual record do not prevent a match.
        for (size_t i = 0; i < a.AsRecord().keys.size(); ++i) {
            const Value* other = b.AsRecord().Find(a.AsRecord().keys[i]);
            if (!other || !SameValue(a.AsRecord().values[i], *other)) return false;
        }
        return true;
    }
    return a == b;
}

} // namespace

void FieldAccess::RegisterVirtualField(const std::string& typeName, const std::string& field,
                                       const TypeDesc& type, Getter get, Setter set) {
    // Registering the same type and field again replaces the earlier entry.
    VirtualFields()[typeName][field] = {&type, std::move(get), std::move(set)};
}

void FieldAccess::RegisterReadForm(const std::string& typeName, std::vector<std::string> fields) {
    // The order of the names is the order in which ReadObject reads them; a second call for a type
    // replaces its list.
    ReadForms()[typeName] = std::move(fields);
}

// Splits the text without looking anything up. "Door.slots[2].size" gives the type "Door" and the
// steps slots, index 2 and size; a bare "Door" gives no steps, which later stands for the
// component itself.
bool FieldAccess::Parse(const std::string& path, std::string& typeName, std::vector<Segment>& segments,
                        std::string& error) {
    segments.clear();
    // Without a separator i is npos: the whole text becomes the type name and the loop below does
    // not run.
    size_t i = path.find_first_of(".[");
    typeName = path.substr(0, i);
    if (typeName.empty()) {
        error = "path '" + path + "' does not start with a type";
        return false;
    }
    while (i < path.size()) {
        Segment s;
        if (path[i] == '.') {
            size_t end = path.find_first_of(".[", i + 1);
            s.name = path.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (s.name.empty()) {
                error = "path '" + path + "' has an empty step";
                return false;
            }
            i = end == std::string::npos ? path.size() : end;
        } else {
            size_t close = path.find(']', i);
            std::string digits = close == std::string::npos ? "" : path.substr(i + 1, close - i - 1);
            // Empty digits cover both "[]" and a missing bracket. The limit of nine digits keeps
            // the number at 999999999 or less, which stoul can hold even where unsigned long has
            // 32 bits.
            if (digits.empty() || digits.size() > 9 ||
                digits.find_first_not_of("0123456789") != std::string::npos) {
                error = "path '" + path + "' has a bad index";
                return false;
            }
            s.isIndex = true;
            s.index = size_t(std::stoul(digits));
            i = close + 1;
        }
        segments.push_back(std::move(s));
    }
    return true;
}

// Looks a name up in order of closeness: the component's reflected fields, its virtual fields,
// then the built-in names of its game object. The accessors capture raw pointers, so they must not
// be used after the owner is gone. An unknown name returns false without a message, leaving the
// wording to the caller.
bool FieldAccess::FindAccessor(Object* owner, const std::string& name, Accessor& out) {
    if (auto* c = dynamic_cast<Component*>(owner)) {
        if (const FieldInfo* f = c->Type().Fields().Find(name)) {
            out.type = f->type;
            out.get = [c, f] { return f->get(c); };
            out.set = [c, f](const Value& v, std::string& e) { return f->set(c, v, e); };
            return true;
        }
        // Walks from the actual type towards its bases, so a virtual field of a derived type hides
        // one of the same name on a base.
        for (const TypeInfo* t = &c->Type(); t; t = t->Base()) {
            auto byType = VirtualFields().find(t->Name());
            if (byType == VirtualFields().end()) continue;
            auto it = byType->second.find(name);
            if (it == byType->second.end()) continue;
            const VirtualField& vf = it->second;
            out.type = vf.type;
            // The entry is captured by value, so an accessor already handed out is not affected
            // when the field is registered again.
            out.get = [c, vf] { return vf.get(*c); };
            out.set = [c, vf](const Value& v, std::string& e) {
                if (!vf.set) {
                    e = "read only";
                    return false;
                }
                return vf.set(*c, v, e);
            };
            return true;
        }
        // Lets a path name the object's properties straight from a component, as in Type.active. A
        // component field with the same name has already won by this point.
        return FindAccessor(&c->gameObject(), name, out);
    }
    auto* g = dynamic_cast<GameObject*>(owner);
    if (!g) return false;
    if (name == "active") {
        out.type = &Codec<bool>::Desc();
        out.get = [g] { return Value(g->activeSelf()); };
        out.set = [g](const Value& v, std::string& e) {
            bool b;
            if (!Codec<bool>::From(b, v, e)) return false;
            g->SetActive(b);
            return true;
        };
    } else if (name == "activeInHierarchy") {
        out.type = &Codec<bool>::Desc();
        out.get = [g] { return Value(g->activeInHierarchy()); };
        out.set = [](const Value&, std::string& e) {
            e = "read only";
            return false;
        };
    } else if (name == "name" || name == "tag") {
        // The choice is captured as a bool because the name parameter is a reference that may no
        // longer be valid when the accessor runs.
        bool isName = name == "name";
        out.type = &Codec<std::string>::Desc();
        out.get = [g, isName] { return Value(isName ? g->name() : g->tag()); };
        out.set = [g, isName](const Value& v, std::string& e) {
            std::string s;
            if (!Codec<std::string>::From(s, v, e)) return false;
            isName ? g->SetName(s) : g->SetTag(s);
            return true;
        };
    } else if (name == "position" || name == "rotation") {
        // Where the object is in the world: its position, and its rotation as Euler degrees
        // [x, y, z] (0..360), as scene files write them. Read only: scripts move objects through
        // the game's own verbs and fields.
        const bool isPosition = name == "position";
        out.type = &Codec<Vec3>::Desc();
        out.get = [g, isPosition] {
            return Codec<Vec3>::To(isPosition ? g->transform().position() : g->transform().eulerAngles());
        };
        out.set = [](const Value&, std::string& e) {
            e = "read only";
            return false;
        };
    } else if (name == "layer") {
        out.type = &Codec<int>::Desc();
        out.get = [g] { return Value(g->layer()); };
        out.set = [g](const Value& v, std::string& e) {
            int layer;
            if (!Codec<int>::From(layer, v, e)) return false;
            // Checked before SetLayer, so a refused number leaves the object's layer unchanged.
            if (layer < 0 || layer > 31) {
                e = "layer must be 0-31";
                return false;
            }
            g->SetLayer(layer);
            return true;
        };
    } else {
        return false;
    }
    return true;
}

// Keeps the place in one of two states. Without a field, owner is the object reached so far. With
// one, field is the accessor on that owner, value and type describe the current depth, and inner
// lists the steps taken inside the field. No steps at all leave the start object as the result.
bool FieldAccess::Walk(Object* start, const std::vector<Segment>& segments, Place& place,
                       std::string& error) {
    place = Place{};
    place.owner = start;
    std::string walked;
    for (const Segment& s : segments) {
        std::string step = s.isIndex ? "[" + std::to_string(s.index) + "]" : "." + s.name;
        // A reference is followed only when another step comes after it. A path that ends on a
        // reference keeps the reference itself, so Write can replace it and ResolveObject can
        // resolve it.
        if (place.hasField && IsRef(*place.type)) {
            if (s.isIndex) {
                error = walked + " is a reference, not a list";
                return false;
            }
            Object* target = place.value.IsNull() ? nullptr : Object::Resolve(place.value.AsRef().id);
            if (!target) {
                error = walked + " is null";
                return false;
            }
            // The path starts afresh on the target, so a later write goes to the target's field
            // and not to the field that held the reference.
            place.owner = target;
            place.hasField = false;
        }
        if (!place.hasField) {
            if (s.isIndex || !FindAccessor(place.owner, s.name, place.field)) {
                error =
                    "no field " + step.substr(s.isIndex ? 0 : 1) + (walked.empty() ? "" : " on " + walked);
                return false;
            }
            place.hasField = true;
            // Steps taken inside a field of the previous owner do not apply to this one.
            place.inner.clear();
            place.value = place.field.get();
            place.type = place.field.type;
        } else if (s.isIndex) {
            if (place.type->kind != FieldKind::List) {
                error = walked + " is not a list";
                return false;
            }
            if (s.index >= place.value.AsList().size()) {
                error = walked + step + " is out of range (" + std::to_string(place.value.AsList().size()) +
                        " elements)";
                return false;
            }
            // The element lives inside place.value, so it is copied out before the assignment
            // destroys the list that holds it.
            Value next = place.value.AsList()[s.index];
            place.value = std::move(next);
            place.type = place.type->element;
            place.inner.push_back(s);
        } else {
            // The member must exist both in the record's description, which supplies its type, and
            // in the value; a lack of either gives the same error.
            const FieldInfo* f =
                place.type->kind == FieldKind::Record ? place.type->record->fields.Find(s.name) : nullptr;
            const Value* v = f && place.value.GetKind() == Value::Kind::Record
                                 ? place.value.AsRecord().Find(s.name)
                                 : nullptr;
            if (!v) {
                error = "no field " + s.name + " on " + walked;
                return false;
            }
            // As with list elements, v points into place.value and must be copied before that is
            // overwritten.
            Value next = *v;
            place.value = std::move(next);
            place.type = f->type;
            place.inner.push_back(s);
        }
        walked += step;
    }
    return true;
}

// Picks the component a path starts from. No selector takes the first live one of the type; "path"
// names its object directly; "type" searches for a component, narrowed by "where" and "nth", and
// then takes the wanted type from the same object. Null comes with a reason in error.
Component* FieldAccess::Select(const std::string& typeName, const Value* on, std::string& error) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        error = "unknown component type " + typeName;
        return nullptr;
    }
    Engine& e = Engine::Current();
    if (!on || on->IsNull()) {
        // IsA also accepts derived types. With several candidates, the order of AllComponents
        // decides.
        for (Component* c : e.AllComponents())
            if (c->Type().IsA(*type) && IsLiveComponent(c)) return c;
        error = "no live " + typeName;
        return nullptr;
    }
    const Value::Record& r = on->AsRecord();
    // This form does not test for liveness, so it can reach a component on an inactive object.
    if (const Value* path = r.Find("path")) {
        GameObject* g = ObjectByPath(path->AsText());
        if (!g) {
            error = "no object at '" + path->AsText() + "'";
            return nullptr;
        }
        Component* c = g->GetComponent(*type);
        if (!c) error = "'" + path->AsText() + "' has no " + typeName;
        return c;
    }
    const std::string& selName = r.Find("type")->AsText();
    const TypeInfo* selType = TypeRegistry::Find(selName);
    if (!selType) {
        error = "unknown component type " + selName;
        return nullptr;
    }
    const Value* where = r.Find("where");
    const Value* nthValue = r.Find("nth");
    int64_t nth = nthValue ? nthValue->AsInt() : 0;
    for (Component* c : e.AllComponents()) {
        if (!c->Type().IsA(*selType) || !IsLiveComponent(c)) continue;
        // An empty error means this candidate merely differs, while a filled one means the
        // selector itself is wrong and ends the search. Callers must therefore pass error in
        // empty.
        if (where && !Matches(*c, *where, error)) {
            if (!error.empty()) return nullptr;
            continue;
        }
        // Counts down over matching candidates only: nth 2 lets two matches pass and takes the
        // third, and 0 takes the first.
        if (nth-- > 0) continue;
        // The component searched for and the one wanted may differ in type, for example when an
        // object is found by one component's fields and another on it is to be read.
        Component* picked = c->gameObject().GetComponent(*type);
        if (!picked) error = "the selected " + selName + " has no " + typeName + " beside it";
        return picked;
    }
    error = "no live " + selName + " matches the selector";
    return nullptr;
}

// True when all the listed fields have the wanted values; an empty record matches every candidate.
bool FieldAccess::Matches(Component& candidate, const Value& where, std::string& error) {
    const Value::Record& r = where.AsRecord();
    for (size_t i = 0; i < r.keys.size(); ++i) {
        std::string typeName;
        std::vector<Segment> segments;
        // The field path is relative to the candidate: parse it behind a placeholder type.
        if (!Parse("_." + r.keys[i], typeName, segments, error)) return false;
        Place place;
        // Receives the messages that must not stop the search. A path that fails on this
        // candidate, perhaps at a null reference, just rules it out, whereas a wanted value that
        // does not convert is copied to error.
        std::string why;
        if (!Walk(&candidate, segments, place, why) || !place.hasField) return false; // not this one
        Value wanted;
        if (!ConvertFieldValue(r.values[i], *place.type, m_refs, wanted, why)) {
            error = "where " + r.keys[i] + ": " + why;
            return false;
        }
        if (!SameValue(wanted, place.value)) return false;
    }
    return true;
}

// Turns a stored value into the form shown to readers: enum numbers become names, floats their
// short form, and references what ReadObject gives for the target. A value whose kind does not fit
// its type is passed through unchanged, except that a reference type then yields null.
Value FieldAccess::Render(const Value& v, const TypeDesc& type) {
    switch (type.kind) {
    case FieldKind::Float:
        // Decided by the type's name, so a type of the same kind under another name keeps its
        // value as stored.
        return v.IsNumber() && type.name == "float" ? Value(ShortestFloat(v.AsNumber())) : v;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Vec4:
    case FieldKind::Quat:
    case FieldKind::Color: {
        if (v.GetKind() != Value::Kind::List) return v;
        Value::List out;
        for (const Value& e : v.AsList())
            out.push_back(e.IsNumber() ? Value(ShortestFloat(e.AsNumber())) : e);
        return Value(std::move(out));
    }
    case FieldKind::Enum: {
        if (v.GetKind() != Value::Kind::Int) return v;
        const EnumEntry* entry = type.FindEnum(int(v.AsInt()));
        // A number without an entry stays a number.
        return entry ? Value(entry->name) : v;
    }
    case FieldKind::List: {
        if (v.GetKind() != Value::Kind::List) return v;
        Value::List out;
        for (const Value& e : v.AsList())
            out.push_back(Render(e, *type.element));
        return Value(std::move(out));
    }
    case FieldKind::Record: {
        if (v.GetKind() != Value::Kind::Record) return v;
        Value::Record out;
        // Members come out in the order of the description; a member the value lacks is left out.
        for (const FieldInfo& f : type.record->fields.fields)
            if (const Value* fv = v.AsRecord().Find(f.name)) out.Set(f.name, Render(*fv, *f.type));
        return Value(std::move(out));
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
        if (v.GetKind() != Value::Kind::Ref) return Value();
        return ReadObject(Object::Resolve(v.AsRef().id));
    default:
        return v;
    }
}

// Summarises an object: a game object by its active flag and name, a component by its registered
// read form, or by its object's path when there is none. Null gives a null value.
Value FieldAccess::ReadObject(Object* object) {
    if (!object) return Value();
    if (auto* g = dynamic_cast<GameObject*>(object)) {
        Value::Record r;
        r.Set("active", Value(g->activeSelf()));
        r.Set("name", Value(g->name()));
        return Value(std::move(r));
    }
    auto* c = dynamic_cast<Component*>(object);
    if (!c) return Value();
    // The nearest type with a form decides; forms of types further up the chain are not merged in.
    for (const TypeInfo* t = &c->Type(); t; t = t->Base()) {
        auto it = ReadForms().find(t->Name());
        if (it == ReadForms().end()) continue;
        Value::Record r;
        for (const std::string& name : it->second) {
            Accessor a;
            // A name that resolves to no field is skipped without an error.
            if (FindAccessor(c, name, a)) r.Set(name, Render(a.get(), *a.type));
        }
        // A form of one field collapses to the bare value. Both sizes are tested so that a form of
        // two fields with one missing still gives a record.
        if (it->second.size() == 1 && r.values.size() == 1) return r.values[0];
        return Value(std::move(r));
    }
    return Value(c->gameObject().transform().Path());
}

// Parsing comes first, so a malformed path is reported before any component is searched for.
bool FieldAccess::Locate(const std::string& path, const Value* on, Place& place, std::string& error) {
    std::string typeName;
    std::vector<Segment> segments;
    if (!Parse(path, typeName, segments, error)) return false;
    Component* c = Select(typeName, on, error);
    return c && Walk(c, segments, place, error);
}

bool FieldAccess::Read(const std::string& path, const Value* on, Value& out, std::string& error) {
    Place place;
    if (!Locate(path, on, place, error)) return false;
    // A path that ends on an object instead of a field gives that object's summary.
    out = place.hasField ? Render(place.value, *place.type) : ReadObject(place.owner);
    return true;
}

bool FieldAccess::Write(const std::string& path, const Value* on, const Value& value, std::string& error) {
    Place place;
    if (!Locate(path, on, place, error)) return false;
    if (!place.hasField) {
        error = "'" + path + "' names a component, not a field";
        return false;
    }
    Value leaf;
    // Converted to the type at the end of the path, which for an inner step is the element's or
    // member's type and not the whole field's.
    if (!ConvertFieldValue(value, *place.type, m_refs, leaf, error)) return false;
    if (place.inner.empty()) return place.field.set(leaf, error);
    // Inside a list or record: change the one element in a copy of the whole field, then store it
    // through the field so that its codec checks the result.
    Value whole = place.field.get();
    // Walks down inside the copy. For the inner steps [1] and size it moves to element 1, then to
    // that element's size. Walk has already checked these steps, so they are not checked again;
    // this relies on the second read of the field having the same shape.
    Value* at = &whole;
    for (const Segment& s : place.inner) {
        if (s.isIndex)
            at = &at->AsList()[s.index];
        else {
            Value::Record& r = at->AsRecord();
            for (size_t i = 0; i < r.keys.size(); ++i)
                if (r.keys[i] == s.name) at = &r.values[i];
        }
    }
    *at = std::move(leaf);
    return place.field.set(whole, error);
}

// Returns the object a path stands for: the component itself when there are no further steps, or
// the target of the reference it ends on. Another kind of field is an error.
Object* FieldAccess::ResolveObject(const std::string& path, const Value* on, std::string& error) {
    Place place;
    if (!Locate(path, on, place, error)) return nullptr;
    if (!place.hasField) return place.owner;
    if (!IsRef(*place.type)) {
        error = "'" + path + "' is not a reference";
        return nullptr;
    }
    // An empty reference and an id that no longer resolves are reported alike.
    Object* target = place.value.IsNull() ? nullptr : Object::Resolve(place.value.AsRef().id);
    if (!target) error = "'" + path + "' is null";
    return target;
}

// The last dot separates the method from the path of its component. "Door.Open" calls Open on the
// selected Door, and "Door.target.Open" calls it on the component that target refers to.
bool FieldAccess::Call(const std::string& path, const Value* on, const Value::List& args,
                       std::string& error) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot + 1 == path.size()) {
        error = "'" + path + "' does not name Type.Method";
        return false;
    }
    std::string method = path.substr(dot + 1);
    auto* c = dynamic_cast<Component*>(ResolveObject(path.substr(0, dot), on, error));
    if (!c) {
        // The message is still empty when the path did resolve, but to something other than a
        // component, such as a game object.
        if (error.empty()) error = "'" + path.substr(0, dot) + "' is not a component";
        return false;
    }
    const MethodInfo* m = c->Type().FindMethod(method);
    if (!m) {
        error = c->Type().Name() + " has no operation " + method;
        return false;
    }
    if (!m->invoke(*c, args, error)) {
        // The method's own message is kept behind the type and method name.
        error = c->Type().Name() + "." + method + ": " + error;
        return false;
    }
    return true;
}

// Checks the shape of a selector without a scene: key names and value kinds only. Whether the
// type, the object or the fields exist comes out later, in Select.
bool FieldAccess::CheckSelector(const Value& on, std::string& error) {
    if (on.GetKind() != Value::Kind::Record) {
        error = "\"on\" must be {\"path\": ...} or {\"type\": ..., \"where\": ..., \"nth\": ...}";
        return false;
    }
    const Value::Record& r = on.AsRecord();
    if (const Value* p = r.Find("path")) {
        // A path already names one object, so it cannot be combined with other keys.
        if (p->GetKind() != Value::Kind::Text || r.keys.size() != 1) {
            error = "\"on\": {\"path\": text} takes nothing else";
            return false;
        }
        return true;
    }
    const Value* t = r.Find("type");
    if (!t || t->GetKind() != Value::Kind::Text) {
        error = "\"on\" needs \"path\" or \"type\"";
        return false;
    }
    // A known key with the wrong kind of value falls through to the same error as an unknown key,
    // as does a negative or non-integer nth.
    for (size_t i = 0; i < r.keys.size(); ++i) {
        const std::string& k = r.keys[i];
        const Value& v = r.values[i];
        if (k == "type") continue;
        if (k == "where" && v.GetKind() == Value::Kind::Record) continue;
        if (k == "nth" && v.GetKind() == Value::Kind::Int && v.AsInt() >= 0) continue;
        error = "\"on\": bad or unknown key \"" + k + "\"";
        return false;
    }
    return true;
}

} // namespace engine
