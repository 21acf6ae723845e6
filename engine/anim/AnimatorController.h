#pragma once
// State-machine asset played by Animator components (the people's "Walk", "Run", "Idle", "Death").
//
// A controller has parameters (triggers, bools, floats) and layers. A layer has states (a name,
// the library clip it plays, a speed and a loop mode), a default state entered when the animator
// starts, and transitions. A transition leads from one state, or from any state, to another when
// all its conditions hold: a trigger that is set, a bool that is true or false, a float above or
// below a threshold, and optionally the source state's normalised time having reached an exit
// time. Its duration is the cross-fade length in seconds. Layer 0 poses fully; a higher layer
// overrides the layers below it by its weight.
//
// Built in code (AddParameter, AddLayer, AnimatorLayer::AddState / AddTransition) or read from
// JSON:
//
//   {
//     "name": "Pedestrian",                          required, not empty
//     "parameters": { "Armed": "Bool", "Speed": "Float", "Death": "Trigger" },
//                                                    optional; triggers named by transitions are
//                                                    declared by that use
//     "layers": [                                    at least one
//       {
//         "name": "Base",                            required
//         "weight": 1,                               optional, 0..1 (layer 0 always poses fully)
//         "default": "Idle",                         optional; the first state otherwise
//         "states": [                                at least one; names unique in the layer
//           { "name": "Idle", "clip": "PersonIdle", "speed": 1, "loop": true },
//           { "name": "Death", "clip": "PersonDeath", "loop": false }
//         ],
//         "transitions": [
//           { "from": "Idle", "to": "Walk", "trigger": "Walk", "duration": 0.25 },
//           { "from": "*", "to": "Death", "trigger": "Death", "duration": 0.1 },
//           { "from": "Attack", "to": "Idle", "exitTime": 1.0 },
//           { "from": "Idle", "to": "Aim", "conditions": [ { "parameter": "Armed", "mode": "If" },
//                                                          { "parameter": "Speed", "mode": "Less",
//                                                            "threshold": 0.1 } ] }
//         ]
//       }
//     ]
//   }
//
// "clip" is optional (a state without one plays nothing). "loop" is optional: true loops, false
// holds the last pose, absent follows the clip's wrap mode (Loop and PingPong loop, the others
// hold). "from" "*" is any state; an any-state transition does not re-enter the state the layer is
// already in unless "self": true. Condition modes: "If", "IfNot" (bools), "Greater", "Less"
// (floats, with "threshold"). A transition needs a trigger, a condition or an exit time.
// "duration" defaults to 0.25 s. Unknown keys, unknown states or parameters, a parameter used with
// the wrong type and non-finite numbers are errors that name their place.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultFloat = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less };

struct AnimatorCondition {
    int parameter = -1; ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

/// How a state treats the end of its clip.
enum class AnimatorLoop { FromClip, Loop, Hold };

struct AnimatorStateDesc {
    std::string name;
    std::string clip; ///< library clip name; "" plays nothing
    float speed = 1;
    AnimatorLoop loop = AnimatorLoop::FromClip;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState; ///< state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions; ///< all must hold; a trigger condition consumes it
    float exitTime = -1;                       ///< source normalised time to reach first; < 0: none
    float duration = 0.25f;                    ///< cross-fade seconds
    bool canTransitionToSelf = false;          ///< any-state only: may re-enter the current state
};

class AnimatorController;

struct AnimatorLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDesc> states;
    std::vector<AnimatorTransition> transitions; ///< tried any-state first, then in this order

    int FindState(std::string_view stateName) const;
    /// Adds a state; false for an empty or duplicate name.
    bool AddState(const std::string& stateName, const std::string& clip = "", float speed = 1,
                  AnimatorLoop loop = AnimatorLoop::FromClip);
};

/// The asset. Build it completely, then share it (players hold it as const).
class AnimatorController {
public:
    explicit AnimatorController(std::string name = {}) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorLayer>& layers() const { return m_layers; }
    int FindParameter(std::string_view name) const;

    /// Declares a parameter; an existing one of the same type is kept (its index returned), one
    /// of another type is refused (-1).
    int AddParameter(const std::string& name, AnimatorParameterType type, float defaultFloat = 0,
                     bool defaultBool = false);
    AnimatorLayer& AddLayer(const std::string& name, float weight = 1);
    AnimatorLayer& layer(size_t index) { return m_layers[index]; }

    /// A trigger transition between two states of `layer` ("*" as `from` for any state), declaring
    /// the trigger. False (logged) when a state is unknown.
    bool AddTransition(size_t layer, std::string_view from, std::string_view to, const std::string& trigger,
                       float duration = 0.25f);
    /// Any transition; its states and parameters must already be valid for `layer`.
    bool AddTransition(size_t layer, AnimatorTransition transition);
    /// Sets the default state of a layer by name.
    bool SetDefaultState(size_t layer, std::string_view state);

    /// Checks the whole asset (at least one layer, each with a state, indices in range, parameter
    /// types matching their conditions). False with the reason.
    bool Validate(std::string& error) const;

    /// Reads the JSON form above. On failure: false with the reason, `out` unchanged.
    static bool FromJson(std::string_view text, AnimatorController& out, std::string& error);

private:
    std::string m_name;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorLayer> m_layers;
};

} // namespace engine
