// Subtitles: a sound with a caption puts its caption at the bottom of the screen for a few seconds
// while the option is on, and nothing shows while it is off; the caption table comes from the
// scenes, as the first kill's panic in the town shows.
#include "ScenarioHarness.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/level/Subtitles.h"
#include "game/state/GameOptions.h"
#include "tests/game/state/RecordingStore.h"

namespace {

struct Hearing {
    game::testing::RecordingStore store;
    engine::Engine engine;
    game::Subtitles* subtitles = nullptr;
    engine::GameObject* box = nullptr;
    engine::Text* label = nullptr;
    engine::AudioSource* near = nullptr; ///< 2 m from the listener
    engine::AudioSource* far = nullptr;  ///< 300 m away

    explicit Hearing(bool on) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        game::GameOptions::Set(game::Option::Subtitles, on ? 1 : 0);
        auto& audio = engine.AddSystem<engine::AudioSystem>(engine::AudioSystem::Output::Silent);
        for (const char* name : {"Panic", "CarEngine", "Footstep"})
            audio.clips().Add(std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<int16_t>(8000, 100)));
        engine.SetSceneList({{"Stage", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        engine.CreateGameObject("Ears")->AddComponent<engine::AudioListener>();
        near = Source("Near", {2, 0, 0});
        far = Source("Far", {300, 0, 0});
        engine::GameObject* holder = engine.CreateGameObject("Subtitles");
        box = engine.CreateGameObject("Box");
        box->transform().SetParent(&holder->transform());
        box->SetActive(false);
        label = box->AddComponent<engine::Text>();
        subtitles = holder->AddComponent<game::Subtitles>();
        subtitles->Box = box;
        subtitles->Label = label;
        subtitles->Clips = {"Panic", "CarEngine"};
        subtitles->Captions = {"[Screaming]", "[Car engine]"};
        subtitles->MinGain = 0.03f;
        engine.Frame(0.1);
    }
    engine::AudioSource* Source(const char* name, engine::Vec3 at) {
        engine::GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<engine::AudioSource>();
        s->m_playOnAwake = false;
        s->m_spatialBlend = 1;
        s->m_minDistance = 3;
        s->m_maxDistance = 500;
        return s;
    }
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.1)
            engine.Frame(0.1);
    }
    std::string Shown() const { return box->activeSelf() ? label->text() : ""; }
};

} // namespace

TEST(Subtitles, ACaptionedSoundShowsItsCaptionForAFewSecondsWhenOn) {
    Hearing h(true);
    h.near->PlayOneShot("Footstep"); // no caption
    h.far->PlayOneShot("Panic");     // too far to be heard
    h.Seconds(0.2);
    EXPECT_EQ(h.Shown(), "");
    h.near->PlayOneShot("Panic");
    h.Seconds(0.1);
    EXPECT_EQ(h.Shown(), "[Screaming]");
    h.Seconds(1.5);
    h.near->SetClip("CarEngine");
    h.near->Play();
    h.near->PlayOneShot("Panic"); // heard again: one line, moved to the bottom, up for longer
    h.Seconds(0.1);
    EXPECT_EQ(h.Shown(), "[Car engine]\n[Screaming]");
    h.Seconds(2.5);
    EXPECT_EQ(h.Shown(), "[Car engine]\n[Screaming]");
    h.Seconds(0.6); // three seconds after the last sounds
    EXPECT_EQ(h.Shown(), "");
    EXPECT_TRUE(h.subtitles->Showing().empty());
}

TEST(Subtitles, NothingShowsWhileOffAndSoundsFromThenStayUnshown) {
    Hearing h(false);
    h.near->PlayOneShot("Panic");
    h.Seconds(0.3);
    EXPECT_EQ(h.Shown(), "");
    h.subtitles->Show("[Screaming]");
    EXPECT_EQ(h.Shown(), "");
    // Switched on at run time: the scream from before is not caught up on, the next one shows.
    game::GameOptions::Set(game::Option::Subtitles, 1);
    h.Seconds(0.3);
    EXPECT_EQ(h.Shown(), "");
    h.near->PlayOneShot("Panic");
    h.Seconds(0.1);
    EXPECT_EQ(h.Shown(), "[Screaming]");
    // And off again: it goes at once.
    game::GameOptions::Set(game::Option::Subtitles, 0);
    h.Seconds(0.1);
    EXPECT_EQ(h.Shown(), "");
}

TEST(Subtitles, TheFirstKillsPanicIsCaptionedInTheTown) {
    // The first kill alarms the crowd; the people near the vantage point cry out.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "subtitles on" : "off");
        const std::string prefs = std::string(R"("CurrentLevel": 0, "LevelCompleted": 1, "OptSubtitles": )") +
                                  (on ? "1" : "0");
        gametest::Session s = gametest::Play(R"({"scene": "Kestrova 1", "prefs": {)" + prefs + R"(},
            "fps": 20, "duration": 4, "steps": [
              {"at": 1.0, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}},
              {"at": 1.5, "call": "LevelManager.TargetEliminated"},
              {"at": 3.0, "read": ["Subtitles.Label.text", "Subtitles.Box.active"], "as": "up"}]})");
        ASSERT_EQ(s.code, 0) << s.error;
        EXPECT_EQ(s.At("readings>up>Subtitles.Label.text"), on ? R"("[Screaming]")" : R"("")");
        EXPECT_EQ(s.At("readings>up>Subtitles.Box.active"), on ? "true" : "false");
    }
}
