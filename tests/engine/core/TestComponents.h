#pragma once
// Small components that record what the engine does to them.
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace enginetest {

/// Every lifecycle call appends "<name>:<call>" to one shared journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    std::string label = "r"; ///< prefix of this recorder's journal lines
    int updates = 0;
    int fixedUpdates = 0;
    int calls = 0;
    engine::Handle<engine::GameObject> target;
    std::vector<engine::Handle<Recorder>> peers;

    void Ping() {
        calls++;
        Journal().push_back(label + ":Ping");
    }
    void Add(int n) { calls += n; }
    /// Cancels its own pending twins before doing its work.
    void SelfCancel() {
        CancelInvoke("SelfCancel");
        calls++;
    }

protected:
    void Awake() override { Journal().push_back(label + ":Awake"); }
    void OnEnable() override { Journal().push_back(label + ":OnEnable"); }
    void Start() override { Journal().push_back(label + ":Start"); }
    void Update() override {
        if (updates++ == 0) Journal().push_back(label + ":Update");
    }
    void FixedUpdate() override { fixedUpdates++; }
    void OnDisable() override { Journal().push_back(label + ":OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ":OnDestroy"); }
};

/// A fixture: a fresh engine with one empty live scene.
struct EngineFixture {
    engine::Engine engine;
    EngineFixture() {
        Journal().clear();
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }},
                             {"Other", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

} // namespace enginetest
