#pragma once
#include "engine/math/Math.h"

namespace engine {

/// The device's rotation sensor. The platform layer (or a scripted session) feeds it through the
/// InputSystem; the game switches it on and reads it.
class Gyroscope {
public:
    /// The device has a gyroscope.
    bool supported() const { return m_supported; }
    bool enabled() const { return m_enabled; }
    /// Switching on a device without a gyroscope is allowed and changes nothing that is read.
    void SetEnabled(bool value) { m_enabled = value; }
    /// The device's attitude; identity while unsupported or switched off.
    Quat attitude() const { return m_supported && m_enabled ? m_attitude : math::Identity(); }
    /// Radians per second about the device axes; zero while unsupported or switched off.
    Vec3 rotationRate() const { return m_supported && m_enabled ? m_rotationRate : Vec3(0); }

private:
    friend class InputSystem;
    bool m_supported = false;
    bool m_enabled = false;
    Quat m_attitude{1, 0, 0, 0};
    Vec3 m_rotationRate{0};
};

} // namespace engine
