#pragma once
#include "engine/core/GameObject.h"

#include <vector>

namespace engine {

/// A flat band through a list of points, turned to face the camera, unlit (aim lines, trails).
class LineRenderer : public Component {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<Vec3> positions; ///< points in order
    bool useWorldSpace = true;   ///< false: points are in the object's local space
    float width = 0.1f;          ///< metres
    Color color{1, 1, 1, 1};

    void SetPosition(int index, Vec3 position); ///< an index outside the list is logged and ignored
    void SetPositionCount(int count);           ///< negative counts are treated as 0
};

} // namespace engine
