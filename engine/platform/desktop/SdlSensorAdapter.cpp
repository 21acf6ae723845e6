#include "engine/platform/desktop/SdlSensorAdapter.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

/// A reading's time in microseconds: the hardware's own when it gives one, else SDL's tick count.
Uint64 ReadingMicros(const SDL_SensorEvent& e) {
    return e.timestamp_us != 0 ? e.timestamp_us : Uint64(e.timestamp) * 1000;
}

} // namespace

SdlSensorAdapter::~SdlSensorAdapter() {
    Shutdown();
}

int SdlSensorAdapter::OpenAll(InputSystem* input) {
    if (!(SDL_WasInit(SDL_INIT_SENSOR) & SDL_INIT_SENSOR)) return 0;
    int opened = 0;
    const int count = SDL_NumSensors();
    for (int i = 0; i < count; ++i) {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type != SDL_SENSOR_ACCEL && type != SDL_SENSOR_GYRO) continue;
        const SDL_SensorID id = SDL_SensorGetDeviceInstanceID(i);
        if (std::any_of(m_sensors.begin(), m_sensors.end(), [id](const Sensor& s) { return s.instance == id; }))
            continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) {
            Log::Info(Str("sensors: cannot open ", SDL_SensorGetDeviceName(i), ": ", SDL_GetError()));
            continue;
        }
        m_sensors.push_back({id, type, sensor});
        ++opened;
        Log::Info(Str("sensors: ", type == SDL_SENSOR_GYRO ? "gyroscope " : "accelerometer ",
                      SDL_SensorGetName(sensor)));
    }
    if (input) {
        input->SetGyroscopeSupported(hasGyroscope());
        input->SetAccelerometerSupported(hasAccelerometer());
    }
    return opened;
}

void SdlSensorAdapter::Attach(SDL_SensorID instance, SDL_SensorType type, InputSystem* input) {
    m_sensors.push_back({instance, type, nullptr});
    if (input && type == SDL_SENSOR_GYRO) input->SetGyroscopeSupported(true);
    if (input && type == SDL_SENSOR_ACCEL) input->SetAccelerometerSupported(true);
}

void SdlSensorAdapter::Shutdown() {
    for (Sensor& s : m_sensors)
        if (s.opened) SDL_SensorClose(s.opened);
    m_sensors.clear();
    m_attitude = Quat(1, 0, 0, 0);
    m_lastGyroMicros = 0;
}

bool SdlSensorAdapter::hasGyroscope() const {
    return std::any_of(m_sensors.begin(), m_sensors.end(), [](const Sensor& s) { return s.type == SDL_SENSOR_GYRO; });
}

bool SdlSensorAdapter::hasAccelerometer() const {
    return std::any_of(m_sensors.begin(), m_sensors.end(),
                       [](const Sensor& s) { return s.type == SDL_SENSOR_ACCEL; });
}

bool SdlSensorAdapter::Translate(const SDL_Event& event, InputSystem* input) {
    if (event.type != SDL_SENSORUPDATE) return false;
    const SDL_SensorEvent& e = event.sensor;
    auto it = std::find_if(m_sensors.begin(), m_sensors.end(), [&e](const Sensor& s) { return s.instance == e.which; });
    if (it == m_sensors.end()) return true; // a sensor the game does not read
    if (!Finite(e.data, 3)) return true;
    if (it->type == SDL_SENSOR_ACCEL) {
        // SDL reports the reaction to gravity (face up: +z); the game reads the pull (face up: -z).
        if (input) input->SetAcceleration(Vec3(e.data[0], e.data[1], e.data[2]) * (-1.0f / SDL_STANDARD_GRAVITY));
        return true;
    }
    const Vec3 rate(e.data[0], e.data[1], e.data[2]);
    const Uint64 now = ReadingMicros(e);
    if (m_lastGyroMicros != 0 && now > m_lastGyroMicros) {
        // The rate read now stands for the time since the previous reading; a gap longer than a
        // quarter second (the app was away, the sensor stalled) is not integrated as one long turn.
        const float dt = std::min(float(double(now - m_lastGyroMicros) * 1e-6), 0.25f);
        const float angle = glm::length(rate) * dt;
        if (angle > 0) m_attitude = glm::normalize(m_attitude * glm::angleAxis(angle, glm::normalize(rate)));
    }
    m_lastGyroMicros = now;
    if (input) input->SetGyroscope(m_attitude, rate);
    return true;
}

} // namespace engine
