#include "engine/nav/NavArea.h"

namespace engine {

std::span<const EnumEntry> EnumEntries(NavArea*) {
    static const EnumEntry entries[] = {{"None", 0}, {"Road", 1}, {"Sidewalk", 2}, {"Crossing", 3}};
    return entries;
}

uint16_t NavAreaMask(const std::vector<NavArea>& areas) {
    uint16_t mask = 0;
    for (NavArea a : areas)
        mask = uint16_t(mask | NavAreaBit(a));
    return mask;
}

} // namespace engine
