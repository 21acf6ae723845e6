#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

namespace engine {

std::span<const EnumEntry> EnumEntries(LightType*) {
    static const EnumEntry entries[] = {{"Spot", 0}, {"Directional", 1}, {"Point", 2}};
    return entries;
}

ENGINE_DEFINE_COMPONENT(Light, Component) {
    // "type" names the component in scene files, so the light's kind goes by another name there.
    b.Field("lightType", &Light::type, "Spot, Directional or Point");
    b.Field("color", &Light::color, "linear colour");
    b.Field("intensity", &Light::intensity, "multiplies the colour");
    b.Field("range", &Light::range, "metres, spot and point");
    b.Field("spotAngle", &Light::spotAngle, "degrees, full cone");
    b.Field("shadows", &Light::shadows, "casts shadows");
}

} // namespace engine
