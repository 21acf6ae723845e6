/*
 * Exercises sliders, buttons and input fields through their own methods, without sending touches.
 * Each test builds a fresh fixture, acts on a control and checks both its state and what its
 * listeners were told. Handler records the calls that reach it by method name, which is how
 * listeners stored in scene data are checked beside those added in code. Some values are written
 * straight into fields, as loading does, and so bypass the setters and their notifications.
 */
#include "UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using namespace uitest;

namespace {

/// A handler that scene data wires to controls by method name.
class Handler : public Component {
    ENGINE_COMPONENT(Handler)
public:
    // Calls in the order they arrived, with the argument as text, so one comparison checks order,
    // target and value.
    std::vector<std::string> calls;
    void Pause() { calls.push_back("Pause"); }
    void Panel(int n) { calls.push_back("Panel " + std::to_string(n)); }
    void Zoom(float v) { calls.push_back("Zoom " + std::to_string(int(v))); }
    void Name(const std::string& s) { calls.push_back("Name " + s); }
};
// These strings are the names listeners look up; a method left out of this table cannot be reached
// from scene data.
ENGINE_DEFINE_COMPONENT(Handler, Component) {
    b.Method("Pause", &Handler::Pause);
    b.Method("Panel", &Handler::Panel);
    b.Method("Zoom", &Handler::Zoom);
    b.Method("Name", &Handler::Name);
}

TEST(UiSlider, ChangesNotifyOnceAndStayInRange) {
    UiFixture f;
    auto* s = f.Widget("Zoom", 0, 0, 200, 20)->AddComponent<Slider>();
    s->m_minValue = 10;
    s->m_maxValue = 30;
    s->SetValueWithoutNotify(30);
    std::vector<float> seen;
    s->onValueChanged.Add([&](float v) { seen.push_back(v); });

    struct Row {
        const char* what;
        std::function<void()> act;
        float value;
        std::vector<float> notified;
    };
    // The rows run in order on one slider, each starting from the value the row before left. The
    // second clamp to the minimum is silent only because the value is already 10, so moving or
    // inserting a row changes what its neighbours expect.
    const std::vector<Row> rows = {
        {"code sets the value it already has", [&] { s->SetValue(30); }, 30, {}},
        {"code sets a new value", [&] { s->SetValue(20); }, 20, {20}},
        {"above the maximum clamps", [&] { s->SetValue(99); }, 30, {30}},
        {"below the minimum clamps", [&] { s->SetValue(-5); }, 10, {10}},
        {"clamped to where it already is: no call", [&] { s->SetValue(-50); }, 10, {}},
        {"without notify", [&] { s->SetValueWithoutNotify(15); }, 15, {}},
        {"whole numbers round",
         [&] {
             // The value is 15 here, already whole, so switching the mode on notifies nobody and
             // the single call comes from rounding 17.6 to 18.
             s->SetWholeNumbers(true);
             s->SetValue(17.6f);
         },
         18,
         {18}},
        {"raising the minimum past the value moves it", [&] { s->SetMinValue(25); }, 25, {25}},
        {"lowering the minimum does not", [&] { s->SetMinValue(5); }, 25, {}},
        {"NaN refused", [&] { s->SetValue(std::nanf("")); }, 25, {}},
    };
    for (const Row& r : rows) {
        // Cleared before the action, so a row sees only its own notifications.
        seen.clear();
        r.act();
        EXPECT_EQ(s->value(), r.value) << r.what;
        EXPECT_EQ(seen, r.notified) << r.what;
    }
}

TEST(UiSlider, LoadOrderOfRangeAndValueDoesNotMatter) {
    UiFixture f;
    auto* s = f.Widget("S", 0, 0, 200, 20)->AddComponent<Slider>();
    // The field table stores as written: the value before the maximum that allows it.
    std::string error;
    const FieldList& fields = Slider::StaticType().Fields();
    ASSERT_TRUE(fields.Find("m_value")->set(s, Value(30.0), error));
    ASSERT_TRUE(fields.Find("m_maxValue")->set(s, Value(30.0), error));
    // The range applies when the value is read with both fields in place; clamping on the first
    // write would have lost the 30.
    EXPECT_EQ(s->value(), 30);
}

TEST(UiListeners, PersistentListenersCallMethodsByName) {
    UiFixture f;
    GameObject* host = f.engine.CreateGameObject("Host");
    auto* h = host->AddComponent<Handler>();
    auto* button = f.Widget("Pause", 0, 0, 50, 50)->AddComponent<Button>();
    // The first two entries can run: one without an argument, one with the fixed number 3. The
    // last two name an unregistered method and a null target.
    button->m_onClick = {{h, "Pause"}, {h, "Panel", UiArgument::Int, 3}, {h, "Missing"}, {nullptr, "Pause"}};
    int codeClicks = 0;
    button->onClick.Add([&] { ++codeClicks; });
    auto* slider = f.Widget("Zoom", 0, 100, 200, 20)->AddComponent<Slider>();
    slider->m_maxValue = 30;
    // A dynamic argument passes on the control's own new value, so sliding to 25 calls Zoom with
    // 25.
    slider->m_onValueChanged = {{h, "Zoom", UiArgument::Dynamic}};
    auto* field = f.Widget("Name", 0, 200, 200, 40)->AddComponent<InputField>();
    field->m_onEndEdit = {{h, "Name", UiArgument::Dynamic}};

    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(slider->Slide(25));
    EXPECT_TRUE(field->TypeText("Ivan"));
    // A missing method or target is skipped with a log line; the calls around it still run.
    EXPECT_THAT(h->calls, testing::ElementsAre("Pause", "Panel 3", "Zoom 25", "Name Ivan"));
    EXPECT_EQ(codeClicks, 1);

    // Listeners come from scene data through the field table too.
    std::string error;
    Value::Record listener;
    // Stored data refers to the target by object id rather than by pointer.
    listener.Set("target", Value(RefValue{h->Id()}));
    listener.Set("method", Value("Panel"));
    listener.Set("argument", Value("Int"));
    listener.Set("intArgument", Value(5));
    ASSERT_TRUE(Button::StaticType()
                    .Fields()
                    .Find("m_onClick")
                    ->set(button, Value(Value::List{Value(listener)}), error))
        << error;
    // Setting the field replaced the whole list, so after this clear the next press must log the
    // new call alone.
    h->calls.clear();
    button->Press();
    EXPECT_THAT(h->calls, testing::ElementsAre("Panel 5"));
}

TEST(UiButton, PressOnlyWhenActiveAndInteractable) {
    UiFixture f;
    GameObject* g = f.Widget("Play", 0, 0, 50, 50);
    auto* b = g->AddComponent<Button>();
    int clicks = 0;
    b->onClick.Add([&] { ++clicks; });
    // Each of the three switches is turned off by itself and back on before the next, so every
    // refusal has one cause. The final count of 1 shows that refused presses called no listener.
    b->SetInteractable(false);
    EXPECT_FALSE(b->Press());
    b->SetInteractable(true);
    g->SetActive(false);
    EXPECT_FALSE(b->Press());
    g->SetActive(true);
    b->SetEnabled(false);
    EXPECT_FALSE(b->Press());
    b->SetEnabled(true);
    EXPECT_TRUE(b->Press());
    EXPECT_EQ(clicks, 1);
}

TEST(UiButton, SwitchPicturesShowTheChosenState) {
    UiFixture f;
    GameObject* panel = f.Widget("PausePanel", 0, 0, 500, 500);
    panel->SetActive(false); // the switches sit on a closed panel when the level sets them
    GameObject* g = f.Widget("Gyro", 0, 0, 50, 50, panel);
    auto* img = g->AddComponent<Image>();
    img->m_picture = "gyro";
    auto* b = g->AddComponent<Button>();
    b->m_pressedPicture = "gyro_on";
    b->m_disabledPicture = "gyro_off";
    // Set while the panel is inactive, the state must be kept and already show once the panel
    // opens, with no frame run in between.
    b->SetShownState(ButtonState::Disabled);
    panel->SetActive(true);
    EXPECT_EQ(img->picture(), "gyro_off");
    b->SetShownState(ButtonState::Pressed);
    EXPECT_EQ(img->picture(), "gyro_on");
    b->SetShownState(ButtonState::Normal);
    EXPECT_EQ(img->picture(), "gyro"); // the normal picture was kept from before the first change

    b->m_interactable = false; // written as data: shows from the next layout
    f.Frame();
    // The shown state was last set to Normal, so it is the interactable flag that selects the
    // disabled picture here.
    EXPECT_EQ(img->picture(), "gyro_off");
}

TEST(UiInputField, LimitControlsAndBackspace) {
    UiFixture f;
    auto* field = f.Widget("Name", 0, 0, 200, 40)->AddComponent<InputField>();
    auto* label = f.Widget("Label", 0, 0, 200, 40)->AddComponent<Text>();
    field->m_textComponent = label;
    // The limit counts characters, not bytes. After "Jo" and é, three of the five are used, so
    // "rg" is all that fits of the next text.
    field->m_characterLimit = 5;
    std::vector<std::string> changes;
    field->onValueChanged.Add([&](const std::string& s) { changes.push_back(s); });
    field->AppendText("ignored"); // not focused
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(field->Focus());
    field->AppendText("Jo\n\x01\xC3\xA9"); // newline and control dropped; é is one character
    field->AppendText("rgenX");            // only two more fit
    EXPECT_EQ(field->text(), "Jo\xC3\xA9rg");
    // Each call removes one whole character: g, r, then both bytes of é. Removing a single byte
    // would leave broken UTF-8 behind.
    field->Backspace();
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "Jo");
    EXPECT_EQ(label->text(), "Jo");
    // Two accepted appends and three backspaces make five; the append made without focus reported
    // nothing.
    EXPECT_EQ(changes.size(), 5u);
    field->SetText("<b>x</b>");
    EXPECT_EQ(label->runs()[0].text, "<b>x<"); // shown as typed, cut to five characters
}

} // namespace
