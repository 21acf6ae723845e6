/*
 * Describes each test type's fields to the engine by the names scene files use, and gives Mode its
 * name table. RegisterDataTestTypes touches both component types, which the test fixture does
 * before loading any scene.
 */
#include "DataTestComponents.h"

namespace datatest {

// The pointer is unnamed and unused: its type alone picks the overload for Mode.
std::span<const engine::EnumEntry> EnumEntries(Mode*) {
    // Static, because the returned span only points at the array.
    static const engine::EnumEntry entries[] = {{"Mission", 0}, {"Training", 1}, {"Endless", 2}};
    return entries;
}

void Stage::Describe(engine::FieldBuilder<Stage, Stage>& b) {
    b.Field("count", &Stage::count)
        .Field("timer", &Stage::timer)
        .Field("mode", &Stage::mode)
        .Field("spot", &Stage::spot);
}

ENGINE_DEFINE_COMPONENT(Holder, engine::Component) {
    b.Field("flag", &Holder::flag)
        .Field("number", &Holder::number)
        .Field("speed", &Holder::speed)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("turn", &Holder::turn)
        .Field("tint", &Holder::tint)
        .Field("mode", &Holder::mode)
        .Field("stages", &Holder::stages)
        .Field("numbers", &Holder::numbers)
        .Field("target", &Holder::target)
        .Field("peer", &Holder::peer)
        .Field("panels", &Holder::panels);
}

ENGINE_DEFINE_COMPONENT(Marker, engine::Component) {
    b.Field("id", &Marker::id);
}

void RegisterDataTestTypes() {
    Holder::StaticType();
    Marker::StaticType();
}

} // namespace datatest
