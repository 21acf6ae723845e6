#pragma once
#include "engine/ui/UiElement.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A picture (or a plain coloured rectangle) filling its object's rectangle.
class Image : public UiElement {
    ENGINE_COMPONENT(Image)
public:
    std::string m_picture;        ///< picture asset name; empty draws a plain rectangle in m_color
    Color m_color{1, 1, 1, 1};    ///< tint and alpha (0 draws nothing)
    float m_fillAmount = 1;       ///< 0..1: the part shown, growing from the left edge
    bool m_raycastTarget = false; ///< takes fingers that go down on it, so nothing beneath gets them
    /// Width over height the picture keeps; 0 stretches it over the rectangle. Kept, the picture is
    /// drawn to the rectangle's height and centred across it (cut at the rectangle's sides when it
    /// is wider), so a round shape in it stays round on every screen.
    float m_aspect = 0;
    Color m_borderColor{0, 0, 0, 0}; ///< with m_aspect: fills the rectangle's sides the picture leaves

    const std::string& picture() const { return m_picture; }
    void SetPicture(std::string picture) { m_picture = std::move(picture); }
    const Color& color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    void SetFillAmount(float amount) { m_fillAmount = math::Clamp01(amount); }

    /// Float parameters of the picture's material. The shine material reads "_Width" (band
    /// width as a part of the image's width; 0 hides the band) and "_TimeController" (the band's
    /// centre, 0 at the left edge, 1 at the right): a light band over the picture, in its shape.
    void SetMaterialFloat(const std::string& name, float value);
    /// 0 for a parameter never set.
    float GetMaterialFloat(const std::string& name) const;

    PointerRole pointerRole() const override {
        return m_raycastTarget ? PointerRole::Blocker : PointerRole::None;
    }
    void Draw(UiDrawContext& ctx, const UiRect& rect) override;

private:
    std::vector<std::pair<std::string, float>> m_materialFloats;
};

} // namespace engine
