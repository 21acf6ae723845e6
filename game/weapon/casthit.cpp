/*
 * Orders hits in place by ascending distance; each keeps its original index and name.
 */
#include "game/weapon/casthit.h"

#include <algorithm>

namespace game {

void casthit::SortByDistance(std::vector<casthit>& hits) {
    std::sort(hits.begin(), hits.end(),
              [](const casthit& a, const casthit& b) { return a.distance < b.distance; });
}

} // namespace game
