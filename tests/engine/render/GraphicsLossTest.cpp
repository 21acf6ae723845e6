// The app sent to the background and brought back: every GL object let go, the context destroyed
// and made again, everything rebuilt, and the same frame drawn to the byte.
#include "RenderFixture.h"

#include "engine/render/TextureLibrary.h"
#include "engine/ui/UiDrawList.h"

#include <cstdio>
#include <fstream>

using namespace engine;
using rendertest::RenderFixture;

namespace {

class GraphicsLoss : public RenderFixture {
protected:
    UiDrawList ui;
    /// A lit scene with a shadow-casting sun, a textured panel and text: meshes, pictures, the
    /// font atlases, the shadow map and the framebuffers all take part.
    void BuildScene() {
        AddMesh("plane", {0, 0, 0}, {10, 1, 10}, {0.35f, 0.55f, 0.25f, 1});
        for (int i = 0; i < 3; ++i)
            AddMesh("cube", {float(i) * 4 - 4, 1, 10}, {2, 2, 2}, {0.8f, 0.3f + 0.2f * float(i), 0.2f, 1});
        GameObject* sun = engine.CreateGameObject("Sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        AddCamera({0, 3, -6}, {10, 0, 0})->gameObject().SetTag("MainCamera");
        TextureLibrary::Register("loss_checker", 2, 2, {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 0, 0, 255}, false);
        UiDrawCommand picture;
        picture.kind = UiDrawCommand::Kind::Image;
        picture.picture = "loss_checker";
        picture.rect = {10, 10, 64, 64};
        picture.color = {1, 1, 1, 1};
        ui.commands.push_back(picture);
        UiDrawCommand text;
        text.kind = UiDrawCommand::Kind::Text;
        text.rect = {90, 180, 200, 40};
        text.runs.push_back({"PAUSED 12", {1, 1, 1, 1}, true});
        ui.commands.push_back(text);
        render->SetUiLists(&ui, nullptr);
    }
    void Background() {
        engine.PostAppEvent(AppEvent::WillEnterBackground);
        engine.PostAppEvent(AppEvent::DidEnterBackground);
    }
    void Foreground() {
        engine.PostAppEvent(AppEvent::WillEnterForeground);
        engine.PostAppEvent(AppEvent::DidEnterForeground);
    }
};

TEST_F(GraphicsLoss, AFrameAfterTheContextWasLostIsTheFrameBefore) {
    BuildScene();
    Draw();
    const std::vector<uint8_t> before = pixels;

    Background();
    EXPECT_TRUE(render->graphicsReleased());
    EXPECT_TRUE(render->hasContext()) << "drawing comes back: screenshots may still be asked for";
    EXPECT_FALSE(render->context()->MakeCurrent()) << "the headless context itself was destroyed";
    engine.Frame(1.0 / 60.0); // a frame in the background draws nothing and does not fail
    std::vector<uint8_t> none;
    int w = 0, h = 0;
    EXPECT_FALSE(render->ReadPixels(none, w, h));

    Foreground();
    EXPECT_FALSE(render->graphicsReleased());
    EXPECT_EQ(render->context()->restoreCount(), 1);
    Draw();
    ASSERT_EQ(pixels.size(), before.size());
    EXPECT_TRUE(pixels == before) << "the rebuilt meshes, pictures, fonts and targets draw the same frame";

    // Twice more, and low memory in between: uploads dropped and made again draw the same too.
    engine.PostAppEvent(AppEvent::LowMemory);
    Draw();
    EXPECT_TRUE(pixels == before) << "after low memory";
    Background();
    Background(); // a repeated event takes nothing twice
    Foreground();
    Draw();
    EXPECT_EQ(render->context()->restoreCount(), 2);
    EXPECT_TRUE(pixels == before) << "after a second loss";
}

TEST_F(GraphicsLoss, ACaptureAskedForInTheBackgroundIsTakenOnReturn) {
    BuildScene();
    Draw();
    Background();
    const std::string path = ::testing::TempDir() + "graphics_loss_capture.png";
    std::remove(path.c_str());
    render->CaptureAfterFrame(path);
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing is drawn while hidden";
    Foreground();
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(std::ifstream(path).good());
    std::remove(path.c_str());
}

} // namespace
