#include "game/menu/TimeRewardTest.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/rules/Payouts.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedState.h"

#include <cstdio>
#include <cstdlib>

namespace game {

engine::Handle<TimeRewardTest> TimeRewardTest::instance;

ENGINE_DEFINE_COMPONENT(TimeRewardTest, engine::Component) {
    b.Field("rewardPanel", &TimeRewardTest::rewardPanel, "the reward panel");
    b.Field("totalCashText", &TimeRewardTest::totalCashText, "cash label (unused)");
    b.Field("currentDate", &TimeRewardTest::currentDate, "local ticks at start");
    b.Field("oldDate", &TimeRewardTest::oldDate, "reference moment, local ticks");
    b.Field("result", &TimeRewardTest::result, "days since the reference moment");
    b.Field("CoinsttoGiveOnclick", &TimeRewardTest::CoinsttoGiveOnclick, "amount of the step unlocked last");
    b.Field("rewardIcon", &TimeRewardTest::rewardIcon, "the seven reward icons");
    b.Method("unlockReward", &TimeRewardTest::unlockReward);
    b.Method("rewardPanelFunc", &TimeRewardTest::rewardPanelFunc);
    b.Method("OnclickButnReward", &TimeRewardTest::OnclickButnReward);
    b.Method("closeReward", &TimeRewardTest::closeReward);
}

namespace {
// "d.hh:mm:ss" of a tick difference, with a minus sign when negative.
std::string Span(int64_t ticks) {
    const bool negative = ticks < 0;
    // Negating in unsigned arithmetic keeps the most negative int64_t value well defined; a signed
    // negation would overflow on it.
    const unsigned long long t = negative ? 0ULL - (unsigned long long)ticks : (unsigned long long)ticks;
    const unsigned long long s = t / engine::WallClock::TicksPerSecond;
    char buf[64];
    // Whole seconds split into days, hours, minutes and seconds: 90061 s prints as "1.01:01:01".
    // Fractions of a second are dropped.
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "", s / 86400, s / 3600 % 24,
                  s / 60 % 60, s % 60);
    return buf;
}
} // namespace

void TimeRewardTest::Awake() {
    instance = engine::Handle<TimeRewardTest>(this);
}

void TimeRewardTest::Start() {
    using engine::PlayerPrefs;
    const int64_t now = engine::WallClock::Now();
    if (PlayerPrefs::GetInt(SavedKeys::oneTimeTime) == 0) {
        engine::StoreTransaction firstRun; // the reference date and its flag together
        SavedState::WriteDate(SavedKeys::sysString, now);
        PlayerPrefs::SetInt(SavedKeys::oneTimeTime, 1);
    }
    currentDate = now;
    std::optional<int64_t> reference = SavedState::ReadDate(SavedKeys::sysString);
    if (!reference) {
        // Both keys are written together; a reference that cannot be read starts the clock again
        // from now rather than paying out or locking the series for good.
        engine::Log::Warning("Timed rewards: the stored reference date is unreadable; counting from now");
        SavedState::WriteDate(SavedKeys::sysString, now);
        reference = now;
    }
    if (*reference > now) {
        // A reference in the future is a clock that was set forward and put right again: waiting
        // for it would lock the series for as long as the clock was wrong. The series counts from
        // now instead; the time in between pays nothing.
        engine::Log::Warning("Timed rewards: the stored reference date " + engine::WallClock::Format(*reference) +
                             " is later than now; counting from now");
        SavedState::WriteDate(SavedKeys::sysString, now);
        reference = now;
    }
    oldDate = *reference;
    result = double(currentDate - oldDate) / double(engine::WallClock::TicksPerDay);
    engine::Log::Info("oldDate: " + engine::WallClock::Format(oldDate));
    engine::Log::Info("Difference: " + Span(currentDate - oldDate));
    engine::Log::Info(engine::Str("REsult: ", result));
    Invoke(ENGINE_METHOD(unlockReward), 2.0f);
    Invoke(ENGINE_METHOD(rewardPanelFunc), 2.0f);
}

void TimeRewardTest::unlockReward() {
    using engine::PlayerPrefs;
    const int k = PlayerPrefs::GetInt(SavedKeys::totalRewardGet);
    if (k < 0 || k > 6 || result < double(k)) return;
    {
        engine::StoreTransaction unlock; // the step and the date the next one counts from
        PlayerPrefs::SetInt(SavedKeys::totalRewardGet, k + 1);
        // The next step counts its days from this moment.
        SavedState::WriteDate(SavedKeys::sysString, engine::WallClock::Now());
    }
    CoinsttoGiveOnclick = rules::TimedRewardCash(k);
    engine::Log::Info(engine::Str("Timed reward ", k + 1, " unlocked: ", rules::TimedRewardCash(k)));
    if (engine::Transform* parent = transform().parent())
        for (MainMenuManager* menu : parent->gameObject().GetComponents<MainMenuManager>())
            menu->OpenSpecificPanel(MainMenuManager::kRewardPanel);
}

void TimeRewardTest::ShowIcon(int i, bool collectable) {
    // A bad index or an icon that is gone is skipped, so a shorter rewardIcon list leaves the
    // saved rewards unaffected.
    if (i < 0 || size_t(i) >= rewardIcon.size()) return;
    engine::GameObject* icon = rewardIcon[size_t(i)].Get();
    if (!icon) return;
    if (auto* button = icon->GetComponent<engine::Button>()) button->SetInteractable(collectable);
    if (icon->transform().childCount() > 0)
        if (auto* label = icon->transform().GetChild(0)->gameObject().GetComponent<engine::Text>())
            label->SetText(collectable ? "Collect" : "Collected");
}

void TimeRewardTest::rewardPanelFunc() {
    using engine::PlayerPrefs;
    const int unlocked = std::min(PlayerPrefs::GetInt(SavedKeys::totalRewardGet), 7);
    const int64_t lastCollected = int64_t{PlayerPrefs::GetInt(SavedKeys::Gotit)} - 1;
    for (int i = 0; i < unlocked; ++i) {
        if (i > 0) ShowIcon(i - 1, false);
        // A collected icon stays collected, the first one too.
        ShowIcon(i, i != lastCollected);
    }
}

void TimeRewardTest::OnclickButnReward(int number) {
    using engine::PlayerPrefs;
    const int unlocked = PlayerPrefs::GetInt(SavedKeys::totalRewardGet);
    // Only an unlocked icon after the last one collected pays, and it pays its own step's amount.
    if (number < 0 || number > 6 || number >= unlocked || number + 1 <= PlayerPrefs::GetInt(SavedKeys::Gotit)) {
        engine::Log::Info(engine::Str("Timed reward ", number + 1, " is not collectable"));
        return;
    }
    {
        engine::StoreTransaction collection; // the cash and the collected mark together
        SavedState::Add(SavedKeys::TotalCash, rules::TimedRewardCash(number));
        PlayerPrefs::SetInt(SavedKeys::Gotit, number + 1);
    }
    ShowIcon(number, false);
    Invoke(ENGINE_METHOD(unlockReward), 2.0f);
}

void TimeRewardTest::closeReward() {
    if (engine::GameObject* panel = rewardPanel.Get()) panel->SetActive(false);
}

} // namespace game
