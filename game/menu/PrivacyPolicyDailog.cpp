/*
 * Ties the start of the advertising service to the player's consent, which is kept both as a saved
 * flag and inside the service. The dialog stays up until its accept button sets both; once the
 * flag is saved, a new dialog removes itself in Start, and the static StartAdvertsIfAccepted
 * brings the service up from either record.
 */
#include "game/menu/PrivacyPolicyDailog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Advertising.h"
#include "engine/platform/Browser.h"
#include "engine/platform/KeyValueStore.h"
#include "game/state/SavedKeys.h"

namespace game {

ENGINE_DEFINE_COMPONENT(PrivacyPolicyDailog, engine::Component) {
    b.Method("PrivacyAcceptedButton", &PrivacyPolicyDailog::PrivacyAcceptedButton);
    b.Method("PrivacyPolicyBtn", &PrivacyPolicyDailog::PrivacyPolicyBtn);
    b.Method("TermAndConditionBtn", &PrivacyPolicyDailog::TermAndConditionBtn);
    b.Method("ADCalledAfter", &PrivacyPolicyDailog::ADCalledAfter);
}

void PrivacyPolicyDailog::Start() {
    if (engine::PlayerPrefs::GetInt(SavedKeys::PrivacyAccepted) == 1) engine::Destroy(&gameObject());
}

// Consent is granted before Initialise, as in StartAdvertsIfAccepted, so that it is already in
// place when the service starts.
void PrivacyPolicyDailog::PrivacyAcceptedButton() {
    engine::PlayerPrefs::SetInt(SavedKeys::PrivacyAccepted, 1);
    engine::Advertising& ads = engine::Advertising::Get();
    ads.GrantConsent();
    ads.Initialise();
    engine::Log::Info("Privacy notice accepted: adverts started");
    // Scheduled on the dialog, which goes away at the end of this frame: its call is dropped with
    // it, and the menu's own clean-up hides a leftover banner in any case.
    Invoke(ENGINE_METHOD(ADCalledAfter), 2.0f);
    engine::Destroy(&gameObject());
}

void PrivacyPolicyDailog::PrivacyPolicyBtn() {
    engine::Browser::OpenPrivacyPage();
}

void PrivacyPolicyDailog::TermAndConditionBtn() {}

void PrivacyPolicyDailog::ADCalledAfter() {
    HideLeftoverBanner();
}

void PrivacyPolicyDailog::StartAdvertsIfAccepted() {
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.HasConsent()) {
        ads.Initialise();
    } else if (engine::PlayerPrefs::GetInt(SavedKeys::PrivacyAccepted) == 1) {
        // The flag is saved but the service reports no consent, so it is granted again before the
        // start; with neither record, nothing starts here.
        ads.GrantConsent();
        ads.Initialise();
    }
}

// Uses no dialog state, so it can run without a dialog, even after one has been destroyed.
void PrivacyPolicyDailog::HideLeftoverBanner() {
    engine::Advertising& ads = engine::Advertising::Get();
    if (ads.IsBannerShown()) ads.HideBanner();
}

} // namespace game
