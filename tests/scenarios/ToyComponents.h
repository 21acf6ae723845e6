#pragma once
// Test-only components for the toy range scene: a referee that counts kills and saves them, a
// label, and people that can be picked by their kind.
#include "engine/core/Engine.h"

#include <span>
#include <string>
#include <vector>

namespace toy {

enum class Kind : int { Normal = 0, Target = 1 };
std::span<const engine::EnumEntry> EnumEntries(Kind*);

struct ToyLevel {
    static constexpr const char* kRecordName = "ToyLevel";
    int timer = 0;              ///< seconds of the countdown, 0 for none
    std::string title;          ///< shown at start
    Kind quarry = Kind::Target; ///< who must be shot
    static void Describe(engine::FieldBuilder<ToyLevel, ToyLevel>& b);
};

class ToyLabel : public engine::Component {
    ENGINE_COMPONENT(ToyLabel)
public:
    std::string text; ///< what the label shows
};

class ToyReferee : public engine::Component {
    ENGINE_COMPONENT(ToyReferee)
public:
    std::vector<ToyLevel> levels;                           ///< per level
    engine::Handle<ToyLabel> killsText;                     ///< shows the kill count
    std::vector<engine::Handle<engine::GameObject>> panels; ///< result panels
    float volume = 1.0f;                                    ///< 0..1
    int totalKilled = 0;                                    ///< runtime: kills this level
    int currentLevel = 0;                                   ///< runtime: from the saved "CurrentLevel"
    int64_t lastCallFrame = -1;                             ///< runtime: frame count when Kill last ran

    /// Counts a kill, saves "Kills", shows the count and logs it.
    void Kill();
    void AddKills(int n);

protected:
    void Start() override;
};

class ToyPerson : public engine::Component {
    ENGINE_COMPONENT(ToyPerson)
public:
    Kind kind = Kind::Normal; ///< target or passer-by
    bool running = false;     ///< runtime: set by StartRunning
    void StartRunning() { running = true; }
};

void RegisterToyTypes();

} // namespace toy
