#pragma once
#include "engine/core/Component.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class Text;
}

namespace game {

/// The seven timed rewards of the menu's panel 10. The first unlocks on the first run; each next
/// one waits a day longer than the one before (1, 2, ... 6 days after the previous unlock), on the
/// device's wall clock, and after a long absence several unlock one after another as each is
/// collected. The moment of the last unlock is kept in "sysString" (a moment later than now, from a
/// clock that was set forward and put right, is replaced by now), the number unlocked in
/// "totalRewardGet" and the last icon collected in "Gotit". Sits on a child of the menu's
/// MainMenuManager object.
class TimeRewardTest : public engine::Component {
    ENGINE_COMPONENT(TimeRewardTest)
public:
    engine::Handle<engine::GameObject> rewardPanel; ///< the reward panel, closed by closeReward
    engine::Handle<engine::Text> totalCashText;     ///< not used by the rewards themselves
    static engine::Handle<TimeRewardTest> instance; ///< the instance loaded last
    int64_t currentDate = 0;  ///< local ticks at start
    int64_t oldDate = 0;      ///< the reference moment read at start (local ticks)
    double result = 0;        ///< days from the reference moment to the start, with fraction
    int CoinsttoGiveOnclick = 0; ///< the amount of the step unlocked last in this run
    std::vector<engine::Handle<engine::GameObject>> rewardIcon; ///< seven icons: a button, a label as first child

    /// Unlocks the next step when enough days have passed (run 2 s after start and after a collection).
    void unlockReward();
    /// Shows which unlocked icons can be collected (run 2 s after start).
    void rewardPanelFunc();
    /// Collects icon `number`'s reward: pays that step's amount once.
    void OnclickButnReward(int number);
    void closeReward();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowIcon(int i, bool collectable);
};

} // namespace game
