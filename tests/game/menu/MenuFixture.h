#pragma once
// The menu scene as shipped, in process, with an in-memory store: press, slide and type as a player
// would and read what the menu shows and saves.
#include "GameServices.h"
#include "RecordingStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

using engine::PlayerPrefs;

inline constexpr const char* kPanels = "MenuCanvas/Panels/";

class MenuTest : public ::testing::Test {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        sniper::ServiceOptions options;
        options.render = false;
        options.assetFolder = SNIPER_SOURCE_DIR "/assets";
        std::string error;
        m_engine = sniper::MakeGameEngine(options, error);
        ASSERT_NE(m_engine, nullptr) << error;
        engine::Browser::SetOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        engine::Application::ResetQuit();
    }
    void TearDown() override {
        engine::Browser::SetOpener({});
        engine::Application::ResetQuit();
    }

    /// Loads the menu scene and runs its first frames.
    game::MainMenuManager& Start() {
        EXPECT_TRUE(m_engine->LoadSceneNow(0));
        Frames(2);
        menu = m_engine->FindObjectOfType<game::MainMenuManager>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            m_engine->Frame(1.0 / 60);
    }
    engine::GameObject* Object(const std::string& path) const {
        engine::GameObject* o = m_engine->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    /// Presses a button under the panels as a player would; false when it is hidden or not
    /// interactable.
    bool Press(const std::string& path) {
        engine::GameObject* o = Object(kPanels + path);
        auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
        const bool pressed = b && b->Press();
        Frames(1);
        return pressed;
    }
    bool Press(engine::Button* b) {
        const bool pressed = b && b->Press();
        Frames(1);
        return pressed;
    }
    bool Slide(const engine::Handle<engine::Slider>& slider, float value) {
        const bool moved = slider && slider->Slide(value);
        Frames(1);
        return moved;
    }
    bool Type(const std::string& text) {
        const bool typed = menu->Name && menu->Name->TypeText(text);
        Frames(1);
        return typed;
    }
    static std::string Label(const engine::Handle<engine::Text>& t) { return t ? t->text() : "<none>"; }
    /// Active in the hierarchy (what the player can see).
    static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
    template <class T> static bool Shown(const engine::Handle<T>& c) {
        return c && c->gameObject().activeInHierarchy();
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
    bool PanelShown(int index) const {
        return index < int(menu->m_panels.size()) && Shown(menu->m_panels[size_t(index)].Get());
    }
    std::string SceneName() { return m_engine->activeScene().name(); }

    game::testing::RecordingStore store;
    std::unique_ptr<engine::Engine> m_engine;
    game::MainMenuManager* menu = nullptr;
    std::vector<std::string> opened;
};

/// A returning player who has saved a name: the menu opens on home.
inline void Returning(const char* name = "Ann") {
    PlayerPrefs::SetInt("FirstTime", 1);
    PlayerPrefs::SetString("PlayerName", name);
}

} // namespace menutest
