/*
 * Carries saved display options over to the engine. Start applies them once, then Update compares
 * revision numbers each frame and applies again only when they differ. The three static functions
 * turn an option into the number used, and fall back to the unchanged setting for an unknown
 * value.
 */
#include "game/level/AppliedOptions.h"

#include "engine/core/Engine.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/UiSystem.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AppliedOptions, engine::Component) {
    b.Method("Apply", &AppliedOptions::Apply);
}

float AppliedOptions::TextScaleFor(TextSize size) {
    switch (size) {
    case TextSize::Large:
        return 1.25f;
    case TextSize::Largest:
        return 1.5f;
    case TextSize::Normal:
        break;
    }
    return 1.0f;
}

float AppliedOptions::RenderScaleFor(RenderScale scale) {
    switch (scale) {
    case RenderScale::ThreeQuarters:
        return 0.75f;
    case RenderScale::Half:
        return 0.5f;
    case RenderScale::Full:
        break;
    }
    return 1.0f;
}

int AppliedOptions::FrameRateFor(FrameCap cap) {
    switch (cap) {
    case FrameCap::Fps60:
        return 60;
    case FrameCap::Fps30:
        return 30;
    case FrameCap::Unlimited:
        break;
    }
    return 0;
}

void AppliedOptions::Apply() {
    // Noted before the options are read, so Update does not apply the same revision again.
    m_revision = GameOptions::Revision();
    // A run without a UI system skips the text size but still sets the render scale.
    if (auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>())
        ui->SetTextScale(TextScaleFor(GameOptions::As<TextSize>(Option::TextSize)));
    engine::QualitySettings::SetPlayerRenderScale(
        RenderScaleFor(GameOptions::As<RenderScale>(Option::RenderScale)));
}

void AppliedOptions::Start() {
    Apply();
}

void AppliedOptions::Update() {
    if (m_revision != GameOptions::Revision()) Apply();
}

} // namespace game
