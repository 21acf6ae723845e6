#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiListener.h"
#include "engine/ui/UiSignal.h"

#include <span>
#include <vector>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
std::span<const EnumEntry> EnumEntries(SliderDirection*);

/// A value between a minimum and a maximum, set by dragging along the slider's rectangle or by code.
///
/// The value is always within [min, max] (rounded to whole numbers when asked). Every change of the
/// value calls the listeners, whether a finger or code made it; setting the value it already has
/// calls nothing. Values written through the field table (scene data) are taken as they are and
/// read back clamped, so the order in which min, max and value are loaded does not matter.
class Slider : public UiElement {
    ENGINE_COMPONENT(Slider)
public:
    bool m_interactable = true;                                 ///< follows fingers
    SliderDirection m_direction = SliderDirection::LeftToRight; ///< which way the value grows
    float m_minValue = 0;                                       ///< value at the start of the track
    float m_maxValue = 1;                                       ///< value at the end of the track
    bool m_wholeNumbers = false;                                ///< round the value to integers
    float m_value = 0;                                          ///< current value (read through value())
    Handle<RectTransform> m_fillRect;                           ///< stretched from the start to the value
    Handle<RectTransform> m_handleRect;                         ///< anchored at the value
    std::vector<UiListener> m_onValueChanged; ///< calls on each change; Dynamic passes the value

    UiSignal<float> onValueChanged; ///< code listeners, called after m_onValueChanged

    /// The value clamped to the range (and rounded with whole numbers).
    float value() const { return Constrain(m_value); }
    /// Sets and notifies if it changed. NaN is refused with a log line.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0..1 along the track; 0 when min == max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    /// Changing the range clamps the value again, notifying if that moved it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    /// Moves the slider as a player would: only when active, enabled and interactable; false otherwise.
    bool Slide(float v);

    PointerRole pointerRole() const override { return PointerRole::Control; }
    void PrepareLayout() override;
    void Draw(UiDrawContext&, const UiRect&) override {}
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    void OnDisable() override { m_dragFinger = -1; }

private:
    int m_dragFinger = -1;
    int m_notifyDepth = 0;

    float Constrain(float v) const;
    void Store(float v, bool notify);
    /// After a range change: clamps the stored value, notifying if it now reads differently.
    void Reclamp(float before);
    void Notify();
    void SetFromPointer(Vec2 position);
};

} // namespace engine
