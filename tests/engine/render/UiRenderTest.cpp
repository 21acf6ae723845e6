/*
 * Draws interface command lists over a black camera view and checks the resulting pixels, then
 * checks text layout by its quads alone, with no renderer. The fixture gives the renderer the
 * addresses of two empty lists; a test fills them, calls Draw and reads the picture back through
 * At. Material parameters changed between draws show in the next picture.
 */
#include "RenderFixture.h"

#include "engine/assets/SdlFile.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/UiDrawList.h"

#include <set>

using namespace engine;
using rendertest::RenderFixture;

namespace {

// The text becomes a single run, and wrap keeps the command's default, which the wrapping test
// below relies on.
UiDrawCommand Text(std::string text, UiRect rect, Color color, TextAnchor align = TextAnchor::UpperLeft,
                   float size = 24, bool bold = false) {
    UiDrawCommand c;
    c.kind = UiDrawCommand::Kind::Text;
    c.rect = rect;
    c.runs.push_back({std::move(text), color, bold});
    c.fontSize = size;
    c.align = align;
    return c;
}

class UiRender : public RenderFixture {
protected:
    UiDrawList ui, overlay;
    void SetUp() override {
        RenderFixture::SetUp();
        // The base set-up can leave render null and its return does not end this function, so the
        // check must precede the first use.
        if (!render) return;
        render->SetUiLists(&ui, &overlay);
        Camera* cam = AddCamera({0, 0, -5}, {0, 0, 0});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 0, 1};
    }
    // Bounds are cut to whole pixels and the far edges are left out, so {160, 150, 150, 40} visits
    // 6000 pixels. The matcher is a plain function pointer, so a lambda passed here cannot
    // capture.
    int CountInRect(const UiRect& r, bool (*match)(rendertest::Rgba)) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                n += match(At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(UiRender, RectTextAndOverlayAppearWhereAsked) {
    UiDrawCommand panel;
    panel.rect = {20, 20, 120, 60};
    panel.color = {0, 0, 1, 1};
    ui.commands.push_back(panel);
    const UiRect textRect{160, 150, 150, 40};
    ui.commands.push_back(Text("H 2 : V -1", textRect, {1, 0, 0, 1}));
    // The overlay draws last, over the UI list.
    UiDrawCommand cover;
    // Covers x 20 to 50 of the panel's 20 to 140, so (30, 50) lies under both and (100, 50) under
    // the panel alone.
    cover.rect = {20, 20, 30, 60};
    cover.color = {0, 1, 0, 1};
    overlay.commands.push_back(cover);
    Draw();

    auto blue = [](rendertest::Rgba p) { return p.b > 200 && p.r < 40; };
    // Blended glyph edges over black fall below 200 and are not counted.
    auto red = [](rendertest::Rgba p) { return p.r > 200 && p.g < 40 && p.b < 40; };
    EXPECT_TRUE(blue(At(100, 50)));
    EXPECT_EQ(At(30, 50).g, 255) << "overlay over the UI list";
    const int textPixels = CountInRect(textRect, red);
    EXPECT_GT(textPixels, 60) << "glyphs drawn in the text colour inside the rectangle";
    EXPECT_LT(textPixels, int(textRect.w * textRect.h) / 2) << "text, not a filled box";
    EXPECT_EQ(CountInRect({0, 0, 150, 140}, red), 0) << "nothing red outside the text";
}

TEST_F(UiRender, ShineMaterialReadsItsNamedParameters) {
    // With a single grey texel every sample is 100, so any brighter pixel comes from the shader.
    TextureLibrary::Register("grey", 1, 1, {100, 100, 100, 255});
    Material shine;
    shine.shader = "UI/Shine";
    shine.texture = "grey";
    MaterialLibrary::Register("ShineTest", shine);
    UiDrawCommand img;
    img.kind = UiDrawCommand::Kind::Image;
    img.picture = "ShineTest";
    img.rect = {0, 0, 320, 240};
    ui.commands.push_back(img);

    // Find gives the registered material itself, so the changes below reach the next Draw without
    // registering again.
    Material* m = MaterialLibrary::Find("ShineTest");
    m->SetFloat("_Width", 0);
    m->SetFloat("_TimeController", 0.5f);
    Draw();
    EXPECT_NEAR(At(160, 120).r, 100, 2) << "width 0 hides the band";
    m->SetFloat("_Width", 0.2f);
    Draw();
    EXPECT_GT(At(160, 120).r, 200) << "the band's centre sits at _TimeController";
    EXPECT_NEAR(At(2, 2).r, 100, 2) << "far from the band the picture is unchanged";
    m->SetFloat("_TimeController", 1.0f);
    Draw();
    EXPECT_NEAR(At(160, 120).r, 100, 2) << "the band moved away";
    MaterialLibrary::Clear();
}

// Layout without GL.
TEST(TextLayout, WrapsAlignsAndFallsBackToBoxes) {
    FontAtlas regular;
    std::string bytes, error;
    ASSERT_TRUE(SdlFile::ReadAll(SNIPER_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", 1 << 24, bytes, error)) << error;
    const bool haveFont = regular.Load(bytes, "DejaVuSans.ttf");
    // A failed load is reported but does not end the test: the layouts below then get a null font
    // and use boxes.
    EXPECT_TRUE(haveFont);
    std::vector<GlyphQuad> quads;
    const UiRect rect{10, 10, 120, 200};
    LayoutText(Text("one two three four five six", rect, {1, 1, 1, 1}), haveFont ? &regular : nullptr,
               nullptr, quads);
    ASSERT_FALSE(quads.empty());
    std::set<int> rows;
    for (const GlyphQuad& q : quads) {
        rows.insert(int(q.rect.y + q.rect.h) / 10);
        EXPECT_GE(q.rect.x, rect.x - 1);
        EXPECT_LE(q.rect.x + q.rect.w, rect.x + rect.w + 1) << "wrapped inside the rectangle";
        // y grows upwards, so y + h is a top edge; the rectangle's is 210.
        EXPECT_LE(q.rect.y + q.rect.h, rect.y + rect.h + 1) << "upper-left starts at the top";
    }
    EXPECT_GE(rows.size(), 2u);

    // Right alignment puts the last glyph at the right edge; no wrap keeps one line.
    quads.clear();
    UiDrawCommand right = Text("right", rect, {1, 1, 1, 1}, TextAnchor::MiddleRight);
    right.wrap = false;
    LayoutText(right, haveFont ? &regular : nullptr, nullptr, quads);
    // One quad per letter; the test must stop here otherwise, as back() and quads[0] need a filled
    // vector.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_NEAR(quads.back().rect.x + quads.back().rect.w, rect.x + rect.w, 4);
    const float mid = quads[0].rect.y + quads[0].rect.h * 0.5f;
    // The rectangle's middle is at 110.
    EXPECT_NEAR(mid, rect.y + rect.h * 0.5f, 12);

    // No font: boxes, one per visible character; malformed UTF-8 still yields a glyph each.
    quads.clear();
    // The space yields no quad, and the byte 0xFF, never valid in UTF-8, yields one: a, b, c and
    // it make four.
    LayoutText(Text("ab c\xff", rect, {1, 0, 0, 1}), nullptr, nullptr, quads);
    ASSERT_EQ(quads.size(), 4u);
    for (const GlyphQuad& q : quads)
        EXPECT_TRUE(q.box);
}

} // namespace
