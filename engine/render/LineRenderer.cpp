/*
 * Registers the line's fields and script methods, and keeps edits to the point list within bounds.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"

#include "engine/core/Log.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(LineRenderer, Component) {
    b.Field("positions", &LineRenderer::positions, "points in order");
    b.Field("useWorldSpace", &LineRenderer::useWorldSpace, "points in world space");
    b.Field("width", &LineRenderer::width, "metres");
    b.Field("color", &LineRenderer::color, "colour");
    b.Method("SetPosition", &LineRenderer::SetPosition);
    b.Method("SetPositionCount", &LineRenderer::SetPositionCount);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    // The size is cast to int so that a negative index is compared as signed.
    if (index < 0 || index >= int(positions.size())) {
        Log::Warning(
            Str("LineRenderer.SetPosition: index ", index, " outside 0..", int(positions.size()) - 1));
        return;
    }
    positions[size_t(index)] = position;
}

void LineRenderer::SetPositionCount(int count) {
    // Existing points stay and new ones start at the origin: going from 2 to 4 keeps both and adds
    // two at (0, 0, 0).
    positions.resize(size_t(std::max(0, count)), Vec3(0));
}

} // namespace engine
