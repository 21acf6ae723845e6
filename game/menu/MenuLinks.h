#pragma once
#include <string>

namespace game {

/// The web addresses the menu hands out: the game's store page and the privacy-policy page.
class MenuLinks {
public:
    /// The store's app-details page of this game: `storeHost` + "/store/apps/details?id=" + the
    /// application's package identifier as the platform reports it.
    static std::string StorePage(const std::string& storeHost);
    /// The store host and privacy page used when the scene sets none.
    static constexpr const char* kDefaultStoreHost = "https://play.google.com";
    static constexpr const char* kDefaultPrivacyPage = "https://sniper-studio.example/privacy";
    /// Opens the privacy-policy page in the browser.
    static void OpenPrivacyPolicy();
};

} // namespace game
