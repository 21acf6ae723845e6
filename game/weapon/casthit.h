#pragma once
#include <string>
#include <vector>

namespace game {

/// One candidate hit of a bullet's hit ray.
struct casthit {
    int index = 0;      ///< position of the hit in the ray's hit list
    float distance = 0; ///< units from the bullet's creation point to the hit point
    std::string name;   ///< name of the struck collider's object

    /// Nearest first; ties keep no defined order.
    static void SortByDistance(std::vector<casthit>& hits);
};

} // namespace game
