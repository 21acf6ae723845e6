#pragma once
// A small vector painter for the procedural pictures: shapes are signed distance functions in
// pixels, painted with one pixel of anti-aliasing over what is there. Rows run bottom-up with the
// origin at the bottom-left, as the texture library stores them.
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::art {

/// Signed distance in pixels from a point to a shape's edge (negative inside), with the box it lies
/// in so that painting touches only the pixels it can cover.
struct Shape {
    std::function<float(Vec2)> distance;
    Vec2 min{-1e9f}, max{1e9f};
    float operator()(Vec2 p) const { return distance(p); }
};
/// Colour at a pixel (straight alpha).
using Paint = std::function<Color(Vec2)>;

namespace shapes {
Shape Circle(Vec2 centre, float radius);
/// Ring of `thickness` centred on `radius`.
Shape Ring(Vec2 centre, float radius, float thickness);
/// Part of a ring from `fromDegrees` to `toDegrees` (counter-clockwise from +x), with round ends.
Shape Arc(Vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
/// Rectangle of half size `half` turned by `degrees`, corners rounded by `rounding`.
Shape Rect(Vec2 centre, Vec2 half, float rounding = 0, float degrees = 0);
/// A line of `thickness` with round ends.
Shape Segment(Vec2 a, Vec2 b, float thickness);
/// A closed polygon (any winding, may be concave).
Shape Polygon(std::vector<Vec2> points);
/// A star of `points` tips.
Shape Star(Vec2 centre, float outer, float inner, int points, float degrees = 90);
Shape Union(Shape a, Shape b);
/// `a` with `b` cut out.
Shape Subtract(Shape a, Shape b);
} // namespace shapes

class Picture {
public:
    Picture(int width, int height, Color fill = {0, 0, 0, 0});
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// Paints `shape` with a colour over what is there.
    void Draw(const Shape& shape, Color color);
    void Draw(const Shape& shape, const Paint& paint);
    /// Lowers the alpha inside `shape` by `amount` (1 makes it fully transparent).
    void Erase(const Shape& shape, float amount = 1.0f);
    /// Sets every pixel from a function (backgrounds, vignettes).
    void Fill(const Paint& paint);
    Color At(int x, int y) const { return m_pixels[size_t(y) * size_t(m_width) + size_t(x)]; }
    /// 8-bit RGBA, rows bottom-up.
    std::vector<uint8_t> ToRgba() const;

private:
    int m_width, m_height;
    std::vector<Color> m_pixels;
    template <class F> void Cover(const Shape& shape, F&& apply);
};

} // namespace engine::art
