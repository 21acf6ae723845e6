/*
 * Builds the game's store address from a host given by the caller and the package identifier the
 * platform reports.
 */
#include "game/menu/MenuLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"

namespace game {

std::string MenuLinks::StorePage(const std::string& storeHost) {
    return storeHost + "/store/apps/details?id=" + engine::AppPaths::PackageId();
}

void MenuLinks::OpenPrivacyPolicy() {
    engine::Log::Info(std::string("open: ") + kDefaultPrivacyPage);
}

} // namespace game
