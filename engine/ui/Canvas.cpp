/*
 * Works out how many pixels a canvas unit covers, and registers the canvas with the engine's
 * UiSystem while it is enabled. Both hooks do nothing without a current engine or UI system.
 * Invalid scale settings fall back to 1 instead of failing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {

namespace {
const EnumEntry kScaleModes[] = {{"ConstantPixelSize", int(CanvasScaleMode::ConstantPixelSize)},
                                 {"ScaleWithScreenSize", int(CanvasScaleMode::ScaleWithScreenSize)}};
}

std::span<const EnumEntry> EnumEntries(CanvasScaleMode*) {
    return kScaleModes;
}

ENGINE_DEFINE_COMPONENT(Canvas, Component) {
    b.Field("m_scaleMode", &Canvas::m_scaleMode, "ConstantPixelSize or ScaleWithScreenSize");
    b.Field("m_referenceResolution", &Canvas::m_referenceResolution, "pixels the layout was made for");
    b.Field("m_matchWidthOrHeight", &Canvas::m_matchWidthOrHeight, "0 width .. 1 height");
    b.Field("m_scaleFactor", &Canvas::m_scaleFactor, "pixels per unit, constant mode");
    b.Field("m_sortingOrder", &Canvas::m_sortingOrder, "higher draws on top");
}

float Canvas::ComputeScale(int screenWidth, int screenHeight) const {
    // One flag serves both complaints, so a canvas logs only the first, however often its scale is
    // asked for.
    auto refuse = [this](const char* why) {
        if (!m_warned) Log::Warning(Str("Canvas ", gameObject().name(), ": ", why, "; using scale 1"));
        m_warned = true;
        return 1.0f;
    };
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return m_scaleFactor > 0 && std::isfinite(m_scaleFactor) ? m_scaleFactor
                                                                 : refuse("scale factor not positive");
    if (!(m_referenceResolution.x > 0 && m_referenceResolution.y > 0))
        return refuse("reference resolution not positive");
    // A screen without area is not a fault of the settings, so it gives 1 without a warning. It
    // also keeps zero and negative ratios away from log2.
    if (screenWidth < 1 || screenHeight < 1) return 1.0f;
    const float match = math::Clamp01(m_matchWidthOrHeight);
    const float logW = std::log2(float(screenWidth) / m_referenceResolution.x);
    const float logH = std::log2(float(screenHeight) / m_referenceResolution.y);
    // The blend is a weighted geometric mean. At match 0.5 a 2560 x 720 screen against 1280 x 720
    // has logs 1 and 0, giving 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

void Canvas::OnEnable() {
    if (Engine::HasCurrent())
        if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (Engine::HasCurrent())
        if (UiSystem* ui = Engine::Current().GetSystem<UiSystem>()) ui->UnregisterCanvas(this);
}

} // namespace engine
