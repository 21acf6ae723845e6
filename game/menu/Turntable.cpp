#include "game/menu/Turntable.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

#include <cmath>

namespace game {

ENGINE_DEFINE_COMPONENT(Turntable, engine::Component) {
    b.Field("degreesPerSecond", &Turntable::degreesPerSecond, "turning speed");
    b.Field("swing", &Turntable::swing, "degrees either side of baseYaw; 0 full turns");
    b.Field("baseYaw", &Turntable::baseYaw, "resting angle, degrees");
}

void Turntable::OnEnable() {
    // A rifle brought on show starts from its resting angle.
    m_since = engine::Time::unscaledTime();
    transform().SetLocalEulerAngles({0, baseYaw, 0});
}

void Turntable::Update() {
    const double t = engine::Time::unscaledTime() - m_since;
    double yaw = baseYaw;
    if (swing > 0) {
        // A sine of the swing's amplitude whose top speed is degreesPerSecond.
        const double rate = double(degreesPerSecond) / double(swing);
        yaw += swing * std::sin(t * rate);
    } else {
        yaw += std::fmod(t * degreesPerSecond, 360.0);
    }
    transform().SetLocalEulerAngles({0, float(yaw), 0});
}

} // namespace game
