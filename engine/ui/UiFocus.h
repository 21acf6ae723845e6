#pragma once
// Driving the widgets without a pointer: a visible focus that a direction pad (or a stick) moves
// between the controls on screen, a press of the focused control, and sliders stepped along their
// track. Spatial: a direction goes to the nearest control that lies that way.
#include "engine/ui/UiDrawList.h"

#include <span>
#include <vector>

namespace engine {

class GameObject;
class UiElement;
class UiSystem;

enum class FocusDirection { Up, Down, Left, Right };

class UiFocus {
public:
    /// The controls a focus can reach, as of the last layout, back to front: active and enabled
    /// buttons, sliders and text fields that are interactable, laid out with a size, under `root`
    /// (null: on every canvas), and not covered at their centre by another element that takes
    /// pointers (a dialog over a panel leaves only its own controls) nor by a screen an overlay
    /// drew (UiSystem::OverlayBlock).
    static void Collect(const UiSystem& ui, const GameObject* root, std::vector<UiElement*>& out);

    /// Among `rects`, the one nearest to `from` in `direction`, or -1 when none lies that way. A
    /// rectangle lies that way when its near edge is past `from`'s centre along the direction; the
    /// nearest has the smallest distance along the direction plus twice the sideways gap between
    /// the two rectangles (0 when they overlap sideways), so a control in line wins over a closer
    /// one off to the side. Ties go to the earlier rectangle.
    static int Nearest(std::span<const UiRect> rects, const UiRect& from, FocusDirection direction);

    /// The control a focus starts on: the top-left one (highest top edge first, then leftmost).
    /// -1 for none.
    static int First(std::span<const UiRect> rects);

    /// The focus of `ui` checked against the controls under `root`: kept while it can be reached,
    /// else moved to the first control, a button or slider before a text field (none: cleared).
    /// Returns the focus.
    /// `preferred`, when given and reachable, is where a new focus starts instead (a page's main
    /// button).
    static UiElement* Ensure(UiSystem& ui, const GameObject* root, const UiElement* preferred = nullptr);
    /// A direction press: a focused slider along its own track steps its value (one step is a
    /// tenth of the range, or 1 with whole numbers) until it reaches that end; otherwise the focus
    /// goes to the nearest control that way (or, with no focus yet, to the first). Returns whether
    /// anything changed.
    static bool Move(UiSystem& ui, const GameObject* root, FocusDirection direction);
    /// Presses the focused control: a button clicks, a text field takes the keyboard focus.
    /// Returns whether it did.
    static bool Activate(UiSystem& ui);
};

} // namespace engine
