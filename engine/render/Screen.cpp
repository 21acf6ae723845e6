#include "engine/render/Screen.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
struct ScreenSize {
    int width = 1280, height = 720;
    bool set = false;
};
ScreenSize& Process() {
    static ScreenSize process;
    return process;
}
/// The current engine's screen once it has been sized, else the process's.
const ScreenSize& Size() {
    if (const ScreenSize* own = Engine::CurrentLocal<ScreenSize>(); own && own->set) return *own;
    return Process();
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
    ScreenSize* own = Engine::CurrentLocal<ScreenSize>();
    ScreenSize& size = own ? *own : Process();
    size = {width, height, true};
}
} // namespace engine
