// The player's render scale: the 3D view is drawn into a smaller target and scaled up to the
// screen, under the quality level's own scale, while the interface stays at full resolution.
#include "RenderFixture.h"

#include "engine/render/QualitySettings.h"
#include "engine/ui/UiDrawList.h"

using namespace engine;
using rendertest::RenderFixture;

namespace {

class RenderScale : public RenderFixture {
protected:
    UiDrawList ui;
    void TearDown() override {
        QualitySettings::SetPlayerRenderScale(1);
        QualitySettings::SetQualityLevel(2);
    }
    void SetUp() override {
        RenderFixture::SetUp();
        if (!render) return;
        render->SetUiLists(&ui, nullptr);
        Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
        AddMesh("cube", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {1, 1, 1, 1})->shader = "Unlit";
        // A one-pixel white line of the interface over the black left of the view.
        UiDrawCommand line;
        line.rect = {41, 20, 1, 200};
        line.color = {1, 1, 1, 1};
        ui.commands.push_back(line);
    }
    /// Pixels along row `y` of the 3D cube's edge that are neither its white nor the black around it.
    int SoftEdgePixels(int y) const {
        int soft = 0;
        for (int x = 60; x < width - 1; ++x)
            if (At(x, y).r > 30 && At(x, y).r < 225) ++soft;
        return soft;
    }
};

} // namespace

TEST_F(RenderScale, TheViewIsDrawnSmallerAndTheInterfaceStaysSharp) {
    struct Case {
        const char* what;
        int quality;
        float player;
        int sceneW, sceneH;
    } cases[] = {
        {"High, 100%", 2, 1.0f, 320, 240},
        {"High, 75%", 2, 0.75f, 240, 180},
        {"High, 50%", 2, 0.5f, 160, 120},
        {"Medium (75%), 50%", 1, 0.5f, 120, 90},
    };
    int softAtFull = -1, softAtHalf = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualitySettings::SetQualityLevel(c.quality);
        QualitySettings::SetPlayerRenderScale(c.player);
        Draw();
        EXPECT_EQ(render->stats().sceneWidth, c.sceneW);
        EXPECT_EQ(render->stats().sceneHeight, c.sceneH);
        // The picture is the screen's size, and the interface's line one pixel wide and full white.
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        for (int y : {30, 120, 200}) {
            EXPECT_EQ(At(41, y).r, 255) << "y " << y;
            EXPECT_EQ(At(40, y).r, 0) << "y " << y;
            EXPECT_EQ(At(42, y).r, 0) << "y " << y;
        }
        if (c.quality == 2 && c.player == 1.0f) softAtFull = SoftEdgePixels(120);
        if (c.quality == 2 && c.player == 0.5f) softAtHalf = SoftEdgePixels(120);
    }
    // The 3D view itself is scaled up: its cube's edges soften.
    EXPECT_EQ(softAtFull, 0);
    EXPECT_GT(softAtHalf, 0);
}

TEST(RenderScaleSetting, StaysWithinItsRange) {
    QualitySettings::SetQualityLevel(2);
    QualitySettings::SetPlayerRenderScale(0.05f);
    EXPECT_FLOAT_EQ(QualitySettings::playerRenderScale(), 0.25f);
    QualitySettings::SetPlayerRenderScale(3);
    EXPECT_FLOAT_EQ(QualitySettings::playerRenderScale(), 1);
    QualitySettings::SetPlayerRenderScale(std::nanf(""));
    EXPECT_FLOAT_EQ(QualitySettings::playerRenderScale(), 1);
    QualitySettings::SetPlayerRenderScale(0.5f);
    EXPECT_FLOAT_EQ(QualitySettings::sceneRenderScale(), 0.5f);
    QualitySettings::SetPlayerRenderScale(1);
}
