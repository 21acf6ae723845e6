// The seven timed rewards played day by day, as a player would, with the wall clock moved between
// menu starts.
#include "MenuSession.h"

#include "engine/platform/WallClock.h"
#include "game/state/StoredDateTime.h"

using gametest::Session;
using namespace menutest;

namespace {

std::string Icon(int i) {
    return std::string(kPanels) + "RewardPanel/Frame/Icons/Reward" + std::to_string(i);
}
/// Reads icon i's label and button as "<label>:<button>" parts of a reading group.
std::string ReadIcon(double at, int i, const std::string& as) {
    return ReadOn(at, Icon(i) + "/Label", "Text", as) + "," + ReadOn(at, Icon(i), "Button", as);
}
std::string Press(double at, int i) {
    return R"({"at": )" + std::to_string(at) + R"(, "press": "Button", "on": {"path": ")" + Icon(i) + R"("}})";
}
std::string Call(double at, int i) {
    return R"({"at": )" + std::to_string(at) + R"(, "call": "TimeRewardTest.OnclickButnReward", "args": [)" +
           std::to_string(i) + "]}";
}
std::string Keys(double at, const std::string& as) {
    return R"({"at": )" + std::to_string(at) +
           R"(, "read": ["MainMenuManager.m_currentPanel", "TimeRewardTest.result"], "as": ")" + as + R"("})";
}
/// The stored text of the session's start moment moved by `days`.
std::string StoredDaysFromStart(double days) {
    const int64_t start = engine::WallClock::Ticks(2026, 3, 1, 9, 30, 0);
    return game::StoredDateTime::Encode(start + int64_t(days * double(engine::WallClock::TicksPerDay)), 0);
}
const char* const kCollect = R"("Collect")";
const char* const kCollected = R"("Collected")";
const char* const kOn = R"({"active":true,"interactable":true})";
const char* const kOff = R"({"active":true,"interactable":false})";

} // namespace

TEST(TimedRewards, DayByDayWithTheClockMovedBetweenMenuStarts) {
    Session s = PlayChecked(Head(R"("TotalCash": 0)") + R"("fps": 30, "steps": [)" +
                            // First run: the clock starts and step 0 opens 2 s after the start.
                            Keys(1.5, "first-before") + "," + Keys(2.5, "first") + "," + ReadIcon(2.5, 0, "first") +
                            "," + Press(3, 0) + "," + ReadIcon(3.1, 0, "collected") + "," +
                            R"({"at": 3.2, "call": "MainMenuManager.BackButton"},)" + Keys(3.3, "closed") + "," +
                            // The same day, a little later: nothing new, and icon 0 stays collected.
                            R"({"at": 6, "load": 0},)" + Keys(8.6, "same-day") + "," + ReadIcon(8.6, 0, "same-day") +
                            "," + Call(9, 0) + "," +
                            // A day and a half later: step 1 opens; after collecting it, step 2 does not.
                            R"({"at": 10, "clock": {"days": 1.5}}, {"at": 10, "load": 0},)" + Keys(12.6, "later") +
                            "," + ReadIcon(12.6, 0, "later") + "," + ReadIcon(12.6, 1, "later") + "," +
                            Press(13, 1) + "," +
                            // The clock set back before the last unlock: the series counts from now, and
                            // nothing opens.
                            R"({"at": 16, "clock": {"days": -3}}, {"at": 16, "load": 0},)" + Keys(18.6, "set-back") +
                            "," +
                            // Two days and more after the new reference, the next step opens.
                            R"({"at": 20, "clock": {"days": 5}}, {"at": 20, "load": 0},)" + Keys(22.6, "again") +
                            "," + ReadIcon(22.6, 2, "again") +
                            R"(], "read": ["TimeRewardTest.CoinsttoGiveOnclick"]})");
    // First run.
    EXPECT_EQ(s.At("readings>first-before>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("readings>first>MainMenuManager.m_currentPanel"), "10");
    EXPECT_NEAR(std::stod(s.At("readings>first>TimeRewardTest.result")), 0.0, 1e-9);
    EXPECT_EQ(s.At("readings>first>Text"), kCollect);
    EXPECT_EQ(s.At("readings>first>Button"), kOn);
    EXPECT_EQ(s.At("readings>collected>Text"), kCollected);
    EXPECT_EQ(s.At("readings>collected>Button"), kOff);
    EXPECT_EQ(s.At("readings>closed>MainMenuManager.m_currentPanel"), "2") << "back to where it opened";
    // Same day: still one step, icon 0 collected for good, and collecting it again pays nothing.
    EXPECT_EQ(s.At("readings>same-day>MainMenuManager.m_currentPanel"), "2");
    EXPECT_EQ(s.At("readings>same-day>Text"), kCollected);
    EXPECT_EQ(s.At("readings>same-day>Button"), kOff);
    // 1.5 days on: step 1 (600).
    EXPECT_EQ(s.At("readings>later>MainMenuManager.m_currentPanel"), "10");
    EXPECT_NEAR(std::stod(s.At("readings>later>TimeRewardTest.result")), 1.5, 0.001);
    // The group holds the last icon read: icon 1 is the one to collect.
    EXPECT_EQ(s.At("readings>later>Text"), kCollect);
    // Set back: the reference was later than now, so now is the reference; nothing opens.
    EXPECT_EQ(std::stod(s.At("readings>set-back>TimeRewardTest.result")), 0.0);
    EXPECT_EQ(s.At("readings>set-back>MainMenuManager.m_currentPanel"), "2");
    // Five days after the clock was set back (two would do): step 2 (800) is there to collect.
    EXPECT_EQ(s.At("readings>again>MainMenuManager.m_currentPanel"), "10");
    EXPECT_EQ(s.At("readings>again>Text"), kCollect);
    EXPECT_EQ(s.At("end>TimeRewardTest.CoinsttoGiveOnclick"), "800");
    EXPECT_EQ(s.At("prefs>totalRewardGet"), R"({"int":3})");
    EXPECT_EQ(s.At("prefs>Gotit"), R"({"int":2})");
    EXPECT_EQ(s.At("prefs>oneTimeTime"), R"({"int":1})");
    // 300 for icon 0 once, 600 for icon 1.
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":900})");
    EXPECT_EQ(LogLines(s, "oldDate: "), 5);
    EXPECT_EQ(LogLines(s, "REsult: "), 5);
    EXPECT_EQ(LogLines(s, "Timed reward 1 is not collectable"), 1);
}

TEST(TimedRewards, TenDaysAwayWithThreeStepsDoneRunsUpToTheLastStep) {
    const std::string prefs = R"("TotalCash": 0, "oneTimeTime": 1, "totalRewardGet": 3, "Gotit": 3, "sysString": ")" +
                              StoredDaysFromStart(-10) + "\"";
    Session s = PlayChecked(Head(prefs) + R"("fps": 30, "steps": [)" + Keys(2.5, "open") + "," +
                            ReadIcon(2.5, 2, "open") + "," + ReadIcon(2.6, 3, "open3") + "," + Press(3, 3) + "," +
                            // Each collection lets the next step open 2 s later, while the ten days last.
                            Call(5.5, 4) + "," + Call(8, 5) + "," + Call(10.5, 6) + "," +
                            R"({"at": 13, "load": 0},)" + ReadIcon(15.6, 5, "next-start") + "," +
                            ReadIcon(15.7, 6, "last") + R"(]})");
    EXPECT_EQ(s.At("readings>open>MainMenuManager.m_currentPanel"), "10");
    EXPECT_NEAR(std::stod(s.At("readings>open>TimeRewardTest.result")), 10.0, 0.001);
    EXPECT_EQ(s.At("readings>open>Text"), kCollected);
    EXPECT_EQ(s.At("readings>open3>Text"), kCollect);
    // 1000 + 1300 + 1000 + 1500, each icon its own step's amount.
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":4800})");
    EXPECT_EQ(s.At("prefs>totalRewardGet"), R"({"int":7})");
    EXPECT_EQ(s.At("prefs>Gotit"), R"({"int":7})");
    EXPECT_EQ(s.At("readings>next-start>Text"), kCollected);
    EXPECT_EQ(s.At("readings>last>Text"), kCollected) << "the last one, collected, stays so";
    EXPECT_EQ(s.At("readings>last>Button"), kOff);
}

TEST(TimedRewards, AStepUnlockedInOneRunPaysItsOwnAmountInALaterRun) {
    // Step 2 opened in an earlier run and was never collected; this run opens nothing (the field
    // holds the scene's value), yet icon 2 pays step 2's 800.
    const std::string prefs = R"("TotalCash": 0, "oneTimeTime": 1, "totalRewardGet": 3, "Gotit": 2, "sysString": ")" +
                              StoredDaysFromStart(-0.5) + "\"";
    Session s = PlayChecked(Head(prefs) + R"("fps": 30, "steps": [)" + ReadIcon(2.5, 2, "icons") + "," +
                            R"({"at": 2.6, "call": "MainMenuManager.OpenSpecificPanel", "args": [10]},)" +
                            Press(3, 2) + "," + Call(3.5, 1) + "," + Call(3.6, 5) + "," + Call(3.7, -1) + "," +
                            Call(3.8, 99) + R"(], "read": ["TimeRewardTest.CoinsttoGiveOnclick"]})");
    EXPECT_EQ(s.At("readings>icons>Text"), kCollect);
    EXPECT_EQ(s.At("end>TimeRewardTest.CoinsttoGiveOnclick"), "300") << "nothing opened in this run";
    EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":800})");
    EXPECT_EQ(s.At("prefs>Gotit"), R"({"int":3})");
    EXPECT_EQ(LogLines(s, "is not collectable"), 4) << "an earlier icon, a locked one, and two that do not exist";
}

TEST(TimedRewards, AnUnreadableReferenceDateStartsTheClockAgain) {
    Session s = PlayChecked(Head(R"("oneTimeTime": 1, "totalRewardGet": 1, "Gotit": 1, "sysString": "soon")") +
                            R"("fps": 30, "duration": 3, "read": ["TimeRewardTest.result"]})");
    EXPECT_NEAR(std::stod(s.At("end>TimeRewardTest.result")), 0.0, 1e-9);
    EXPECT_EQ(s.At("prefs>totalRewardGet"), R"({"int":1})");
    EXPECT_EQ(s.At("prefs>sysString"), R"({"text":")" + StoredDaysFromStart(0) + R"("})");
    EXPECT_EQ(LogLines(s, "unreadable"), 1);
}

// The wall clock wrong in each way a phone's can be. A reference date later than now (the clock was
// set forward, a step opened, the clock was put right) makes now the reference: nothing is paid for
// the wrong days, and the series goes on from now instead of waiting out the error.
TEST(TimedRewards, TheClockBackForwardCorrectedAndPast2038) {
    struct Case {
        const char* name;
        std::string doc;
        const char* steps; ///< rewards unlocked at the end
        double result;     ///< days at the last start
    };
    const std::string oneDone = R"("TotalCash": 0, "oneTimeTime": 1, "totalRewardGet": 1, "Gotit": 1, "sysString": ")";
    const int64_t y2038 = engine::WallClock::Ticks(2038, 1, 19, 3, 14, 8);
    const Case cases[] = {
        {"back three days", Head(oneDone + StoredDaysFromStart(3) + "\"") + R"("fps": 30, "duration": 3})", "1", 0.0},
        {"forward a day and a half", Head(oneDone + StoredDaysFromStart(-1.5) + "\"") + R"("fps": 30, "duration": 3})",
         "2", 1.5},
        // 400 days forward: step 1 opens then. Put right: nothing opens, and two days on step 2 does.
        {"forward, then corrected",
         Head(oneDone + StoredDaysFromStart(-1.5) + "\"") +
             R"("fps": 30, "steps": [{"at": 0, "clock": {"days": 400}}, {"at": 0.1, "load": 0},
                {"at": 3, "clock": {"days": -400}}, {"at": 3, "load": 0},
                {"at": 6, "clock": {"days": 2}}, {"at": 6, "load": 0}, {"at": 8.5, "call": "MainMenuManager.BackButton"}],
                "read": ["TimeRewardTest.result"]})",
         "3", 2.0},
        {"past 2038",
         R"({"scene": 0, "clock": {"start": "2038-01-21T03:14:08"}, "services": {}, "prefs": {"FirstTime": 1,
            "PlayerName": "Ann", "PrivacyAccepted": 1, )" +
             oneDone + game::StoredDateTime::Encode(y2038, 0) + R"("}, "fps": 30, "duration": 3})",
         "2", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string doc = c.doc;
        if (doc.find("\"read\"") == std::string::npos) doc.insert(doc.size() - 1, R"(, "read": ["TimeRewardTest.result"])");
        Session s = PlayChecked(doc);
        EXPECT_EQ(s.At("prefs>totalRewardGet"), std::string(R"({"int":)") + c.steps + "}");
        EXPECT_NEAR(std::stod(s.At("end>TimeRewardTest.result")), c.result, 0.01);
        EXPECT_EQ(s.At("prefs>TotalCash"), R"({"int":0})") << "nothing is paid without a collection";
    }
}
