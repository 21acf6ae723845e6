// The share sheet's desktop stand-in: content addresses for the app's own files, the request kept
// and logged, the notice, and the focus going away and coming back.
#include "TempFolder.h"

#include "engine/core/Engine.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Sharing.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// An engine with the sharing service and a fresh data folder. The folder setting is static, so the
// destructor clears it for the next test.
struct ShareWorld {
    engine::testing::TempFolder folder;
    Engine engine;
    LocalSharing& share = engine.AddSystem<LocalSharing>();
    ShareWorld() {
        engine.ProvideService<ShareService>(share);
        AppPaths::SetDataFolder(folder.path());
        engine.SetSceneList({{"Menu", [](Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
    ~ShareWorld() { AppPaths::SetDataFolder(""); }
    // Advances in frames of 0.1 s. Adding 0.5 rounds to the nearest whole frame, so 0.3 s gives 3
    // frames even if the product falls just below 3.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 10 + 0.5); ++i)
            engine.Frame(0.1);
    }
};
} // namespace

TEST(LocalSharing, HandsOutContentAddressesForTheAppsOwnFilesOnly) {
    ShareWorld w;
    EXPECT_EQ(ShareService::Of(), &w.share);
    const std::string prefix = "content://" + AppPaths::PackageId() + ".fileprovider/files/";
    // An empty address means the file is not given out. Inside the data folder, slashes stay while
    // a space becomes %20 and # becomes %23. A path that climbs out through ".." is refused
    // although it begins with the folder's name.
    struct Case {
        std::string path, address;
    } cases[] = {
        {w.folder.File("screenshot.png"), prefix + "screenshot.png"},
        {w.folder.File("shots/a b#1.png"), prefix + "shots/a%20b%231.png"},
        {w.folder.File("../elsewhere.png"), ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(w.share.ContentAddress(c.path), c.address);
    }
}

TEST(LocalSharing, ASharePutsUpANoticeAndTakesTheFocusForAWhile) {
    ShareWorld w;
    engine::testing::LogCapture log;
    std::vector<bool> focus;
    int token = w.share.AddFocusListener([&](bool f) { focus.push_back(f); });
    // With half a second for the chooser, the focus is still away after 0.3 s and back after 0.6
    // s.
    w.share.SetChooserSeconds(0.5);
    ShareRequest r{ShareService::kActionSend, w.share.ContentAddress(w.folder.File("screenshot.png")), "Look",
                   "image/png", "Pick one"};
    w.share.Share(r);
    ASSERT_EQ(w.share.requests().size(), 1u);
    EXPECT_EQ(w.share.requests()[0].stream, "content://" + AppPaths::PackageId() + ".fileprovider/files/screenshot.png");
    EXPECT_FALSE(w.share.hasFocus());
    EXPECT_EQ(w.share.notice(), "Screenshot saved: " + w.folder.File("screenshot.png"));
    // Action and type must stand on the same log line, so two unrelated lines cannot satisfy the
    // check.
    bool logged = false;
    for (const std::string& line : log.lines)
        logged = logged || (line.find("share: action android.intent.action.SEND") != std::string::npos &&
                            line.find("type image/png") != std::string::npos);
    EXPECT_TRUE(logged);
    w.Seconds(0.3);
    EXPECT_FALSE(w.share.hasFocus());
    w.Seconds(0.3);
    EXPECT_TRUE(w.share.hasFocus());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // The notice outlasts the chooser: it is still up at 0.6 s and gone by 3.6 s.
    EXPECT_FALSE(w.share.notice().empty());
    w.Seconds(3);
    EXPECT_TRUE(w.share.notice().empty()) << "the notice is short";
    // A listener that has gone hears nothing more.
    w.share.RemoveFocusListener(token);
    // This would be a third focus change for the listener, so a count that stays at 2 shows it was
    // removed.
    w.share.SetFocus(false);
    EXPECT_EQ(focus.size(), 2u);
}
