/*
 * Asks the store for a notice every frame until there is one, then draws it over the UI for
 * kSeconds of unscaled time, so slowing or pausing the game does not prolong it. m_until is
 * negative while waiting and is not reset afterwards, so a single notice is shown.
 */
#include "StoreNoticeOverlay.h"

#include "engine/app/GameStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace sniper {

void StoreNoticeOverlay::LateFrame() {
    const double now = engine::Time::unscaledTime();
    if (m_until < 0) {
        m_text = engine::GameStore::TakeNotice();
        if (m_text.empty()) return;
        m_until = now + kSeconds;
    }
    if (now >= m_until || m_text.empty()) return;
    auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
    if (!ui) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const float bar = h * 0.08f;
    const engine::UiRect strip{w * 0.2f, h * 0.06f, w * 0.6f, bar};
    ui->OverlayBox(strip, engine::Color{0.05f, 0.05f, 0.05f, 0.85f});
    ui->OverlayLabel(strip, m_text, bar * 0.45f, engine::Color{1.0f, 0.85f, 0.4f, 1.0f},
                     engine::TextAnchor::MiddleCenter);
}

} // namespace sniper
