#include "engine/ui/Image.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image, UiElement) {
    b.Field("m_picture", &Image::m_picture, "picture asset name; empty: plain rectangle");
    b.Field("m_color", &Image::m_color, "tint and alpha");
    b.Field("m_fillAmount", &Image::m_fillAmount, "0..1 shown from the left");
    b.Field("m_raycastTarget", &Image::m_raycastTarget, "takes fingers that go down on it");
    b.Method("SetPicture", &Image::SetPicture);
    b.Method("SetColor", &Image::SetColor);
}

void Image::Draw(UiDrawContext& ctx, const UiRect& rect) {
    const float fill = math::Clamp01(m_fillAmount);
    if (m_color.a <= 0 || fill <= 0) return; // invisible: nothing for the renderer to do
    UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Image);
    c.rect = rect;
    c.rect.w *= fill;
    c.color = m_color;
    c.picture = m_picture;
    c.rotation = ctx.rotation;

    const float band = GetMaterialFloat("_Width");
    if (band > 0) {
        // The shine: a light band slanted across the picture, clipped to it.
        const float centre = rect.x + GetMaterialFloat("_TimeController") * rect.w;
        UiDrawCommand& s = ctx.Add(UiDrawCommand::Kind::Rect);
        s.rect = {centre - band * rect.w * 0.5f, rect.y - rect.h * 0.25f, band * rect.w, rect.h * 1.5f};
        s.color = {1, 1, 1, 0.45f * m_color.a};
        s.rotation = ctx.rotation - 20.0f;
        s.clip = rect;
    }
}

void Image::SetMaterialFloat(const std::string& name, float value) {
    for (auto& p : m_materialFloats)
        if (p.first == name) {
            p.second = value;
            return;
        }
    m_materialFloats.emplace_back(name, value);
}

float Image::GetMaterialFloat(const std::string& name) const {
    for (const auto& p : m_materialFloats)
        if (p.first == name) return p.second;
    return 0;
}

} // namespace engine
