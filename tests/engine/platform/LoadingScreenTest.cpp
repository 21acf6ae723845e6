// The loading screen: a scene asked for by name is built behind it, with one presented frame
// before the build and one after each stage, and replaces the current scene.
#include "engine/platform/LoadingScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Engine;
using engine::LocalLoadingScreen;

// One call to the presenter: the progress it was given, and whether the engine was inside a scene
// build at that moment. The second value tells the frame drawn before the build from those drawn
// during it.
struct Shown {
    float progress;
    bool building;
};

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        m_loading = &m_engine.AddSystem<LocalLoadingScreen>("SNIPER");
        // LoadingScreen::Get() finds the screen through this registration. Without it the plain
        // loading screen would answer, as the last test shows.
        m_engine.ProvideService<engine::LoadingScreen>(*m_loading);
        // Records the call instead of drawing, so shown holds the presented frames in order.
        m_loading->SetPresenter([this](float progress) {
            shown.push_back({progress, m_engine.isBuildingScene()});
        });
        // A builder returns whether the scene was built and fills the string on failure. "Broken"
        // is listed by name like the others but fails when it runs.
        m_engine.SetSceneList({
            {"Menu", [](engine::Scene&, std::string&) { return true; }},
            {"Town",
             [this](engine::Scene& into, std::string&) {
                 // A builder that reports its stages, as the scene loader does.
                 for (float f : {0.2f, 0.5f, 0.8f}) {
                     Engine::Current().ReportBuildProgress(f);
                     builtAt.push_back(f);
                 }
                 into.CreateObject("Square");
                 return true;
             }},
            {"Broken",
             [](engine::Scene&, std::string& error) {
                 error = "bad file";
                 return false;
             }},
        });
        // A current scene must exist before the tests ask for another one. Frames recorded while
        // the menu loads are dropped, so shown starts empty in each test.
        ASSERT_TRUE(m_engine.LoadSceneNow(0));
        shown.clear();
    }

    Engine m_engine;
    LocalLoadingScreen* m_loading = nullptr;
    std::vector<Shown> shown;
    std::vector<float> builtAt;
};

TEST_F(LoadingScreenTest, DrawsBeforeTheBuildAndAfterEachStage) {
    // LoadScene only accepts the request. The build runs in the next Frame, which is why shown is
    // still empty below although the screen already has something to draw.
    ASSERT_TRUE(engine::LoadingScreen::Get().LoadScene("Town"));
    EXPECT_TRUE(m_loading->isLoading());
    engine::UiDrawList list;
    m_loading->AppendDrawCommands(list, 1280, 720);
    EXPECT_FALSE(list.commands.empty()) << "the frame that asks already shows the screen";
    EXPECT_TRUE(shown.empty()) << "nothing is built inside the frame that asks";

    m_engine.Frame(1.0 / 60);
    EXPECT_EQ(m_engine.activeScene().name(), "Town");
    // Five is one frame before the build, three for the stages at 0.2, 0.5 and 0.8, and one for
    // the scene going live.
    ASSERT_GE(shown.size(), 5u);
    EXPECT_FALSE(shown[0].building) << "one frame before the build starts";
    EXPECT_FLOAT_EQ(shown[0].progress, 0.0f);
    EXPECT_EQ(m_loading->framesBeforeBuild(), 1);
    // Counting starts at index 1 because shown[0] came before the build. Each true building adds
    // 1, so with three reported stages the count must reach at least 4.
    size_t during = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GE(shown[i].progress, shown[i - 1].progress) << "the bar only moves forward";
        during += shown[i].building;
    }
    EXPECT_GE(during, builtAt.size() + 1)
        << "a frame for each stage the builder reports, and the scene going live";
    EXPECT_FLOAT_EQ(shown.back().progress, 1.0f);

    // One more frame is run before the screen is expected to be gone; the scene itself became
    // active in the frame before.
    m_engine.Frame(1.0 / 60);
    EXPECT_FALSE(m_loading->isLoading());
    list.Clear();
    m_loading->AppendDrawCommands(list, 1280, 720);
    EXPECT_TRUE(list.commands.empty());
    EXPECT_NE(m_engine.Find("Square"), nullptr);
}

// The two failures come at different times. An unlisted name is refused by LoadScene itself, while
// "Broken" is accepted because it is in the list and fails only when its builder runs inside a
// frame.
TEST_F(LoadingScreenTest, UnknownAndBrokenScenesLeaveTheCurrentOne) {
    EXPECT_FALSE(engine::LoadingScreen::Get().LoadScene("Nowhere"));
    EXPECT_FALSE(m_loading->isLoading());
    ASSERT_TRUE(engine::LoadingScreen::Get().LoadScene("Broken"));
    m_engine.Frame(1.0 / 60);
    m_engine.Frame(1.0 / 60);
    EXPECT_EQ(m_engine.activeScene().name(), "Menu");
    EXPECT_FALSE(m_loading->isLoading()) << "the screen does not stay up over the old scene";
    // Outside a build nothing is told of progress.
    shown.clear();
    m_engine.ReportBuildProgress(0.5f);
    EXPECT_TRUE(shown.empty());
}

TEST_F(LoadingScreenTest, TheScreenHasTheTitleAndABarThatGrows) {
    ASSERT_TRUE(m_loading->LoadScene("Town"));
    // Draws the screen at one size and progress, checks the title and the bounds on the way, and
    // returns the width of the bar's filled part, or 0 when no box matches.
    auto bar = [this](float progress, float w, float h) {
        engine::UiDrawList list;
        m_loading->AppendScreen(list, w, h, progress);
        bool title = false;
        float widest = 0; // the filled part of the bar is the accent-coloured box nearest the bottom
        for (const auto& c : list.commands) {
            if (c.kind == engine::UiDrawCommand::Kind::Text)
                for (const auto& run : c.runs)
                    title |= run.text == "SNIPER";
            // Rect y is measured from the bottom, so on a 720 high screen only boxes starting
            // below 288 count. This keeps accent-coloured boxes higher up from being taken for the
            // bar.
            if (c.kind == engine::UiDrawCommand::Kind::Rect && c.color.r > 0.9f && c.color.g < 0.7f &&
                c.rect.y < h * 0.4f)
                widest = std::max(widest, c.rect.w);
            EXPECT_GE(c.rect.x, 0.0f);
            EXPECT_LE(c.rect.x + c.rect.w, w + 0.5f) << "inside the screen";
        }
        EXPECT_TRUE(title);
        return widest;
    };
    // One 16:9 and one 20:9 screen, so the layout is checked on a wider shape as well.
    for (auto [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{2400.0f, 1080.0f}}) {
        EXPECT_EQ(bar(0.0f, w, h), 0.0f);
        const float half = bar(0.5f, w, h), full = bar(1.0f, w, h);
        // The fill is proportional to progress, within one unit. A full bar must also cover more
        // than 40 % of the width, which is 512 of 1280.
        EXPECT_NEAR(half * 2, full, 1.0f);
        EXPECT_GT(full, w * 0.4f);
        EXPECT_EQ(bar(7.0f, w, h), full) << "out-of-range progress is held to the bar";
    }
}

// The plain screen never shows itself as loading, even straight after a request, yet the scene
// still changes in the next frame.
TEST(LoadingScreenPlain, WithoutAScreenTheSceneStillLoads) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Engine e;
    e.SetSceneList({{"A", [](engine::Scene&, std::string&) { return true; }},
                    {"B", [](engine::Scene&, std::string&) { return true; }}});
    ASSERT_TRUE(e.LoadSceneNow(0));
    // This engine provides no loading screen: the plain one answers.
    EXPECT_TRUE(engine::LoadingScreen::Get().LoadScene("B"));
    EXPECT_FALSE(engine::LoadingScreen::Get().isLoading());
    e.Frame(1.0 / 60);
    EXPECT_EQ(e.activeScene().name(), "B");
}

} // namespace
