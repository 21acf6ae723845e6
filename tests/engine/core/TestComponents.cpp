/*
 * Registers Recorder's fields and methods under string names, so that messages and delayed calls
 * can reach Ping, Add and SelfCancel by name.
 */
#include "TestComponents.h"

namespace enginetest {
ENGINE_DEFINE_COMPONENT(Recorder, engine::Component) {
    b.Field("label", &Recorder::label, "journal prefix");
    b.Field("target", &Recorder::target, "any object");
    b.Field("peers", &Recorder::peers, "other recorders");
    b.Field("calls", &Recorder::calls, "count of calls");
    b.Method("Ping", &Recorder::Ping);
    b.Method("Add", &Recorder::Add);
    b.Method("SelfCancel", &Recorder::SelfCancel);
}
} // namespace enginetest
