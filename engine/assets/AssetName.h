#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Whether `name` may name an asset: relative, '/'-separated, no empty, "." or ".." step, no
/// backslash, no drive colon, no control character. Names come from data files and the command
/// line, so a name can never reach outside the asset root. False with a reason naming it.
bool CheckAssetName(std::string_view name, std::string& error);

} // namespace engine
