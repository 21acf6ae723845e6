/*
 * Draws a vantage point by index and copies its placement to the player, once at start and again
 * whenever WorkOn is called.
 */
#include "game/actors/PlayerPositioner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PlayerPositioner, engine::Component) {
    b.Field("PlayerObject", &PlayerPositioner::PlayerObject, "the player");
    b.Field("Postions", &PlayerPositioner::Postions, "vantage points; the first four are chosen from");
    b.Method("WorkOn", &PlayerPositioner::WorkOn);
    b.Method("ApplyEffect", &PlayerPositioner::ApplyEffect);
}

void PlayerPositioner::Start() { WorkOn(); }

// The draw ignores the length of the list; ApplyEffect checks it. With three points listed, a draw
// of 3 is refused and the player stays.
void PlayerPositioner::WorkOn() { ApplyEffect(engine::Random::Range(0, 4)); }

void PlayerPositioner::ApplyEffect(int num) {
    if (num < 0 || num >= int(Postions.size()) || !Postions[size_t(num)]) {
        engine::Log::Warning(engine::Str(transform().Path(), ": PlayerPositioner has no vantage point ", num,
                                         " (it lists ", Postions.size(), "); the player stays"));
        return;
    }
    engine::GameObject* point = Postions[size_t(num)].Get();
    // Happens before the player test, so the point is on even when there is nobody to place.
    point->SetActive(true);
    if (!PlayerObject) {
        engine::Log::Warning(engine::Str(transform().Path(), ": PlayerPositioner has no player to place"));
        return;
    }
    engine::Transform& player = PlayerObject->transform();
    player.SetPosition(point->transform().position());
    // These are local angles, so the player faces as the point does only if both parents are
    // turned alike.
    player.SetLocalEulerAngles(point->transform().localEulerAngles());
}

} // namespace game
