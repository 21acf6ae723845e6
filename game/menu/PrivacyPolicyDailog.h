#pragma once
#include "engine/core/Component.h"

#include <string>

namespace game {

/// The privacy notice of the menu: shown at every menu start until the player accepts it; the
/// advertising service starts only after that. Destroys its own object once accepted.
class PrivacyPolicyDailog : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicyDailog)
public:
    /// Records the acceptance, grants the advertising consent, starts the advertising service and
    /// removes the dialog.
    void PrivacyAcceptedButton();
    /// Opens the privacy-policy page in the browser.
    void PrivacyPolicyBtn();
    /// The terms button: it has no action.
    void TermAndConditionBtn();
    /// Hides a banner left on screen.
    void ADCalledAfter();

    /// The advert step of the menu's start: starts the service when the consent is known (recorded
    /// by the service, or "PrivacyAccepted" is 1); otherwise leaves it for the dialog.
    static void StartAdvertsIfAccepted();
    /// Hides the banner if one is on screen (both the menu and the dialog run it 2 s after).
    static void HideLeftoverBanner();

protected:
    void Start() override;
};

} // namespace game
