#include "PlatformStandIns.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/OnlineServices.h"
#include "engine/platform/Sharing.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace sniper {
namespace {

/// Draws the services' screens and the share notice over everything; a tap on a screen's close
/// control closes it.
class StandInOverlay : public engine::EngineSystem {
public:
    StandInOverlay(engine::LocalOnlineServices& online, engine::LocalSharing& share) : m_online(online), m_share(share) {}
    const char* Name() const override { return "StandInOverlay"; }
    void BeginFrame() override {
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        // Only the frame in which a finger lands counts, so a finger dragged onto the close
        // control closes nothing. The hit test gets the same screen size that LateFrame draws
        // with.
        for (const engine::Touch& t : engine::Input::touches())
            if (t.phase == engine::TouchPhase::Began && m_online.HitsClose(t.position.x, t.position.y, w, h))
                m_online.CloseScreen();
        // The screens' one control is their close control: a controller's A or B works it.
        const engine::GameController& pad = engine::Input::controller();
        if (m_online.screen() != engine::LocalOnlineServices::Screen::None &&
            (pad.GetButtonDown(engine::ControllerButton::A) || pad.GetButtonDown(engine::ControllerButton::B)))
            m_online.CloseScreen();
    }
    void LateFrame() override {
        auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
        if (!ui) return;
        // The list is kept between frames, so without this the previous frame's commands would be
        // drawn again.
        m_list.Clear();
        const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
        m_online.AppendDrawCommands(m_list, w, h);
        m_share.AppendDrawCommands(m_list, w, h);
        for (const engine::UiDrawCommand& c : m_list.commands) {
            if (c.kind == engine::UiDrawCommand::Kind::Text) {
                for (const engine::TextRun& run : c.runs)
                    ui->OverlayLabel(c.rect, run.text, c.fontSize, run.color, c.align);
            } else {
                ui->OverlayBox(c.rect, c.color);
                ui->OverlayBlock(c.rect); // the stand-in's screen takes the taps on it
            }
        }
    }

private:
    // Borrowed, not owned: both systems are added to the engine before the overlay and must
    // outlive its use of them.
    engine::LocalOnlineServices& m_online;
    engine::LocalSharing& m_share;
    engine::UiDrawList m_list;
};

const engine::Value* Option(const engine::Value& record, const char* key) {
    return record.GetKind() == engine::Value::Kind::Record ? record.AsRecord().Find(key) : nullptr;
}
// A missing key and a value of another kind both give "", so a board of 5 is refused just like no
// board at all.
std::string TextOption(const engine::Value& record, const char* key) {
    const engine::Value* v = Option(record, key);
    return v && v->GetKind() == engine::Value::Kind::Text ? v->AsText() : std::string();
}

} // namespace

void InstallOnlineAndSharing(engine::Engine& engine) {
    auto& online = engine.AddSystem<engine::LocalOnlineServices>();
    engine.ProvideService<engine::OnlineServices>(online);
    auto& share = engine.AddSystem<engine::LocalSharing>();
    engine.ProvideService<engine::ShareService>(share);
    engine.AddSystem<StandInOverlay>(online, share);
}

void DeclareOnlineAndSharingKeys(engine::ScenarioRunner& runner) {
    using Section = engine::ScenarioRunner::Section;
    // Null when the engine has no such system; the handlers then still check the value but set
    // nothing.
    auto online = [] { return engine::Engine::Current().GetSystem<engine::LocalOnlineServices>(); };
    runner.DeclareKey(Section::Services, "online", [online](const engine::Value& v, std::string& error) {
        using Mode = engine::LocalOnlineServices::SignInMode;
        // A value that is not text becomes "", which matches no mode and so ends in the error
        // below.
        const std::string mode = v.GetKind() == engine::Value::Kind::Text ? v.AsText() : std::string();
        Mode m;
        if (mode == "signed_in") m = Mode::Accepts;
        else if (mode == "signed_out") m = Mode::Declines;
        else if (mode == "failing") m = Mode::Failing;
        else return error = "expected \"signed_in\", \"signed_out\" or \"failing\"", false;
        if (auto* o = online()) o->SetSignInMode(m);
        return true;
    });
    for (const char* key : {"player_id", "player_name"}) {
        // Captured by value, because the handler runs after the loop variable is gone.
        const bool id = std::string(key) == "player_id";
        runner.DeclareKey(Section::Services, key, [online, id](const engine::Value& v, std::string& error) {
            if (v.GetKind() != engine::Value::Kind::Text || v.AsText().empty()) return error = "expected a text", false;
            // The slot that was not given gets an empty text: a "player_id" of "p7" calls
            // SetPlayer("p7", "").
            if (auto* o = online()) o->SetPlayer(id ? v.AsText() : std::string(), id ? std::string() : v.AsText());
            return true;
        });
    }
    runner.DeclareKey(Section::Services, "leaderboard", [online](const engine::Value& v, std::string& error) {
        if (v.GetKind() != engine::Value::Kind::List) return error = "expected a list of scores", false;
        for (const engine::Value& row : v.AsList()) {
            const engine::Value* score = Option(row, "score");
            const std::string id = TextOption(row, "board"), player = TextOption(row, "player");
            // Rows are seeded as they are read, so those before a bad row have already been passed
            // on. Only "name" may be missing; it is then passed as "".
            if (id.empty() || player.empty() || !score || score->GetKind() != engine::Value::Kind::Int)
                return error = "each score needs \"board\", \"player\" and an integer \"score\"", false;
            if (auto* o = online()) o->SeedScore(id, player, TextOption(row, "name"), score->AsInt());
        }
        return true;
    });
    runner.DeclareKey(Section::Services, "share_seconds", [](const engine::Value& v, std::string& error) {
        // Written as !(x >= 0) so that NaN is refused too; x < 0 would let it through.
        if (!v.IsNumber() || !(v.AsNumber() >= 0)) return error = "expected a number of seconds >= 0", false;
        if (auto* share = engine::Engine::Current().GetSystem<engine::LocalSharing>()) share->SetChooserSeconds(v.AsNumber());
        return true;
    });
}

} // namespace sniper
