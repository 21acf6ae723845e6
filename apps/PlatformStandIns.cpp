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
        for (const engine::Touch& t : engine::Input::touches())
            if (t.phase == engine::TouchPhase::Began && m_online.HitsClose(t.position.x, t.position.y, w, h))
                m_online.CloseScreen();
    }
    void LateFrame() override {
        auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
        if (!ui) return;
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
            }
        }
    }

private:
    engine::LocalOnlineServices& m_online;
    engine::LocalSharing& m_share;
    engine::UiDrawList m_list;
};

const engine::Value* Option(const engine::Value& record, const char* key) {
    return record.GetKind() == engine::Value::Kind::Record ? record.AsRecord().Find(key) : nullptr;
}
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

void ApplyOnlineAndSharingOptions(engine::ScenarioRunner& runner) {
    engine::Engine& e = engine::Engine::Current();
    const engine::Value& services = runner.services();
    if (auto* online = e.GetSystem<engine::LocalOnlineServices>()) {
        const std::string mode = TextOption(services, "online");
        if (mode == "signed_in" || mode.empty())
            online->SetSignInMode(engine::LocalOnlineServices::SignInMode::Accepts);
        else if (mode == "signed_out")
            online->SetSignInMode(engine::LocalOnlineServices::SignInMode::Declines);
        else if (mode == "failing")
            online->SetSignInMode(engine::LocalOnlineServices::SignInMode::Failing);
        else
            engine::Log::Error("services.online: expected \"signed_in\", \"signed_out\" or \"failing\", not \"" + mode + "\"");
        online->SetPlayer(TextOption(services, "player_id"), TextOption(services, "player_name"));
        if (const engine::Value* board = Option(services, "leaderboard");
            board && board->GetKind() == engine::Value::Kind::List) {
            for (const engine::Value& row : board->AsList()) {
                const engine::Value* score = Option(row, "score");
                const std::string id = TextOption(row, "board"), player = TextOption(row, "player");
                if (id.empty() || player.empty() || !score || score->GetKind() != engine::Value::Kind::Int) {
                    engine::Log::Error("services.leaderboard: each row needs \"board\", \"player\" and an integer \"score\"");
                    continue;
                }
                online->SeedScore(id, player, TextOption(row, "name"), score->AsInt());
            }
        }
    }
    if (auto* share = e.GetSystem<engine::LocalSharing>())
        if (const engine::Value* v = Option(services, "share_seconds"); v && v->IsNumber())
            share->SetChooserSeconds(v->AsNumber());
}

} // namespace sniper
