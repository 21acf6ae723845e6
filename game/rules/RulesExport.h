#pragma once
#include <string>

namespace game::rules {

/// The table of Rules.h as the JSON text of assets/rules.json, which the scene generator loads
/// (written by the rules_export tool; a test checks that the committed file equals this text).
std::string RulesJson();

} // namespace game::rules
