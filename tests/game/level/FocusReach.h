#pragma once
// What a controller's focus can reach on screen: from the control a focus starts on, the
// nearest-control-that-way steps in the four directions, as the controller takes them.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiSystem.h"

#include <set>
#include <string>
#include <vector>

namespace gametest {

/// The paths (below `root`, or from the canvas with no root) of the controls under `root` that no
/// run of direction steps reaches from the first control. Sliders are crossed as the controller
/// crosses them: a step along a slider's track moves its value until the end, then the focus.
inline std::vector<std::string> UnreachedByFocus(engine::Engine& engine, const engine::GameObject* root) {
    using engine::FocusDirection;
    auto* ui = engine.GetSystem<engine::UiSystem>();
    if (!ui) return {"<no UI system>"};
    std::vector<engine::UiElement*> controls;
    engine::UiFocus::Collect(*ui, root, controls);
    std::vector<engine::UiRect> rects;
    for (engine::UiElement* e : controls) rects.push_back(e->screenRect());
    std::set<int> seen;
    std::vector<int> todo;
    if (const int first = engine::UiFocus::First(rects); first >= 0) todo.push_back(first);
    while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        if (!seen.insert(at).second) continue;
        for (FocusDirection d : {FocusDirection::Up, FocusDirection::Down, FocusDirection::Left, FocusDirection::Right})
            if (const int next = engine::UiFocus::Nearest(rects, rects[size_t(at)], d); next >= 0) todo.push_back(next);
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < controls.size(); ++i) {
        if (seen.count(int(i))) continue;
        std::string path = controls[i]->gameObject().name();
        for (const engine::Transform* t = controls[i]->gameObject().transform().parent();
             t && &t->gameObject() != root; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        out.push_back(path);
    }
    return out;
}

} // namespace gametest
