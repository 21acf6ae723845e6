/*
 * Simulates an advertising service locally: banner, interstitial and rewarded video are flags and
 * counters, drawn as plain rectangles and text. Get returns the running engine's service or a
 * static fallback. A rewarded video ends either in EndFrame, when its time is up, or in CloseCard,
 * and both go through FinishRewarded, which reports the result to the caller's callback. Drawing
 * and hit testing share CloseRect, so the button is hit where it is drawn.
 */
#include "engine/platform/Advertising.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {
/// Answers while no engine provides the service (before start-up, after shutdown): a stand-in that
/// shows nothing until asked.
LocalAdvertising& Fallback() {
    // Built on first use and separate from the engine's service, so flags and counters set here do
    // not carry over to it.
    static LocalAdvertising fallback;
    return fallback;
}
// The service keeps its consent in its own entry of the shared store, beside the game's keys.
constexpr const char* kConsentKey = "ads.consent";

UiRect CardRect(float w, float h) {
    return {w * 0.1f, h * 0.1f, w * 0.8f, h * 0.8f};
}
// The button sits 8 units inside the card's corner at the high x and y ends. For a 1000 × 500
// screen the card is {100, 50, 800, 400}, the size is raised from 40 to 48, and the button is
// {844, 394, 48, 48}.
UiRect CloseRect(float w, float h) {
    UiRect card = CardRect(w, h);
    float size = std::max(48.0f, h * 0.08f);
    return {card.x + card.w - size - 8, card.y + card.h - size - 8, size, size};
}
} // namespace

Advertising& Advertising::Get() {
    // Resolved through the running engine, which owns the service: nothing outlives it.
    if (Engine::HasCurrent())
        if (Advertising* service = Engine::Current().GetService<Advertising>()) return *service;
    return Fallback();
}

void LocalAdvertising::Initialise() {
    if (!m_initialised) Log::Info("advert: service started");
    m_initialised = true;
}

void LocalAdvertising::RequestBanner() {
    // Counts requests, including those that show no banner because m_bannerFill is off.
    m_bannersRequested++;
    // The stand-in's banner is available unless told otherwise: it shows as soon as it is asked for.
    if (m_bannerFill) m_bannerShown = true;
}

void LocalAdvertising::ShowInterstitial() {
    if (!IsInterstitialReady()) return;
    m_interstitialShowing = true;
    m_interstitialsShown++;
    // Without refill, showing one uses up the ready flag.
    if (!m_refill) m_interstitialReady = false;
    Log::Info("advert: interstitial shown");
}

void LocalAdvertising::ShowRewardedVideo(std::function<void(bool)> done) {
    if (!IsRewardedVideoReady()) {
        // The refusal is reported at once, before this call returns, so callers must be ready for
        // the callback to run inside it.
        if (done) done(false);
        return;
    }
    m_rewardedShowing = true;
    m_rewardedDone = std::move(done);
    m_rewardedEnds = Time::unscaledTime() + m_rewardedSeconds;
    if (!m_refill) m_rewardedReady = false;
    Log::Info("advert: rewarded video started");
}

// Closes one thing per call, the interstitial first. If a video is showing as well, it takes a
// second call to end it, and that reports false.
void LocalAdvertising::CloseCard() {
    if (m_interstitialShowing) {
        m_interstitialShowing = false;
        return;
    }
    if (m_rewardedShowing) FinishRewarded(false);
}

// The end of the video is noticed only here, so the reward depends on this hook running after the
// time is up.
void LocalAdvertising::EndFrame() {
    if (m_rewardedShowing && Time::unscaledTime() >= m_rewardedEnds) {
        Log::Info("advert: rewarded video completed");
        FinishRewarded(true);
    }
}

void LocalAdvertising::FinishRewarded(bool watched) {
    m_rewardedShowing = false;
    // Taken out first: the callback may start the next video.
    auto done = std::move(m_rewardedDone);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This must
    // precede the call, or it would erase the callback of a video started from inside done.
    m_rewardedDone = nullptr;
    if (done) done(watched);
}

bool LocalAdvertising::HasConsent() const {
    KeyValueStore* store = PlayerPrefs::Installed();
    // No installed store counts as no consent, as does a stored value other than 1.
    return store && store->GetInt(kConsentKey) == 1;
}

void LocalAdvertising::GrantConsent() {
    if (KeyValueStore* store = PlayerPrefs::Installed()) store->SetInt(kConsentKey, 1);
}

void LocalAdvertising::AppendDrawCommands(UiDrawList& list, float w, float h) const {
    if (m_bannerShown) {
        // Adaptive banner: full width, about 8 % of the height, at the top.
        float bh = std::max(50.0f, h * 0.08f);
        // On a 1000 × 500 screen bh is raised from 40 to 50 and the strip is {200, 450, 600, 50}.
        UiDrawCommand strip;
        strip.kind = UiDrawCommand::Kind::Rect;
        strip.rect = {w * 0.2f, h - bh, w * 0.6f, bh};
        strip.color = {0.95f, 0.95f, 0.85f, 0.92f};
        list.commands.push_back(strip);
        UiDrawCommand text;
        text.kind = UiDrawCommand::Kind::Text;
        text.rect = strip.rect;
        text.fontSize = bh * 0.4f;
        text.runs = {{"Advertisement", {0.2f, 0.2f, 0.2f, 1}, true}};
        list.commands.push_back(text);
    }
    // The parts are appended back to front: shade, card, text, close button and its X.
    if (m_interstitialShowing || m_rewardedShowing) {
        UiDrawCommand shade;
        shade.rect = {0, 0, w, h};
        shade.color = {0, 0, 0, 0.7f};
        list.commands.push_back(shade);
        UiDrawCommand card;
        card.rect = CardRect(w, h);
        card.color = {0.15f, 0.3f, 0.45f, 1};
        list.commands.push_back(card);
        UiDrawCommand text;
        text.kind = UiDrawCommand::Kind::Text;
        text.rect = card.rect;
        text.fontSize = h * 0.06f;
        // Whole seconds left, truncated and then raised by one: 2.3 s shows 3 and 0.4 s shows 1.
        // The clamp keeps the count at 1 if the end has passed but EndFrame has not yet run. The
        // video's text wins when both cards are showing.
        std::string body =
            m_rewardedShowing
                ? Str("Rewarded video\n", int(std::max(0.0, m_rewardedEnds - Time::unscaledTime())) + 1)
                : std::string("Advertisement");
        text.runs = {{body, {1, 1, 1, 1}, true}};
        list.commands.push_back(text);
        UiDrawCommand close;
        close.rect = CloseRect(w, h);
        close.color = {0.85f, 0.2f, 0.2f, 1};
        list.commands.push_back(close);
        UiDrawCommand x;
        x.kind = UiDrawCommand::Kind::Text;
        x.rect = close.rect;
        x.fontSize = close.rect.h * 0.7f;
        x.runs = {{"X", {1, 1, 1, 1}, true}};
        list.commands.push_back(x);
    }
}

bool LocalAdvertising::HitsClose(float x, float y, float w, float h) const {
    // The button exists only with a card, so a click there passes through when just the banner is
    // up. Pass the same w and h as for drawing.
    if (!m_interstitialShowing && !m_rewardedShowing) return false;
    return CloseRect(w, h).Contains(x, y);
}

} // namespace engine
