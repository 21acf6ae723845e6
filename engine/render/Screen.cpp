#include "engine/render/Screen.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct ScreenSize {
    int width = 1280, height = 720;
};
/// The current engine's screen, or the process's when no engine runs.
ScreenSize& Size() {
    if (ScreenSize* own = Engine::CurrentLocal<ScreenSize>()) return *own;
    static ScreenSize process;
    return process;
}
} // namespace

int Screen::width() {
    return Size().width;
}
int Screen::height() {
    return Size().height;
}
void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) return;
    Size().width = width;
    Size().height = height;
}
} // namespace engine
