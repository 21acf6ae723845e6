/*
 * Forwards each static drawing call to the current engine's UiSystem, looked up anew every time,
 * so callers need not hold one.
 */
#include "engine/ui/Overlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Null without a current engine; each drawing function tests for that and then draws nothing.
UiSystem* System() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}
} // namespace

void Overlay::Label(const UiRect& rect, std::string_view text, float fontSize, const Color& color,
                    TextAnchor align) {
    if (UiSystem* ui = System()) ui->OverlayLabel(rect, text, fontSize, color, align);
}
void Overlay::Box(const UiRect& rect, const Color& color) {
    if (UiSystem* ui = System()) ui->OverlayBox(rect, color);
}
void Overlay::Picture(const UiRect& rect, std::string_view picture, const Color& tint) {
    if (UiSystem* ui = System()) ui->OverlayPicture(rect, picture, tint);
}

} // namespace engine
