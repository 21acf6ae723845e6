#pragma once
// Placement of a UI object inside its parent's rectangle.
//
// The anchors pick a point or a stretch of the parent's rectangle (0..1 on each axis); the size is
// the stretch plus `m_sizeDelta`, and the pivot (0..1 inside the own rectangle) sits at the anchor
// reference point plus `m_anchoredPosition`. Sizes and offsets are canvas units: the canvas's scale
// factor turns them into pixels. The object's local scale (x, y) scales it, and its children, about
// its pivot; its local z rotation is passed to the renderer.
#include "engine/core/GameObject.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)
public:
    Vec2 m_anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle, bottom-left anchor
    Vec2 m_anchorMax{0.5f, 0.5f};  ///< 0..1 of the parent's rectangle, top-right anchor
    Vec2 m_pivot{0.5f, 0.5f};      ///< 0..1 of the own rectangle: the point that is placed
    Vec2 m_anchoredPosition{0, 0}; ///< canvas units from the anchor reference point to the pivot
    Vec2 m_sizeDelta{100, 100};    ///< canvas units added to the anchors' stretch

    /// The rectangle laid out inside `parent` (pixels) with `scale` pixels per canvas unit.
    static UiRect Compute(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta, float scale);

    /// Screen pixels at the last layout (the UiSystem lays out at the start of each frame and
    /// before drawing); zero before the first.
    const UiRect& rect() const { return m_rect; }
    /// The pivot's screen position at the last layout.
    Vec2 screenPosition() const { return {m_rect.x + m_pivot.x * m_rect.w, m_rect.y + m_pivot.y * m_rect.h}; }
    /// Moves the object so that its pivot lands on `pixels` (kept through later layouts by
    /// rewriting the anchored position). Takes effect in the rectangle at once.
    void SetScreenPosition(Vec2 pixels);
    /// Fills the parent: anchors 0..1, no size delta, no offset.
    void SetStretch();

    // --- used by the layout ------------------------------------------------------------------------
    /// Lays the object out in its parent's layout rectangle; `mapScale`/`mapOffset` turn layout
    /// coordinates into screen pixels. Returns the layout rectangle (before this object's scale).
    UiRect Layout(const UiRect& parentLayout, Vec2 mapScale, Vec2 mapOffset, float canvasScale);
    void SetLaidOut(const UiRect& screen) { m_rect = screen; }

private:
    UiRect m_rect;
    bool m_hasScreenPosition = false;
    Vec2 m_screenPositionWanted{0};
};

} // namespace engine
