/*
 * Compares the level's kill and head-hit counts with the last ones seen, each LateUpdate, and
 * turns a new kill into a pending word. The word is held while the view is covered, then shown on
 * the unscaled clock, so slowed game time does not stretch it.
 */
#include "game/level/HitCallout.h"

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/HudOverlays.h"
#include "game/level/LevelManager.h"
#include "game/state/GameOptions.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HitCallout, engine::Component) {
    b.Field("Label", &HitCallout::Label, "the word shown");
    b.Field("ShowSeconds", &HitCallout::ShowSeconds, "real s it shows");
    b.Field("pending", &HitCallout::pending, "runtime: a kill waits for the view");
    b.Field("showing", &HitCallout::showing, "runtime: the word is on screen");
}

void HitCallout::Start() {
    // Takes the counts so far as the baseline, so that earlier kills raise no word.
    if (LevelManager* level = LevelManager::m_Instance.Get()) {
        m_kills = level->totalKilled;
        m_heads = level->HeadSshots;
    }
    Show(false);
}

void HitCallout::Show(bool on) {
    showing = on;
    if (Label && Label->gameObject().activeSelf() != on) Label->gameObject().SetActive(on);
}

void HitCallout::LateUpdate() {
    LevelManager* level = LevelManager::m_Instance.Get();
    if (!level) return;
    // A new level (a restart keeps this object) starts its counts again from 0.
    if (level->totalKilled < m_kills) m_kills = level->totalKilled;
    if (level->HeadSshots < m_heads) m_heads = level->HeadSshots;
    // The head hit and the kill are counted a frame or so apart, in either order.
    const double now = engine::Time::unscaledTime();
    if (level->HeadSshots > m_heads) {
        m_lastHead = now;
        // A head hit counted after its kill can still change the word, but only while that word is
        // waiting.
        if (pending) m_head = true;
    }
    m_heads = level->HeadSshots;
    if (level->totalKilled > m_kills) {
        pending = true;
        // A head hit at 10.0 s and a kill at 10.3 s belong together; at 10.5 s they no longer do.
        m_head = m_head || now - m_lastHead < 0.5;
        m_kills = level->totalKilled;
    }

    const bool covered = HudOverlays::ViewCovered();
    if (showing && (covered || now >= m_shownAt + ShowSeconds)) Show(false);
    if (!pending || covered) return;
    // Cleared before the option is tested, so a kill made with flashes reduced is dropped, not
    // shown later.
    pending = false;
    const bool head = m_head;
    m_head = false;
    if (GameOptions::On(Option::ReduceFlashes) || !Label) return;
    Label->SetText(head ? "Head shot" : "Target down");
    m_shownAt = now;
    Show(true);
}

} // namespace game
