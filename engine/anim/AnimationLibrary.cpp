#include "engine/anim/AnimationLibrary.h"

#include "engine/assets/SdlFile.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

#include <map>

namespace engine {

namespace {
struct Store {
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};
Store& TheStore() {
    static Store store;
    return store;
}
} // namespace

bool AnimationLibrary::RegisterClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip || clip->name().empty()) {
        Log::Warning("AnimationLibrary: a clip needs a name");
        return false;
    }
    TheStore().clips[clip->name()] = std::move(clip);
    return true;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::FindClip(std::string_view name) {
    auto& clips = TheStore().clips;
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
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
    auto& controllers = TheStore().controllers;
    auto it = controllers.find(name);
    return it == controllers.end() ? nullptr : it->second;
}

bool AnimationLibrary::LoadJson(std::string_view text, std::string& error) {
    animjson::Json j;
    if (!animjson::Parse(text, j, error)) return false;
    if (!animjson::CheckKeys(j, {"clips", "controllers"}, "library", error)) return false;
    // Everything is read before anything is registered, so a bad file leaves the library as it was.
    std::vector<AnimationClip> clips;
    std::vector<AnimatorController> controllers;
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
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<std::string> AnimationLibrary::ClipNames() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : TheStore().clips)
        out.push_back(name);
    return out;
}

void AnimationLibrary::Clear() {
    TheStore().clips.clear();
    TheStore().controllers.clear();
}

} // namespace engine
