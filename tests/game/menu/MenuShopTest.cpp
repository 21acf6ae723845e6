// The rifle shop on panel 4: lock text, buying with cash and gems, scopes shared by all rifles,
// upgrades up to their last level, and the scope the next level takes.
#include "MenuFixture.h"
#include "game/menu/PurchaseUpgrade.h"

#include <algorithm>
#include <cmath>

namespace menutest {
namespace {

// Price, Base and Scope read the menu that is up, so call them after Shop and before a Select that
// leaves for a level. Calling Shop again starts a new menu with new balances.
class ShopTest : public MenuTest {
protected:
    /// A returning player in mission mode on the rifle panel, rifle `rifle` on show.
    game::MainMenuManager& Shop(int rifle, int cash, int gems = 0) {
        Returning();
        PlayerPrefs::SetInt("TotalCash", cash);
        PlayerPrefs::SetInt("TotalJems", gems);
        // The levels the first start gave every rifle.
        for (int n = 1; n < 8; ++n)
            for (const char* p : {"Stablity", "Ammo", "KickBack", "ReloadTime"})
                PlayerPrefs::SetInt("Sniper" + std::to_string(n) + p, n);
        PlayerPrefs::SetInt("BuyedSniper0", 1);
        PlayerPrefs::SetInt("BuyedSniperZoom0", 1);
        auto& m = Start();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be
        // used in a function that returns one. The three presses lead from the home panel through
        // the mission panel to the shop.
        EXPECT_TRUE(Press("HomePanel/Modes/Play"));
        EXPECT_TRUE(Press("MissionPanel/Next"));
        EXPECT_TRUE(Press("MissionPanel/Card/PlayButton"));
        for (int i = 0; i < rifle; ++i)
            Press("ShopPanel/NextGun");
        EXPECT_EQ(m.CurrentGunNumber, rifle);
        return m;
    }
    bool Select() { return Press("ShopPanel/Card/SelectButton"); }
    int Price(int rifle) const { return menu->GunsPrices.at(size_t(rifle)); }
    // Entry 0 is the base price for scopes and the later ones belong to the upgrades. The upgrade
    // price texts start at 0, so Base(1) goes with GunsUpgradesPriceText[0] and Base(2) with [1].
    int Base(int k) const { return menu->GunsUpgradesPrice.at(size_t(k)); }
    // Found by position: the rifle under GunsObject, then the first child twice, then the scope.
    // Reordering these children in the scene would make the helper return another object.
    engine::GameObject* Scope(int rifle, int scope) const {
        return &menu->GunsObject->transform().GetChild(rifle)->GetChild(0)->GetChild(scope)->gameObject();
    }
};

// Prices are compared only within one currency: rifles 1 to 5 sell for cash, 6 and 7 for gems.
// Rifle 0 is left out because Shop hands it over as already bought.
TEST_F(ShopTest, TheSceneSellsEightRiflesAtPricesThatRiseWithTheirPower) {
    auto& m = Shop(0, 0);
    ASSERT_EQ(m.GunCount(), 8);
    ASSERT_EQ(m.GunsPrices.size(), 8u);
    ASSERT_EQ(m.GunsUpgradesPrice.size(), 5u);
    for (int n = 2; n < 6; ++n)
        EXPECT_GT(Price(n), Price(n - 1)) << "cash rifles";
    EXPECT_GT(Price(7), Price(6)) << "gem rifles";
    // Shown one at a time, round the ring.
    Press("ShopPanel/PreviousGun");
    EXPECT_EQ(m.CurrentGunNumber, 7);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(Shown(&m.GunsObject->transform().GetChild(n)->gameObject()), n == 7);
    Press("ShopPanel/NextGun");
    EXPECT_EQ(m.CurrentGunNumber, 0);
    ASSERT_EQ(m.GunNames.size(), 8u);
    Press("ShopPanel/NextGun");
    EXPECT_EQ(Label(m.GunNameText), m.GunNames[1]);
}

// The yaw is sampled over 90 frames for its range and its largest change from one frame to the
// next. It must stay between 50 and 130 degrees, well away from the jump at 360, so plain
// differences are enough.
TEST_F(ShopTest, TheRifleOnShowTurnsSlowlyAboutItsSide) {
    auto& m = Shop(4, 0);
    engine::Transform& rifle = *m.GunsObject->transform().GetChild(4);
    std::vector<float> yaws;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        yaws.push_back(rifle.localEulerAngles().y);
    }
    float lo = 360, hi = 0, step = 0;
    for (size_t i = 0; i < yaws.size(); ++i) {
        lo = std::min(lo, yaws[i]);
        hi = std::max(hi, yaws[i]);
        if (i) step = std::max(step, std::abs(yaws[i] - yaws[i - 1]));
    }
    EXPECT_GT(hi - lo, 5.0f) << "it turns";
    EXPECT_LT(step, 1.0f) << "slowly: under a degree a frame";
    EXPECT_GT(lo, 90.0f - 40.0f) << "about its side view";
    EXPECT_LT(hi, 90.0f + 40.0f);
}

// Each row is short of the right currency and has more of the other: 100 cash and 500 gems for
// rifle 3, 1000000 cash and 1 gem for rifle 6. The refusal must come from the balance the rifle is
// sold for.
TEST_F(ShopTest, ALockedRifleCannotBeBoughtWithTooLittle) {
    struct Row {
        int rifle, cash, gems;
        const char* suffix;
    };
    for (Row r : {Row{3, 100, 500, ""}, Row{6, 1000000, 1, " Gems"}}) {
        SCOPED_TRACE(r.rifle);
        auto& m = Shop(r.rifle, r.cash, r.gems);
        EXPECT_EQ(Label(m.GunBtnText), "Buy");
        EXPECT_EQ(Label(m.GunStatus),
                  "Gun Locked need to Buy at " + std::to_string(Price(r.rifle)) + r.suffix);
        const size_t writes = store.writes.size();
        EXPECT_TRUE(Select());
        Frames(2);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), r.cash);
        EXPECT_EQ(PlayerPrefs::GetInt("TotalJems"), r.gems);
        EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniper" + std::to_string(r.rifle)), 0);
        EXPECT_EQ(store.writes.size(), writes) << "a refused purchase writes nothing";
        EXPECT_EQ(SceneName(), "Menu");
    }
}

TEST_F(ShopTest, BuyingARifleTakesItsPriceOnceSelectsItAndStartsTheMission) {
    Shop(2, 5000);
    // Price reads the menu, so it has to be fetched before Select leaves for the mission.
    const int price = Price(2);
    ASSERT_GE(5000, price);
    EXPECT_TRUE(Select()); // the menu is gone after this frame
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000 - price);
    EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniper2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper"), 2);
    Frames(2);
    EXPECT_EQ(SceneName(), "Kestrova 1");
    // Gems for the heavy rifles.
    Shop(7, 0, 100);
    const int gems = Price(7);
    EXPECT_TRUE(Select());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalJems"), 100 - gems);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper"), 7);
}

TEST_F(ShopTest, TrainingLendsEveryRifleForFree) {
    Returning();
    PlayerPrefs::SetInt("TotalCash", 10);
    auto& m = Start();
    ASSERT_TRUE(Press("HomePanel/Modes/Training"));
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(Label(m.GunBtnText), "Select") << n;
        EXPECT_EQ(Label(m.GunStatus), "") << n;
        // Six presses take the shop from rifle 0 to rifle 6, and the checks after the loop depend
        // on ending there.
        if (n < 6) Press("ShopPanel/NextGun");
    }
    EXPECT_EQ(m.CurrentGunNumber, 6);
    EXPECT_TRUE(Press(m.SBtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper6Stablity"), 0) << "no upgrades outside missions";
    EXPECT_TRUE(Select());
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 10);
    Frames(2);
    EXPECT_EQ(SceneName(), "Training");
}

// An upgrade costs its base price plus 500 for each level the rifle has, and buying it adds one
// level. Where a property stops depends on the rifle: rifle 0 stops at 1, rifle 6 at 7, and rifle
// 7 starts at its last level.
TEST_F(ShopTest, AnUpgradeIsBoughtOnceAndStopsAtItsLastLevel) {
    auto& m = Shop(0, 5000);
    EXPECT_EQ(Label(m.GunsUpgradesPriceText[0]), "-" + std::to_string(Base(1)));
    EXPECT_TRUE(Shown(m.SBtn));
    ASSERT_TRUE(Press(m.SBtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper0Stablity"), 1);
    EXPECT_FLOAT_EQ(m.m_Stability->value(), 1.0f);
    EXPECT_FALSE(Shown(m.SBtn)) << "rifle 0 raises each property once";
    EXPECT_FALSE(Shown(m.GunsUpgradesPriceText[0]));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000 - Base(1));
    EXPECT_EQ(Label(m.TotalCash), std::to_string(5000 - Base(1)));
    // The handler has to refuse by itself and not rely on its button being hidden; a second call
    // must change neither level nor cash.
    m.GunUpdatesButton(1); // round the hidden button
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper0Stablity"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000 - Base(1));

    // Rifle 5's magazine: the base price and 500 for each level it has.
    const int price = Base(2) + 5 * 500;
    auto& r5 = Shop(5, price - 1);
    PlayerPrefs::SetInt("BuyedSniper5", 1);
    r5.StatusSpecificGun(5);
    EXPECT_EQ(Label(r5.GunsUpgradesPriceText[1]), "-" + std::to_string(price));
    EXPECT_TRUE(Press(r5.ABtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper5Ammo"), 5) << "refused below the price";
    // A balance equal to the price is enough: one less was refused above, and this purchase leaves
    // exactly 0.
    PlayerPrefs::SetInt("TotalCash", price);
    Frames(1);
    EXPECT_TRUE(Press(r5.ABtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper5Ammo"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);

    // Rifle 6 reaches the highest level; rifle 7 has no upgrades at all.
    auto& r6 = Shop(6, 100000, 100);
    PlayerPrefs::SetInt("BuyedSniper6", 1);
    r6.StatusSpecificGun(6);
    EXPECT_TRUE(Press(r6.RBtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper6KickBack"), 7);
    EXPECT_FALSE(Shown(r6.RBtn));
    r6.GunUpdatesButton(3);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper6KickBack"), 7);
    Press("ShopPanel/NextGun");
    PlayerPrefs::SetInt("BuyedSniper7", 1);
    r6.StatusSpecificGun(7);
    for (auto* b : {r6.SBtn.Get(), r6.ABtn.Get(), r6.RBtn.Get(), r6.FBtn.Get()})
        EXPECT_FALSE(Shown(b));
    const int cash = PlayerPrefs::GetInt("TotalCash");
    for (int k = 0; k <= 4; ++k)
        r6.GunUpdatesButton(k);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), cash);
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper7Stablity"), 7);
}

// A damaged store: a level far below zero once made the price negative, and the purchase paid the
// player; a negative balance could be spent from. Both read as 0 now.
TEST_F(ShopTest, ADamagedLevelOrBalanceNeverMakesAPurchasePay) {
    auto& m = Shop(0, 5000);
    PlayerPrefs::SetInt("Sniper0Ammo", -1000);
    m.StatusSpecificGun(0);
    // Taken literally, level -1000 at 500 a level would put the price 500000 below the base price.
    // Read as level 0, it costs the base price alone.
    EXPECT_EQ(Label(m.GunsUpgradesPriceText[1]), "-" + std::to_string(Base(2))) << "the price of level 0";
    ASSERT_TRUE(Press(m.ABtn.Get()));
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000 - Base(2));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper0Ammo"), 1);
    // The purchase itself refuses a negative price, whoever set it.
    m.Purchaser->Price = -100000;
    // Price, name and rifle are set by hand to reach ApplyFun without the shop's own price
    // calculation. Subtracting -100000 would raise the balance by 100000; balance and level must
    // both stay as they are.
    m.Purchaser->Name = "KickBack";
    m.Purchaser->GunNumber = 0;
    m.Purchaser->ApplyFun();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5000 - Base(2));
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper0KickBack"), 0);

    PlayerPrefs::SetInt("TotalCash", -2000000000);
    m.RefreshBalances();
    EXPECT_EQ(Label(m.TotalCash), "0");
    const size_t writes = store.writes.size();
    EXPECT_TRUE(Press(m.SBtn.Get()));
    EXPECT_EQ(store.writes.size(), writes) << "nothing bought from a negative balance";
}

// With 100000 cash it is the missing ownership of rifle 3, not the balance, that stops the
// upgrade. GunsUpgradesPrice has five entries, so -1 and 5 lie just outside either end of the
// valid numbers.
TEST_F(ShopTest, UpgradesNeedMissionsAnOwnedRifleAndAKnownNumber) {
    auto& m = Shop(3, 100000);
    const size_t writes = store.writes.size();
    EXPECT_TRUE(Press(m.SBtn.Get())) << "the button is there";
    for (int k : {-1, 5, 99})
        m.GunUpdatesButton(k);
    EXPECT_EQ(store.writes.size(), writes) << "rifle 3 is not owned; bad numbers do nothing";
}

// The key of a bought scope holds no rifle number, unlike the upgrade keys, so scope 2 bought on
// rifle 1 also serves rifle 0. Until the purchase, the model and m_Zoom show scope 2 while
// SniperZoom stays at 0.
TEST_F(ShopTest, AScopeBoughtOnceServesEveryRifle) {
    auto& m = Shop(1, 10000);
    PlayerPrefs::SetInt("BuyedSniper1", 1);
    m.StatusSpecificGun(1);
    ASSERT_TRUE(Press("ShopPanel/Scope/NextScope"));
    ASSERT_TRUE(Press("ShopPanel/Scope/NextScope"));
    EXPECT_EQ(m.CurrentScopeNumber, 2);
    EXPECT_TRUE(Shown(Scope(1, 2)));
    EXPECT_FALSE(Shown(Scope(1, 0)));
    EXPECT_FLOAT_EQ(m.m_Zoom->value(), 2.0f);
    // A scope costs its number times the sum of the scope base price and 1000, so scope 2 costs
    // that sum twice and scope 3 three times.
    EXPECT_EQ(Label(m.textforscope), "Need to Buy Scope " + std::to_string(2 * (Base(0) + 1000)));
    EXPECT_TRUE(Shown(m.ZBtn));
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 0) << "a scope on show is not taken before it is bought";
    ASSERT_TRUE(Press("ShopPanel/Scope/BuyScope"));
    EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniperZoom2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 10000 - 2 * (Base(0) + 1000));
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 2);
    EXPECT_FALSE(Shown(m.ZBtn));
    EXPECT_EQ(Label(m.textforscope), "");
    // Rifle 0 takes it for free.
    Press("ShopPanel/PreviousGun");
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 2);
    EXPECT_TRUE(Shown(Scope(0, 2)));
    // Scope 3 is shown with a price but is not sold.
    ASSERT_TRUE(Press("ShopPanel/Scope/NextScope"));
    EXPECT_EQ(Label(m.textforscope), "Need to Buy Scope " + std::to_string(3 * (Base(0) + 1000)));
    const int cash = PlayerPrefs::GetInt("TotalCash");
    EXPECT_TRUE(Press("ShopPanel/Scope/BuyScope"));
    EXPECT_EQ(PlayerPrefs::GetInt("BuyedSniperZoom3"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), cash);
}

// CurrentScopeNumber is the scope on show and SniperZoom the one saved for the mission. They part
// when the scope on show is not owned: here scope 1 stays visible across rifles while the saved
// number remains 0.
TEST_F(ShopTest, AnUnboughtScopeOnShowIsNotTakenIntoTheMission) {
    auto& m = Shop(1, 0);
    PlayerPrefs::SetInt("BuyedSniper1", 1);
    PlayerPrefs::SetInt("BuyedSniper2", 1);
    m.StatusSpecificGun(1);
    Press("ShopPanel/Scope/NextScope"); // scope 1, not bought
    EXPECT_EQ(m.CurrentScopeNumber, 1);
    Press("ShopPanel/NextGun"); // rifle 2 with scope 1 still on show
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 0);
    // The heavy rifles wear scope 3; coming back from one, an unowned saved scope is not kept.
    Press("ShopPanel/NextGun");
    Press("ShopPanel/NextGun");
    Press("ShopPanel/NextGun");
    Press("ShopPanel/NextGun");
    EXPECT_EQ(m.CurrentGunNumber, 6);
    // Rifle 6 saves scope 3 although this player never bought it. That makes it the unowned saved
    // scope which must be gone again by rifle 4.
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 3);
    EXPECT_TRUE(Shown(Scope(6, 3)));
    const int scope = m.CurrentScopeNumber;
    EXPECT_TRUE(Press("ShopPanel/Scope/NextScope"));
    EXPECT_EQ(m.CurrentScopeNumber, scope) << "no scope choice on rifles 6 and 7";
    Press("ShopPanel/PreviousGun");
    Press("ShopPanel/PreviousGun");
    EXPECT_EQ(m.CurrentGunNumber, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 0);
    // Select from rifle 2 again: the mission gets the owned scope.
    Press("ShopPanel/PreviousGun");
    Press("ShopPanel/PreviousGun");
    ASSERT_TRUE(Select());
    EXPECT_EQ(PlayerPrefs::GetInt("Sniper"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 0);
}

TEST_F(ShopTest, DamagedLevelsAndScopesShowSaneControls) {
    auto& m = Shop(0, 0);
    // Written while rifle 0 is on show, so stepping to rifle 1 is what reads them. Levels are held
    // between 0 and 7, so 50 shows as 7 and -9 as 0; the saved scope 9 falls back to 0 instead.
    PlayerPrefs::SetInt("Sniper1Ammo", 50);
    PlayerPrefs::SetInt("Sniper1KickBack", -9);
    PlayerPrefs::SetInt("BuyedSniper1", 1);
    PlayerPrefs::SetInt("SniperZoom", 9);
    Press("ShopPanel/NextGun");
    EXPECT_FLOAT_EQ(m.m_Ammo->value(), 7.0f) << "a level past the highest reads as the highest";
    EXPECT_FLOAT_EQ(m.m_ShootEffect->value(), 0.0f);
    EXPECT_FALSE(Shown(m.ABtn)) << "past the last level: no upgrade";
    EXPECT_EQ(PlayerPrefs::GetInt("SniperZoom"), 0);
    EXPECT_TRUE(Shown(Scope(1, 0)));
    // 8 and -1 lie just outside the eight rifles, 0 to 7; both calls must leave rifle 1 on show.
    m.LoadSpecificGun(8);
    m.StatusSpecificGun(-1);
    EXPECT_EQ(m.CurrentGunNumber, 1);
}

} // namespace
} // namespace menutest
