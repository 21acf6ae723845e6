// The rifle page: browsing rifles and scopes, buying, upgrading, selecting, and loading the chosen
// play scene with the rifle in use.
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/menu/MenuPage.h"
#include "game/menu/PurchaseUpgrade.h"
#include "game/rules/Rules.h"
#include "game/state/SavedState.h"

#include <array>
#include <limits>

namespace game {

using engine::PlayerPrefs;

namespace {

constexpr int kFixedScope = 3; ///< the only scope of rifles 6 and 7
/// Rifles from here on are paid in gems and have no scope choice.
constexpr int kFirstGemRifle = rules::kFirstGemRifle;
constexpr int kLastRifle = 7;    ///< has no upgrades
constexpr int kHighestLevel = 7; ///< an upgrade slider at this level takes no more
using rules::kLevelPriceStep;
using rules::kScopePriceStep;

bool Owned(const std::string& key) {
    return PlayerPrefs::GetInt(key) == 1;
}

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

bool Reads(const engine::Handle<engine::Text>& label, const char* text) {
    return label && label->text() == text;
}

} // namespace

GAME_MENU_PAGE(Rifle,
               MenuPage::At(MainMenuManager::kRiflePanel, "rifle").BackTo(MainMenuManager::kMissionsPanel))

const char* MainMenuManager::SceneNameOf(LevelsType type) {
    switch (type) {
    case LevelsType::Training:
        return "Training";
    case LevelsType::Endless:
        return "ENDLESS";
    case LevelsType::Mission:
        break;
    }
    return "Kestrova 1";
}

void MainMenuManager::ShowRifle(int number) {
    LoadSpecificGun(number);
    StatusSpecificGun(number);
}

void MainMenuManager::LoadScene() {
    engine::LoadingScreen::Get().LoadScene(SceneNameOf(m_curentType));
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.IsInterstitialReady()) ads.ShowInterstitial();
}

void MainMenuManager::loadLevelSpecific() {
    LoadScene();
}

int MainMenuManager::GunCount() const {
    if (!GunsObject) return 0;
    return std::min(GunsObject->transform().childCount(), SavedKeys::RifleCount);
}

engine::GameObject* MainMenuManager::RifleModel(int rifle) const {
    if (rifle < 0 || rifle >= GunCount()) return nullptr;
    engine::Transform* t = GunsObject->transform().GetChild(rifle);
    return t ? &t->gameObject() : nullptr;
}

void MainMenuManager::ShowScopeVariant(int rifle, int scope) {
    engine::GameObject* model = RifleModel(rifle);
    if (!model || model->transform().childCount() == 0) return;
    engine::Transform& scopes = *model->transform().GetChild(0);
    for (int i = 0; i < scopes.childCount(); ++i)
        scopes.GetChild(i)->gameObject().SetActive(i == scope);
}

void MainMenuManager::LoadSpecificGun(int number) {
    if (number < 0 || number >= GunCount()) {
        engine::Log::Error("shop: there is no rifle " + std::to_string(number));
        return;
    }
    for (int i = 0; i < GunsObject->transform().childCount(); ++i)
        GunsObject->transform().GetChild(i)->gameObject().SetActive(i == number);
    CurrentGunNumber = number;
}

void MainMenuManager::StatusSpecificGun(int n) {
    if (n < 0 || n >= GunCount()) {
        engine::Log::Error("shop: there is no rifle " + std::to_string(n));
        return;
    }
    const bool gems = n >= kFirstGemRifle;
    if (size_t(n) < GunNames.size()) SetMenuText(GunNameText, GunNames[size_t(n)]);

    // 1. Lock state: only missions sell rifles; elsewhere every rifle is free to try.
    if (!Owned(SavedKeys::RifleOwnedKey(n)) && ModeStatus == 2) {
        SetMenuText(GunBtnText, "Buy");
        std::string price = size_t(n) < GunsPrices.size() ? std::to_string(GunsPrices[size_t(n)]) : "?";
        SetMenuText(GunStatus, "Gun Locked need to Buy at " + price + (gems ? " Gems" : ""));
    } else {
        SetMenuText(GunBtnText, "Select");
        SetMenuText(GunStatus, "");
    }

    // 2. The scope the next level uses. Only an owned scope is taken: one on show but not bought
    // stays in the shop, and the saved one is kept if it is owned, else the first scope.
    if (gems) {
        PlayerPrefs::SetInt(SavedKeys::SniperZoom, kFixedScope);
    } else if (Owned(SavedKeys::ScopeOwnedKey(CurrentScopeNumber))) {
        PlayerPrefs::SetInt(SavedKeys::SniperZoom, CurrentScopeNumber);
    } else if (!Owned(SavedKeys::ScopeOwnedKey(PlayerPrefs::GetInt(SavedKeys::SniperZoom)))) {
        PlayerPrefs::SetInt(SavedKeys::SniperZoom, 0);
    }
    const int scope = PlayerPrefs::GetInt(SavedKeys::SniperZoom);
    if (m_Zoom) m_Zoom->SetValueWithoutNotify(float(scope));

    // 3. The scope model on the rifle.
    ShowScopeVariant(n, gems ? kFixedScope : scope);

    // 4-8. Levels, upgrade buttons and their prices.
    const std::array<engine::Slider*, 4> sliders = {m_Stability.Get(), m_Ammo.Get(), m_ShootEffect.Get(),
                                                    m_ReloadTime.Get()};
    const std::array<engine::Button*, 4> buttons = {SBtn.Get(), ABtn.Get(), RBtn.Get(), FBtn.Get()};
    for (size_t k = 0; k < 4; ++k) {
        const int level = PlayerPrefs::GetInt(SavedKeys::RifleUpgradeKey(n, SavedKeys::RifleProperties[k]));
        if (sliders[k]) sliders[k]->SetValueWithoutNotify(float(level));
        engine::Text* label = k < GunsUpgradesPriceText.size() ? GunsUpgradesPriceText[k].Get() : nullptr;
        // Each property is raised once, from the rifle's own number to the next; rifle 7 has none.
        const bool open = n != kLastRifle && level < n + 1;
        Show(buttons[k], open);
        Show(label, open);
        if (label && k + 1 < GunsUpgradesPrice.size())
            label->SetText(
                "-" + std::to_string(int64_t(GunsUpgradesPrice[k + 1]) + int64_t(kLevelPriceStep) * level));
    }
}

void MainMenuManager::GunsNextBtn() {
    const int count = GunCount();
    if (count == 0) return;
    int n = CurrentGunNumber + 1;
    if (n >= count) n = 0;
    ShowRifle(n);
}

void MainMenuManager::GunsPreBtn() {
    const int count = GunCount();
    if (count == 0) return;
    int n = CurrentGunNumber - 1;
    if (n < 0) n = count - 1;
    ShowRifle(n);
}

void MainMenuManager::GunsSelectBtn() {
    const int n = CurrentGunNumber;
    if (n < 0 || n >= GunCount()) return;
    if (Reads(GunBtnText, "Buy")) {
        if (size_t(n) >= GunsPrices.size()) {
            engine::Log::Error("shop: rifle " + std::to_string(n) + " has no price");
            return;
        }
        const int price = GunsPrices[size_t(n)];
        // A price below zero would pay the player for the rifle.
        if (price < 0) {
            engine::Log::Error("shop: rifle " + std::to_string(n) + " has a negative price");
            return;
        }
        if ((n < kFirstGemRifle ? m_Cash : m_jems) < price) return;
        {
            // The price and the rifle are kept together or not at all.
            engine::StoreTransaction purchase;
            SavedState::Add(n < kFirstGemRifle ? SavedKeys::TotalCash : SavedKeys::TotalJems, -price);
            PlayerPrefs::SetInt(SavedKeys::RifleOwnedKey(n), 1);
            PlayerPrefs::SetInt(SavedKeys::Sniper, n);
        }
        RefreshBalances();
        SetMenuText(GunBtnText, "Select");
        SetMenuText(GunStatus, "");
        LoadScene();
        return;
    }
    if (Reads(GunBtnText, "Select")) {
        PlayerPrefs::SetInt(SavedKeys::Sniper, n);
        LoadScene();
    }
}

void MainMenuManager::ScopeNextBtn() {
    if (CurrentGunNumber >= kFirstGemRifle) return;
    CurrentScopeNumber = CurrentScopeNumber >= SavedKeys::ScopeCount - 1 ? 0 : CurrentScopeNumber + 1;
    ShowScope();
}

void MainMenuManager::ScopePreBtn() {
    if (CurrentGunNumber >= kFirstGemRifle) return;
    CurrentScopeNumber = CurrentScopeNumber <= 0 ? SavedKeys::ScopeCount - 1 : CurrentScopeNumber - 1;
    ShowScope();
}

void MainMenuManager::ShowScope() {
    const int scope = CurrentScopeNumber;
    ShowScopeVariant(CurrentGunNumber, scope);
    if (m_Zoom) m_Zoom->SetValueWithoutNotify(float(scope));
    if (Owned(SavedKeys::ScopeOwnedKey(scope))) {
        Show(ZBtn.Get(), false);
        PlayerPrefs::SetInt(SavedKeys::SniperZoom, scope);
        SetMenuText(textforscope, "");
    } else {
        Show(ZBtn.Get(), true);
        const int64_t base = GunsUpgradesPrice.empty() ? 0 : GunsUpgradesPrice[0];
        SetMenuText(textforscope, "Need to Buy Scope " + std::to_string(scope * (base + kScopePriceStep)));
    }
}

void MainMenuManager::GunUpdatesButton(int upgrade) {
    if (upgrade < 0 || upgrade > 4 || size_t(upgrade) >= GunsUpgradesPrice.size()) return;
    const int n = CurrentGunNumber;
    if (ModeStatus != 2 || n < 0 || n >= GunCount() || !Owned(SavedKeys::RifleOwnedKey(n))) return;
    if (m_Cash < GunsUpgradesPrice[size_t(upgrade)]) return;

    if (upgrade == 0) {
        // Scope 3 belongs to rifles 6 and 7 and is not sold; an owned scope is not sold twice.
        if (m_Zoom && m_Zoom->value() == float(kFixedScope)) return;
        const int scope = CurrentScopeNumber;
        if (!SavedKeys::IsScope(scope) || Owned(SavedKeys::ScopeOwnedKey(scope))) return;
        const int64_t price = int64_t(scope) * (int64_t(GunsUpgradesPrice[0]) + kScopePriceStep);
        if (price < 0 || price > std::numeric_limits<int32_t>::max()) {
            engine::Log::Error("shop: scope " + std::to_string(scope) + " has no usable price");
            return;
        }
        if (m_Cash < price) return;
        {
            engine::StoreTransaction purchase;
            PlayerPrefs::SetInt(SavedKeys::ScopeOwnedKey(scope), 1);
            SavedState::Add(SavedKeys::TotalCash, -int32_t(price));
            PlayerPrefs::SetInt(SavedKeys::SniperZoom, scope);
        }
        RefreshBalances();
        Show(ZBtn.Get(), false);
        SetMenuText(textforscope, "");
        return;
    }

    const RifleProperty property = SavedKeys::RifleProperties[size_t(upgrade - 1)];
    const std::array<engine::Slider*, 4> sliders = {m_Stability.Get(), m_Ammo.Get(), m_ShootEffect.Get(),
                                                    m_ReloadTime.Get()};
    engine::Slider* slider = sliders[size_t(upgrade - 1)];
    if (slider && slider->value() == float(kHighestLevel)) return;
    const int level = PlayerPrefs::GetInt(SavedKeys::RifleUpgradeKey(n, property));
    // The button is gone once the property reached its last level; a call round it changes nothing.
    if (n == kLastRifle || level >= n + 1) return;
    const int64_t price = int64_t(GunsUpgradesPrice[size_t(upgrade)]) + int64_t(kLevelPriceStep) * level;
    // Levels read from the store are never negative; a price that still turns negative (or past
    // what the balance can hold) is refused rather than paid out.
    if (price < 0 || price > std::numeric_limits<int32_t>::max()) {
        engine::Log::Error("shop: upgrade " + std::to_string(upgrade) + " of rifle " + std::to_string(n) +
                           " has no usable price");
        return;
    }
    if (m_Cash < price) return;
    if (!Purchaser) {
        engine::Log::Error("shop: no purchase component");
        return;
    }
    Purchaser->Price = int(price);
    Purchaser->Name = SavedKeys::PropertyName(property);
    Purchaser->GunNumber = n;
    Purchaser->gameObject().SetActive(true);
    Purchaser->ApplyFun();
}

} // namespace game
