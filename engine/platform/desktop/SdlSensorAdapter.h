#pragma once
// SDL's sensors to the input system's gyroscope and accelerometer: opens the device's own
// accelerometer and gyroscope (a phone's; a desktop usually has neither), and turns their readings
// into the engine's values. The one place that talks to SDL's sensor functions.
#include "engine/math/Math.h"

#include <SDL.h>

#include <vector>

namespace engine {

class InputSystem;

class SdlSensorAdapter {
public:
    SdlSensorAdapter() = default;
    ~SdlSensorAdapter();
    SdlSensorAdapter(const SdlSensorAdapter&) = delete;
    SdlSensorAdapter& operator=(const SdlSensorAdapter&) = delete;

    /// Opens every accelerometer and gyroscope SDL's sensor subsystem lists and tells `input`
    /// whether there is a gyroscope (the game offers gyroscope aiming only then). Does nothing
    /// when the subsystem is not running. Returns how many sensors it opened.
    int OpenAll(InputSystem* input);
    /// Uses the sensor with this instance id as one of the given type without opening it (tests
    /// that build events in code). A gyroscope is reported supported to `input`.
    void Attach(SDL_SensorID instance, SDL_SensorType type, InputSystem* input);
    /// Closes the sensors opened here.
    void Shutdown();

    /// Handles SDL_SENSORUPDATE of a sensor in use; false for any other event. Accelerometer
    /// readings (m/s², SDL's device axes) become units of g with the game's sign: a phone lying
    /// face up reads (0, 0, -1). Gyroscope readings (rad/s about the device axes) are the rotation
    /// rate, and are integrated into the attitude: a rate gyroscope knows no absolute direction, so
    /// the attitude is relative to how the device was held at its first reading. Readings that are
    /// not finite numbers are dropped.
    bool Translate(const SDL_Event& event, InputSystem* input);

    bool hasGyroscope() const;
    bool hasAccelerometer() const;
    /// The attitude integrated so far (identity before the second gyroscope reading).
    const Quat& attitude() const { return m_attitude; }

private:
    struct Sensor {
        SDL_SensorID instance;
        SDL_SensorType type;
        SDL_Sensor* opened; ///< null when attached from outside
    };
    std::vector<Sensor> m_sensors;
    Quat m_attitude{1, 0, 0, 0};
    Uint64 m_lastGyroMicros = 0; ///< time of the previous gyroscope reading; 0 before the first
};

} // namespace engine
