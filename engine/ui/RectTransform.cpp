/*
 * Computes a UI object's rectangle from its parent's, and turns a requested screen position into
 * an anchored position. SetScreenPosition moves the last rectangle at once and leaves the request
 * pending; the next Layout with usable scales solves it, clears it and then computes as usual.
 * Compute itself reads no object state.
 */
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RectTransform, Component) {
    b.Field("m_anchorMin", &RectTransform::m_anchorMin, "0..1 of the parent, bottom-left anchor");
    b.Field("m_anchorMax", &RectTransform::m_anchorMax, "0..1 of the parent, top-right anchor");
    b.Field("m_pivot", &RectTransform::m_pivot, "0..1 of the own rectangle");
    b.Field("m_anchoredPosition", &RectTransform::m_anchoredPosition, "canvas units, pivot offset");
    b.Field("m_sizeDelta", &RectTransform::m_sizeDelta, "canvas units added to the anchors' stretch");
    b.Method("SetStretch", &RectTransform::SetStretch);
    b.Method("SetScreenPosition", &RectTransform::SetScreenPosition);
}

UiRect RectTransform::Compute(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                              Vec2 anchoredPosition, Vec2 sizeDelta, float scale) {
    const Vec2 origin(parent.x, parent.y), size(parent.w, parent.h);
    const Vec2 aMin = origin + size * anchorMin;
    const Vec2 aMax = origin + size * anchorMax;
    // Along one axis, a parent 1000 wide at scale 2 with both anchors at 0.5 and size delta 100
    // gives 200. Anchors 0 and 1 with delta -40 give 920, which a centred pivot insets by 40 on
    // each side.
    const Vec2 own = (aMax - aMin) + sizeDelta * scale;
    const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition * scale;
    const Vec2 corner = pivotAt - own * pivot;
    return {corner.x, corner.y, own.x, own.y};
}

UiRect RectTransform::Layout(const UiRect& parentLayout, Vec2 mapScale, Vec2 mapOffset, float canvasScale) {
    // The scales are divided by below, so with a zero one the request stays pending for a later
    // layout.
    if (m_hasScreenPosition && mapScale.x != 0 && mapScale.y != 0 && canvasScale > 0) {
        // Solve for the anchored position that puts the pivot where it was asked to be.
        m_hasScreenPosition = false;
        // Undoes the step from layout to screen coordinates, which is a multiplication by mapScale
        // plus mapOffset.
        const Vec2 wantLayout = (m_screenPositionWanted - mapOffset) / mapScale;
        const Vec2 origin(parentLayout.x, parentLayout.y), size(parentLayout.w, parentLayout.h);
        const Vec2 aMin = origin + size * m_anchorMin, aMax = origin + size * m_anchorMax;
        const Vec2 reference = aMin + (aMax - aMin) * m_pivot;
        // The reverse of the pivot step in Compute. With the reference at 500, 700 wanted and
        // scale 2 this gives 100, and Compute then places the pivot at 500 + 100 * 2 = 700.
        m_anchoredPosition = (wantLayout - reference) / canvasScale;
    }
    return Compute(parentLayout, m_anchorMin, m_anchorMax, m_pivot, m_anchoredPosition, m_sizeDelta,
                   canvasScale);
}

void RectTransform::SetScreenPosition(Vec2 pixels) {
    m_hasScreenPosition = true;
    m_screenPositionWanted = pixels;
    // Moved without resizing, so screenPosition() already answers with the new place before the
    // next layout.
    const Vec2 shift = pixels - screenPosition();
    m_rect.x += shift.x;
    m_rect.y += shift.y;
}

// The pivot is left alone: with no size delta and no offset it cancels out in Compute, and the
// rectangle equals the parent's.
void RectTransform::SetStretch() {
    m_anchorMin = Vec2(0);
    m_anchorMax = Vec2(1);
    m_sizeDelta = Vec2(0);
    m_anchoredPosition = Vec2(0);
}

} // namespace engine
