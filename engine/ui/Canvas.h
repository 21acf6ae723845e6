#pragma once
// The root of a screen-space UI: its subtree is laid out over the whole screen and drawn over the
// 3D view, canvases in ascending sorting order (ties in the order they were switched on).
#include "engine/core/GameObject.h"

#include <span>

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,  ///< one canvas unit is m_scaleFactor pixels
    ScaleWithScreenSize ///< canvas units follow the reference resolution
};
std::span<const EnumEntry> EnumEntries(CanvasScaleMode*);

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    CanvasScaleMode m_scaleMode = CanvasScaleMode::ScaleWithScreenSize; ///< how units become pixels
    Vec2 m_referenceResolution{1280, 720}; ///< pixels the layout was designed for
    float m_matchWidthOrHeight = 0.5f;     ///< 0: follow the width, 1: the height, between: blend
    float m_scaleFactor = 1;               ///< pixels per unit in ConstantPixelSize mode
    int m_sortingOrder = 0;                ///< higher is drawn later (on top) and hit first

    /// Pixels per canvas unit on a screen of this size. With ScaleWithScreenSize the width and
    /// height ratios are blended in log space, so 0.5 on a screen twice as wide and as high as the
    /// reference gives 2. Invalid settings (non-positive sizes or factors) give 1, with a log line.
    float ComputeScale(int screenWidth, int screenHeight) const;
    /// The scale of the last layout.
    float scaleFactor() const { return m_lastScale; }
    void SetLastScale(float s) { m_lastScale = s; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_lastScale = 1;
    mutable bool m_warned = false;
};

} // namespace engine
