/*
 * Builds and checks animator controllers, either through calls or from JSON. Names are resolved to
 * indices while building, so states must exist before the transitions that use them, and
 * parameters before the conditions that test them. The JSON readers go through the same Add
 * methods as code does, and add the place in the document to the error text. Validate is the last
 * gate: it checks the finished whole, including whether each condition suits the type of its
 * parameter, which the Add methods do not look at.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

namespace {
// Gives the type as the word used for it in JSON, for Validate's message.
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Trigger:
        return "Trigger";
    case AnimatorParameterType::Bool:
        return "Bool";
    case AnimatorParameterType::Float:
        return "Float";
    }
    return "?";
}
} // namespace

// Returns the index that transitions and the default state store, or -1. AddState refuses a
// repeated name, so states added through it have one match at most.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

bool AnimatorLayer::AddState(const std::string& stateName, const std::string& clip, float speed,
                             AnimatorLoop loop) {
    // "*" is reserved: as the source of a transition it stands for any state, so a state of that
    // name could not be addressed.
    if (stateName.empty() || stateName == "*" || FindState(stateName) >= 0) return false;
    // A speed that is not finite falls back to normal speed instead of failing the call.
    states.push_back({stateName, clip, std::isfinite(speed) ? speed : 1.0f, loop});
    return true;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type, float defaultFloat,
                                     bool defaultBool) {
    if (name.empty()) return -1;
    int existing = FindParameter(name);
    // Asking again for a known name returns its index, so several transitions can share one
    // trigger. The defaults passed with the repeat are ignored, and a different type gives -1.
    if (existing >= 0) return m_parameters[size_t(existing)].type == type ? existing : -1;
    m_parameters.push_back({name, type, defaultFloat, defaultBool});
    return int(m_parameters.size()) - 1;
}

AnimatorLayer& AnimatorController::AddLayer(const std::string& name, float weight) {
    // The default state is index 0, the first state added, until SetDefaultState changes it.
    m_layers.push_back(AnimatorLayer{name, weight, 0, {}, {}});
    return m_layers.back();
}

bool AnimatorController::AddTransition(size_t layer, std::string_view from, std::string_view to,
                                       const std::string& trigger, float duration) {
    if (layer >= m_layers.size()) return false;
    AnimatorLayer& l = m_layers[layer];
    AnimatorTransition t;
    // "*" becomes the any-state marker instead of being looked up, which is why the check below
    // leaves it out.
    t.from = from == "*" ? AnimatorTransition::kAnyState : l.FindState(from);
    t.to = l.FindState(to);
    if ((from != "*" && t.from < 0) || t.to < 0) {
        // When both names are unknown the message names the destination.
        Log::Warning(Str("animator controller '", m_name, "': no state '", t.to < 0 ? to : from,
                         "' in layer '", l.name, "'"));
        return false;
    }
    // Creates the trigger if the name is new. The call fails for an empty name or one already
    // taken by a bool or float.
    int p = AddParameter(trigger, AnimatorParameterType::Trigger);
    if (p < 0) {
        Log::Warning(Str("animator controller '", m_name, "': '", trigger, "' is not a trigger"));
        return false;
    }
    t.conditions.push_back({p, AnimatorConditionMode::If, 0});
    t.duration = duration;
    // The other overload does the range and finiteness checks, so both ways of adding a transition
    // end in the same place.
    return AddTransition(layer, std::move(t));
}

// Takes a transition already expressed in indices and stores it only if they all exist now, so
// states and parameters have to be added first. Whether it has any condition or exit time is left
// to Validate.
bool AnimatorController::AddTransition(size_t layer, AnimatorTransition transition) {
    if (layer >= m_layers.size()) return false;
    AnimatorLayer& l = m_layers[layer];
    int n = int(l.states.size());
    bool ok =
        transition.to >= 0 && transition.to < n &&
        (transition.from == AnimatorTransition::kAnyState || (transition.from >= 0 && transition.from < n)) &&
        std::isfinite(transition.duration) && std::isfinite(transition.exitTime);
    for (const AnimatorCondition& c : transition.conditions)
        ok = ok && c.parameter >= 0 && c.parameter < int(m_parameters.size());
    if (!ok) {
        Log::Warning(Str("animator controller '", m_name, "': invalid transition in layer '", l.name, "'"));
        return false;
    }
    // A negative duration is raised to 0, which the Animator plays as a hard cut.
    transition.duration = std::max(transition.duration, 0.0f);
    l.transitions.push_back(std::move(transition));
    return true;
}

// An unknown layer or state returns false and leaves the previous default in place.
bool AnimatorController::SetDefaultState(size_t layer, std::string_view state) {
    if (layer >= m_layers.size()) return false;
    int s = m_layers[layer].FindState(state);
    if (s < 0) return false;
    m_layers[layer].defaultState = s;
    return true;
}

// Stops at the first problem and puts its place into `error`, which is not touched on success.
// Indices are checked again although AddTransition did so, because AddLayer hands out a layer that
// callers can change directly.
bool AnimatorController::Validate(std::string& error) const {
    std::string at = "animator controller '" + m_name + "'";
    if (m_name.empty()) {
        error = "an animator controller needs a name";
        return false;
    }
    if (m_layers.empty()) {
        error = at + ": no layers";
        return false;
    }
    for (const AnimatorLayer& l : m_layers) {
        std::string la = at + " layer '" + l.name + "'";
        // Comes before the default state check, as index 0 would be out of range in an empty layer
        // and give a less useful message.
        if (l.states.empty()) {
            error = la + ": no states";
            return false;
        }
        if (l.defaultState < 0 || l.defaultState >= int(l.states.size())) {
            error = la + ": default state out of range";
            return false;
        }
        for (size_t i = 0; i < l.transitions.size(); ++i) {
            const AnimatorTransition& t = l.transitions[i];
            std::string ta = la + " transition " + std::to_string(i);
            int n = int(l.states.size());
            if (t.to < 0 || t.to >= n ||
                (t.from != AnimatorTransition::kAnyState && (t.from < 0 || t.from >= n))) {
                error = ta + ": state out of range";
                return false;
            }
            // With neither, the transition would pass in the Animator every time it is tried,
            // since an empty condition list holds.
            if (t.conditions.empty() && t.exitTime < 0) {
                error = ta + ": needs a trigger, a condition or an exit time";
                return false;
            }
            for (const AnimatorCondition& c : t.conditions) {
                if (c.parameter < 0 || c.parameter >= int(m_parameters.size())) {
                    error = ta + ": parameter out of range";
                    return false;
                }
                AnimatorParameterType type = m_parameters[size_t(c.parameter)].type;
                // Floats take Greater or Less, bools take If or IfNot, and triggers take If alone.
                // The Animator reads a flag for the first kind of test and a number for the
                // second, so a mismatch would test a value that is never set.
                bool boolish = c.mode == AnimatorConditionMode::If || c.mode == AnimatorConditionMode::IfNot;
                bool fits = type == AnimatorParameterType::Float ? !boolish
                                                                 : (type == AnimatorParameterType::Trigger
                                                                        ? c.mode == AnimatorConditionMode::If
                                                                        : boolish);
                if (!fits) {
                    error = ta + ": parameter '" + m_parameters[size_t(c.parameter)].name + "' is a " +
                            TypeName(type) + " and cannot be tested that way";
                    return false;
                }
            }
        }
    }
    return true;
}

// `out` is written only when both parsing and reading succeed; on failure it keeps what it held.
bool AnimatorController::FromJson(std::string_view text, AnimatorController& out, std::string& error) {
    animjson::Json j;
    if (!animjson::Parse(text, j, error)) return false;
    return animjson::ReadController(j, "controller", out, error);
}

namespace animjson {

namespace {

// The words must match exactly, including case; `out` is left alone on failure.
bool ReadParameterType(const Json& j, const std::string& where, AnimatorParameterType& out,
                       std::string& error) {
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "Trigger")
        out = AnimatorParameterType::Trigger;
    else if (s == "Bool")
        out = AnimatorParameterType::Bool;
    else if (s == "Float")
        out = AnimatorParameterType::Float;
    else {
        error = where + ": expected Trigger, Bool or Float";
        return false;
    }
    return true;
}

// A missing optional key succeeds and leaves `out` as the caller set it. A key that is present but
// not text is an error even when optional.
bool ReadText(const Json& j, const char* key, const std::string& where, std::string& out, std::string& error,
              bool required) {
    if (!j.contains(key)) {
        if (required) error = where + ": '" + key + "' is required";
        return !required;
    }
    if (!j[key].is_string()) {
        error = where + "." + key + ": expected a text";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

bool ReadState(const Json& s, const std::string& where, AnimatorLayer& layer, std::string& error) {
    if (!CheckKeys(s, {"name", "clip", "speed", "loop"}, where, error)) return false;
    std::string name, clip;
    if (!ReadText(s, "name", where, name, error, true) || !ReadText(s, "clip", where, clip, error, false))
        return false;
    float speed = 1;
    if (s.contains("speed") && !ReadNumber(s["speed"], where + ".speed", speed, error)) return false;
    // Three outcomes from one optional key: left out, the clip's own wrap mode decides; true
    // loops; false holds the last pose.
    AnimatorLoop loop = AnimatorLoop::FromClip;
    if (s.contains("loop")) {
        if (!s["loop"].is_boolean()) {
            error = where + ".loop: expected true or false";
            return false;
        }
        loop = s["loop"].get<bool>() ? AnimatorLoop::Loop : AnimatorLoop::Hold;
    }
    // AddState makes the name checks, so a single message covers its three reasons for refusal.
    if (!layer.AddState(name, clip, speed, loop)) {
        error = where + ": state name '" + name + "' is empty, \"*\" or used twice";
        return false;
    }
    return true;
}

// Appends one condition to `t`. The parameter must already be known, either from the controller's
// parameter list or from a trigger key read earlier; a name is never created here. Whether the
// mode suits the parameter's type is found out later by Validate.
bool ReadCondition(const Json& c, const std::string& where, AnimatorController& ctrl, AnimatorTransition& t,
                   std::string& error) {
    if (!CheckKeys(c, {"parameter", "mode", "threshold"}, where, error)) return false;
    std::string param, mode;
    if (!ReadText(c, "parameter", where, param, error, true) ||
        !ReadText(c, "mode", where, mode, error, true))
        return false;
    AnimatorCondition cond;
    if (mode == "If")
        cond.mode = AnimatorConditionMode::If;
    else if (mode == "IfNot")
        cond.mode = AnimatorConditionMode::IfNot;
    else if (mode == "Greater")
        cond.mode = AnimatorConditionMode::Greater;
    else if (mode == "Less")
        cond.mode = AnimatorConditionMode::Less;
    else {
        error = where + ".mode: expected If, IfNot, Greater or Less";
        return false;
    }
    cond.parameter = ctrl.FindParameter(param);
    if (cond.parameter < 0) {
        error = where + ": unknown parameter '" + param + "'";
        return false;
    }
    // Optional for every mode; the Animator uses it for Greater and Less only.
    if (c.contains("threshold") && !ReadNumber(c["threshold"], where + ".threshold", cond.threshold, error))
        return false;
    t.conditions.push_back(cond);
    return true;
}

// Resolves one transition against a layer whose states have all been read. Keys are taken in a
// fixed order, whatever their order in the document, and the trigger comes before the conditions
// so that they can refer to a parameter it creates.
bool ReadTransition(const Json& tj, const std::string& where, AnimatorController& ctrl, size_t layerIndex,
                    std::string& error) {
    if (!CheckKeys(tj, {"from", "to", "trigger", "conditions", "exitTime", "duration", "self"}, where, error))
        return false;
    const AnimatorLayer& layer = ctrl.layers()[layerIndex];
    std::string from, to, trigger;
    if (!ReadText(tj, "from", where, from, error, true) || !ReadText(tj, "to", where, to, error, true) ||
        !ReadText(tj, "trigger", where, trigger, error, false))
        return false;
    AnimatorTransition t;
    // Kept apart from a failed lookup: only a name other than "*" can be reported as unknown.
    t.from = from == "*" ? AnimatorTransition::kAnyState : layer.FindState(from);
    if (from != "*" && t.from < 0) {
        error = where + ".from: no state '" + from + "'";
        return false;
    }
    t.to = layer.FindState(to);
    if (t.to < 0) {
        error = where + ".to: no state '" + to + "'";
        return false;
    }
    // Tests for the key and not for its text, so an empty trigger name is refused instead of
    // passing as no trigger.
    if (tj.contains("trigger")) {
        int p = ctrl.AddParameter(trigger, AnimatorParameterType::Trigger);
        if (p < 0) {
            error = where + ".trigger: '" + trigger + "' is empty or not a trigger";
            return false;
        }
        // The trigger becomes an ordinary If condition, so it must hold together with the listed
        // conditions and not instead of them.
        t.conditions.push_back({p, AnimatorConditionMode::If, 0});
    }
    if (tj.contains("conditions")) {
        const Json& cs = tj["conditions"];
        if (!cs.is_array()) {
            error = where + ".conditions: expected a list";
            return false;
        }
        for (size_t i = 0; i < cs.size(); ++i)
            if (!ReadCondition(cs[i], where + ".conditions[" + std::to_string(i) + "]", ctrl, t, error))
                return false;
    }
    if (tj.contains("exitTime")) {
        if (!ReadNumber(tj["exitTime"], where + ".exitTime", t.exitTime, error)) return false;
        // Negative is the internal mark for no exit time, so a document has to leave the key out
        // to say that.
        if (t.exitTime < 0) {
            error = where + ".exitTime: must not be negative";
            return false;
        }
    }
    if (tj.contains("duration")) {
        if (!ReadNumber(tj["duration"], where + ".duration", t.duration, error)) return false;
        // Stricter than AddTransition, which would quietly raise the value to 0.
        if (t.duration < 0) {
            error = where + ".duration: must not be negative";
            return false;
        }
    }
    if (tj.contains("self")) {
        if (!tj["self"].is_boolean()) {
            error = where + ".self: expected true or false";
            return false;
        }
        t.canTransitionToSelf = tj["self"].get<bool>();
    }
    // Validate makes the same test, but here the message can give the transition's path in the
    // document.
    if (t.conditions.empty() && t.exitTime < 0) {
        error = where + ": needs a trigger, a condition or an exit time";
        return false;
    }
    if (!ctrl.AddTransition(layerIndex, std::move(t))) {
        error = where + ": invalid transition";
        return false;
    }
    return true;
}

} // namespace

// Reads a whole controller into a local one and moves it to `out` at the very end, so a failure at
// any point leaves `out` unchanged. Parameters come first, then for each layer its states, its
// default and its transitions, since each step looks up names set by the ones before.
bool ReadController(const Json& j, const std::string& where, AnimatorController& out, std::string& error) {
    if (!CheckKeys(j, {"name", "parameters", "layers"}, where, error)) return false;
    std::string name;
    if (!ReadText(j, "name", where, name, error, true)) return false;
    if (name.empty()) {
        error = where + ": 'name' must not be empty";
        return false;
    }
    AnimatorController ctrl(name);
    // From here on errors carry the controller's name as well, which helps when a document holds
    // several.
    std::string at = where + " '" + name + "'";
    if (j.contains("parameters")) {
        const Json& ps = j["parameters"];
        if (!ps.is_object()) {
            error = at + ".parameters: expected an object of name: type";
            return false;
        }
        for (auto it = ps.begin(); it != ps.end(); ++it) {
            AnimatorParameterType type;
            if (!ReadParameterType(it.value(), at + ".parameters." + it.key(), type, error)) return false;
            // Declares the parameter with AddParameter's own default values; the document gives
            // only a name and a type.
            if (ctrl.AddParameter(it.key(), type) < 0) {
                error = at + ".parameters: bad name '" + it.key() + "'";
                return false;
            }
        }
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty()) {
        error = at + ": 'layers' must be a non-empty list";
        return false;
    }
    const Json& layers = j["layers"];
    for (size_t li = 0; li < layers.size(); ++li) {
        const Json& lj = layers[li];
        std::string la = at + ".layers[" + std::to_string(li) + "]";
        if (!CheckKeys(lj, {"name", "weight", "default", "states", "transitions"}, la, error)) return false;
        std::string lname;
        if (!ReadText(lj, "name", la, lname, error, true)) return false;
        float weight = 1;
        if (lj.contains("weight")) {
            if (!ReadNumber(lj["weight"], la + ".weight", weight, error)) return false;
            // Checked for layer 0 as well, although the Animator gives that layer a weight of 1
            // regardless.
            if (weight < 0 || weight > 1) {
                error = la + ".weight: must lie in 0..1";
                return false;
            }
        }
        // The reference is used within this pass only; the next pass adds another layer and takes
        // a new one.
        AnimatorLayer& layer = ctrl.AddLayer(lname, weight);
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty()) {
            error = la + ": 'states' must be a non-empty list";
            return false;
        }
        // All states are read before any transition, so a transition may name a state that stands
        // later in the list.
        for (size_t si = 0; si < lj["states"].size(); ++si)
            if (!ReadState(lj["states"][si], la + ".states[" + std::to_string(si) + "]", layer, error))
                return false;
        // Without this key the first state in the list is the default.
        if (lj.contains("default")) {
            std::string def;
            if (!ReadText(lj, "default", la, def, error, true)) return false;
            if (!ctrl.SetDefaultState(li, def)) {
                error = la + ".default: no state '" + def + "'";
                return false;
            }
        }
        if (lj.contains("transitions")) {
            const Json& ts = lj["transitions"];
            if (!ts.is_array()) {
                error = la + ".transitions: expected a list";
                return false;
            }
            // A trigger created by one transition is known to the conditions of later ones, in
            // this layer and the layers after it.
            for (size_t ti = 0; ti < ts.size(); ++ti)
                if (!ReadTransition(ts[ti], la + ".transitions[" + std::to_string(ti) + "]", ctrl, li, error))
                    return false;
        }
    }
    // Catches what the readers let through, such as Greater on a bool or IfNot on a trigger. Its
    // message starts from the controller's name instead of `where`.
    if (!ctrl.Validate(error)) return false;
    out = std::move(ctrl);
    return true;
}

} // namespace animjson
} // namespace engine
