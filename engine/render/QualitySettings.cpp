/*
 * Keeps the chosen quality level and the player's render scale in process-wide variables and
 * combines the two on request. Nothing here locks, so calls from several threads need outside
 * ordering.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Log.h"
#include "engine/math/Math.h"

#include <cmath>

namespace engine {
namespace {
int g_level = 2;
unsigned g_revision = 1;
float g_playerScale = 1;
} // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
    static const std::vector<QualityLevel> table = {
        {"Low", 0.5f, false, 0.35f, 350.0f, 0.0f, 0},
        {"Medium", 0.75f, true, 0.7f, 650.0f, 60.0f, 1024},
        {"High", 1.0f, true, 1.0f, 1000.0f, 120.0f, 2048},
    };
    return table;
}

void QualitySettings::SetQualityLevel(int level) {
    const int count = int(levels().size());
    int clamped = math::Clamp(level, 0, count - 1);
    if (clamped != level) Log::Warning(Str("quality level ", level, " does not exist; using ", clamped));
    // Compares the clamped value: asking for 7 while at level 2 logs a warning but leaves the
    // revision alone.
    if (clamped != g_level) ++g_revision;
    g_level = clamped;
}

int QualitySettings::GetQualityLevel() {
    return g_level;
}
const QualityLevel& QualitySettings::current() {
    // The index needs no check because SetQualityLevel() is the only writer of g_level and clamps
    // it.
    return levels()[size_t(g_level)];
}
unsigned QualitySettings::revision() {
    return g_revision;
}

void QualitySettings::SetPlayerRenderScale(float scale) {
    if (std::isnan(scale)) {
        Log::Warning("render scale: refused a value that is not a number");
        return;
    }
    // Does not raise the revision, which counts level changes only.
    g_playerScale = math::Clamp(scale, 0.25f, 1.0f);
}

float QualitySettings::playerRenderScale() {
    return g_playerScale;
}

float QualitySettings::sceneRenderScale() {
    // Medium's 0.75 with a player scale of 0.5 gives 0.375.
    return math::Clamp(current().renderScale * g_playerScale, 0.1f, 1.0f);
}

} // namespace engine
