/*
 * Carries out the calls that scene data attaches to a control's event, and describes a listener's
 * fields by name for the field builder. For each listener, InvokeListeners resolves the target,
 * packs at most one argument according to the argument kind, and calls the method by name on the
 * target. A listener that cannot run does not stop those after it.
 */
#include "engine/ui/UiListener.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// A new UiArgument value needs a row here and a case in InvokeListeners.
const EnumEntry kArgumentEntries[] = {
    {"None", int(UiArgument::None)},      {"Int", int(UiArgument::Int)},
    {"Float", int(UiArgument::Float)},    {"Text", int(UiArgument::Text)},
    {"Bool", int(UiArgument::Bool)},      {"Object", int(UiArgument::Object)},
    {"Dynamic", int(UiArgument::Dynamic)}};
} // namespace

// The unnamed pointer is never read; its type only selects this overload.
std::span<const EnumEntry> EnumEntries(UiArgument*) {
    return kArgumentEntries;
}

void UiListener::Describe(FieldBuilder<UiListener, UiListener>& b) {
    b.Field("target", &UiListener::target, "component whose method is called");
    b.Field("method", &UiListener::method, "method name in the target's table");
    b.Field("argument", &UiListener::argument, "None, Int, Float, Text, Bool, Object or Dynamic");
    b.Field("intArgument", &UiListener::intArgument);
    b.Field("floatArgument", &UiListener::floatArgument);
    b.Field("textArgument", &UiListener::textArgument);
    b.Field("boolArgument", &UiListener::boolArgument);
    b.Field("objectArgument", &UiListener::objectArgument, "object passed with Object");
}

void InvokeListeners(const std::vector<UiListener>& listeners, const Value* eventValue,
                     std::string_view owner) {
    // Copied first: a handler may rewire the control it was called from.
    const std::vector<UiListener> calls = listeners;
    for (const UiListener& l : calls) {
        // Resolved just before each call, so a target that an earlier handler removed is noticed
        // here.
        Component* target = l.target.Get();
        if (!target) {
            Log::Warning(Str(owner, ": listener ", l.method, " has no target"));
            continue;
        }
        Args args;
        switch (l.argument) {
        case UiArgument::None:
            break;
        case UiArgument::Int:
            args.emplace_back(l.intArgument);
            break;
        case UiArgument::Float:
            args.emplace_back(l.floatArgument);
            break;
        case UiArgument::Text:
            args.emplace_back(l.textArgument);
            break;
        case UiArgument::Bool:
            args.emplace_back(l.boolArgument);
            break;
        case UiArgument::Object:
            // An unset object still passes one argument, a reference with a default id, so the
            // method receives the same number of arguments either way.
            args.emplace_back(RefValue{l.objectArgument ? l.objectArgument.Id() : ObjectId{}});
            break;
        case UiArgument::Dynamic:
            // Without an event value the list stays empty, and the method is called as with None.
            if (eventValue) args.push_back(*eventValue);
            break;
        }
        target->CallMethod(l.method, args); // logs its own refusal
    }
}

} // namespace engine
