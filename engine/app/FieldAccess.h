#pragma once
#include "engine/core/Engine.h"
#include "engine/data/FieldConversion.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Reads, writes and calls into live components by text path, for the scenario runner (and later
/// the inspector and the autoplay bot).
///
/// A path is `Type.field`, then any number of `[n]` (list element) and `.name` (record field, or a
/// field of the object or component a reference field points at):
///   LevelManager.m_levels[3].TimmerNumber   CanvasControls.m_FailedReason.text
///   LevelManager.ActionCamera.active        CanvasControls.m_Panels[3]
/// `Type` alone names the component itself. `Type` is the first live component of that type (or a
/// subclass) in hierarchy order, unless a selector picks another:
///   {"path": "Mission 4/Targets/Target 1"}                      the Type on that object (active or not)
///   {"type": "T", "where": {"field": value, ...}, "nth": n}     the n-th live T whose fields match
///                                                               (then the Type on the same object)
/// Objects expose `active` (own flag), `activeInHierarchy` (read only), `name`, `tag` and `layer`;
/// a component exposes its field table, then the virtual fields registered for its type, then its
/// object's fields.
class FieldAccess {
public:
    using Getter = std::function<Value(Component&)>;
    using Setter = std::function<bool(Component&, const Value&, std::string& error)>;

    /// Adds a field that a component type does not have in its table (state behind functions).
    /// The type is named, so a module can register without this library knowing its classes.
    static void RegisterVirtualField(const std::string& typeName, const std::string& field,
                                     const TypeDesc& type, Getter get, Setter set = {});
    /// How a reading shows a component: one field gives that field's value (a label's "text"), several
    /// give a record of them (a button's "active" and "interactable"). Without a read form a
    /// component reads as its object's path.
    static void RegisterReadForm(const std::string& typeName, std::vector<std::string> fields);

    /// `refs` answers references in written values (paths in the live scene, templates); may be null.
    explicit FieldAccess(RefResolver* refs) : m_refs(refs) {}

    /// The component a type name and optional selector (a record, or null) pick.
    Component* Select(const std::string& typeName, const Value* on, std::string& error);
    bool Read(const std::string& path, const Value* on, Value& out, std::string& error);
    bool Write(const std::string& path, const Value* on, const Value& value, std::string& error);
    /// The object or component a path ends on: `Type`, or a reference field.
    Object* ResolveObject(const std::string& path, const Value* on, std::string& error);
    /// Calls `Type.Method` (or `Type.ref.Method`) with loose arguments.
    bool Call(const std::string& path, const Value* on, const Value::List& args, std::string& error);

    /// A referenced object as a reading shows it: an object as {"active", "name"}, a component by
    /// its read form or its object's path.
    Value ReadObject(Object* object);

    /// Checks a selector's shape (for file validation); false with a reason.
    static bool CheckSelector(const Value& on, std::string& error);

private:
    struct Segment {
        bool isIndex = false;
        std::string name;
        size_t index = 0;
    };
    struct Accessor {
        const TypeDesc* type = nullptr;
        std::function<Value()> get;
        std::function<bool(const Value&, std::string&)> set;
    };
    struct Place {
        Object* owner = nullptr;
        bool hasField = false;
        Accessor field;
        std::vector<Segment> inner; ///< steps inside the field's value
        Value value;
        const TypeDesc* type = nullptr;
    };

    RefResolver* m_refs;

    static bool Parse(const std::string& path, std::string& typeName, std::vector<Segment>& segments,
                      std::string& error);
    bool Walk(Object* start, const std::vector<Segment>& segments, Place& place, std::string& error);
    /// Parses `path`, selects its component and walks to where it ends.
    bool Locate(const std::string& path, const Value* on, Place& place, std::string& error);
    bool FindAccessor(Object* owner, const std::string& name, Accessor& out);
    bool Matches(Component& candidate, const Value& where, std::string& error);
    Value Render(const Value& value, const TypeDesc& type);
};

} // namespace engine
