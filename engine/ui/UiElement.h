#pragma once
// Base of the widgets that live under a Canvas: what they draw and how they take pointers.
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

/// How an element takes a finger that goes down on it (topmost element first).
enum class PointerRole {
    None,    ///< invisible to pointers: the finger reaches what lies beneath
    Blocker, ///< takes the finger and does nothing with it (an image marked as a raycast target)
    Area,    ///< pointer enter/exit/down/up; a finger that went down here may leave and re-enter it
    Control  ///< keeps the finger until it lifts (button, slider, text field)
};

struct PointerEvent {
    int fingerId = -1;
    Vec2 position{0};      ///< pixels, origin bottom-left
    Vec2 delta{0};         ///< pixels moved since the last frame
    bool inside = false;   ///< the position is within this element's rectangle
    bool canceled = false; ///< up: the finger was taken away (or the element switched off), not lifted
};

class UiElement : public Component {
    ENGINE_COMPONENT(UiElement)
public:
    /// The rectangle the element had at the last layout, in screen pixels.
    const UiRect& screenRect() const { return m_screenRect; }
    /// Number of fingers over this element (areas only).
    int hoverCount() const { return m_hoverCount; }

    // --- called by the UiSystem ------------------------------------------------------------------
    virtual PointerRole pointerRole() const { return PointerRole::None; }
    /// A finger that goes down here is reported to the game as over the UI.
    virtual bool BlocksGame() const { return pointerRole() != PointerRole::None; }
    /// Before the element's own rectangle is computed each layout (sliders move their fill here).
    virtual void PrepareLayout() {}
    virtual void Draw(UiDrawContext& ctx, const UiRect& rect) = 0;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

    void SetScreenRect(const UiRect& r) { m_screenRect = r; }
    /// Counts fingers in and out; enter fires for the first, exit for the last.
    void PointerEntered(const PointerEvent& e);
    void PointerLeft(const PointerEvent& e);

private:
    UiRect m_screenRect;
    int m_hoverCount = 0;
};

} // namespace engine
