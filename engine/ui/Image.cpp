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
}

} // namespace engine
