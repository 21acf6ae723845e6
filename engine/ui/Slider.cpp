/*
 * Keeps a number within a range and tells listeners when it changes. A finger's position becomes a
 * fraction of the track, then a value, and ends in Store like a value set by code; PrepareLayout
 * goes the other way, from the value to the anchors of fill and handle. Store and the range
 * setters compare the value as read before and after, so listeners hear of a change only when the
 * readable value moved.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {
const EnumEntry kDirections[] = {{"LeftToRight", int(SliderDirection::LeftToRight)},
                                 {"RightToLeft", int(SliderDirection::RightToLeft)},
                                 {"BottomToTop", int(SliderDirection::BottomToTop)},
                                 {"TopToBottom", int(SliderDirection::TopToBottom)}};
/// Listeners that set the slider again are allowed, but not without end.
constexpr int kMaxNotifyDepth = 8;
} // namespace

// The pointer is never used; its type alone picks this overload for the enum.
std::span<const EnumEntry> EnumEntries(SliderDirection*) {
    return kDirections;
}

ENGINE_DEFINE_COMPONENT(Slider, UiElement) {
    b.Field("m_interactable", &Slider::m_interactable, "follows fingers");
    b.Field("m_direction", &Slider::m_direction, "which way the value grows");
    b.Field("m_minValue", &Slider::m_minValue, "value at the start of the track");
    b.Field("m_maxValue", &Slider::m_maxValue, "value at the end of the track");
    b.Field("m_wholeNumbers", &Slider::m_wholeNumbers, "round to integers");
    // Bound straight to the member, so a loaded number may lie outside the range; value() clamps
    // it on reading.
    b.Field("m_value", &Slider::m_value, "current value");
    b.Field("m_fillRect", &Slider::m_fillRect, "stretched from the start to the value");
    b.Field("m_handleRect", &Slider::m_handleRect, "anchored at the value");
    b.Field("m_onValueChanged", &Slider::m_onValueChanged, "calls on each change");
    b.Property<float>(
        "value", [](const Slider& s) { return s.value(); }, [](Slider& s, const float& v) { s.SetValue(v); },
        "the value, clamped; setting it notifies as code would");
    b.Method("SetValue", &Slider::SetValue);
    b.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    b.Method("SetMinValue", &Slider::SetMinValue);
    b.Method("SetMaxValue", &Slider::SetMaxValue);
}

float Slider::Constrain(float v) const {
    // With max below min the range collapses to min, as the clamp reads it.
    const float lo = m_minValue, hi = std::max(m_minValue, m_maxValue);
    v = math::Clamp(v, lo, hi);
    // Rounding can step outside the range, so the result is clamped again to the whole numbers
    // inside it. In 0.5 to 3.7, the value 3.7 rounds to 4 and comes back as 3. The inner max keeps
    // the two bounds in order.
    if (m_wholeNumbers)
        v = math::Clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi)));
    return v;
}

void Slider::Store(float v, bool notify) {
    // NaN compares unequal to everything, itself included, which would defeat the change test
    // below.
    if (std::isnan(v)) {
        Log::Warning(Str("Slider ", gameObject().name(), ": value NaN refused"));
        return;
    }
    // Read through value(), since the stored number may be a raw loaded one. With 5 loaded into 0
    // to 1 the slider reads 1, so setting 1 is no change.
    const float before = value();
    m_value = Constrain(v);
    if (notify && m_value != before) Notify();
}

// The caller must read `before` ahead of changing the range, because value() follows the new range
// at once. A value of 8 in 0 to 10 becomes 5 when the maximum drops to 5, and listeners are told.
// It stays 5 if the maximum rises again.
void Slider::Reclamp(float before) {
    m_value = Constrain(m_value);
    if (m_value != before) Notify();
}

void Slider::Notify() {
    // A listener that sets the slider enters here again, one level deeper. At the limit the new
    // value is already stored; only the calls are left out.
    if (m_notifyDepth >= kMaxNotifyDepth) {
        Log::Warning(Str("Slider ", gameObject().name(), ": listeners keep changing the value; stopped"));
        return;
    }
    ++m_notifyDepth;
    // Copied, so the signal gets the value this call reports even if a table listener has set the
    // slider again.
    const float now = m_value;
    const Value arg(now);
    InvokeListeners(m_onValueChanged, &arg, gameObject().name());
    onValueChanged.Emit(now);
    --m_notifyDepth;
}

void Slider::SetValue(float v) {
    Store(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Store(v, false);
}

float Slider::normalizedValue() const {
    const float range = m_maxValue - m_minValue;
    // An empty or reversed range gives 0, which also avoids dividing by zero.
    return range > 0 ? math::Clamp01((value() - m_minValue) / range) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    // Whole numbers are applied later, in Store: 0.34 of 0 to 10 is 3.4 and is kept as 3.
    SetValue(math::LerpUnclamped(m_minValue, m_maxValue, math::Clamp01(t)));
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    m_minValue = v;
    Reclamp(before);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    const float before = value();
    m_maxValue = v;
    Reclamp(before);
}

void Slider::SetWholeNumbers(bool on) {
    const float before = value();
    m_wholeNumbers = on;
    Reclamp(before);
}

bool Slider::Slide(float v) {
    if (!isActiveAndEnabled() || !m_interactable) return false;
    SetValue(v);
    return true;
}

// Must run before the fill and handle are laid out, as it only rewrites their anchors. At a
// quarter of the track, BottomToTop fills 0 to 0.25, while TopToBottom fills 0.75 to 1 and puts
// the handle at 0.75. The anchors of the other axis are not touched.
void Slider::PrepareLayout() {
    const float t = normalizedValue();
    const bool horizontal =
        m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft;
    const bool reversed =
        m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = m_fillRect.Get()) {
        fill->m_anchorMin[axis] = reversed ? 1 - t : 0;
        fill->m_anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = m_handleRect.Get()) {
        handle->m_anchorMin[axis] = handle->m_anchorMax[axis] = reversed ? 1 - t : t;
    }
}

void Slider::SetFromPointer(Vec2 position) {
    const UiRect& r = screenRect();
    const bool horizontal =
        m_direction == SliderDirection::LeftToRight || m_direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.w : r.h;
    // The rectangle has no length before the first layout, so there is nothing to measure the
    // finger against.
    if (length <= 0) return;
    // On a track from x 100 with width 200, a finger at 150 gives 0.25, or 0.75 for RightToLeft.
    // Fractions beyond the ends are clamped in SetNormalizedValue.
    float t = horizontal ? (position.x - r.x) / length : (position.y - r.y) / length;
    if (m_direction == SliderDirection::RightToLeft || m_direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The first finger owns the slider until it lifts or the slider is disabled; others that go
    // down meanwhile are ignored.
    if (!m_interactable || m_dragFinger >= 0) return;
    m_dragFinger = e.fingerId;
    SetFromPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    // The finger keeps the slider wherever it goes; outside the track the value sits at an end.
    if (e.fingerId == m_dragFinger && m_interactable) SetFromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEvent& e) {
    // Not tied to m_interactable, so a slider locked in mid-drag still lets go of its finger.
    if (e.fingerId == m_dragFinger) m_dragFinger = -1;
}

} // namespace engine
