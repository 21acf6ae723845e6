#pragma once
#include "engine/core/Handle.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

/// The menu's rank line ("You Rank is 3"): the menu hands its label over at start, and the rank is
/// written into it whenever the online services component reports one while that menu is up.
class MenuRank {
public:
    /// "You Rank is " and the rank in decimal.
    static std::string Line(int rank);

    /// The rank line's part of the menu start: takes `label` as the menu's rank label; then, when
    /// the online services component exists, posts the lifetime score ("TotalScores") and shows
    /// the rank it already has, or asks for it. Without that component nothing more happens.
    static void AtMenuStart(engine::Handle<engine::Text> label);
};

} // namespace game
