#pragma once
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseBlender.h"
#include "engine/core/Component.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

/// Plays an AnimatorController on its object: the people's animation controller.
///
/// Each frame, in the animation phase (AnimationSystem), every layer first tries its transitions
/// (any-state ones first, then those of the current state, in order; at most one per layer per
/// frame; a transition may interrupt a cross-fade in progress), then moves its states on by the
/// scaled frame time × `speed` × the state's speed and poses the transforms. The transition's
/// destination becomes the current state at once and fades in over the transition's duration while
/// the states before it fade out; IsInTransition tells when a fade is running.
///
/// A trigger stays set until a transition uses it; setting it again before that changes nothing.
/// A trigger that no transition of the current state can use therefore stays set and fires later,
/// when a state that can use it becomes current; ResetTrigger clears it. Parameters unknown to the
/// controller are logged once per name and ignored. Without a controller every query reads empty.
/// Layer indices out of range read as empty ("", 0, no clips). A state without a clip counts as one
/// second long for its normalised time and exit times. Main thread only.
class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::string controller; ///< animation library name of the controller; bound at wake and start
    float speed = 1;        ///< multiplies every state's playing speed; 0 holds the animation

    struct ClipInfo {
        std::string clip; ///< clip name
        float weight;     ///< its blend weight this frame
    };

    /// Uses `asset` from now on (restarting every layer in its default state). Null unbinds.
    void SetController(std::shared_ptr<const AnimatorController> asset);
    const AnimatorController* runtimeController() const { return m_asset.get(); }

    // --- parameters ---
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // --- states ---
    /// Switches `layer` (or, with -1, the first layer that has the state) to `stateName` at once,
    /// at `normalizedTime`. False (logged) when there is no such state.
    bool Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    /// As a transition of `duration` seconds to `stateName`.
    bool CrossFade(const std::string& stateName, float duration, int layer = -1);

    int layerCount() const { return int(m_layers.size()); }
    float GetLayerWeight(int layer) const;
    /// Layer 0 always poses fully; the weight of a higher layer is clamped to 0..1.
    void SetLayerWeight(int layer, float weight);
    std::string GetCurrentStateName(int layer) const;
    /// The current state's clip name; "" when it has none.
    std::string GetCurrentClipName(int layer) const;
    /// The clips posing the layer: the current state's clip first, then the fading ones.
    std::vector<ClipInfo> GetCurrentClipInfo(int layer) const;
    /// The current state's playing time / its clip length (grows past 1 while it plays on).
    float GetCurrentNormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;

    /// Runs transitions, moves time on by `dt` and poses (Step, then Pose).
    void Advance(float dt);
    /// Runs transitions and moves time on by `dt` without posing the transforms. The
    /// AnimationSystem steps every animator each frame and poses it at a rate set by its size on
    /// the screen, or when something needs its bones where they are now.
    void Step(float dt);
    /// Poses the transforms for the states' present times.
    void Pose();
    /// Time has moved on since the transforms were last posed.
    bool poseStale() const { return m_poseStale; }
    /// The frame (Time::frameCount) of the last Pose.
    int64_t posedFrame() const { return m_posedFrame; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;
        float weight = 0;
        float fadeRate = 0; ///< weight per second; toward 1 for the current state, toward 0 for others
    };
    struct StateRuntime {
        std::shared_ptr<const AnimationClip> clip;
        WrapMode wrap = WrapMode::Loop;
        PoseBlender::Binding binding;
    };
    struct LayerRuntime {
        Playing current;
        std::vector<Playing> fading;
        float weight = 1;
        std::vector<StateRuntime> states;
    };
    struct ParamValue {
        float number = 0;
        bool flag = false; ///< bools and triggers
    };

    std::shared_ptr<const AnimatorController> m_asset;
    std::string m_boundName;
    std::vector<LayerRuntime> m_layers;
    std::vector<ParamValue> m_params;
    PoseBlender m_blender;
    mutable std::set<std::string> m_warned;
    bool m_registered = false;
    bool m_poseStale = false;
    int64_t m_posedFrame = -1000000;

    void BindConfigured();
    int Param(const std::string& name, AnimatorParameterType type) const;
    const LayerRuntime* Layer(int layer) const;
    void Enter(size_t layer, int state, float duration, double time);
    bool TryTransitions(size_t layer);
    bool ConditionsHold(const AnimatorTransition& t) const;
    float NormalizedTime(const LayerRuntime& layer, const Playing& p) const;

    // Field-table entry points.
    void SetTriggerNamed(std::string name) { SetTrigger(name); }
    void ResetTriggerNamed(std::string name) { ResetTrigger(name); }
    void PlayNamed(std::string name) { Play(name); }
    friend void EngineDescribe(TypeBuilder<Animator>& b);
};

} // namespace engine
