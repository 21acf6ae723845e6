#pragma once
// A persistent listener: one call that scene data wires to a control's event, made through the
// target component's method table ("the Pause button calls CanvasControls.PauseFuntion").
#include "engine/core/GameObject.h"

#include <span>
#include <string>
#include <vector>

namespace engine {

/// What the listener passes to its method.
enum class UiArgument {
    None,   ///< no argument
    Int,    ///< intArgument
    Float,  ///< floatArgument
    Text,   ///< textArgument
    Bool,   ///< boolArgument
    Object, ///< objectArgument
    Dynamic ///< the event's own value (a slider's new value, a text field's text); none for a click
};
std::span<const EnumEntry> EnumEntries(UiArgument*);

struct UiListener {
    static constexpr const char* kRecordName = "UiListener";
    Handle<Component> target; ///< the component whose method is called
    std::string method;       ///< a name in the target's method table
    UiArgument argument = UiArgument::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string textArgument;
    bool boolArgument = false;
    Handle<GameObject>
        objectArgument; ///< an object passed to the method (a popup's close control passes the popup)

    static void Describe(FieldBuilder<UiListener, UiListener>& b);
};

/// Calls each listener in order. A listener whose target is gone, or whose call is refused, is
/// skipped with a log line naming `owner`; the others still run. `eventValue` is what Dynamic
/// listeners pass (nullptr: the event has none).
void InvokeListeners(const std::vector<UiListener>& listeners, const Value* eventValue,
                     std::string_view owner);

} // namespace engine
