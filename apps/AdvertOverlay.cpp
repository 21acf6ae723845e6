/*
 * Connects the local advertising service to an engine: it is registered as the advertising
 * service, drawn over the UI and steered by scripted sessions. Installing adds the service first,
 * since the overlay system keeps a reference to it. In a frame the overlay turns touches and
 * controller presses into a closed card, then later copies the service's draw commands into the
 * UI's overlay. The session keys look the service up when a value is applied, so with no service
 * they still check the value but change nothing.
 */
#include "AdvertOverlay.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Advertising.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace sniper {
namespace {

/// Draws the advertising stand-in's banner and cards over everything, and lets the card's close
/// control take a tap.
class AdvertOverlay : public engine::EngineSystem {
public:
    explicit AdvertOverlay(engine::LocalAdvertising& ads) : m_ads(ads) {}
    const char* Name() const override { return "AdvertOverlay"; }
    void BeginFrame() override {
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        for (const engine::Touch& t : engine::Input::touches())
            if (t.phase == engine::TouchPhase::Began && m_ads.HitsClose(t.position.x, t.position.y, w, h))
                m_ads.CloseCard();
        // A card's one control is its close control: a controller's A or B works it.
        const engine::GameController& pad = engine::Input::controller();
        // A banner alone does not count here, so A and B pressed in ordinary play close nothing.
        if ((m_ads.IsInterstitialShowing() || m_ads.IsRewardedVideoShowing()) &&
            (pad.GetButtonDown(engine::ControllerButton::A) || pad.GetButtonDown(engine::ControllerButton::B)))
            m_ads.CloseCard();
    }
    void LateFrame() override {
        auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
        if (!ui) return;
        // The list is kept between frames, so it is emptied first or last frame's commands would
        // be drawn again.
        m_list.Clear();
        m_ads.AppendDrawCommands(m_list, float(engine::Screen::width()), float(engine::Screen::height()));
        for (const engine::UiDrawCommand& c : m_list.commands) {
            if (c.kind == engine::UiDrawCommand::Kind::Text) {
                for (const engine::TextRun& run : c.runs)
                    ui->OverlayLabel(c.rect, run.text, c.fontSize, run.color,
                                     engine::TextAnchor::MiddleCenter);
            } else {
                ui->OverlayBox(c.rect, c.color);
                ui->OverlayBlock(c.rect); // the stand-in's screen takes the taps on it
            }
        }
    }

private:
    engine::LocalAdvertising& m_ads;
    engine::UiDrawList m_list;
};

// Null both when no engine is current and when the current one has no such service.
engine::LocalAdvertising* Ads() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().GetSystem<engine::LocalAdvertising>() : nullptr;
}

// Turns one bool setter into a key handler. The kind is checked before the service is looked up,
// so a wrong value is reported either way.
engine::ScenarioRunner::KeyApply Flag(void (engine::LocalAdvertising::*set)(bool)) {
    return [set](const engine::Value& v, std::string& error) {
        if (v.GetKind() != engine::Value::Kind::Bool) return error = "expected true or false", false;
        if (auto* ads = Ads()) (ads->*set)(v.AsBool());
        return true;
    };
}

} // namespace

void InstallAdvertising(engine::Engine& engine) {
    auto& ads = engine.AddSystem<engine::LocalAdvertising>();
    engine.ProvideService<engine::Advertising>(ads);
    engine.AddSystem<AdvertOverlay>(ads);
}

void DeclareAdvertisingKeys(engine::ScenarioRunner& runner) {
    using Section = engine::ScenarioRunner::Section;
    runner.DeclareKey(Section::Services, "interstitial_ready", Flag(&engine::LocalAdvertising::SetInterstitialReady));
    runner.DeclareKey(Section::Services, "rewarded_ready", Flag(&engine::LocalAdvertising::SetRewardedReady));
    runner.DeclareKey(Section::Services, "refill", Flag(&engine::LocalAdvertising::SetRefill));
    runner.DeclareKey(Section::Services, "banner_fill", Flag(&engine::LocalAdvertising::SetBannerFill));
    runner.DeclareKey(Section::Services, "rewarded_seconds", [](const engine::Value& v, std::string& error) {
        // Written as a negated >= so that NaN, which fails every comparison, is refused along with
        // negative numbers.
        if (!v.IsNumber() || !(v.AsNumber() >= 0)) return error = "expected a number of seconds >= 0", false;
        if (auto* ads = Ads()) ads->SetRewardedSeconds(float(v.AsNumber()));
        return true;
    });
}

} // namespace sniper
