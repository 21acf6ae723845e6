#pragma once
#include "game/weapon/AP_HitSlowPreset.h"

namespace game {

/// As AP_HitSlowPreset, with a slower, longer hit (0.01 for 3 real seconds).
class AP_SlowHitPreset : public AP_HitSlowPreset {
    ENGINE_COMPONENT(AP_SlowHitPreset)

protected:
    float HitTimeScale() const override { return 0.01f; }
    float HitSlowDuration() const override { return 3.0f; }
};

} // namespace game
