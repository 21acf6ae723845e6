/*
 * Sends waves of copied people and keeps the finished ones from piling up. Start sets two timers:
 * wait marks the level record target-based once, and StartCreat makes a wave through PersonCopy,
 * appends each person to m_spawned and then calls RetireFinished. Appending at the back keeps the
 * list oldest first, which the removal relies on.
 */
#include "game/actors/SpawnTarget.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/actors/PedistrinSystem.h"
#include "game/actors/PersonCopy.h"
#include "game/level/LevelManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(SpawnTarget, engine::Component) {
    b.Field("InstPos", &SpawnTarget::InstPos, "spawn points");
    b.Field("InstanceObject", &SpawnTarget::InstanceObject, "template person");
    b.Field("TargetPos", &SpawnTarget::TargetPos, "goal point of each spawn point");
    b.Field("TimerInterval", &SpawnTarget::TimerInterval, "s between waves");
    b.Method("wait", &SpawnTarget::wait);
    b.Method("StartCreat", &SpawnTarget::StartCreat);
}

void SpawnTarget::Start() {
    Invoke(ENGINE_METHOD(wait), 1.0f);
    // With TimerInterval 20 the waves come 20, 40 and 60 s after this call.
    InvokeRepeating(ENGINE_METHOD(StartCreat), float(TimerInterval), float(TimerInterval));
}

void SpawnTarget::wait() {
    if (LevelManager::m_CurrentLevel != kTargetBasedLevel) return;
    LevelManager* referee = LevelManager::m_Instance.Get();
    if (!referee || size_t(kTargetBasedLevel) >= referee->m_levels.size()) {
        engine::Log::Warning(engine::Str(transform().Path(), ": SpawnTarget finds no record of level ",
                                         kTargetBasedLevel, " to make target-based"));
        return;
    }
    referee->m_levels[size_t(kTargetBasedLevel)].IsTargetBased = true;
}

void SpawnTarget::StartCreat() {
    if (!PersonCopy::Usable(InstanceObject, transform(), "SpawnTarget", m_badTemplateLogged)) return;
    for (size_t j = 0; j < InstPos.size(); ++j) {
        if (j >= TargetPos.size() || !TargetPos[j] || !InstPos[j]) {
            if (!m_missingGoalLogged) {
                m_missingGoalLogged = true;
                engine::Log::Warning(engine::Str(transform().Path(), ": SpawnTarget spawn point ", j,
                                                 " has no spawn or goal point; it is skipped"));
            }
            continue;
        }
        PedistrinSystem* person = PersonCopy::Make(*InstanceObject, InstPos[j]->transform().position(), TargetPos[j]);
        m_spawned.emplace_back(&person->gameObject());
    }
    RetireFinished();
}

void SpawnTarget::RetireFinished() {
    auto finished = [](engine::GameObject& object) {
        const PedistrinSystem* person = object.GetComponent<PedistrinSystem>();
        // Someone who has died but whose PedistrinSystem has not yet handled the death does not
        // count as finished, so he is not removed before his kill is reported.
        return !person || !person->enabled() || (person->Died && person->once);
    };
    size_t count = 0;
    for (auto it = m_spawned.begin(); it != m_spawned.end();) {
        // Dropping empty handles here lets the second pass dereference the entries without testing
        // them.
        if (!*it) {
            it = m_spawned.erase(it);
            continue;
        }
        count += finished(**it);
        ++it;
    }
    // With 13 finished people the three oldest are destroyed; those still active are passed over
    // wherever they stand in the list.
    for (auto it = m_spawned.begin(); it != m_spawned.end() && count > kFinishedKept;) {
        if (finished(**it)) {
            engine::Destroy(it->Get());
            it = m_spawned.erase(it);
            --count;
        } else {
            ++it;
        }
    }
}

} // namespace game
