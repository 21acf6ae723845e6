/*
 * Switches the listed overlays off while the action camera or a stopping panel has the screen, and
 * puts them back afterwards. LateUpdate polls both conditions instead of being told of changes;
 * the first covered frame opens a fresh record in m_wasOn, later frames add to it, and Uncover
 * replays it. The banner is handled apart, since only the action camera makes this code hide it.
 */
#include "game/level/HudOverlays.h"

#include "engine/core/Engine.h"
#include "engine/platform/Advertising.h"
#include "game/level/CanvasControls.h"
#include "engine/render/Camera.h"
#include "game/level/LevelManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HudOverlays, engine::Component) {
    b.Field("Overlays", &HudOverlays::Overlays, "the objects covered");
    b.Field("covered", &HudOverlays::covered, "runtime: the overlays are off");
}

namespace {

/// The action camera's own camera is on exactly while it has the view: in bullet time and while it
/// films the replay.
bool ActionViewOn() {
    LevelManager* level = LevelManager::m_Instance.Get();
    engine::GameObject* cam = level ? level->ActionCamera.Get() : nullptr;
    if (!cam || !cam->activeInHierarchy()) return false;
    auto* camera = cam->GetComponent<engine::Camera>();
    return camera && camera->enabled();
}

bool ModalPanelOpen() {
    CanvasControls* canvas = CanvasControls::m_instance.Get();
    if (!canvas) return false;
    if (canvas->paused) return true;
    // The statement and countdown panels are left out on purpose of this list, so the overlays
    // stay on under them.
    for (int panel : {CanvasControls::kPausePanel, CanvasControls::kFailedPanel, CanvasControls::kCompletePanel}) {
        const size_t i = size_t(panel);
        if (i < canvas->m_Panels.size() && canvas->m_Panels[i] && canvas->m_Panels[i]->activeInHierarchy()) return true;
    }
    return false;
}

} // namespace

bool HudOverlays::ViewCovered() {
    return ActionViewOn() || ModalPanelOpen();
}

void HudOverlays::LateUpdate() {
    const bool action = ActionViewOn();
    if (!action && !ModalPanelOpen()) {
        if (covered) Uncover();
        return;
    }
    if (!covered) {
        covered = true;
        m_wasOn.assign(Overlays.size(), false);
    }
    // The list may change length while covered; added entries count as off until they are found
    // on.
    if (m_wasOn.size() != Overlays.size()) m_wasOn.resize(Overlays.size(), false);
    // Runs on every covered frame, so an overlay switched on meanwhile is put off again and
    // remembered. One found off is skipped, which keeps the true recorded for it earlier.
    for (size_t i = 0; i < Overlays.size(); ++i) {
        engine::GameObject* o = Overlays[i].Get();
        if (!o || !o->activeSelf()) continue;
        m_wasOn[i] = true;
        o->SetActive(false);
    }
    // The banner stands aside for the action camera; the panels hide it by their own rules.
    if (action) {
        if (engine::Advertising* ads = engine::Engine::Current().GetService<engine::Advertising>();
            ads && ads->IsBannerShown()) {
            ads->HideBanner();
            m_bannerHidden = true;
        }
    }
}

void HudOverlays::Uncover() {
    covered = false;
    for (size_t i = 0; i < Overlays.size() && i < m_wasOn.size(); ++i)
        if (engine::GameObject* o = Overlays[i].Get(); o && m_wasOn[i]) o->SetActive(true);
    m_wasOn.clear();
    // The banner is requested again only if this object hid it.
    if (m_bannerHidden) {
        m_bannerHidden = false;
        if (engine::Advertising* ads = engine::Engine::Current().GetService<engine::Advertising>();
            ads && !ads->IsBannerShown())
            ads->RequestBanner();
    }
}

// LateUpdate stops running once this is disabled, so the overlays would otherwise stay off.
void HudOverlays::OnDisable() {
    if (covered) Uncover();
}

} // namespace game
