#pragma once
#include "engine/ui/UiElement.h"
#include "engine/ui/UiListener.h"
#include "engine/ui/UiSignal.h"

#include <vector>

namespace engine {

/// A rectangle that reports fingers: enter when the first finger comes onto it (going down on it,
/// or sliding onto it from empty screen), exit when the last one leaves or lifts; down and up for
/// fingers that go down on it. A finger that went down on the area stays in it while within its
/// rectangle, even over controls drawn above it. By default the area lets the game see its fingers
/// (the look area); with m_blocksGame they count as over the UI.
class PointerArea : public UiElement {
    ENGINE_COMPONENT(PointerArea)
public:
    bool m_blocksGame = false;                ///< fingers that go down here are over the UI
    std::vector<UiListener> m_onPointerEnter; ///< first finger in
    std::vector<UiListener> m_onPointerExit;  ///< last finger out
    std::vector<UiListener> m_onPointerDown;  ///< a finger went down on it
    std::vector<UiListener> m_onPointerUp;    ///< a finger that went down on it lifted (anywhere)

    UiSignal<const PointerEvent&> onPointerEnter, onPointerExit, onPointerDown, onPointerUp;

    /// At least one finger is on the area.
    bool isPointerInside() const { return hoverCount() > 0; }

    PointerRole pointerRole() const override { return PointerRole::Area; }
    bool BlocksGame() const override { return m_blocksGame; }
    void Draw(UiDrawContext&, const UiRect&) override {}
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
};

} // namespace engine
