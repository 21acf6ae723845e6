/*
 * Applies one prepared rifle upgrade: the saved level goes up by one and the price comes off the
 * cash in a single store transaction, then the menu is refreshed.
 * MainMenuManager::GunUpdatesButton fills in the fields and checks the balance and the level limit
 * before calling; ApplyFun itself checks only the property name, the rifle number and the price's
 * sign.
 */
#include "game/menu/PurchaseUpgrade.h"

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuManager.h"
#include "game/state/SavedState.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PurchaseUpgrade, engine::Component) {
    b.Field("PurchaseText", &PurchaseUpgrade::PurchaseText, "label on the purchase's object");
    b.Field("GunNumber", &PurchaseUpgrade::GunNumber, "rifle upgraded");
    b.Field("Name", &PurchaseUpgrade::Name, "property suffix");
    b.Field("Price", &PurchaseUpgrade::Price, "cash taken");
    b.Field("obj", &PurchaseUpgrade::obj, "the menu");
    b.Method("ApplyFun", &PurchaseUpgrade::ApplyFun);
}

void PurchaseUpgrade::ApplyFun() {
    int property = -1;
    // The index found here also picks the slider below, so the slider list must keep the order of
    // SavedKeys::RifleProperties; -1 means no match.
    for (size_t k = 0; k < SavedKeys::RifleProperties.size(); ++k)
        if (Name == SavedKeys::PropertyName(SavedKeys::RifleProperties[k])) property = int(k);
    if (property < 0 || !SavedKeys::IsRifle(GunNumber)) {
        engine::Log::Error("upgrade: no property \"" + Name + "\" on rifle " + std::to_string(GunNumber));
        return;
    }
    // A negative price would pay the player for the upgrade.
    if (Price < 0) {
        engine::Log::Error("upgrade: refused the negative price " + std::to_string(Price));
        return;
    }
    engine::StoreTransaction purchase; // the level and its price together
    SavedState::Add(SavedKeys::RifleUpgradeKey(GunNumber, SavedKeys::RifleProperties[size_t(property)]), 1);
    if (MainMenuManager* menu = obj.Get()) {
        const engine::Handle<engine::Slider>* sliders[] = {&menu->m_Stability, &menu->m_Ammo,
                                                           &menu->m_ShootEffect, &menu->m_ReloadTime};
        if (engine::Slider* s = sliders[property]->Get()) s->SetValueWithoutNotify(s->value() + 1);
    }
    SavedState::Add(SavedKeys::TotalCash, -Price);
    purchase.Commit();
    // StatusSpecificGun sets the sliders, prices and buttons again from the saved levels: on rifle
    // 3, going from level 2 to 3 keeps the button (3 < 4), and reaching 4 hides it.
    if (MainMenuManager* menu = obj.Get()) {
        menu->RefreshBalances();
        menu->StatusSpecificGun(GunNumber);
    }
}

} // namespace game
