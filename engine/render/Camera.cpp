#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

std::span<const EnumEntry> EnumEntries(CameraClearFlags*) {
    static const EnumEntry entries[] = {{"Skybox", 0}, {"SolidColor", 1}, {"Depth", 2}, {"Nothing", 3}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(Camera, Component) {
    b.Field("fieldOfView", &Camera::fieldOfView, "degrees, vertical");
    b.Field("nearClipPlane", &Camera::nearClipPlane, "metres");
    b.Field("farClipPlane", &Camera::farClipPlane, "metres");
    b.Field("depth", &Camera::depth, "draw order, lower first");
    b.Field("cullingMask", &Camera::cullingMask, "layer bits drawn");
    b.Field("clearFlags", &Camera::clearFlags, "Skybox, SolidColor, Depth or Nothing");
    b.Field("backgroundColor", &Camera::backgroundColor, "SolidColor clear colour");
    b.Field("rect", &Camera::rect, "view rectangle as screen fractions");
}

Vec4 Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.z * w), std::max(1.0f, rect.w * h)};
}

float Camera::aspect() const {
    Vec4 r = pixelRect();
    return r.z / r.w;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Rotation and translation only: scale on the camera's object must not distort the view.
    const Quat q = transform().rotation();
    return glm::mat4_cast(glm::conjugate(q)) * glm::translate(Mat4(1), -transform().position());
}

Mat4 Camera::projectionMatrix() const {
    float fov = math::Clamp(fieldOfView, 0.01f, 179.0f);
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n * 1.001f, farClipPlane);
    // Our view space looks along +z, so a left-handed projection.
    return glm::perspectiveLH_NO(fov * math::kDeg2Rad, aspect(), n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w;
    // A point exactly in the camera plane has no projection; keep it finite and far out.
    if (std::fabs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 v = WorldToViewportPoint(world);
    Vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // Through the viewport point at distance z along the forward axis.
    float t = std::tan(math::Clamp(fieldOfView, 0.01f, 179.0f) * math::kDeg2Rad * 0.5f);
    Vec3 local((viewport.x * 2 - 1) * t * aspect() * viewport.z, (viewport.y * 2 - 1) * t * viewport.z,
               viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec4 r = pixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

ViewRay Camera::ScreenPointToRay(const Vec3& screen) const {
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    ViewRay ray;
    ray.origin = transform().position();
    ray.direction = math::Normalized(far - ray.origin);
    return ray;
}

namespace {
/// Cameras that are enabled on active objects, of every engine (OnEnable to OnDisable).
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::OnEnable() {
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    auto& all = EnabledCameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera::~Camera() {
    // A teardown may destroy a camera without disabling it first.
    Camera::OnDisable();
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    // Game code asks every frame: with one candidate (the usual case) it is the answer without a
    // walk over every component; with several, the first in hierarchy order wins.
    Engine& engine = Engine::Current();
    Camera* only = nullptr;
    int candidates = 0;
    for (Camera* c : EnabledCameras()) {
        const Scene* scene = c->gameObject().scene();
        if (scene != &engine.activeScene() && scene != &engine.persistentScene()) continue;
        if (!c->gameObject().CompareTag("MainCamera")) continue;
        only = c;
        if (++candidates > 1) break;
    }
    if (candidates <= 1) return only;
    for (Camera* c : engine.FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::HasCurrent()) return {};
    return Engine::Current().FindObjectsOfType<Camera>();
}

} // namespace engine
