// The play scenes as a player sees them, drawn headless: the picture is not blank, black or one
// colour, and the HUD is drawn over the world.
#include "GameServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneList.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

class PlaySceneRender : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        sniper::ServiceOptions options;
        options.drawEveryFrame = true;
        options.assetFolder = SNIPER_SOURCE_DIR "/assets";
        std::string error;
        m_engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(m_engine, nullptr) << error;
        m_render = m_engine->GetSystem<engine::RenderSystem>();
        if (!m_render || !m_render->hasContext()) GTEST_SKIP() << "no headless GL on this machine";
    }
    Frame Draw(int frames) {
        for (int i = 0; i < frames; ++i) m_engine->Frame(1.0 / 30);
        Frame f;
        EXPECT_TRUE(m_render->ReadPixels(f.rgba, f.width, f.height));
        return f;
    }
    std::unique_ptr<engine::Engine> m_engine;
    engine::RenderSystem* m_render = nullptr;
};

TEST_P(PlaySceneRender, ShowsTheWorldWithItsHud) {
    const int index = m_engine->FindSceneIndex(GetParam());
    ASSERT_GE(index, 0);
    ASSERT_TRUE(m_engine->LoadSceneNow(index));
    // Past the statement panel's delay, then closed, as a player would close it.
    Frame withHud = Draw(45);
    ASSERT_GT(withHud.width, 0);
    std::set<uint32_t> colours;
    size_t dark = 0;
    for (size_t i = 0; i + 3 < withHud.rgba.size(); i += 4) {
        colours.insert(uint32_t(withHud.rgba[i]) << 16 | uint32_t(withHud.rgba[i + 1]) << 8 | withHud.rgba[i + 2]);
        if (withHud.rgba[i] < 8 && withHud.rgba[i + 1] < 8 && withHud.rgba[i + 2] < 8) dark++;
    }
    EXPECT_GT(colours.size(), 200u) << "a blank or one-colour picture";
    EXPECT_LT(dark, withHud.rgba.size() / 4 / 2) << "mostly black";

    engine::GameObject* canvas = m_engine->Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    canvas->SetActive(false);
    Frame world = Draw(1);
    size_t changed = 0;
    for (size_t i = 0; i + 3 < world.rgba.size(); i += 4)
        if (std::abs(int(world.rgba[i]) - int(withHud.rgba[i])) + std::abs(int(world.rgba[i + 1]) - int(withHud.rgba[i + 1])) +
                std::abs(int(world.rgba[i + 2]) - int(withHud.rgba[i + 2])) > 60)
            changed++;
    // The HUD's fire button, labels and bars cover a good part of the screen.
    EXPECT_GT(changed, size_t(world.width * world.height / 50)) << "the HUD is missing";
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlaySceneRender, testing::Values("Training", "Kestrova 1", "ENDLESS"),
                         [](const auto& param) {
                             return std::string(param.index == 0 ? "Training" : param.index == 1 ? "Missions" : "Endless");
                         });

} // namespace
