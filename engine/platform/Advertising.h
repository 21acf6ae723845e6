#pragma once
#include "engine/core/EngineSystem.h"

#include <functional>
#include <string>

namespace engine {

struct UiDrawList;

/// The advertising service as the game sees it. On a phone this wraps the advertising SDK; here
/// `LocalAdvertising` stands in for it.
class Advertising {
public:
    virtual ~Advertising() = default;

    /// Starts the service; only after the privacy notice was accepted. Calls before it do nothing.
    virtual void Initialise() = 0;
    virtual bool initialised() const = 0;

    /// Asks for a banner at the top of the screen in the adaptive size. It shows once loaded.
    virtual void RequestBanner() = 0;
    /// A banner is on screen.
    virtual bool IsBannerShown() const = 0;
    virtual void HideBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    /// Shows the full-screen card if one is ready; it stays until the player closes it.
    virtual void ShowInterstitial() = 0;
    virtual bool IsInterstitialShowing() const = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    /// Plays a rewarded video; `done(true)` when watched to the end, `done(false)` when closed early.
    /// `done` is called exactly once, on the main thread.
    virtual void ShowRewardedVideo(std::function<void(bool)> done) = 0;
    virtual bool IsRewardedVideoShowing() const = 0;

    /// The user's consent to personalised adverts, kept in the service's own store entries.
    virtual bool HasConsent() const = 0;
    virtual void GrantConsent() = 0;

    /// The service of the running engine (provided with Engine::ProvideService<Advertising>); a
    /// stand-in of its own, showing nothing, when no engine runs or none provides one.
    static Advertising& Get();
};

/// The stand-in: banners load at once, interstitials and rewarded videos are ready as configured
/// (the scenario runner's "services" key sets them), and both are shown as cards drawn over the game.
/// A rewarded video completes after `rewardedSeconds` of real time unless closed before.
class LocalAdvertising : public Advertising, public EngineSystem {
public:
    const char* Name() const override { return "Advertising"; }

    void Initialise() override;
    bool initialised() const override { return m_initialised; }
    void RequestBanner() override;
    bool IsBannerShown() const override { return m_bannerShown; }
    void HideBanner() override { m_bannerShown = false; }
    bool IsInterstitialReady() const override { return m_interstitialReady && !m_interstitialShowing; }
    void ShowInterstitial() override;
    bool IsInterstitialShowing() const override { return m_interstitialShowing; }
    bool IsRewardedVideoReady() const override { return m_rewardedReady && !m_rewardedShowing; }
    void ShowRewardedVideo(std::function<void(bool)> done) override;
    bool IsRewardedVideoShowing() const override { return m_rewardedShowing; }
    bool HasConsent() const override;
    void GrantConsent() override;

    // --- stand-in controls (tests, the scenario runner, the card's close control) ---
    void SetInterstitialReady(bool ready) { m_interstitialReady = ready; }
    void SetRewardedReady(bool ready) { m_rewardedReady = ready; }
    /// Whether the stand-in fills again after showing (a real network reloads after a while).
    void SetRefill(bool refill) { m_refill = refill; }
    /// Whether banner requests are filled (false: a network with no banner to give); default true.
    void SetBannerFill(bool fill) { m_bannerFill = fill; }
    void SetRewardedSeconds(float seconds) { m_rewardedSeconds = seconds; }
    /// Closes whichever card is up, as the player's close control does.
    void CloseCard();
    /// Counts of what was shown, for tests.
    int interstitialsShown() const { return m_interstitialsShown; }
    int bannersRequested() const { return m_bannersRequested; }

    /// The rectangles of the banner strip and the cards, for the renderer's overlay.
    void AppendDrawCommands(UiDrawList& list, float screenWidth, float screenHeight) const;
    /// True when a screen point (pixels, origin bottom-left) hits the close control of a card.
    bool HitsClose(float x, float y, float screenWidth, float screenHeight) const;

    void EndFrame() override; ///< advances the rewarded video's countdown on real time

private:
    /// Ends the rewarded video and calls its completion once.
    void FinishRewarded(bool watched);

    bool m_initialised = false;
    bool m_bannerShown = false;
    bool m_interstitialReady = false;
    bool m_interstitialShowing = false;
    bool m_rewardedReady = false;
    bool m_rewardedShowing = false;
    bool m_refill = true;
    bool m_bannerFill = true;
    float m_rewardedSeconds = 5.0f;
    double m_rewardedEnds = 0;
    std::function<void(bool)> m_rewardedDone;
    int m_interstitialsShown = 0;
    int m_bannersRequested = 0;
};

} // namespace engine
