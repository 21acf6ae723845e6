#include "UiFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

/// The play screen in miniature: a full-screen look area behind a fire button and a zoom slider.
struct Hud : UiFixture {
    PointerArea* look;
    Button* fire;
    Slider* zoom;
    Button* locked;
    int shots = 0, enters = 0, exits = 0;
    std::vector<float> zooms;

    Hud() {
        look = Widget("Look", 0, 0, 1280, 720)->AddComponent<PointerArea>();
        fire = Widget("Fire", 1100, 100, 100, 100)->AddComponent<Button>();
        zoom = Widget("Zoom", 1000, 400, 200, 40)->AddComponent<Slider>();
        locked = Widget("Locked", 100, 600, 100, 50)->AddComponent<Button>();
        locked->SetInteractable(false);
        zoom->m_minValue = 10;
        zoom->m_maxValue = 30;
        zoom->SetValueWithoutNotify(30);
        fire->onClick.Add([this] { ++shots; });
        locked->onClick.Add([this] { ++shots; });
        look->onPointerEnter.Add([this](const PointerEvent&) { ++enters; });
        look->onPointerExit.Add([this](const PointerEvent&) { ++exits; });
        zoom->onValueChanged.Add([this](float v) { zooms.push_back(v); });
        Frame(); // first layout
    }
};

TEST(UiRouting, TapOnAButtonClicksIt) {
    Hud h;
    h.Down(0, {1150, 150});
    EXPECT_TRUE(h.TouchOf(0).overUi);
    EXPECT_TRUE(h.ui->IsPointerOverUi(0));
    EXPECT_TRUE(h.fire->isHeld());
    EXPECT_EQ(h.shots, 0); // a click is a lift
    h.Up(0, {1160, 160});
    EXPECT_EQ(h.shots, 1);
    EXPECT_EQ(h.enters, 0); // the look area under the button never saw the finger
}

TEST(UiRouting, WhatAnOverlayDrewOverAControlTakesTheTap) {
    Hud h;
    // The overlay drew a screen over the fire button in the frame the player saw.
    h.ui->OverlayBlock({1000, 50, 300, 250});
    h.Down(0, {1150, 150});
    EXPECT_TRUE(h.TouchOf(0).overUi) << "the game's look must not take the finger either";
    EXPECT_FALSE(h.fire->isHeld());
    h.Up(0, {1150, 150});
    EXPECT_EQ(h.shots, 0);
    EXPECT_EQ(h.enters, 0);
    // Once the overlay stops drawing, the button is in reach again.
    h.Down(1, {1150, 150});
    h.Up(1, {1150, 150});
    EXPECT_EQ(h.shots, 1);
}

TEST(UiRouting, ClickRules) {
    struct Row {
        const char* what;
        std::vector<std::pair<TouchAction, Vec2>> path; ///< after going down on the fire button
        int shots;
    };
    const std::vector<Row> rows = {
        {"slide off and lift outside", {{TouchAction::Move, {600, 300}}, {TouchAction::Up, {600, 300}}}, 0},
        {"slide off and back on",
         {{TouchAction::Move, {600, 300}}, {TouchAction::Move, {1150, 150}}, {TouchAction::Up, {1150, 150}}},
         1},
        {"canceled by the system", {{TouchAction::Cancel, {1150, 150}}}, 0},
    };
    for (const Row& r : rows) {
        Hud h;
        h.Down(0, {1150, 150});
        for (auto [action, p] : r.path) {
            h.input->QueueTouch(0, p, action);
            h.Frame();
        }
        EXPECT_EQ(h.shots, r.shots) << r.what;
        EXPECT_EQ(h.enters, 0) << r.what << ": a finger held by a control hovers nothing else";
    }

    Hud h;
    h.Down(1, {150, 620});
    EXPECT_TRUE(h.TouchOf(1).overUi); // a locked button still covers what is beneath
    h.Up(1, {150, 620});
    EXPECT_EQ(h.shots, 0);
    h.fire->gameObject().SetActive(false);
    h.Down(2, {1150, 150}); // a hidden button is not there: the look area gets the finger
    EXPECT_FALSE(h.TouchOf(2).overUi);
    EXPECT_EQ(h.enters, 1);
}

TEST(UiRouting, LookDragReachesTheGameWhileAnotherFingerFires) {
    Hud h;
    h.Down(0, {300, 300});
    EXPECT_EQ(h.enters, 1);
    EXPECT_FALSE(h.TouchOf(0).overUi);
    h.Move(0, {320, 305});
    EXPECT_EQ(h.TouchOf(0).deltaPosition, Vec2(20, 5));
    EXPECT_FALSE(h.TouchOf(0).overUi);

    // Second finger fires while the first keeps dragging.
    h.input->QueueTouchDown(1, {1150, 150});
    h.input->QueueTouchMove(0, {340, 310});
    h.Frame();
    EXPECT_TRUE(h.TouchOf(1).overUi);
    EXPECT_FALSE(h.TouchOf(0).overUi);
    EXPECT_EQ(h.TouchOf(0).phase, TouchPhase::Moved);
    h.input->QueueTouchUp(1, {1150, 150});
    h.input->QueueTouchMove(0, {360, 315});
    h.Frame();
    EXPECT_EQ(h.shots, 1);
    EXPECT_TRUE(h.look->isPointerInside()); // lifting the fire finger does not leave the look area

    // Dragging across the fire button stays in the look area and presses nothing.
    h.Move(0, {1150, 150});
    EXPECT_TRUE(h.look->isPointerInside());
    h.Up(0, {1150, 150});
    EXPECT_EQ(h.shots, 1);
    EXPECT_EQ(h.exits, 1);
    EXPECT_EQ(h.enters, 1);
}

TEST(UiRouting, SliderKeepsItsFingerOutsideItsTrack) {
    Hud h;
    h.Down(0, {1100, 420}); // half way along 1000..1200: 10 + 0.5 * 20
    EXPECT_EQ(h.zoom->value(), 20);
    h.Move(0, {1150, 600}); // above the track, still dragging
    EXPECT_EQ(h.zoom->value(), 25);
    h.Move(0, {200, 600}); // far past the start: clamped, and the look area is not entered
    EXPECT_EQ(h.zoom->value(), 10);
    EXPECT_EQ(h.enters, 0);
    h.Up(0, {200, 600});
    h.Move(3, {1190, 420}); // a move without a down is nobody's
    EXPECT_EQ(h.zoom->value(), 10);
    EXPECT_EQ(h.zooms, (std::vector<float>{20, 25, 10}));
}

TEST(UiRouting, AreaSwitchedOffUnderAFingerReportsExit) {
    Hud h;
    h.Down(0, {300, 300});
    h.look->gameObject().SetActive(false);
    h.Move(0, {310, 300});
    EXPECT_EQ(h.exits, 1);
    EXPECT_FALSE(h.look->isPointerInside());
}

TEST(UiRouting, TapFocusesATextFieldAndTypingFillsIt) {
    UiFixture f;
    auto* field = f.Widget("Name", 100, 100, 300, 50)->AddComponent<InputField>();
    std::string ended;
    field->onEndEdit.Add([&](const std::string& s) { ended = s; });
    f.Frame();
    f.Down(0, {150, 120});
    f.Up(0, {150, 120});
    ASSERT_TRUE(field->isFocused());
    f.input->QueueText("Ann");
    f.Frame();
    f.input->QueueKey(KeyCode::Backspace, true);
    f.Frame();
    EXPECT_EQ(field->text(), "An");
    f.Down(1, {900, 600}); // a tap elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "An");
}

} // namespace
