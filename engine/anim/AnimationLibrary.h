#pragma once
#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;

/// Clips and controllers by name, shared by every player that names them. Main thread only.
///
/// Each engine has a library of its own, which dies with it: what is registered while an engine
/// runs is that engine's alone. Under it lies the process's library, with what is registered while
/// no engine runs; every engine finds those too, its own first.
///
/// A library file is JSON: { "clips": [ <clip>, ... ], "controllers": [ <controller>, ... ] } with
/// the clip form of AnimationClip.h and the controller form of AnimatorController.h; both lists
/// are optional and nothing else may be there. A file is taken whole or not at all.
class AnimationLibrary {
public:
    /// Adds or replaces a clip under its name. A clip without a name is logged and refused.
    static bool RegisterClip(std::shared_ptr<const AnimationClip> clip);
    static bool RegisterClip(AnimationClip clip) {
        return RegisterClip(std::make_shared<const AnimationClip>(std::move(clip)));
    }
    static std::shared_ptr<const AnimationClip> FindClip(std::string_view name);

    /// Adds or replaces a controller under its name; an invalid one (see Validate) is refused.
    static bool RegisterController(std::shared_ptr<const AnimatorController> controller);
    static std::shared_ptr<const AnimatorController> FindController(std::string_view name);

    /// Reads a library document. False with a reason; then nothing of it is registered.
    static bool LoadJson(std::string_view text, std::string& error);
    /// Reads a library file; the reason names the file.
    static bool LoadFile(const std::string& path, std::string& error);

    /// Every clip name found, the current engine's and the process's, in order.
    static std::vector<std::string> ClipNames();
    /// Drops the current engine's clips and controllers (the process's when no engine runs).
    static void Clear();
};

} // namespace engine
