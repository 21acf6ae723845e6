#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
}

namespace game {

/// A small image on the screen overlay over a target's projected position. When the target is off
/// screen or behind the player it stays pinned inside the screen, no closer to an edge than half its
/// own size. It is removed 0.5 s after its target object is destroyed. It takes the look of the
/// player's marker palette at start and again whenever the options change.
class TargetMarker : public engine::Component {
    ENGINE_COMPONENT(TargetMarker)
public:
    engine::Handle<engine::Image> img;         ///< the marker's own image (taken at start)
    engine::Handle<engine::GameObject> Target; ///< the target followed
    engine::Handle<engine::GameObject> player; ///< reference point and facing for the behind test
    float minX = 0;                            ///< allowed range of the marker centre, pixels
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    engine::Vec2 pos{0, 0}; ///< the marker centre being computed, pixels
    bool once = false;      ///< a removal check is pending

    /// The delayed removal check.
    void Timed();

    /// One placement for a given screen size, camera projection and positions (what Update does).
    /// Returns the marker centre.
    engine::Vec2 Place(engine::Vec2 projected, const engine::Vec3& targetPos, const engine::Vec3& playerPos,
                       const engine::Vec3& playerForward, int screenWidth, int screenHeight,
                       engine::Vec2 markerSize);

    /// Takes the look of the saved marker palette (the template's own look for Standard).
    void ApplyPalette();

protected:
    void Start() override;
    void Update() override;

private:
    std::string m_templatePicture; ///< the template's look, kept for the Standard palette
    engine::Color m_templateColor{1, 1, 1, 1};
    bool m_haveTemplateLook = false;
    uint32_t m_paletteRevision = 0; ///< GameOptions::Revision() when the palette was last applied
};

} // namespace game
