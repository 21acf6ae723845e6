#pragma once
#include "engine/core/GameObject.h"

#include <span>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
std::span<const EnumEntry> EnumEntries(CameraClearFlags*);

/// A ray in world space from a screen point; `direction` has unit length.
struct ViewRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A view into the world, drawn every frame while enabled on an active object, in order of depth
/// (lower first; later cameras draw over earlier ones). Looks along its object's forward axis.
///
/// Screen positions are pixels with the origin at the bottom-left of the screen (Screen::width() x
/// Screen::height()), y up; `rect` places the camera's view on the screen.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;    ///< degrees, vertical, 1..179
    float nearClipPlane = 0.3f;   ///< metres
    float farClipPlane = 1000.0f; ///< metres
    float depth = 0;              ///< draw order; lower first
    int cullingMask = -1;         ///< bit n set: objects on layer n are drawn (-1: every layer)
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; ///< SolidColor clears to this
    Vec4 rect{0, 0, 1, 1}; ///< x, y, width, height of the view as fractions of the screen

    // --- projection ---
    /// Pixel rectangle of the view on the screen: x, y, width, height.
    Vec4 pixelRect() const;
    float aspect() const;
    Mat4 worldToCameraMatrix() const;
    /// Projection to GL clip space (x right, y up, depth -1..1).
    Mat4 projectionMatrix() const;
    /// Screen pixels; z is the distance along the camera's forward axis (negative behind). Points
    /// behind the camera project mirrored through the centre.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    /// 0..1 across the view; z as above.
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    /// The world point at screen (x, y) and distance z along the forward axis.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    /// From the camera position through screen point (x, y).
    ViewRay ScreenPointToRay(const Vec3& screen) const;

    /// Layer `layer` (0-31) is drawn by this camera.
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((unsigned(cullingMask) >> layer) & 1u);
    }

    /// The first enabled camera on an active object tagged "MainCamera"; nullptr if none.
    static Camera* main();
    /// Every camera on an active object, enabled or not, in hierarchy order (so that a caller can
    /// save and restore their enabled flags).
    static std::vector<Camera*> allCameras();
};

} // namespace engine
