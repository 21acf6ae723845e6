#pragma once
#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace game {

/// Sweeps a shine band across the image on its object, again and again while the object is
/// enabled: the band runs from Min to Max in shiningTime, hides for 0.1 s and runs again.
class ShiningItem : public engine::Component {
    ENGINE_COMPONENT(ShiningItem)
public:
    float shiningTime = 1.0f; ///< seconds per sweep
    float width = 0.2f;       ///< band width, as the material's "_Width"
    float Max = 0;            ///< "_TimeController" at the end of a sweep
    float Min = 0;            ///< "_TimeController" at the start of a sweep
    engine::Handle<engine::Image> sr; ///< the image on the same object, found when the effect starts

protected:
    void OnEnable() override;
    void Start() override;

private:
    engine::Routine Sweep();
    void Begin();
};

} // namespace game
