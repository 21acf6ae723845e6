#pragma once
#include "engine/core/GameObject.h"

#include <span>

namespace engine {

enum class LightType { Spot, Directional, Point };
std::span<const EnumEntry> EnumEntries(LightType*);

/// A light source. Directional lights shine along the object's forward axis; spot lights from the
/// object's position along forward within `spotAngle`; point lights in every direction. The first
/// enabled directional light is the sun; up to four spot and point lights nearest each camera
/// light the scene too. Disabled (enabled flag off) lights give no light. A sun with `shadows` on
/// casts the shadows of renderers with castShadows onto lit surfaces within the quality level's
/// shadow distance of the main camera (the first camera tagged "MainCamera", else the first drawn).
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.88f, 1}; ///< linear colour
    float intensity = 1.0f;          ///< multiplies the colour; 0 gives no light
    float range = 10.0f;             ///< metres (spot, point): light fades to 0 at this distance
    float spotAngle = 30.0f;         ///< degrees, full cone angle of a spot light
    bool shadows = false;            ///< the sun casts shadows when the quality level has them (others: none)
};

} // namespace engine
