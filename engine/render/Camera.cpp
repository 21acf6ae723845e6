/*
 * Works out where a camera draws on the screen and converts points between world, viewport and
 * screen space. Results are computed on each call from the public fields, the object's transform
 * and the current Screen size, with nothing cached. World to screen goes through the view and
 * projection matrices and then the pixel rectangle. The way back undoes the rectangle and rebuilds
 * the point from the field of view, with no matrix inverse.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The numbers must follow the order of the enumerators in CameraClearFlags.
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

// Width and height are held at one pixel or more, because aspect() and ScreenToWorldPoint() divide
// by them.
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
    // The conjugate of a unit quaternion is its inverse. The translation applies first, so the
    // camera sits at the origin before the world is turned.
    return glm::mat4_cast(glm::conjugate(q)) * glm::translate(Mat4(1), -transform().position());
}

Mat4 Camera::projectionMatrix() const {
    // The clamps keep the matrix finite: a near plane of 0 becomes 0.0001, and a far plane at or
    // before the near one moves just behind it.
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
    // Maps -1..1 to 0..1, so a point on the view axis lands at 0.5. The view depth is returned in
    // place of the clip depth.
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
    // With a 90 degree view t is 1; at aspect 2, viewport (1, 0.5) and z 10 give the local point
    // (20, 0, 10).
    Vec3 local((viewport.x * 2 - 1) * t * aspect() * viewport.z, (viewport.y * 2 - 1) * t * viewport.z,
               viewport.z);
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Vec4 r = pixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.z, (screen.y - r.y) / r.w, screen.z});
}

ViewRay Camera::ScreenPointToRay(const Vec3& screen) const {
    // Any positive distance gives the same direction; 1 keeps the difference from the origin
    // non-zero.
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    ViewRay ray;
    ray.origin = transform().position();
    ray.direction = math::Normalized(far - ray.origin);
    return ray;
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::HasCurrent()) return {};
    return Engine::Current().FindObjectsOfType<Camera>();
}

} // namespace engine
