/*
 * Checks that layout turns anchors, pivots and canvas scale into pixel rectangles, and that a
 * frame lists its draw commands in tree order. Each layout test writes plain fields on Canvas and
 * RectTransform, runs UpdateLayout and only then reads rect(), so a changed field needs a new
 * layout before it is checked. The draw test runs a whole frame instead and reads the finished
 * lists. Rectangles are measured from the bottom-left of the screen, with y growing upward.
 */
#include "UiFixture.h"
#include "engine/ui/Overlay.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

// The non-fatal checks let one failure show all four numbers. The label matters because a failure
// is reported at these lines, not at the caller's.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.w, w, 1e-3f) << what;
    EXPECT_NEAR(r.h, h, 1e-3f) << what;
}

TEST(UiLayout, AnchorsFollowTheScreenAtTwoSizes) {
    struct Row {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect at1280, at1920;
    };
    // Canvas scaled with the screen: reference 1280 x 720, so 1920 x 1080 is scale 1.5.
    const std::vector<Row> rows = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {590, 335, 100, 50},
         {885, 502.5f, 150, 75}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {64, 64},
         {1206, 646, 64, 64},
         {1809, 969, 96, 96}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {10, 10, 1260, 700},
         {15, 15, 1890, 1050}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {0, 5, 1280, 40}, {0, 7.5f, 1920, 60}},
    };
    // Every row hangs from this one canvas, and its rectangle depends on the canvas alone, not on
    // its siblings. For the top-right row the anchor point is (1280, 720), the offset puts the
    // pivot at (1270, 710), and subtracting the size of 64 gives (1206, 646). Where the anchors
    // span the screen, the size is added to that span: 1280 - 20 = 1260.
    UiFixture f;
    auto* c = f.canvas->GetComponent<Canvas>();
    c->m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->m_referenceResolution = {1280, 720};
    std::vector<RectTransform*> rts;
    for (const Row& r : rows) {
        GameObject* g = f.engine.CreateGameObject(r.what, &f.canvas->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->m_anchorMin = r.anchorMin;
        rt->m_anchorMax = r.anchorMax;
        rt->m_pivot = r.pivot;
        rt->m_anchoredPosition = r.position;
        rt->m_sizeDelta = r.size;
        rts.push_back(rt);
    }
    f.input->SetScreenSize(1280, 720);
    f.ui->UpdateLayout();
    for (size_t i = 0; i < rows.size(); ++i)
        ExpectRect(rts[i]->rect(), rows[i].at1280.x, rows[i].at1280.y, rows[i].at1280.w, rows[i].at1280.h,
                   rows[i].what);
    // Only the screen size changes; the transforms keep the values written above. Offsets and
    // sizes scale by 1.5 along with the anchors, so the corner box becomes 96 wide and starts at
    // 1920 - 15 - 96 = 1809.
    f.input->SetScreenSize(1920, 1080);
    f.ui->UpdateLayout();
    for (size_t i = 0; i < rows.size(); ++i)
        ExpectRect(rts[i]->rect(), rows[i].at1920.x, rows[i].at1920.y, rows[i].at1920.w, rows[i].at1920.h,
                   rows[i].what);
}

TEST(UiLayout, CanvasScaleBlendsWidthAndHeight) {
    UiFixture f;
    auto* c = f.canvas->GetComponent<Canvas>();
    c->m_scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->m_referenceResolution = {1000, 500};
    struct Row {
        float match;
        int w, h;
        float scale;
    };
    // A match of 0 takes the width ratio and 1 the height ratio: 2000 x 500 against 1000 x 500
    // gives 2 or 1. In between, the blend is geometric: ratios 2 and 4 at 0.5 give the square root
    // of 8, about 2.828, where a plain average would give 3.
    for (const Row& r : std::vector<Row>{
             {0, 2000, 500, 2}, {1, 2000, 500, 1}, {0.5f, 2000, 2000, 2.828427f}, {0.5f, 500, 250, 0.5f}}) {
        c->m_matchWidthOrHeight = r.match;
        EXPECT_NEAR(c->ComputeScale(r.w, r.h), r.scale, 1e-4f) << r.match << " " << r.w << "x" << r.h;
    }
    c->m_referenceResolution = {0, 500};
    EXPECT_EQ(c->ComputeScale(100, 100), 1.0f); // refused, not a division by zero
}

TEST(UiLayout, ChildrenNestAndScaleAboutThePivot) {
    UiFixture f;
    GameObject* panel = f.Widget("Panel", 100, 100, 400, 200);
    GameObject* child = f.engine.CreateGameObject("Child", &panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // With a zero size delta the child fills exactly the span between its anchors: x from 100 +
    // 0.5 * 400 = 300 to 500, and the panel's full height.
    rt->m_anchorMin = {0.5f, 0};
    rt->m_anchorMax = {1, 1};
    rt->m_pivot = {0, 0};
    rt->m_sizeDelta = {0, 0};
    f.ui->UpdateLayout();
    ExpectRect(rt->rect(), 300, 100, 200, 200, "right half of the panel");

    // The panel pulses to twice its size about its pivot (bottom-left): the child grows with it.
    panel->transform().SetLocalScale({2, 2, 1});
    // The child's anchors now divide the scaled width, so its left edge is 100 + 0.5 * 800 = 500.
    f.ui->UpdateLayout();
    ExpectRect(panel->GetComponent<RectTransform>()->rect(), 100, 100, 800, 400, "scaled panel");
    ExpectRect(rt->rect(), 500, 100, 400, 400, "child of the scaled panel");

    // Placing by screen position keeps the pivot where it was put through later layouts.
    panel->transform().SetLocalScale({1, 1, 1});
    auto* marker = f.Widget("Marker", 0, 0, 64, 64)->GetComponent<RectTransform>();
    marker->m_pivot = {0.5f, 0.5f};
    marker->SetScreenPosition({1000, 300});
    f.ui->UpdateLayout();
    // A second pass would expose a position that drifts with each layout. The centred pivot stays
    // at (1000, 300), so the corner is 32 less on both axes.
    f.ui->UpdateLayout();
    ExpectRect(marker->rect(), 968, 268, 64, 64, "marker centred on the position");
}

TEST(UiLayout, DrawListInHierarchyOrderSkipsInactive) {
    UiFixture f;
    GameObject* a = f.Widget("A", 0, 0, 10, 10);
    a->AddComponent<Image>()->m_picture = "a";
    GameObject* a1 = f.Widget("A1", 0, 0, 5, 5, a);
    a1->AddComponent<Text>()->m_text = "<b>hi</b>";
    GameObject* b = f.Widget("B", 0, 0, 10, 10);
    b->AddComponent<Image>()->m_picture = "b";
    GameObject* hidden = f.Widget("Hidden", 0, 0, 10, 10);
    hidden->AddComponent<Image>()->m_picture = "hidden";
    hidden->SetActive(false);
    f.Frame();
    const auto& cmds = f.ui->DrawList().commands;
    // Fatal, because the checks below index the list. A parent comes before its child and a whole
    // subtree before the next sibling, which gives A, A1, B.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].picture, "a");
    EXPECT_EQ(cmds[1].kind, UiDrawCommand::Kind::Text);
    ASSERT_EQ(cmds[1].runs.size(), 1u);
    EXPECT_TRUE(cmds[1].runs[0].bold);
    EXPECT_EQ(cmds[2].picture, "b");

    Overlay::Label({0, 0, 100, 20}, "fps"); // issued this frame: listed until the next frame starts
    EXPECT_EQ(f.ui->OverlayList().commands.size(), 1u);
    f.Frame();
    EXPECT_TRUE(f.ui->OverlayList().commands.empty());
}

} // namespace
