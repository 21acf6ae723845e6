/*
 * Runs the same tree walk twice a frame. BeginFrame lays the canvases out without drawing, then
 * sends touches and typed text to the widgets; LateFrame lays them out again while filling the
 * draw list, and adds the focus frame on top. Each layout rebuilds m_picks, the back-to-front list
 * that HitTest searches from its end, so hits are judged by the latest layout. Finger state
 * persists between frames in m_fingers, which refers to widgets through handles. Overlay calls
 * fill a list of their own, and the areas they block take effect one frame later.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMarkup.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiSystem::UiSystem() {
    m_input = Input();
    if (!m_input)
        Log::Warning("UI: no input system yet; add the UI after the input so fingers reach widgets");
    // Canvases enabled before this system existed are picked up here; RegisterCanvas ignores one
    // that is already listed.
    if (Engine::HasCurrent())
        for (Canvas* c : Engine::Current().FindObjectsOfType<Canvas>())
            RegisterCanvas(c);
}

InputSystem* UiSystem::Input() {
    // Looked up again on each call until one is found, then cached, so an input system added later
    // still gets used.
    if (!m_input && Engine::HasCurrent()) m_input = Engine::Current().GetSystem<InputSystem>();
    return m_input;
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
    if (!canvas) return;
    for (const Handle<Canvas>& h : m_canvases)
        if (h == canvas) return;
    // Handles of destroyed canvases are dropped whenever a new one is added, which keeps the list
    // from growing across scenes.
    std::erase_if(m_canvases, [](const Handle<Canvas>& h) { return !h; });
    m_canvases.emplace_back(canvas);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase_if(m_canvases, [canvas](const Handle<Canvas>& h) { return !h || h == canvas; });
}

void UiSystem::BeginFrame() {
    m_overlay.Clear();
    // The blocks issued since the last BeginFrame become the ones routing honours, and the older
    // set is emptied for reuse. A block therefore lasts one frame unless it is issued again.
    m_blocks.swap(m_nextBlocks);
    m_nextBlocks.clear();
    // Must come before the routing: touches are tested against the rectangles and picks this
    // builds.
    Layout(nullptr);
    if (InputSystem* in = Input()) {
        RoutePointers(*in);
        RouteTyping(*in);
    }
}

void UiSystem::LateFrame() {
    UiDrawContext ctx(m_drawList);
    ctx.textScale = m_textScale;
    Layout(&ctx);
    // Added after the walk, so the highlight lies over every widget.
    DrawFocusHighlight(ctx);
    // The focus may have moved during the frame (a tap, a script): the keyboard follows it.
    if (InputSystem* in = Input()) in->SetTextEntryWanted(m_focused.Get() != nullptr);
}

void UiSystem::DrawFocusHighlight(UiDrawContext& ctx) {
    UiElement* focus = m_navFocus.Get();
    if (!focus || !focus->isActiveAndEnabled()) return;
    // Only a control laid out in this frame is on screen.
    const bool shown = std::any_of(m_picks.begin(), m_picks.end(), [focus](const Pick& p) { return p.element == focus; });
    if (!shown) return;
    const UiRect& r = focus->screenRect();
    const int h = m_input ? m_input->screenHeight() : 720;
    // A frame a little outside the control, its width following the screen's size.
    const float t = std::max(2.0f, std::round(float(h) / 720.0f * 4.0f));
    // At a height of 720 the strips are 4 pixels thick and start 6 outside the control, which
    // leaves a gap of 2 between frame and control. At 1440 these double; at 360 or less the
    // thickness stays at 2.
    const float pad = t * 1.5f;
    const UiRect o{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
    const UiRect sides[4] = {{o.x, o.y, o.w, t}, {o.x, o.y + o.h - t, o.w, t}, {o.x, o.y, t, o.h},
                             {o.x + o.w - t, o.y, t, o.h}};
    for (const UiRect& side : sides) {
        UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Rect);
        c.rect = side;
        c.color = m_highlight;
    }
}

bool UiSystem::IsOverlayBlocked(Vec2 p) const {
    return std::any_of(m_blocks.begin(), m_blocks.end(), [p](const UiRect& r) { return r.Contains(p.x, p.y); });
}

void UiSystem::Pickables(std::vector<UiElement*>& out) const {
    out.clear();
    for (const Pick& p : m_picks)
        out.push_back(p.element);
}

void UiSystem::SetTextScale(float scale) {
    // NaN is tested first because clamp would let it through: every comparison with it is false.
    // Infinities clamp to the nearer limit.
    m_textScale = std::isnan(scale) ? 1.0f : std::clamp(scale, 0.5f, 3.0f);
}

void UiSystem::UpdateLayout() {
    Layout(nullptr);
}

void UiSystem::SceneUnloading(Scene&) {
    // Fingers and the keyboard focus are dropped without sending events to the widgets. The picks
    // hold raw pointers, so they must not outlive the scene's objects.
    m_fingers.clear();
    m_focused.Reset();
    m_picks.clear();
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing
// ---------------------------------------------------------------------------------------------

bool UiSystem::SetSafeInsets(const SafeInsets& insets) {
    // All or nothing: on any refusal the insets already in force stay as they were.
    const float values[] = {insets.left, insets.right, insets.top, insets.bottom};
    for (float v : values)
        if (!std::isfinite(v) || v < 0) {
            Log::Error(Str("UI: safe-area insets refused: ", v));
            return false;
        }
    const int w = m_input ? m_input->screenWidth() : 1280;
    const int h = m_input ? m_input->screenHeight() : 720;
    // Exactly half is still accepted: on 1280 x 720, left and right may add up to 640, top and
    // bottom to 360.
    if (insets.left + insets.right > float(w) / 2 || insets.top + insets.bottom > float(h) / 2) {
        Log::Error(Str("UI: safe-area insets refused: they leave less than half of the ", w, " x ", h, " screen"));
        return false;
    }
    m_insets = insets;
    return true;
}

UiRect UiSystem::SafeArea(int screenWidth, int screenHeight) const {
    // A screen that shrank under insets set for a larger one keeps at least a pixel of layout.
    const float w = std::max(1.0f, float(screenWidth) - m_insets.left - m_insets.right);
    const float h = std::max(1.0f, float(screenHeight) - m_insets.top - m_insets.bottom);
    // The y axis starts at the bottom edge, hence the bottom inset as origin. On 1280 x 720 with
    // 40 left, 40 right and 20 at the bottom this gives {40, 20, 1200, 700}.
    return {m_insets.left, m_insets.bottom, w, h};
}

void UiSystem::Layout(UiDrawContext* draw) {
    // Without an input system a 1280 x 720 screen is assumed, the same size SetSafeInsets checks
    // against.
    const int w = m_input ? m_input->screenWidth() : 1280;
    const int h = m_input ? m_input->screenHeight() : 720;
    m_picks.clear();

    m_canvasWork.clear();
    for (const Handle<Canvas>& handle : m_canvases) {
        Canvas* c = handle.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // A canvas inside another is laid out as part of the outer one.
        Transform* up = c->transform().parent();
        if (up && up->gameObject().GetComponentInParent<Canvas>()) continue;
        m_canvasWork.push_back(c);
    }
    // Stable, so canvases of equal order keep their registration order. The later ones are drawn
    // over the earlier ones and are hit first.
    std::stable_sort(m_canvasWork.begin(), m_canvasWork.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });

    const UiRect safe = SafeArea(w, h);
    for (Canvas* c : m_canvasWork) {
        const float scale = c->ComputeScale(int(std::lround(safe.w)), int(std::lround(safe.h)));
        c->SetLastScale(scale);
        // At the root, layout and screen coordinates coincide: the map starts as scale 1 and
        // offset 0.
        Frame root;
        root.layout = root.screen = safe;
        root.canvasScale = scale;
        Walk(c->gameObject(), root, draw, true);
    }
}

// Handles an object before its children, and the children in order. That one order makes both the
// draw commands and m_picks run back to front. An inactive object ends its whole branch.
void UiSystem::Walk(GameObject& object, const Frame& parent, UiDrawContext* draw, bool isCanvasRoot) {
    if (!object.activeInHierarchy()) return;

    // Elements first get a chance to move their parts (a slider's fill and handle are children, so
    // this runs before they are laid out).
    RectTransform* rt = nullptr;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* e = dynamic_cast<UiElement*>(c.get()))
            e->PrepareLayout();
        else if (!rt)
            rt = dynamic_cast<RectTransform*>(c.get());
    }

    // An object without an enabled RectTransform passes its parent's frame on, so its children are
    // laid out as if directly under the parent.
    Frame frame = parent;
    if (rt && !isCanvasRoot) {
        const UiRect r = rt->Layout(parent.layout, parent.mapScale, parent.mapOffset, parent.canvasScale);
        const Vec2 pivot(r.x + rt->m_pivot.x * r.w, r.y + rt->m_pivot.y * r.h);
        const Vec3 ls = object.transform().localScale();
        const Vec2 s(ls.x, ls.y);
        // This object's scale acts about its pivot, on it and on its children.
        frame.mapScale = s * parent.mapScale;
        // Chosen so that the pivot stays where the parent's map puts it. With pivot 100, scale 0.5
        // and an unscaled parent the offset is 50: 100 maps to 100 * 0.5 + 50 = 100, and 140 to
        // 120.
        frame.mapOffset = pivot * (Vec2(1) - s) * parent.mapScale + parent.mapOffset;
        frame.layout = r;
        UiRect screen{r.x * frame.mapScale.x + frame.mapOffset.x, r.y * frame.mapScale.y + frame.mapOffset.y,
                      r.w * frame.mapScale.x, r.h * frame.mapScale.y};
        // A negative scale mirrors the rectangle; it is turned back to a positive size covering
        // the same area. For example x 100 with width -40 becomes x 60 with width 40. The position
        // has to be moved before the sign of the size changes.
        if (screen.w < 0) screen.x += screen.w, screen.w = -screen.w;
        if (screen.h < 0) screen.y += screen.h, screen.h = -screen.h;
        frame.screen = screen;
        rt->SetLaidOut(screen);
    } else if (rt) {
        rt->SetLaidOut(frame.screen); // the canvas covers the screen whatever its own settings
    }
    // Rotation adds up down the tree and is handed to drawing; the screen rectangles used for hits
    // stay axis-aligned.
    frame.rotation = parent.rotation + object.transform().localEulerAngles().z;

    // One pick per object: its strongest pointer role (a button's own image must not hide it).
    UiElement* best = nullptr;
    for (const auto& c : object.components()) {
        auto* e = dynamic_cast<UiElement*>(c.get());
        if (!e || !e->enabled()) continue;
        e->SetScreenRect(frame.screen);
        // Roles are compared by their enum order, and on a tie the earlier component keeps the
        // pick.
        if (e->pointerRole() != PointerRole::None && (!best || e->pointerRole() > best->pointerRole()))
            best = e;
        if (draw) {
            // Drawing takes a single scale, so the vertical one is used; abs keeps it positive
            // when the object is mirrored.
            draw->scale = frame.canvasScale * std::abs(frame.mapScale.y);
            draw->rotation = math::Repeat(frame.rotation, 360.0f);
            e->Draw(*draw, frame.screen);
        }
    }
    // Pushed before the children are walked, so a child lies above its parent in the hit test.
    if (best) m_picks.push_back({best, frame.screen});

    for (Transform* child : object.transform().children())
        Walk(child->gameObject(), frame, draw, false);
}

// ---------------------------------------------------------------------------------------------
// Fingers
// ---------------------------------------------------------------------------------------------

UiElement* UiSystem::HitTest(Vec2 p) const {
    // The active check is repeated here because an element may have been switched off since the
    // layout that recorded it.
    for (auto it = m_picks.rbegin(); it != m_picks.rend(); ++it)
        if (it->rect.Contains(p.x, p.y) && it->element->isActiveAndEnabled()) return it->element;
    return nullptr;
}

UiSystem::Finger* UiSystem::FindFinger(int id) {
    for (Finger& f : m_fingers)
        if (f.id == id) return &f;
    return nullptr;
}

void UiSystem::Hover(Finger& f, UiElement* area, const PointerEvent& e) {
    UiElement* old = f.hovered.Get();
    if (old == area) return;
    // Stored before the callbacks run, so they already see the new state. The old area hears that
    // the finger left before the new one hears that it entered.
    f.hovered = area;
    if (old) {
        PointerEvent out = e;
        // May be true, as when the finger lifts while still within the area.
        out.inside = old->screenRect().Contains(e.position.x, e.position.y);
        old->PointerLeft(out);
    }
    if (area) {
        PointerEvent in = e;
        in.inside = true;
        area->PointerEntered(in);
    }
}

void UiSystem::Release(Finger& f, const PointerEvent& e) {
    if (UiElement* p = f.pressed.Get()) {
        PointerEvent up = e;
        up.inside = p->isActiveAndEnabled() && p->screenRect().Contains(e.position.x, e.position.y);
        // The pressed element gets its up event first; the hovered area is left afterwards.
        p->OnPointerUp(up);
    }
    f.pressed.Reset();
    Hover(f, nullptr, e);
}

// Works in three passes: mark every known finger unseen, handle the current touches, then cancel
// the fingers that no touch mentioned. Finished fingers get id -2 and are erased at the very end,
// so no entry moves because of an erase while a touch is being handled.
void UiSystem::RoutePointers(InputSystem& input) {
    for (Finger& f : m_fingers)
        f.seen = false;

    for (const Touch& t : input.touches()) {
        PointerEvent e;
        e.fingerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;

        Finger* f = FindFinger(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (f) { // a finger id reused before we saw it lift
                PointerEvent cancel = e;
                cancel.canceled = true;
                Release(*f, cancel);
                f->seen = true;
                // Also keeps FindFinger from returning this old entry instead of the new one with
                // the same id.
                f->id = -2; // dropped below
            }
            m_fingers.push_back({t.fingerId});
            // Taken again after the push, since growing the vector can move its entries and leave
            // older pointers dangling.
            f = &m_fingers.back();
            f->seen = true;

            const bool blocked = std::any_of(m_blocks.begin(), m_blocks.end(), [&](const UiRect& r) {
                return r.Contains(t.position.x, t.position.y);
            });
            if (blocked) {
                f->overUi = true;
                // Captured with nothing pressed: for the rest of its life this finger reaches no
                // widget, even after it slides off the blocked area.
                f->captured = true;
                input.SetTouchOverUi(t.fingerId, true);
                continue;
            }
            UiElement* hit = HitTest(t.position);
            // Going down anywhere but on the field being edited ends the edit, empty space
            // included, and does so before the new target gets its down event.
            if (InputField* focused = m_focused.Get(); focused && hit != focused) focused->EndEdit();
            if (hit) {
                f->overUi = hit->BlocksGame();
                const PointerRole role = hit->pointerRole();
                // Over an area the finger stays free, so it can slide from one area to another.
                f->captured = role != PointerRole::Area;
                e.inside = true;
                if (role == PointerRole::Control || role == PointerRole::Area) {
                    f->pressed = hit;
                    hit->OnPointerDown(e);
                }
                if (role == PointerRole::Area) Hover(*f, hit, e);
            }
            input.SetTouchOverUi(t.fingerId, f->overUi);
            continue;
        }

        // The new entry has overUi and captured false, so the touch counts as the game's, though
        // it can still enter areas when it moves.
        if (!f) { // went down before the UI was watching: leave it to the game
            m_fingers.push_back({t.fingerId});
            f = &m_fingers.back();
        }
        f->seen = true;
        input.SetTouchOverUi(t.fingerId, f->overUi);

        // A control switched off under the finger lets it go without a click.
        if (UiElement* p = f->pressed.Get(); p && !p->isActiveAndEnabled()) {
            PointerEvent cancel = e;
            cancel.canceled = true;
            p->OnPointerUp(cancel);
            // Without this, Release would send the same element a second up event when the finger
            // lifts.
            f->pressed.Reset();
        }
        if (UiElement* h = f->hovered.Get(); h && !h->isActiveAndEnabled()) Hover(*f, nullptr, e);

        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            e.canceled = t.phase == TouchPhase::Canceled;
            Release(*f, e);
            f->id = -2;
            continue;
        }
        if (t.phase != TouchPhase::Moved) continue;

        UiElement* p = f->pressed.Get();
        if (p && p->pointerRole() == PointerRole::Control) {
            e.inside = p->screenRect().Contains(t.position.x, t.position.y);
            p->OnPointerDrag(e);
        }
        if (!f->captured) {
            UiElement* area = nullptr;
            // The area the finger went down on keeps it while the finger is inside its rectangle,
            // even where another element lies on top. Outside it, the topmost element counts, and
            // then just if it is an area.
            if (p && p->pointerRole() == PointerRole::Area &&
                p->screenRect().Contains(t.position.x, t.position.y)) {
                area = p;
            } else if (UiElement* hit = HitTest(t.position); hit && hit->pointerRole() == PointerRole::Area) {
                area = hit;
            }
            Hover(*f, area, e);
        }
    }

    // Fingers that vanished without lifting (input reset) are let go.
    for (Finger& f : m_fingers) {
        if (f.seen || f.id == -2) continue;
        PointerEvent cancel;
        cancel.fingerId = f.id;
        cancel.canceled = true;
        Release(f, cancel);
        f.id = -2;
    }
    std::erase_if(m_fingers, [](const Finger& f) { return f.id == -2; });
}

void UiSystem::RouteTyping(InputSystem& input) {
    InputField* field = m_focused.Get();
    if (!field) return;
    if (!field->isActiveAndEnabled()) {
        field->EndEdit();
        return;
    }
    // Text goes in before the keys are looked at, so characters typed in the same frame as Enter
    // still reach the field before its edit ends.
    if (!input.inputString().empty()) field->AppendText(input.inputString());
    if (input.GetKeyDown(KeyCode::Backspace)) field->Backspace();
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) field->EndEdit();
}

bool UiSystem::IsPointerOverUi(int fingerId) const {
    // A finger is forgotten during routing in the frame it lifts, so the answer for it is already
    // false by then; Touch::overUi still carries the value.
    for (const Finger& f : m_fingers)
        if (f.id == fingerId) return f.overUi;
    return false;
}

UiElement* UiSystem::PointerTarget(int fingerId) const {
    for (const Finger& f : m_fingers)
        if (f.id == fingerId) return f.pressed.Get();
    return nullptr;
}

void UiSystem::SetFocus(InputField* field) {
    InputField* old = m_focused.Get();
    if (old == field) return;
    // Passing null just ends the current edit.
    if (old) old->EndEdit(); // clears m_focused through ClearFocus
    m_focused = field;
    if (field) field->SetFocusedFlag(true);
}

void UiSystem::ClearFocus(InputField* field) {
    // Checked so that a field ending its edit late cannot take the focus from the field that has
    // it now.
    if (m_focused == field) m_focused.Reset();
}

// ---------------------------------------------------------------------------------------------
// Overlay
// ---------------------------------------------------------------------------------------------

void UiSystem::OverlayLabel(const UiRect& rect, std::string_view text, float fontSize, const Color& color,
                            TextAnchor align) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = rect;
    c.color = color;
    // The markup becomes the command's runs, with `color` as the base colour.
    ParseMarkup(text, color, false, c.runs);
    c.fontSize = fontSize;
    c.align = align;
    m_overlay.commands.push_back(std::move(c));
}

void UiSystem::OverlayBlock(const UiRect& rect) {
    // Goes into the set for the next frame; BeginFrame swaps it in.
    m_nextBlocks.push_back(rect);
}

void UiSystem::OverlayBox(const UiRect& rect, const Color& color) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    // Overlay commands keep the order of the calls, so a later box, label or picture lies over an
    // earlier one.
    m_overlay.commands.push_back(std::move(c));
}

void UiSystem::OverlayPicture(const UiRect& rect, std::string_view picture, const Color& tint) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Image;
    c.rect = rect;
    c.color = tint;
    c.picture = picture;
    m_overlay.commands.push_back(std::move(c));
}

} // namespace engine
