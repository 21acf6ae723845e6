// The advert start-up of the menu and the privacy dialog, on a small fixture: a menu object and a
// dialog object over the advertising stand-in and a store of their own.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/KeyValueStore.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/PrivacyPolicyDailog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {
// Runs the menu and the privacy dialog against a real store in a temporary folder. The constructor
// opens and installs the store, lets the test fill it through a callback and registers the scene,
// but loads nothing. Start then builds both objects, so they find the saved values as if left by
// an earlier run, and a test can still act on the adverts before it. Seconds moves time on in
// frames of 0.1 s.
struct MenuWorld {
    std::string folder;
    std::unique_ptr<engine::KeyValueStore> store;
    // Declared after the store, so it is destroyed first and the store outlives it.
    engine::Engine engine;
    engine::LocalAdvertising& ads = engine.AddSystem<engine::LocalAdvertising>();
    engine::GameObject* dialog = nullptr;

    explicit MenuWorld(std::function<void(engine::KeyValueStore&)> saved) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-menu-XXXXXX").string();
        // mkdtemp writes the final name into the pattern itself. If it fails, the folder stays
        // empty and the destructor removes nothing.
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        std::string error;
        store = engine::KeyValueStore::Open(folder + "/store.db", "PlayerPrefs", error);
        EXPECT_TRUE(store) << error;
        engine::PlayerPrefs::Install(store.get());
        saved(*store);
        engine.ProvideService<engine::Advertising>(ads);
        engine.SetSceneList({{"Menu", [this](engine::Scene& scene, std::string&) {
                                  scene.CreateObject("Menu")->AddComponent<game::MainMenuManager>();
                                  dialog = scene.CreateObject("PrivacyDialog");
                                  dialog->AddComponent<game::PrivacyPolicyDailog>();
                                  return true;
                              }}});
    }
    ~MenuWorld() {
        // PlayerPrefs holds a plain pointer to the store, so it is cleared before the member is
        // destroyed.
        engine::PlayerPrefs::Install(nullptr);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    void Start() { engine.LoadSceneNow(0); }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame; plain truncation could lose one when the product
        // falls just below a whole number.
        for (int i = 0; i < int(s * 10 + 0.5); ++i) engine.Frame(0.1);
    }
    // Searches by path because the dialog pointer may dangle once the dialog has closed.
    bool DialogUp() { return engine.activeScene().FindByPath("PrivacyDialog") != nullptr; }
};
} // namespace

TEST(AdvertStartup, AdvertsStartOnlyOnceTheNoticeIsAcceptedAndTheDialogShowsUntilThen) {
    // Acceptance is remembered twice, by the game and by the advert service. Either record starts
    // the adverts, but the dialog goes by the game's alone: in the last row they start while it
    // stays up.
    struct Case {
        const char* what;
        bool accepted, consentRecorded;
        bool startedAtMenu, dialogStays;
    } cases[] = {
        {"first start", false, false, false, true},
        {"accepted before", true, true, true, false},
        {"accepted in the game, the service forgot", true, false, true, false},
        {"consent recorded by the service only", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w([&](engine::KeyValueStore& s) {
            if (c.accepted) s.SetInt("PrivacyAccepted", 1);
            if (c.consentRecorded) s.SetInt("ads.consent", 1);
        });
        w.Start();
        w.Seconds(0.3);
        EXPECT_EQ(w.ads.initialised(), c.startedAtMenu);
        EXPECT_EQ(w.DialogUp(), c.dialogStays);
        EXPECT_EQ(w.ads.HasConsent(), c.accepted || c.consentRecorded) << "an acceptance is recorded with the service";
        if (!c.dialogStays) continue;
        w.dialog->GetComponent<game::PrivacyPolicyDailog>()->TermAndConditionBtn();
        w.Seconds(0.2);
        EXPECT_TRUE(w.DialogUp()) << "the terms button does nothing";
        w.dialog->GetComponent<game::PrivacyPolicyDailog>()->PrivacyAcceptedButton();
        w.Seconds(0.2);
        EXPECT_FALSE(w.DialogUp());
        EXPECT_TRUE(w.ads.initialised());
        EXPECT_TRUE(w.ads.HasConsent());
        EXPECT_EQ(w.store->GetInt("PrivacyAccepted"), 1);
    }
}

TEST(AdvertStartup, ABannerLeftFromALevelGoesTwoSecondsAfterTheMenuStarts) {
    MenuWorld w([](engine::KeyValueStore& s) { s.SetInt("PrivacyAccepted", 1); });
    w.ads.RequestBanner();
    w.Start();
    // 1.8 s and then 2.2 s bracket the two-second mark, two frames to either side.
    w.Seconds(1.8);
    EXPECT_TRUE(w.ads.IsBannerShown());
    w.Seconds(0.4);
    EXPECT_FALSE(w.ads.IsBannerShown());
}
