/*
 * Builds a crowd in one pass, which Start schedules through Invoke. Populate gathers the usable
 * routes and templates, picks a parent, then places each copy between two neighbouring points of
 * its route and hands it that route. Gathering comes first because the loop takes remainders by
 * both list sizes, and an empty list would mean dividing by zero.
 */
#include "game/actors/TownCrowd.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/PedistrinSystem.h"
#include "game/level/LevelManager.h"

#include <random>

namespace game {

ENGINE_DEFINE_COMPONENT(TownCrowd, engine::Component) {
    b.Field("People", &TownCrowd::People, "person templates, used in turn");
    b.Field("Routes", &TownCrowd::Routes, "parent of the looping routes (children: points in order)");
    b.Field("Count", &TownCrowd::Count, "people made");
    b.Field("Seed", &TownCrowd::Seed, "placement seed");
    b.Field("IntoMission", &TownCrowd::IntoMission, "join the mission's pedestrians");
    b.Field("made", &TownCrowd::made, "runtime: people made");
    b.Method("Populate", &TownCrowd::Populate);
}

void TownCrowd::Start() {
    Invoke(ENGINE_METHOD(Populate), 0.0f);
}

void TownCrowd::Populate() {
    // A call that gave up early leaves made at 0, so Populate can still be tried again.
    if (made > 0) return;
    std::vector<std::vector<engine::Handle<engine::GameObject>>> routes;
    if (Routes)
        for (engine::Transform* route : Routes->transform().children()) {
            std::vector<engine::Handle<engine::GameObject>> points;
            for (engine::Transform* p : route->children())
                points.emplace_back(&p->gameObject());
            if (points.empty())
                engine::Log::Warning("TownCrowd: route " + route->gameObject().name() + " has no points");
            else
                routes.push_back(std::move(points));
        }
    std::vector<const engine::GameObject*> people;
    // Only templates holding a PedistrinSystem pass, since each copy's own is written to below.
    for (const auto& t : People)
        if (t && t->GetComponentInChildren<PedistrinSystem>(true)) people.push_back(t.Get());
    if (routes.empty() || people.empty()) {
        if (Count > 0) engine::Log::Warning("TownCrowd on " + gameObject().name() + ": no routes or no people");
        return;
    }
    engine::Transform* parent = &transform();
    if (IntoMission && LevelManager::m_Instance)
        if (Levels* r = LevelManager::m_Instance->CurrentRecord(); r && r->PedestrainsObj)
            parent = &r->PedestrainsObj->transform();

    // Each person takes two draws, so raising Count with the same Seed leaves the earlier people
    // where they were.
    std::mt19937 rng{uint32_t(Seed)};
    for (int i = 0; i < Count; ++i) {
        const auto& route = routes[size_t(i) % routes.size()];
        const int n = int(route.size());
        const int next = int(rng() % uint32_t(n));
        const engine::Vec3 to = route[size_t(next)]->transform().position();
        // The point before next, wrapping round: with n = 4 and next = 0 it is point 3. A
        // one-point route gives from == to, so the person stands on it.
        const engine::Vec3 from = route[size_t((next + n - 1) % n)]->transform().position();
        const float along = float(rng() % 1000) / 1000.0f;
        const engine::Vec3 at = from + (to - from) * along;
        engine::GameObject* copy = engine::Instantiate(*people[size_t(i) % people.size()], at,
                                                       engine::Quat(1, 0, 0, 0), parent);
        copy->SetName("Walker " + std::to_string(i));
        auto* person = copy->GetComponentInChildren<PedistrinSystem>(true);
        person->m_postions = route;
        person->currentpos = next;
        made++;
    }
}

} // namespace game
