/*
 * Implements the recording preset, which writes down the preset calls it gets, with the name of
 * the zone concerned, and then hands them to the base class so that the normal camera behaviour
 * still takes place.
 */
#include "BallisticsFixture.h"

#include "game/weapon/KR_BulletHiter.h"

namespace ballistics {

ENGINE_DEFINE_COMPONENT(RecordingPreset, game::KR_ActionPreset) {}

void RecordingPreset::Shoot(engine::GameObject& b) {
    // Recorded before the base call, so the list keeps the order of arrival.
    events.push_back("Shoot");
    KR_ActionPreset::Shoot(b);
}
void RecordingPreset::FirstDetected(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) {
    events.push_back("FirstDetected " + t.gameObject().name());
    KR_ActionPreset::FirstDetected(b, t, p);
}
void RecordingPreset::TargetDetected(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) {
    events.push_back("TargetDetected " + t.gameObject().name());
    KR_ActionPreset::TargetDetected(b, t, p);
}
void RecordingPreset::TargetHited(game::KR_Bullet& b, game::KR_BulletHiter& t, const engine::Vec3& p) {
    events.push_back("TargetHited " + t.gameObject().name());
    KR_ActionPreset::TargetHited(b, t, p);
}

} // namespace ballistics
