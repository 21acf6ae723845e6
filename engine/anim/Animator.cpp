/*
 * Runs a controller's layered state machine and turns the playing states into bone poses.
 * SetController builds the runtime side: parameter values from their defaults, and a clip and
 * binding for each state. Step then picks transitions from those parameters and moves times and
 * weights, and Pose reads the result to write the transforms, so several Steps may pass between
 * two Poses. Transitions, Play, CrossFade and the initial setup all change state through Enter.
 * m_layers and m_params run parallel to the asset's lists by index and must be rebuilt whenever
 * m_asset changes.
 */
#include "engine/anim/Animator.h"

#include "engine/core/Time.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Animator, Component) {
    b.Field("controller", &Animator::controller, "animation library name of the controller");
    b.Field("speed", &Animator::speed, "playing speed multiplier; 0 holds the animation");
    b.Method("SetTrigger", &Animator::SetTriggerNamed);
    b.Method("ResetTrigger", &Animator::ResetTriggerNamed);
    // PlayNamed passes the name alone, so the first layer that has the state is used, from time 0,
    // and the result is dropped.
    b.Method("Play", &Animator::PlayNamed);
}

namespace {
// A state without a clip still needs a length for exit times: it counts as one second.
constexpr float kEmptyStateLength = 1.0f;
// A state fading out counts as gone at or below this weight, since repeated float subtraction may
// not land on exactly 0.
constexpr float kWeightEpsilon = 1e-5f;
} // namespace

void Animator::Awake() {
    BindConfigured();
}

void Animator::Start() {
    // Picks up a name assigned after Awake; with the name unchanged this does nothing.
    BindConfigured();
}

void Animator::OnEnable() {
    // Without an engine or an AnimationSystem the component stays unregistered, and no system
    // steps it until it is enabled again.
    if (!Engine::HasCurrent()) return;
    if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) {
        system->Register(*this);
        m_registered = true;
    }
}

void Animator::OnDisable() {
    // The engine may already be gone at teardown, so it is asked for again rather than remembered.
    if (m_registered && Engine::HasCurrent())
        if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) system->Unregister(*this);
    m_registered = false;
}

// Lets the public controller field be changed by plain assignment: the parameter setters, Play,
// CrossFade and Step call this first and so notice a new name. The const queries do not, and
// answer from the old controller until one of those runs.
void Animator::BindConfigured() {
    if (controller == m_boundName) return;
    // Noted before the lookup, so a missing controller is logged once and not in every Step. It
    // also means the same name is not looked up again if the library gains or replaces that
    // controller later.
    m_boundName = controller;
    if (controller.empty()) {
        SetController(nullptr);
        return;
    }
    auto found = AnimationLibrary::FindController(controller);
    if (!found)
        Log::Warning(Str("Animator on '", gameObject().name(), "': no controller '", controller,
                         "' in the animation library"));
    // A failed lookup passes null, which drops the previous controller instead of letting it play
    // on under the wrong name.
    SetController(std::move(found));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> asset) {
    m_asset = std::move(asset);
    if (m_asset) m_boundName = controller.empty() ? m_asset->name() : controller;
    m_layers.clear();
    m_params.clear();
    // The bindings in the old states came from this blender, so both are discarded before anything
    // new is bound.
    m_blender.Reset();
    if (!m_asset) return;
    for (const AnimatorParameter& p : m_asset->parameters())
        m_params.push_back({p.defaultFloat, p.defaultBool});
    m_layers.resize(m_asset->layers().size());
    for (size_t li = 0; li < m_layers.size(); ++li) {
        const AnimatorLayer& desc = m_asset->layers()[li];
        LayerRuntime& layer = m_layers[li];
        layer.weight = li == 0 ? 1.0f : math::Clamp01(desc.weight);
        layer.states.resize(desc.states.size());
        for (size_t si = 0; si < desc.states.size(); ++si) {
            const AnimatorStateDesc& sd = desc.states[si];
            StateRuntime& st = layer.states[si];
            if (!sd.clip.empty()) {
                // Clips are resolved only here; one registered later is not seen until the
                // controller is set again. A state whose clip is missing still runs, but poses
                // nothing.
                st.clip = AnimationLibrary::FindClip(sd.clip);
                if (!st.clip)
                    Log::Warning(Str("Animator on '", gameObject().name(), "': state '", sd.name,
                                     "' names clip '", sd.clip, "', which is not in the animation library"));
            }
            switch (sd.loop) {
            case AnimatorLoop::Loop:
                st.wrap = WrapMode::Loop;
                break;
            case AnimatorLoop::Hold:
                st.wrap = WrapMode::ClampForever;
                break;
            case AnimatorLoop::FromClip: {
                // A state never ends by itself: a Once clip holds its last pose.
                WrapMode w = st.clip ? st.clip->wrapMode() : WrapMode::ClampForever;
                st.wrap = w == WrapMode::Loop || w == WrapMode::PingPong ? w : WrapMode::ClampForever;
                break;
            }
            }
            if (st.clip) st.binding = m_blender.Bind(*st.clip, transform());
        }
        // Duration 0 starts the default state at full weight. A layer without states keeps state
        // -1, which Step and Pose skip.
        if (!desc.states.empty()) Enter(li, desc.defaultState, 0, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------

int Animator::Param(const std::string& name, AnimatorParameterType type) const {
    if (!m_asset) return -1;
    int index = m_asset->FindParameter(name);
    // A parameter of another type is treated like a missing one, so a SetBool on a trigger's name
    // changes nothing.
    if (index >= 0 && m_asset->parameters()[size_t(index)].type == type) return index;
    // insert reports whether the name is new, which limits the log to one line per name. The set
    // outlives a change of controller, so a name logged under one is silent under the next.
    if (m_warned.insert(name).second)
        Log::Warning(Str("Animator on '", gameObject().name(), "': controller '", m_asset->name(),
                         index < 0 ? "' has no parameter '" : "' has another type for parameter '", name,
                         "'"));
    return -1;
}

void Animator::SetTrigger(const std::string& name) {
    BindConfigured();
    int i = Param(name, AnimatorParameterType::Trigger);
    if (i >= 0) m_params[size_t(i)].flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
    BindConfigured();
    int i = Param(name, AnimatorParameterType::Trigger);
    if (i >= 0) m_params[size_t(i)].flag = false;
}

bool Animator::IsTriggerSet(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Trigger);
    return i >= 0 && m_params[size_t(i)].flag;
}

void Animator::SetBool(const std::string& name, bool value) {
    BindConfigured();
    int i = Param(name, AnimatorParameterType::Bool);
    if (i >= 0) m_params[size_t(i)].flag = value;
}

bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && m_params[size_t(i)].flag;
}

void Animator::SetFloat(const std::string& name, float value) {
    BindConfigured();
    int i = Param(name, AnimatorParameterType::Float);
    // NaN and infinities are dropped and the parameter keeps its last value, so comparisons in
    // conditions stay meaningful.
    if (i >= 0 && std::isfinite(value)) m_params[size_t(i)].number = value;
}

float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? m_params[size_t(i)].number : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------------

const Animator::LayerRuntime* Animator::Layer(int layer) const {
    if (layer < 0 || layer >= int(m_layers.size())) return nullptr;
    // Points into m_layers, so it must not be kept across SetController, which rebuilds them.
    return &m_layers[size_t(layer)];
}

// Makes `state` current, by cross-fade when the duration is above 0 and something is playing, else
// by a cut; `time` is in seconds. With duration 0.5 both sides fade at rate 2: a current state
// interrupted at weight 0.4 is gone after 0.2 s, while the new one needs the full 0.5 s to reach
// 1.
void Animator::Enter(size_t layer, int state, float duration, double time) {
    LayerRuntime& l = m_layers[layer];
    bool fade = duration > 0 && l.current.state >= 0;
    if (fade) {
        // A state at weight 0 has not shown yet, for instance when two cross-fades are asked for
        // before the next step, so it leaves nothing to fade out.
        if (l.current.weight > 0) {
            Playing out = l.current;
            out.fadeRate = 1.0f / duration;
            l.fading.push_back(out);
        }
    } else {
        // After a cut the older fades must go too, or the next pose would still mix them in beside
        // the new state.
        l.fading.clear();
    }
    l.current = Playing{state, std::max(time, 0.0), fade ? 0.0f : 1.0f, fade ? 1.0f / duration : 0.0f};
}

bool Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    BindConfigured();
    if (!m_asset) return false;
    for (size_t li = 0; li < m_layers.size(); ++li) {
        // A negative layer searches them all. An index past the end matches none and ends in the
        // warning below.
        if (layer >= 0 && size_t(layer) != li) continue;
        int s = m_asset->layers()[li].FindState(stateName);
        if (s < 0) continue;
        const StateRuntime& st = m_layers[li].states[size_t(s)];
        float len = st.clip ? st.clip->length() : kEmptyStateLength;
        // Enter wants seconds: 0.5 in a 2 s clip starts at 1 s, and in a state without a clip at
        // 0.5 s.
        Enter(li, s, 0, std::isfinite(normalizedTime) ? double(normalizedTime) * len : 0.0);
        return true;
    }
    Log::Warning(Str("Animator.Play on '", gameObject().name(), "': no state '", stateName, "'"));
    return false;
}

bool Animator::CrossFade(const std::string& stateName, float duration, int layer) {
    BindConfigured();
    if (!m_asset) return false;
    for (size_t li = 0; li < m_layers.size(); ++li) {
        if (layer >= 0 && size_t(layer) != li) continue;
        int s = m_asset->layers()[li].FindState(stateName);
        if (s < 0) continue;
        // A duration that is not finite becomes 0 and so cuts at once. The destination starts at
        // its beginning.
        Enter(li, s, std::isfinite(duration) ? duration : 0.0f, 0);
        return true;
    }
    Log::Warning(Str("Animator.CrossFade on '", gameObject().name(), "': no state '", stateName, "'"));
    return false;
}

float Animator::GetLayerWeight(int layer) const {
    const LayerRuntime* l = Layer(layer);
    return l ? l->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 is refused along with bad indices, since Pose applies it at full weight whatever is
    // stored.
    if (layer <= 0 || layer >= int(m_layers.size())) return;
    m_layers[size_t(layer)].weight = std::isfinite(weight) ? math::Clamp01(weight) : 0.0f;
}

std::string Animator::GetCurrentStateName(int layer) const {
    const LayerRuntime* l = Layer(layer);
    if (!l || l->current.state < 0) return {};
    return m_asset->layers()[size_t(layer)].states[size_t(l->current.state)].name;
}

std::string Animator::GetCurrentClipName(int layer) const {
    const LayerRuntime* l = Layer(layer);
    if (!l || l->current.state < 0) return {};
    const StateRuntime& st = l->states[size_t(l->current.state)];
    return st.clip ? st.clip->name() : std::string();
}

std::vector<Animator::ClipInfo> Animator::GetCurrentClipInfo(int layer) const {
    std::vector<ClipInfo> out;
    const LayerRuntime* l = Layer(layer);
    if (!l || l->current.state < 0) return out;
    auto add = [&](const Playing& p) {
        const StateRuntime& st = l->states[size_t(p.state)];
        // States without a clip are left out, so the first entry need not belong to the current
        // state.
        if (st.clip) out.push_back({st.clip->name(), p.weight});
    };
    add(l->current);
    // Enter appends at the back, so walking backwards lists the most recently left state first.
    for (auto it = l->fading.rbegin(); it != l->fading.rend(); ++it)
        add(*it);
    return out;
}

float Animator::NormalizedTime(const LayerRuntime& layer, const Playing& p) const {
    const StateRuntime& st = layer.states[size_t(p.state)];
    float len = st.clip ? st.clip->length() : kEmptyStateLength;
    // Not wrapped: 3 s into a 2 s clip reads 1.5. A clip of no length reads 0 instead of dividing
    // by zero.
    return len > 0 ? float(p.time / len) : 0.0f;
}

float Animator::GetCurrentNormalizedTime(int layer) const {
    const LayerRuntime* l = Layer(layer);
    if (!l || l->current.state < 0) return 0;
    return NormalizedTime(*l, l->current);
}

bool Animator::IsInTransition(int layer) const {
    const LayerRuntime* l = Layer(layer);
    // The weight test covers a fade that left nothing behind, where the fading list is empty but
    // the current state is still coming in.
    return l && (!l->fading.empty() || l->current.weight < 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Per frame
// ---------------------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // All conditions must hold, and a transition without conditions passes at once, leaving only
    // its exit time to hold it back.
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = m_params[size_t(c.parameter)];
        switch (c.mode) {
        case AnimatorConditionMode::If:
            if (!v.flag) return false;
            break;
        case AnimatorConditionMode::IfNot:
            if (v.flag) return false;
            break;
        case AnimatorConditionMode::Greater:
            // The comparisons are strict: a value equal to the threshold satisfies neither Greater
            // nor Less.
            if (!(v.number > c.threshold)) return false;
            break;
        case AnimatorConditionMode::Less:
            if (!(v.number < c.threshold)) return false;
            break;
        }
    }
    return true;
}

bool Animator::TryTransitions(size_t layer) {
    LayerRuntime& l = m_layers[layer];
    const AnimatorLayer& desc = m_asset->layers()[layer];
    // Two passes over one list put the any-state transitions ahead while keeping the list order
    // within each group.
    for (int pass = 0; pass < 2; ++pass) {
        bool anyPass = pass == 0;
        for (const AnimatorTransition& t : desc.transitions) {
            bool fromAny = t.from == AnimatorTransition::kAnyState;
            if (fromAny != anyPass) continue;
            if (!fromAny && t.from != l.current.state) continue;
            // Without this, an any-state transition whose bool stays true would restart its own
            // state in every step.
            if (fromAny && t.to == l.current.state && !t.canTransitionToSelf) continue;
            // A negative exit time means none. Otherwise the gate opens at that point and stays
            // open: 0.9 in a 2 s clip lets the transition through from 1.8 s onward, also in later
            // rounds of a loop.
            if (t.exitTime >= 0 && (l.current.state < 0 || NormalizedTime(l, l.current) < t.exitTime))
                continue;
            if (!ConditionsHold(t)) continue;
            // Only the triggers of the transition taken are used up; bools stay as they are.
            // Parameters are shared by the layers, so a trigger spent here is no longer seen by
            // higher layers in the same step.
            for (const AnimatorCondition& c : t.conditions)
                if (m_asset->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
                    m_params[size_t(c.parameter)].flag = false;
            Enter(layer, t.to, t.duration, 0);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float dt) {
    Step(dt);
    Pose();
}

void Animator::Step(float dt) {
    BindConfigured();
    if (!m_asset) return;
    // Bad frame times count as 0 rather than ending the call, so transitions are still tried.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    float step = dt * (std::isfinite(speed) ? speed : 0.0f);
    const auto& layerDescs = m_asset->layers();
    // Transitions come before movement, so exit times are judged by the time reached in the
    // previous step, and a state entered now already moves on by this one.
    for (size_t li = 0; li < m_layers.size(); ++li)
        TryTransitions(li);

    for (size_t li = 0; li < m_layers.size(); ++li) {
        LayerRuntime& l = m_layers[li];
        if (l.current.state < 0) continue;
        auto move = [&](Playing& p) {
            // Time grows without wrapping and stops at 0 when played backwards. A step of 0.02 at
            // state speed 1.5 adds 0.03.
            p.time = std::max(0.0, p.time + double(step) * layerDescs[li].states[size_t(p.state)].speed);
        };
        move(l.current);
        // Fades follow the size of the step and not its sign, so they finish during backward play
        // too. Animator speed 2 turns a 0.5 s fade into 0.25 s and speed 0 holds it, while the
        // state's own speed has no effect on it.
        if (l.current.weight < 1.0f)
            l.current.weight = std::min(1.0f, l.current.weight + l.current.fadeRate * std::fabs(step));
        for (Playing& p : l.fading) {
            move(p);
            p.weight -= p.fadeRate * std::fabs(step);
        }
        // Once the destination is in fully the transition is over, whatever float rounding left of
        // the states fading out (and slower fades it interrupted end with it).
        if (l.current.weight >= 1.0f) l.fading.clear();
        std::erase_if(l.fading, [](const Playing& p) { return p.weight <= kWeightEpsilon; });
    }
    // Set even for a step of 0, because a transition may have changed what is to be shown.
    m_poseStale = true;
}

void Animator::Pose() {
    // Both marks are set even without a controller, so the AnimationSystem does not keep counting
    // this one as waiting.
    m_poseStale = false;
    m_posedFrame = Time::frameCount();
    if (!m_asset) return;
    for (size_t li = 0; li < m_layers.size(); ++li) {
        LayerRuntime& l = m_layers[li];
        if (l.current.state < 0) continue;
        // Each layer is gathered and applied by itself, from 0 upward, so a higher layer is
        // applied after those below it.
        m_blender.BeginPose();
        auto pose = [&](const Playing& p) {
            const StateRuntime& st = l.states[size_t(p.state)];
            // A state without a clip adds nothing, so in a fade to or from it only the other
            // states are gathered.
            if (!st.clip) return;
            m_blender.Accumulate(*st.clip, st.binding,
                                 AnimationClip::LocalTime(p.time, st.clip->length(), st.wrap), p.weight);
        };
        for (const Playing& p : l.fading)
            pose(p);
        pose(l.current);
        m_blender.Apply(li == 0 ? 1.0f : l.weight);
    }
}

} // namespace engine
