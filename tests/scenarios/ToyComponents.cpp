/*
 * Describes the toy components' fields and methods to the engine by name, and implements the
 * referee's kill counting. `Start` reads the saved level, and `Kill` goes through `AddKills`,
 * which updates the running total, the stored count, the label and the log together.
 */
#include "ToyComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"

namespace toy {

// The pointer is never read; its type alone selects this overload for `Kind`. The table is static
// because the returned span only refers to it.
std::span<const engine::EnumEntry> EnumEntries(Kind*) {
    static const engine::EnumEntry entries[] = {{"Normal", 0}, {"Target", 1}};
    return entries;
}

void ToyLevel::Describe(engine::FieldBuilder<ToyLevel, ToyLevel>& b) {
    b.Field("timer", &ToyLevel::timer).Field("title", &ToyLevel::title).Field("quarry", &ToyLevel::quarry);
}

ENGINE_DEFINE_COMPONENT(ToyLabel, engine::Component) {
    b.Field("text", &ToyLabel::text);
}

ENGINE_DEFINE_COMPONENT(ToyReferee, engine::Component) {
    b.Field("levels", &ToyReferee::levels)
        .Field("killsText", &ToyReferee::killsText)
        .Field("panels", &ToyReferee::panels)
        .Field("volume", &ToyReferee::volume)
        .Field("totalKilled", &ToyReferee::totalKilled)
        .Field("currentLevel", &ToyReferee::currentLevel)
        .Field("lastCallFrame", &ToyReferee::lastCallFrame);
    b.Method("Kill", &ToyReferee::Kill).Method("AddKills", &ToyReferee::AddKills);
}

ENGINE_DEFINE_COMPONENT(ToyPerson, engine::Component) {
    b.Field("kind", &ToyPerson::kind).Field("running", &ToyPerson::running);
    b.Method("StartRunning", &ToyPerson::StartRunning);
}

void ToyReferee::Start() {
    currentLevel = engine::PlayerPrefs::GetInt("CurrentLevel");
    engine::Log::Info(engine::Str("level ", currentLevel, " of ", levels.size()));
}

void ToyReferee::Kill() {
    AddKills(1);
}

void ToyReferee::AddKills(int n) {
    totalKilled += n;
    lastCallFrame = engine::Time::frameCount();
    // Adds to the stored count instead of storing `totalKilled`, which starts at 0 in each new
    // referee. With 5 saved, a first call with n = 2 stores 7 while the label shows 2.
    engine::PlayerPrefs::SetInt("Kills", engine::PlayerPrefs::GetInt("Kills") + n);
    if (ToyLabel* label = killsText.Get()) label->text = engine::Str(totalKilled, " KILLS");
    engine::Log::Info(engine::Str("killed ", totalKilled));
}

// `ToyLevel` is absent because it is a plain record, not a component.
void RegisterToyTypes() {
    ToyLabel::StaticType();
    ToyReferee::StaticType();
    ToyPerson::StaticType();
}

} // namespace toy
