/*
 * Lets a direction pad or stick work the controls on screen. Ensure and Move gather the reachable
 * controls anew through Collect, then pick one by its rectangle with First or Nearest. The chosen
 * control is stored in the UiSystem, and this code keeps no state of its own between calls. Move
 * runs Ensure before anything else, so it starts from a focus that can be reached, while Activate
 * acts on the stored focus as it stands.
 */
#include "engine/ui/UiFocus.h"

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Any element that is not a button, slider or text field gives false, which keeps other kinds out
// of the focus list.
bool Interactable(UiElement* e) {
    if (auto* b = dynamic_cast<Button*>(e)) return b->interactable();
    if (auto* s = dynamic_cast<Slider*>(e)) return s->m_interactable;
    if (auto* f = dynamic_cast<InputField*>(e)) return f->m_interactable;
    return false;
}

// The walk starts at the object's own transform, so an object counts as within itself. A null root
// accepts everything.
bool IsWithin(const GameObject& object, const GameObject* root) {
    if (!root) return true;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

Vec2 Centre(const UiRect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

/// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float Gap(float a0, float a1, float b0, float b1) {
    if (b1 < a0) return a0 - b1;
    if (b0 > a1) return b0 - a1;
    return 0.0f;
}

// Sets sign only when it returns true. Right and Up count as toward the end, and a reversed slider
// flips that: Right on a RightToLeft slider gives -1, which lowers the value.
bool AlongTrack(const Slider& s, FocusDirection d, int& sign) {
    const bool horizontal = d == FocusDirection::Left || d == FocusDirection::Right;
    const bool trackHorizontal =
        s.m_direction == SliderDirection::LeftToRight || s.m_direction == SliderDirection::RightToLeft;
    if (horizontal != trackHorizontal) return false;
    const bool towardEnd = d == FocusDirection::Right || d == FocusDirection::Up;
    const bool reversed =
        s.m_direction == SliderDirection::RightToLeft || s.m_direction == SliderDirection::TopToBottom;
    sign = towardEnd != reversed ? 1 : -1;
    return true;
}

} // namespace

void UiFocus::Collect(const UiSystem& ui, const GameObject* root, std::vector<UiElement*>& out) {
    out.clear();
    std::vector<UiElement*> picks;
    ui.Pickables(picks);
    for (UiElement* e : picks) {
        if (!e->isActiveAndEnabled() || !Interactable(e)) continue;
        const UiRect& r = e->screenRect();
        // Written as a negated comparison so that a NaN size is rejected along with zero and
        // negative ones.
        if (!(r.w > 0 && r.h > 0) || !IsWithin(e->gameObject(), root)) continue;
        // Covered at its centre by something drawn over it (not one of its own parts): out of reach.
        if (ui.IsOverlayBlocked(Centre(r))) continue; // an advert or a services screen is over it
        // A hit on a child, such as a label on top of its button, still counts as reaching the
        // control, and so does no hit at all.
        UiElement* top = ui.HitTest(Centre(r));
        if (top && top != e && !IsWithin(top->gameObject(), &e->gameObject())) continue;
        out.push_back(e);
    }
}

int UiFocus::Nearest(std::span<const UiRect> rects, const UiRect& from, FocusDirection direction) {
    const Vec2 c = Centre(from);
    int best = -1;
    float bestScore = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < rects.size(); ++i) {
        const UiRect& r = rects[i];
        const Vec2 o = Centre(r);
        // along: centre to centre in the direction; beyond: how far the rectangle's near edge is
        // past the centre of `from`.
        float along = 0, beyond = 0, side = 0;
        switch (direction) {
        case FocusDirection::Up:
            along = o.y - c.y;
            beyond = r.y - c.y;
            side = Gap(from.x, from.x + from.w, r.x, r.x + r.w);
            break;
        case FocusDirection::Down:
            along = c.y - o.y;
            beyond = c.y - (r.y + r.h);
            side = Gap(from.x, from.x + from.w, r.x, r.x + r.w);
            break;
        case FocusDirection::Right:
            along = o.x - c.x;
            beyond = r.x - c.x;
            side = Gap(from.y, from.y + from.h, r.y, r.y + r.h);
            break;
        case FocusDirection::Left:
            along = c.x - o.x;
            beyond = c.x - (r.x + r.w);
            side = Gap(from.y, from.y + from.h, r.y, r.y + r.h);
            break;
        }
        // A negative beyond drops a rectangle that spans the centre line of from. Going up from a
        // centre at y 50, one reaching from y 40 to 100 has along 20 but beyond -10, so it is
        // skipped.
        if (!(along > 0.5f) || beyond < 0) continue; // not that way (or the same place)
        // A control 100 pixels away and in line scores 100, while one 60 away with a sideways gap
        // of 30 scores 60 + 60 = 120, so the one in line wins.
        const float score = along + 2.0f * side;
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

int UiFocus::First(std::span<const UiRect> rects) {
    int best = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        if (best < 0) {
            best = int(i);
            continue;
        }
        const UiRect& r = rects[i];
        const UiRect& b = rects[size_t(best)];
        const float top = r.y + r.h, bestTop = b.y + b.h;
        // Tops within half a pixel count as one row, where the smaller x wins. With tops 100 and
        // 100.3 at x 200 and 50, the second is chosen although neither is clearly higher.
        if (top > bestTop + 0.5f || (std::abs(top - bestTop) <= 0.5f && r.x < b.x)) best = int(i);
    }
    return best;
}

namespace {
std::vector<UiRect> RectsOf(const std::vector<UiElement*>& controls) {
    std::vector<UiRect> rects;
    rects.reserve(controls.size());
    for (UiElement* e : controls)
        rects.push_back(e->screenRect());
    return rects;
}
} // namespace

UiElement* UiFocus::Ensure(UiSystem& ui, const GameObject* root, const UiElement* preferred) {
    std::vector<UiElement*> controls;
    Collect(ui, root, controls);
    UiElement* focus = ui.navigationFocus();
    // A focus that can still be reached wins even over preferred, which matters only when a new
    // focus has to be chosen.
    if (focus && std::find(controls.begin(), controls.end(), focus) != controls.end()) return focus;
    for (UiElement* e : controls)
        if (e == preferred) {
            ui.SetNavigationFocus(e);
            return e;
        }
    // A controller cannot type: the focus starts on a button or slider when there is one.
    std::vector<UiElement*> start;
    for (UiElement* e : controls)
        if (!dynamic_cast<InputField*>(e)) start.push_back(e);
    // With nothing but text fields on screen, they become the candidates after all.
    if (start.empty()) start = controls;
    const std::vector<UiRect> rects = RectsOf(start);
    const int first = First(rects);
    // With no candidates First returns -1, and the stored focus is cleared.
    ui.SetNavigationFocus(first >= 0 ? start[size_t(first)] : nullptr);
    return ui.navigationFocus();
}

bool UiFocus::Move(UiSystem& ui, const GameObject* root, FocusDirection direction) {
    // Read before Ensure, which may replace the focus; the comparison below then spends this press
    // on showing the new focus instead of moving on from it.
    UiElement* before = ui.navigationFocus();
    UiElement* focus = Ensure(ui, root);
    if (!focus) return false;
    if (focus != before) return true; // the first press shows where the focus is
    if (auto* slider = dynamic_cast<Slider*>(focus)) {
        int sign = 0;
        if (AlongTrack(*slider, direction, sign)) {
            const float range = slider->m_maxValue - slider->m_minValue;
            // A range of 0 to 5 steps by 0.5, or by 1 with whole numbers.
            const float step = slider->m_wholeNumbers ? 1.0f : range / 10.0f;
            const float old = slider->value();
            // The press is used up only if the value really changed. At the end of the track it
            // stays the same, so the press falls through to the search below and can leave the
            // slider.
            if (step > 0 && slider->Slide(old + float(sign) * step) && slider->value() != old) return true;
        }
    }
    std::vector<UiElement*> controls;
    Collect(ui, root, controls);
    // The focused control is in this list as well; Nearest passes over it because its centre
    // distance is 0.
    const std::vector<UiRect> rects = RectsOf(controls);
    const int next = Nearest(rects, focus->screenRect(), direction);
    if (next < 0) return false;
    ui.SetNavigationFocus(controls[size_t(next)]);
    return true;
}

bool UiFocus::Activate(UiSystem& ui) {
    UiElement* focus = ui.navigationFocus();
    if (!focus) return false;
    if (auto* button = dynamic_cast<Button*>(focus)) return button->Press();
    if (auto* field = dynamic_cast<InputField*>(focus)) {
        ui.SetFocus(field);
        // Reports whether the field holds the focus after the request, not merely that it was
        // asked to.
        return field->isFocused();
    }
    // A focused slider ends up here, since it has no press action and is changed only through
    // Move.
    return false;
}

} // namespace engine
