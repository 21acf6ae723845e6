#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_DEFINE_COMPONENT(Image, UiElement) {
    b.Field("m_picture", &Image::m_picture, "picture asset name; empty: plain rectangle");
    b.Field("m_color", &Image::m_color, "tint and alpha");
    b.Field("m_fillAmount", &Image::m_fillAmount, "0..1 shown from the left");
    b.Field("m_raycastTarget", &Image::m_raycastTarget, "takes fingers that go down on it");
    b.Field("m_aspect", &Image::m_aspect, "width over height the picture keeps; 0 stretches");
    b.Field("m_borderColor", &Image::m_borderColor, "with m_aspect: the sides the picture leaves");
    b.Method("SetPicture", &Image::SetPicture);
    b.Method("SetColor", &Image::SetColor);
}

void Image::Draw(UiDrawContext& ctx, const UiRect& rect) {
    const float fill = math::Clamp01(m_fillAmount);
    if (m_color.a <= 0 || fill <= 0) return; // invisible: nothing for the renderer to do
    if (m_aspect > 0 && std::isfinite(m_aspect) && ctx.rotation == 0 && fill >= 1 && rect.h > 0) {
        // The picture's own shape, at the rectangle's height, centred; the sides it leaves are
        // filled, and what it has beyond the rectangle is cut.
        const float width = rect.h * m_aspect;
        const UiRect shown{rect.x + (rect.w - width) * 0.5f, rect.y, width, rect.h};
        if (m_borderColor.a > 0 && shown.x > rect.x) {
            const float side = shown.x - rect.x;
            for (const UiRect& bar : {UiRect{rect.x, rect.y, side, rect.h}, UiRect{shown.x + width, rect.y, side, rect.h}}) {
                UiDrawCommand& b = ctx.Add(UiDrawCommand::Kind::Image);
                b.rect = bar;
                b.color = m_borderColor;
            }
        }
        UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Image);
        c.rect = shown;
        c.color = m_color;
        c.picture = m_picture;
        if (shown.x < rect.x) c.clip = rect;
        return;
    }
    UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Image);
    c.rect = rect;
    c.rect.w *= fill;
    c.color = m_color;
    c.picture = m_picture;
    c.rotation = ctx.rotation;

    const float band = GetMaterialFloat("_Width");
    if (band > 0 && ctx.rotation == 0) {
        // The shine: the picture drawn again, brighter, through a strip at "_TimeController", so
        // the band keeps to the picture's own shape.
        const UiRect shown = c.rect; // copied: adding a command may move the list
        const float centre = shown.x + GetMaterialFloat("_TimeController") * shown.w;
        const float left = std::max(shown.x, centre - band * rect.w * 0.5f);
        const float right = std::min(shown.x + shown.w, centre + band * rect.w * 0.5f);
        if (right > left) {
            UiDrawCommand& s = ctx.Add(UiDrawCommand::Kind::Image);
            s.rect = shown;
            s.picture = m_picture;
            s.color = {1, 1, 1, 0.5f * m_color.a};
            s.clip = {left, shown.y, right - left, shown.h};
        }
    }
}

void Image::SetMaterialFloat(const std::string& name, float value) {
    // A known name is overwritten in place, which keeps one entry per name.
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
