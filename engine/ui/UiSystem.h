#pragma once
// Lays out the canvases, routes fingers to the widgets and builds the frame's UI draw lists.
//
// Add it after the InputSystem: its BeginFrame reads the touches the input system has just latched.
// Fingers reach the widgets first, the topmost (last drawn) one first; a finger that went down on a
// control stays with it until it lifts. Every touch stays visible to the game through Input, with
// Touch::overUi set for fingers the UI took, so the game's look and pinch input can skip them.
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiElement.h"

#include <string_view>
#include <vector>

namespace engine {

class InputSystem;
class RectTransform;

/// The parts of the screen a phone's cut-outs and rounded corners hide, in pixels from each edge.
struct SafeInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class UiSystem : public EngineSystem {
public:
    /// Uses the current engine's InputSystem (none: no pointer routing) and picks up canvases that
    /// are already enabled.
    UiSystem();
    const char* Name() const override { return "UI"; }
    /// Clears the overlay, lays out and routes fingers and typing.
    void BeginFrame() override;
    /// Lays out again (the game may have moved things) and builds DrawList().
    void LateFrame() override;
    void SceneUnloading(Scene& scene) override;

    /// The retained widgets of this frame, back to front; valid from LateFrame to the next LateFrame.
    const UiDrawList& DrawList() const { return m_drawList; }
    /// The immediate-mode overlay: everything issued since this frame's BeginFrame; drawn last.
    const UiDrawList& OverlayList() const { return m_overlay; }

    // --- immediate-mode overlay (see Overlay for the static form) -----------------------------------
    void OverlayLabel(const UiRect& rect, std::string_view text, float fontSize = 24, const Color& color = {},
                      TextAnchor align = TextAnchor::UpperLeft);
    void OverlayBox(const UiRect& rect, const Color& color);
    void OverlayPicture(const UiRect& rect, std::string_view picture, const Color& tint = {});
    /// What an overlay drew over `rect` this frame takes the fingers that go down there next frame
    /// (the frame the player saw): they reach no widget and count as over the UI. An overlay that
    /// draws a screen of its own (an advert, a services screen) calls it each frame it draws one.
    void OverlayBlock(const UiRect& rect);
    /// A point lies under what an overlay drew last frame (see OverlayBlock).
    bool IsOverlayBlocked(Vec2 position) const;

    /// The player's text size: every label and text field draws its font size times `scale`
    /// (clamped to 0.5..3), shrinking back toward its own size where it would overflow its box.
    void SetTextScale(float scale);
    float textScale() const { return m_textScale; }

    /// Lays every canvas out in the screen less `insets`, so that no control sits under a cut-out;
    /// the canvases' scale follows the size that is left. Values that are negative or not finite,
    /// or insets that leave less than half the screen's width or height, are refused (logged).
    bool SetSafeInsets(const SafeInsets& insets);
    const SafeInsets& safeInsets() const { return m_insets; }
    /// The rectangle the canvases are laid out in on a screen of this size.
    UiRect SafeArea(int screenWidth, int screenHeight) const;

    /// Recomputes every rectangle now (scripts and tests that read rects outside the frame).
    void UpdateLayout();
    /// The finger went down on something that takes pointers (Touch::overUi).
    bool IsPointerOverUi(int fingerId) const;
    /// The element a finger went down on and is held by, or nullptr.
    UiElement* PointerTarget(int fingerId) const;
    /// The topmost element that takes pointers at a screen position, as of the last layout.
    UiElement* HitTest(Vec2 position) const;

    /// Every element that takes pointers, as of the last layout, back to front.
    void Pickables(std::vector<UiElement*>& out) const;

    /// The control a controller's focus rests on (see UiFocus), drawn with a highlight frame over
    /// it while it is active; null for none. It is a different thing from the keyboard focus.
    UiElement* navigationFocus() const { return m_navFocus.Get(); }
    void SetNavigationFocus(UiElement* element) { m_navFocus = element; }
    /// Colour of the highlight frame.
    void SetFocusHighlight(const Color& color) { m_highlight = color; }

    InputField* focusedField() const { return m_focused.Get(); }
    /// Moves the keyboard focus to `field`, ending the edit of the field that had it.
    void SetFocus(InputField* field);
    /// Forgets `field` as the focus without notifying (it ends its own edit).
    void ClearFocus(InputField* field);

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);

private:
    struct Pick {
        UiElement* element; ///< valid within one frame only
        UiRect rect;
    };
    struct Finger {
        int id = -1;
        Handle<UiElement> pressed; ///< what it went down on (control or area)
        Handle<UiElement> hovered; ///< the area it is in
        bool captured = false;     ///< went down on a control or blocker: hovers nothing else
        bool overUi = false;
        bool seen = false;
    };
    struct Frame {
        UiRect layout;    ///< parent rectangle in layout coordinates
        Vec2 mapScale{1}; ///< layout → screen
        Vec2 mapOffset{0};
        float canvasScale = 1;
        float rotation = 0;
        UiRect screen; ///< parent rectangle on screen
    };

    InputSystem* Input();
    void Layout(UiDrawContext* draw);
    void Walk(GameObject& object, const Frame& parent, UiDrawContext* draw, bool isCanvasRoot);
    void RoutePointers(InputSystem& input);
    void RouteTyping(InputSystem& input);
    void Hover(Finger& f, UiElement* area, const PointerEvent& e);
    void Release(Finger& f, const PointerEvent& e);
    Finger* FindFinger(int id);

    InputSystem* m_input = nullptr;
    std::vector<Handle<Canvas>> m_canvases;
    std::vector<Canvas*> m_canvasWork;
    std::vector<Pick> m_picks;
    std::vector<Finger> m_fingers;
    SafeInsets m_insets;
    Handle<InputField> m_focused;
    Handle<UiElement> m_navFocus;
    Color m_highlight{1.0f, 0.78f, 0.18f, 1.0f};
    void DrawFocusHighlight(UiDrawContext& ctx);
    UiDrawList m_drawList;
    UiDrawList m_overlay;
    float m_textScale = 1;
    std::vector<UiRect> m_blocks;     ///< the overlay's blocks drawn last frame: routing honours these
    std::vector<UiRect> m_nextBlocks; ///< the blocks issued this frame
};

} // namespace engine
