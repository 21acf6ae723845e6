/*
 * Wraps a drawing function so that the texture library receives width, height and RGBA pixels only
 * when it calls the wrapper.
 */
#include "game/content/ArtHelpers.h"

#include "engine/render/TextureLibrary.h"

namespace game {

void RegisterDrawnPicture(const std::string& name, std::function<engine::art::Picture()> draw) {
    engine::TextureLibrary::RegisterDeferred(
        name,
        [draw = std::move(draw)] {
            const engine::art::Picture p = draw();
            return engine::TextureLibrary::Made{p.width(), p.height(), p.ToRgba()};
        },
        false);
}

} // namespace game
