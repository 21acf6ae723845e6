// The store's offers (rewarded video, gem exchange), the privacy notice with the advert start-up,
// and the share button, played in the menu scene.
#include "MenuSession.h"

using gametest::Session;
using namespace menutest;

namespace {
const std::string kStore = std::string(kPanels) + "StorePanel/Frame/Offers/";
const char* const kOpenStore = R"({"at": 1.0, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Store"}})";
std::string PressOffer(double at, const std::string& offer) {
    return R"({"at": )" + std::to_string(at) + R"(, "press": "Button", "on": {"path": ")" + kStore + offer +
           R"(/Button"}})";
}
// The rewarded video card's close control at 1280x720 (the card's top right corner).
const char* const kCloseCard = R"({"at": 2.0, "touch": [{"id": 0, "phase": "began", "pos": [1115, 611]}]},
                                  {"at": 2.1, "touch": [{"id": 0, "phase": "ended", "pos": [1115, 611]}]})";
} // namespace

TEST(MenuOffers, TheRewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* what;
        const char* services;
        std::string extraSteps;
        const char* cash;
    } cases[] = {
        {"watched to the end", R"({"rewarded_ready": true, "rewarded_seconds": 2})", "", R"({"int":500})"},
        {"closed early", R"({"rewarded_ready": true, "rewarded_seconds": 5})", std::string(",") + kCloseCard,
         R"({"int":0})"},
        {"no video ready", R"({"rewarded_ready": false})", "", R"({"int":0})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s = PlayChecked(Head(R"("TotalCash": 0)", c.services) + R"("fps": 30, "duration": 5, "steps": [)" +
                                kOpenStore + "," + PressOffer(1.5, "Video") + c.extraSteps +
                                R"(], "read": ["MainMenuManager.m_Cash"]})");
        EXPECT_EQ(s.At("prefs>TotalCash"), c.cash);
        EXPECT_EQ(s.At("end>MainMenuManager.m_Cash"), std::string(c.cash).substr(7, std::string(c.cash).size() - 8));
    }
}

TEST(MenuOffers, TwoGemsBuyTenThousandCash) {
    struct Case {
        int gems;
        const char *gemsAfter, *cashAfter, *shown;
    } cases[] = {{1, R"({"int":1})", R"({"int":0})", R"("1")"},
                 {2, R"({"int":0})", R"({"int":10000})", R"("0")"},
                 {5, R"({"int":3})", R"({"int":10000})", R"("3")"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        Session s = PlayChecked(Head(R"("TotalCash": 0, "TotalJems": )" + std::to_string(c.gems)) +
                                R"("fps": 30, "steps": [)" + kOpenStore + "," + PressOffer(1.5, "Exchange") +
                                R"(, {"at": 1.5, "read": "MainMenuManager.TotalJems", "as": "shown"}]})");
        EXPECT_EQ(s.At("prefs>TotalJems"), c.gemsAfter);
        EXPECT_EQ(s.At("prefs>TotalCash"), c.cashAfter);
        EXPECT_EQ(s.At("readings>shown>MainMenuManager.TotalJems"), c.shown) << "the balance shown at once";
    }
}

TEST(MenuOffers, ThePrivacyNoticeStaysUntilAcceptedAndOnlyThenDoAdvertsStart) {
    const std::string dialog = "MenuCanvas/PrivacyDialog";
    // Refused (never accepted) over two starts: the notice is up each time and adverts never start.
    Session refused = PlayChecked(
        R"({"scene": 0, "prefs": {"FirstTime": 1, "PlayerName": "Ann"}, "fps": 30, "steps": [)" +
        ReadOn(1, dialog, "PrivacyPolicyDailog.active", "first") + R"(, {"at": 1.5, "press": "Button", "on": {"path": ")" +
        dialog + R"(/Frame/Terms"}}, {"at": 2, "load": 0},)" + ReadOn(4, dialog, "PrivacyPolicyDailog.active", "second") +
        "]}");
    EXPECT_EQ(refused.At("readings>first>PrivacyPolicyDailog.active"), "true");
    EXPECT_EQ(refused.At("readings>second>PrivacyPolicyDailog.active"), "true");
    EXPECT_EQ(LogLines(refused, "advert: service started"), 0);
    EXPECT_EQ(refused.At("prefs>PrivacyAccepted"), "<missing>") << "the terms button does nothing";

    // Then accepted: written, consent granted, adverts started and the notice gone; at the next
    // start the notice removes itself and the adverts start directly.
    Session accepted = gametest::Play(
        R"({"scene": 0, "prefs": {"FirstTime": 1, "PlayerName": "Ann"}, "fps": 30, "steps": [)"
        R"({"at": 1, "press": "Button", "on": {"path": ")" +
        dialog + R"(/Frame/Accept"}}, {"at": 1.2, "read": "PrivacyPolicyDailog", "on": {"type": "PrivacyPolicyDailog", "nth": 0}, "as": "gone"},
          {"at": 2, "load": 0}]})");
    EXPECT_EQ(accepted.At("prefs>PrivacyAccepted"), R"({"int":1})");
    EXPECT_EQ(accepted.At("prefs>ads.consent"), R"({"int":1})");
    EXPECT_EQ(LogLines(accepted, "advert: service started"), 1) << "once: the service stays started";
    EXPECT_EQ(LogLines(accepted, "Privacy notice accepted"), 1);
    // The dialog's object is gone right after the press: the reading finds no dialog.
    EXPECT_EQ(accepted.At("errors"),
              R"(["steps[1] (read): PrivacyPolicyDailog: no live PrivacyPolicyDailog matches the selector"])");

    // Consent already recorded by the advertising service but not accepted in the game: adverts
    // start at once, and the notice still shows.
    Session recorded = PlayChecked(
        R"({"scene": 0, "prefs": {"FirstTime": 1, "PlayerName": "Ann", "ads.consent": 1}, "fps": 30, "steps": [)" +
        ReadOn(1, dialog, "PrivacyPolicyDailog.active", "up") + "]}");
    EXPECT_EQ(recorded.At("readings>up>PrivacyPolicyDailog.active"), "true");
    EXPECT_EQ(LogLines(recorded, "advert: service started"), 1);
}

TEST(MenuOffers, TwoQuickSharePressesShareOnceAndTheButtonWorksAgainAfterwards) {
    const std::string share = std::string(kPanels) + "StatusPanel/Frame/Share";
    auto press = [&](double at) {
        return R"({"at": )" + std::to_string(at) + R"(, "press": "Button", "on": {"path": ")" + share + R"("}})";
    };
    // The timed rewards are all taken, so that their panel does not open over the status panel.
    Session s = PlayChecked(Head(R"("oneTimeTime": 1, "totalRewardGet": 7, "Gotit": 7)", R"({"share_seconds": 0.5})") +
                            R"("fps": 30, "steps": [)"
                            R"({"at": 1, "press": "Button", "on": {"path": "MenuCanvas/Panels/HomePanel/Buttons/Status"}},)" +
                            press(1.5) + "," + press(1.5) + "," + press(1.6) + "," +
                            R"({"at": 2.0, "read": ["NativeShareScript.isProcessing", "NativeShareScript.isFocus"], "as": "sharing"},)" +
                            R"({"at": 3.5, "read": ["NativeShareScript.isProcessing", "NativeShareScript.isFocus"], "as": "back"},)" +
                            press(4) + R"(, {"at": 6, "read": "NativeShareScript.isProcessing", "as": "end"}]})");
    EXPECT_EQ(s.At("readings>sharing>NativeShareScript.isProcessing"), "true");
    EXPECT_EQ(s.At("readings>sharing>NativeShareScript.isFocus"), "false") << "the chooser has the focus";
    EXPECT_EQ(s.At("readings>back>NativeShareScript.isProcessing"), "false");
    EXPECT_EQ(s.At("readings>back>NativeShareScript.isFocus"), "true");
    EXPECT_EQ(s.At("readings>end>NativeShareScript.isProcessing"), "false");
    EXPECT_EQ(LogLines(s, "share: action "), 2) << "one share for the quick presses, one after";
    // The request an Android share would send: a content address of the app's own file, the PNG
    // type, the recommendation with the store page, and the chooser's title.
    EXPECT_EQ(LogLines(s, "share: action android.intent.action.SEND, stream "
                          "content://com.studio.sniper.fileprovider/files/screenshot.png, type image/png, "
                          "chooser \"Share your Game On Social Networks\", text \"Check Out This Game \n"
                          "https://play.google.com/store/apps/details?id=com.studio.sniper\""),
              2);
    EXPECT_EQ(LogLines(s, "share: Screenshot saved: /"), 2);
    EXPECT_EQ(LogLines(s, "/screenshot.png"), 4);
}
