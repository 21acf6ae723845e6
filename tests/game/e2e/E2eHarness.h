#pragma once
// Scripted sessions in the game's real scenes with every player verb, aiming included.
#include "ScenarioHarness.h"

#include "GameAim.h"

#include <cstdlib>

namespace e2e {

/// Every player verb, aiming included, is wired into the sessions.
using gametest::Play;

/// A reading of the result as a number (NaN when it is missing or not a number).
inline double Number(const gametest::Session& s, const std::string& path) {
    const std::string text = s.At(path);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && *end == 0 && !text.empty() ? v : std::nan("");
}

} // namespace e2e
