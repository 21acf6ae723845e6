/*
 * Turns lists of area numbers into 16-bit masks and back; bit 0 is never set or read, so
 * unwalkable numbers drop out.
 */
#include "engine/nav/NavArea.h"

namespace engine {

uint16_t NavAreaMask(const std::vector<NavArea>& areas) {
    uint16_t mask = 0;
    for (NavArea a : areas)
        mask = uint16_t(mask | NavAreaBit(a));
    return mask;
}

std::vector<NavArea> NavAreasOf(uint16_t mask) {
    std::vector<NavArea> areas;
    for (NavArea a = kNavFirstArea; a <= kNavLastArea; ++a)
        if (mask & NavAreaBit(a)) areas.push_back(a);
    return areas;
}

} // namespace engine
