#pragma once
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class MainMenuManager;

/// Carries out one rifle upgrade the shop has prepared: raises the saved level, moves the shop's
/// slider, takes the price and refreshes the shop.
class PurchaseUpgrade : public engine::Component {
    ENGINE_COMPONENT(PurchaseUpgrade)
public:
    engine::Handle<engine::Text> PurchaseText; ///< a label on the purchase's object (shown as it is)
    int GunNumber = 0;                         ///< rifle 0-7 being upgraded
    std::string Name;                          ///< property: "Stablity", "Ammo", "KickBack", "ReloadTime"
    int Price = 0;                             ///< cash taken
    engine::Handle<MainMenuManager> obj;       ///< the menu

    /// Applies the prepared purchase. A rifle or property name the shop does not know changes
    /// nothing (logged).
    void ApplyFun();
};

} // namespace game
