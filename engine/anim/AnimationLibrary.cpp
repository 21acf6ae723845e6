/*
 * Stores animation clips and controllers by name in two layers of maps, one belonging to the
 * running engine and one to the process. Registrations and Clear pick a single layer through
 * TheStore, while lookups go through FindIn, which may read both. LoadFile hands its text to
 * LoadJson, which collects everything in local vectors and then passes each entry to the same
 * Register functions that code calls directly.
 */
#include "engine/anim/AnimationLibrary.h"

#include "engine/assets/SdlFile.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <map>
#include <set>

namespace engine {

namespace {
struct Store {
    // std::less<> lets find take a std::string_view as it is, without building a std::string for
    // each lookup.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
Store& Process() {
    // Built on the first call, so a registration made during static initialisation already finds
    // it constructed.
    static Store process;
    return process;
}
/// Where registrations go: the current engine's layer, or the process's when none runs.
Store& TheStore() {
    if (Store* own = Engine::CurrentLocal<Store>()) return *own;
    return Process();
}
/// The named entry of the current engine's layer, else of the process's.
template <class T>
std::shared_ptr<const T> FindIn(std::map<std::string, std::shared_ptr<const T>, std::less<>> Store::*list,
                                std::string_view name) {
    for (const Store* layer : {Engine::CurrentLocal<Store>(), &Process()}) {
        if (!layer) continue;
        auto it = (layer->*list).find(name);
        // The caller becomes a co-owner: an entry replaced or cleared later lives on for as long
        // as a player holds it.
        if (it != (layer->*list).end()) return it->second;
    }
    return nullptr;
}
} // namespace

bool AnimationLibrary::RegisterClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip || clip->name().empty()) {
        Log::Warning("AnimationLibrary: a clip needs a name");
        return false;
    }
    // The std::move is only a cast, so the name is still readable for the key; the pointer is
    // emptied by the assignment itself. Animators that already hold the earlier clip keep it until
    // their controller is set again.
    TheStore().clips[clip->name()] = std::move(clip);
    return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) {
    return FindIn(&Store::clips, name);
}

bool AnimationLibrary::RegisterController(std::shared_ptr<const AnimatorController> controller) {
    std::string error;
    if (!controller || !controller->Validate(error)) {
        Log::Warning("AnimationLibrary: controller refused: " + (controller ? error : std::string("null")));
        return false;
    }
    TheStore().controllers[controller->name()] = std::move(controller);
    return true;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::FindController(std::string_view name) {
    return FindIn(&Store::controllers, name);
}

bool AnimationLibrary::LoadJson(std::string_view text, std::string& error) {
    animjson::Json j;
    if (!animjson::Parse(text, j, error)) return false;
    if (!animjson::CheckKeys(j, {"clips", "controllers"}, "library", error)) return false;
    // Everything is read before anything is registered, so a bad file leaves the library as it was.
    std::vector<AnimationClip> clips;
    std::vector<AnimatorController> controllers;
    // Points into j, so the result is good only while j lives. Null for an absent key skips that
    // list's block.
    auto list = [&](const char* key) -> const animjson::Json* {
        if (!j.contains(key)) return nullptr;
        return &j[key];
    };
    if (const auto* cs = list("clips")) {
        if (!cs->is_array()) {
            error = "library.clips: expected a list";
            return false;
        }
        for (size_t i = 0; i < cs->size(); ++i) {
            AnimationClip clip;
            // The label gives the reason its place: the third clip is read as "clips[2]".
            if (!animjson::ReadClip((*cs)[i], "clips[" + std::to_string(i) + "]", clip, error)) return false;
            clips.push_back(std::move(clip));
        }
    }
    if (const auto* cs = list("controllers")) {
        if (!cs->is_array()) {
            error = "library.controllers: expected a list";
            return false;
        }
        for (size_t i = 0; i < cs->size(); ++i) {
            AnimatorController ctrl;
            if (!animjson::ReadController((*cs)[i], "controllers[" + std::to_string(i) + "]", ctrl, error))
                return false;
            controllers.push_back(std::move(ctrl));
        }
    }
    // Registration replaces by name, so of two clips with the same name in one document the later
    // one stays.
    for (AnimationClip& c : clips)
        RegisterClip(std::move(c));
    for (AnimatorController& c : controllers)
        RegisterController(std::make_shared<const AnimatorController>(std::move(c)));
    return true;
}

bool AnimationLibrary::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!SdlFile::ReadAll(path, size_t{64} << 20, text, error)) return false;
    if (!LoadJson(text, error)) {
        // LoadJson knows only the place inside the document, so the path goes in front, as in
        // "a.json: library.clips: expected a list".
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::string> AnimationLibrary::ClipNames() {
    // The set merges a name held by both layers and sorts the result: "walk", "run" over "run",
    // "idle" gives idle, run, walk.
    std::set<std::string> names;
    for (const Store* layer : {Engine::CurrentLocal<Store>(), &Process()})
        if (layer)
            for (const auto& [name, clip] : layer->clips)
                names.insert(name);
    return {names.begin(), names.end()};
}

void AnimationLibrary::Clear() {
    // Only one layer is emptied, so while an engine runs, names in the process's layer can still
    // be found afterwards.
    TheStore().clips.clear();
    TheStore().controllers.clear();
}

} // namespace engine
