#pragma once
// JSON reading shared by the clip, controller and library loaders. Private to engine/anim: include
// it from sources only, so that users of the module do not see the JSON library.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine {
class AnimationClip;
class AnimatorController;

namespace animjson {

using Json = nlohmann::ordered_json;

/// Parses text; false with the parser's reason (and position) on malformed input.
bool Parse(std::string_view text, Json& out, std::string& error);
/// Reads a clip object. Errors are prefixed with `where`.
bool ReadClip(const Json& j, const std::string& where, AnimationClip& out, std::string& error);
/// Reads a controller object. Errors are prefixed with `where`.
bool ReadController(const Json& j, const std::string& where, AnimatorController& out, std::string& error);

/// Fails with "<where>: unknown key <k>" when `j` (an object) has a key outside `allowed`.
bool CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where,
               std::string& error);
/// A finite number; false with a reason otherwise.
bool ReadNumber(const Json& j, const std::string& where, float& out, std::string& error);

} // namespace animjson
} // namespace engine
