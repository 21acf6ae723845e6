#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace game {

/// Fills the town with passers-by: copies of its person templates walking looping routes. The
/// crowd is made once, just after the scene's first frame has started everything (so the level
/// controller has woken the mission in use): with `IntoMission` the people join that mission's
/// pedestrians (so its alarm reaches them), otherwise they stay under this object.
///
/// Person i is a copy of People[i % People.size()] on route i % route count, starting somewhere
/// along it; a route is a child of `Routes` whose children are its points, in order. Routes
/// without points and empty templates are skipped (logged).
class TownCrowd : public engine::Component {
    ENGINE_COMPONENT(TownCrowd)
public:
    std::vector<engine::Handle<engine::GameObject>> People; ///< person templates (with a PedistrinSystem)
    engine::Handle<engine::GameObject> Routes; ///< parent of the routes; each route's children are its points
    int Count = 0;                             ///< people made
    int Seed = 1;                              ///< the same seed places the same crowd
    bool IntoMission = true;                   ///< join the mission's pedestrians when it has them

    // --- runtime ---
    int made = 0; ///< people made so far

    void Populate();

protected:
    void Start() override;
};

} // namespace game
