#pragma once
#include "engine/core/Engine.h"

#include <string>
#include <vector>

namespace engine {

/// Reads a scene list file: [{"name": "Training", "file": "scenes/training.json"}, ...], listed by
/// index in file order. Scene files are named relative to the list file's folder, which is also the
/// asset folder their templates are named from. Names must be non-empty and unique. False with a
/// reason naming the file and the entry.
bool LoadSceneList(const std::string& listFile, std::vector<SceneEntry>& out, std::string& error);

} // namespace engine
