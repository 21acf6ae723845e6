#pragma once
// Components with one field of every kind the scene files can set.
#include "engine/core/Engine.h"

#include <span>
#include <string>
#include <vector>

namespace datatest {

enum class Mode : int { Mission = 0, Training = 1, Endless = 2 };
std::span<const engine::EnumEntry> EnumEntries(Mode*);

/// A per-stage record, like the missions' records of a play scene.
struct Stage {
    static constexpr const char* kRecordName = "Stage";
    int count = 1;
    float timer = 0.0f;
    Mode mode = Mode::Mission;
    engine::Handle<engine::GameObject> spot;
    static void Describe(engine::FieldBuilder<Stage, Stage>& b);
};

class Holder : public engine::Component {
    ENGINE_COMPONENT(Holder)
public:
    bool flag = false;
    int number = 7;
    float speed = 1.5f;
    std::string label = "default";
    engine::Vec3 offset{0, 0, 0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Color tint{1, 1, 1, 1};
    Mode mode = Mode::Mission;
    std::vector<Stage> stages;
    std::vector<int> numbers;
    engine::Handle<engine::GameObject> target;
    engine::Handle<Holder> peer;
    std::vector<engine::Handle<engine::GameObject>> panels;
};

/// A second type, to name a component reference that points at the wrong kind.
class Marker : public engine::Component {
    ENGINE_COMPONENT(Marker)
public:
    int id = 0;
};

void RegisterDataTestTypes();

} // namespace datatest
