#pragma once
#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Reads a scene list: [{"name": "Training", "file": "scenes/training.json"}, ...], listed by
/// index in file order. Scene files and their templates are named relative to the asset root the
/// list is read from. Names must be non-empty and unique. False with a reason naming the list and
/// the entry.
bool LoadSceneList(const std::shared_ptr<const AssetReader>& assets, const std::string& listName,
                   std::vector<SceneEntry>& out, std::string& error);
/// The same for a list file named by path: its folder is the asset root (tools and tests).
bool LoadSceneList(const std::string& listFile, std::vector<SceneEntry>& out, std::string& error);

} // namespace engine
