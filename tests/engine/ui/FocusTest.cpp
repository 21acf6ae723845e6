// The controller's focus: the neighbour a direction picks, what it can reach, sliders stepped
// along their track and the highlight drawn over the focused control.
#include "UiFixture.h"

#include "engine/ui/UiFocus.h"

#include <gtest/gtest.h>

using namespace engine;
using uitest::UiFixture;

namespace {

using D = FocusDirection;

TEST(UiFocusNearest, PicksTheNeighbourThatLiesThatWay) {
    // A settings-like screen: a column of three rows, a wide button row below, a lone button off
    // to the upper right.
    //   [row0]            [side]
    //   [row1]
    //   [row2]
    //   [left]  [mid]  [right]
    const std::vector<UiRect> r = {
        {100, 500, 300, 50}, // 0 row0
        {100, 400, 300, 50}, // 1 row1
        {100, 300, 300, 50}, // 2 row2
        {60, 100, 150, 60},  // 3 left
        {330, 100, 150, 60}, // 4 mid
        {600, 100, 150, 60}, // 5 right
        {900, 560, 100, 60}, // 6 side
    };
    struct Row {
        int from;
        D direction;
        int expected;
    } rows[] = {
        {0, D::Down, 1}, {1, D::Down, 2}, {1, D::Up, 0},
        {0, D::Up, 6},         // the lone button sits higher
        {6, D::Up, -1},        // nothing above it
        {2, D::Down, 3},       // of the row below, the one under the row's span (left overlaps it)
        {3, D::Right, 4}, {4, D::Right, 5}, {5, D::Left, 4},
        {5, D::Up, 2},         // nearest upward, even off to the side
        {0, D::Right, 6},      // the only one to the right of the top row
        {6, D::Left, 0},       // back into line with the row it sits beside
        {6, D::Down, 5},       // below and most in line
        {3, D::Left, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(UiFocus::Nearest(r, r[size_t(row.from)], row.direction), row.expected)
            << "from " << row.from << " direction " << int(row.direction);
    EXPECT_EQ(UiFocus::First(r), 6) << "the highest top edge first";
    const std::vector<UiRect> level = {{500, 100, 100, 50}, {100, 100, 100, 50}};
    EXPECT_EQ(UiFocus::First(level), 1) << "then the leftmost";
    EXPECT_EQ(UiFocus::First({}), -1);
}

TEST(UiFocusNearest, AControlInLineBeatsACloserOneOffToTheSide) {
    const UiRect from{100, 100, 100, 50};
    const std::vector<UiRect> r = {{260, 300, 100, 50},  // up and to the right, closer
                                   {100, 400, 100, 50}}; // straight up, further
    EXPECT_EQ(UiFocus::Nearest(r, from, D::Up), 1);
}

struct FocusScreen : UiFixture {
    Button* a = nullptr;
    Button* b = nullptr;
    Button* c = nullptr;
    Slider* slider = nullptr;
    GameObject* panel = nullptr;
    int clicks = 0;

    FocusScreen() {
        panel = Widget("Panel", 0, 0, 1280, 720);
        a = Widget("A", 100, 500, 200, 60, panel)->AddComponent<Button>();
        b = Widget("B", 100, 300, 200, 60, panel)->AddComponent<Button>();
        c = Widget("C", 500, 300, 200, 60, panel)->AddComponent<Button>();
        slider = Widget("Slider", 100, 100, 300, 40, panel)->AddComponent<Slider>();
        slider->m_maxValue = 1;
        slider->SetValue(0.85f);
        a->onClick.Add([this] { ++clicks; });
        Frame();
    }
    UiElement* Focus() const { return ui->navigationFocus(); }
};

TEST(UiFocusNavigation, MovesPressesAndStepsSliders) {
    FocusScreen s;
    EXPECT_EQ(s.Focus(), nullptr);
    EXPECT_TRUE(UiFocus::Move(*s.ui, s.panel, D::Down)) << "the first press shows the focus";
    EXPECT_EQ(s.Focus(), s.a);
    EXPECT_TRUE(UiFocus::Activate(*s.ui));
    EXPECT_EQ(s.clicks, 1);

    UiFocus::Move(*s.ui, s.panel, D::Down);
    EXPECT_EQ(s.Focus(), s.b);
    UiFocus::Move(*s.ui, s.panel, D::Right);
    EXPECT_EQ(s.Focus(), s.c);
    UiFocus::Move(*s.ui, s.panel, D::Down);
    EXPECT_EQ(s.Focus(), s.slider);

    // Along its track the slider steps a tenth of its range, up to its end; then the focus moves.
    UiFocus::Move(*s.ui, s.panel, D::Right);
    EXPECT_NEAR(s.slider->value(), 0.95f, 1e-5);
    UiFocus::Move(*s.ui, s.panel, D::Right);
    EXPECT_EQ(s.slider->value(), 1.0f);
    EXPECT_EQ(s.Focus(), s.slider);
    UiFocus::Move(*s.ui, s.panel, D::Right);
    EXPECT_EQ(s.Focus(), s.c) << "at its end the slider lets the focus go on";
    UiFocus::Move(*s.ui, s.panel, D::Left);
    EXPECT_EQ(s.Focus(), s.b) << "in line beats nearer below";
    EXPECT_FALSE(UiFocus::Move(*s.ui, s.panel, D::Left)) << "nothing to the left of b";
    UiFocus::Move(*s.ui, s.panel, D::Down);
    UiFocus::Move(*s.ui, s.panel, D::Left);
    EXPECT_NEAR(s.slider->value(), 0.9f, 1e-5);
    UiFocus::Move(*s.ui, s.panel, D::Up);
    EXPECT_EQ(s.Focus(), s.b);
    EXPECT_TRUE(UiFocus::Activate(*s.ui)) << "a button with no listener still clicks";
}

TEST(UiFocusNavigation, ReachesOnlyWhatIsActiveInteractableAndUncovered) {
    FocusScreen s;
    std::vector<UiElement*> reach;
    UiFocus::Collect(*s.ui, s.panel, reach);
    EXPECT_EQ(reach.size(), 4u);

    s.b->SetInteractable(false);
    s.c->gameObject().SetActive(false);
    // A dialog drawn over the top button: its own button is reachable, the covered one is not.
    GameObject* dialog = s.Widget("Dialog", 50, 450, 500, 200);
    auto* backdrop = dialog->AddComponent<Image>();
    backdrop->m_raycastTarget = true;
    Button* ok = s.Widget("Ok", 350, 480, 150, 50, dialog)->AddComponent<Button>();
    s.Frame();
    UiFocus::Collect(*s.ui, nullptr, reach);
    EXPECT_EQ(reach, (std::vector<UiElement*>{s.slider, ok}));
    UiFocus::Collect(*s.ui, dialog, reach);
    EXPECT_EQ(reach, (std::vector<UiElement*>{ok}));

    // A focus that can no longer be reached moves to the first control that can.
    s.ui->SetNavigationFocus(s.a);
    EXPECT_EQ(UiFocus::Ensure(*s.ui, nullptr), ok);
    dialog->SetActive(false);
    s.Frame();
    EXPECT_EQ(UiFocus::Ensure(*s.ui, s.panel), s.a);
}

TEST(UiFocusNavigation, TheFocusedControlIsDrawnHighlighted) {
    FocusScreen s;
    s.Frame();
    const size_t plain = s.ui->DrawList().commands.size();
    s.ui->SetNavigationFocus(s.c);
    s.Frame();
    const auto& commands = s.ui->DrawList().commands;
    ASSERT_EQ(commands.size(), plain + 4);
    // Four bars framing the control from just outside it, drawn last.
    UiRect box{1e9f, 1e9f, 0, 0};
    float right = -1e9f, top = -1e9f;
    for (size_t i = plain; i < commands.size(); ++i) {
        const UiRect& r = commands[i].rect;
        box.x = std::min(box.x, r.x);
        box.y = std::min(box.y, r.y);
        right = std::max(right, r.x + r.w);
        top = std::max(top, r.y + r.h);
    }
    EXPECT_LT(box.x, 500.0f);
    EXPECT_LT(box.y, 300.0f);
    EXPECT_GT(right, 700.0f);
    EXPECT_GT(top, 360.0f);
    EXPECT_LT(right - box.x, 200.0f + 30.0f);

    s.c->gameObject().SetActive(false);
    s.Frame();
    EXPECT_EQ(s.ui->DrawList().commands.size(), plain) << "no frame around a control that is gone";
}

} // namespace
