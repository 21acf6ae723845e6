/*
 * Builds shapes as distance functions with a bounding box and blends them into a grid of float
 * colours. Draw and Erase both go through Cover, which visits the pixels in the box, turns the
 * distance at each pixel centre into a coverage from 0 to 1 and hands it to a blend step; ToRgba
 * converts the result to bytes. The basic shapes pad their boxes by at least a pixel, since the
 * soft edge lies partly outside the shape.
 */
#include "engine/art/Picture.h"

#include <algorithm>
#include <cmath>

namespace engine::art {
namespace shapes {

Shape Circle(Vec2 c, float r) {
    return {[=](Vec2 p) { return glm::length(p - c) - r; }, c - Vec2(r + 1), c + Vec2(r + 1)};
}

Shape Ring(Vec2 c, float r, float t) {
    return {[=](Vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; }, c - Vec2(r + t + 1),
            c + Vec2(r + t + 1)};
}

Shape Arc(Vec2 c, float r, float t, float from, float to) {
    const float a0 = from * math::kDeg2Rad, a1 = to * math::kDeg2Rad;
    const Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return {[=](Vec2 p) {
                const Vec2 d = p - c;
                float a = std::atan2(d.y, d.x);
                // atan2 gives -180 to 180 degrees, so the angle is shifted into the turn that
                // starts at a0. For an arc from 200 to 300, straight down comes in as -90 and
                // becomes 270, which is inside.
                while (a < a0)
                    a += 2 * math::kPi;
                while (a > a0 + 2 * math::kPi)
                    a -= 2 * math::kPi;
                if (a <= a1) return std::abs(glm::length(d) - r) - t * 0.5f;
                // Beyond the sweep the nearer end point counts, which makes the round ends.
                return std::min(glm::length(p - e0), glm::length(p - e1)) - t * 0.5f;
            },
            c - Vec2(r + t + 1), c + Vec2(r + t + 1)};
}

Shape Rect(Vec2 c, Vec2 half, float rounding, float degrees) {
    const float s = std::sin(-degrees * math::kDeg2Rad), co = std::cos(-degrees * math::kDeg2Rad);
    const float reach = glm::length(half) + 1;
    return {[=](Vec2 p) {
                Vec2 d = p - c;
                d = Vec2(co * d.x - s * d.y, s * d.x + co * d.y);
                // Measures from a core box shrunk by the rounding, then takes the rounding off
                // again. With half (10, 5) and rounding 2, the local point (10, 0) gives q = (2,
                // -3) and a distance of 2 + 0 - 2 = 0, on the edge.
                const Vec2 q = glm::abs(d) - half + Vec2(rounding);
                return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rounding;
            },
            c - Vec2(reach), c + Vec2(reach)};
}

Shape Segment(Vec2 a, Vec2 b, float t) {
    return {[=](Vec2 p) {
                const Vec2 pa = p - a, ba = b - a;
                const float len2 = glm::dot(ba, ba);
                // A zero-length segment would divide by zero; h stays 0 instead and the shape
                // becomes a dot of diameter t.
                const float h = len2 > 0 ? math::Clamp01(glm::dot(pa, ba) / len2) : 0.0f;
                return glm::length(pa - ba * h) - t * 0.5f;
            },
            glm::min(a, b) - Vec2(t + 1), glm::max(a, b) + Vec2(t + 1)};
}

Shape Polygon(std::vector<Vec2> v) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (Vec2 q : v) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    return {[v = std::move(v)](Vec2 p) {
                float d = glm::dot(p - v[0], p - v[0]);
                float sign = 1;
                for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
                    const Vec2 e = v[j] - v[i], w = p - v[i];
                    const Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
                    d = std::min(d, glm::dot(b, b));
                    // Even-odd test: the sign flips for each edge that a horizontal ray from p
                    // crosses. One end is compared with >= and the other with <, so a corner
                    // shared by two edges is not counted twice.
                    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(d);
            },
            lo - Vec2(1), hi + Vec2(1)};
}

Shape Star(Vec2 c, float outer, float inner, int points, float degrees) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Five points at 90 degrees put tips at 90, 162 and so on, with an inner corner halfway at
        // 126.
        const float a = (degrees + float(i) * 180.0f / float(points)) * math::kDeg2Rad;
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
    }
    return Polygon(std::move(v));
}

Shape Union(Shape a, Shape b) {
    return {[=](Vec2 p) { return std::min(a(p), b(p)); }, glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

Shape Subtract(Shape a, Shape b) {
    // Cutting b out can only take area away, so the box of a is enough.
    return {[=](Vec2 p) { return std::max(a(p), -b(p)); }, a.min, a.max};
}

} // namespace shapes

Picture::Picture(int width, int height, Color fill)
    : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), fill) {}

template <class F> void Picture::Cover(const Shape& shape, F&& apply) {
    const int x0 = std::max(0, int(std::floor(std::max(shape.min.x, -1.0f)))),
              y0 = std::max(0, int(std::floor(std::max(shape.min.y, -1.0f))));
    const int x1 = std::min(m_width, int(std::ceil(std::min(shape.max.x, float(m_width) + 1))));
    const int y1 = std::min(m_height, int(std::ceil(std::min(shape.max.y, float(m_height) + 1))));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            // The edge itself is half covered: a distance of -0.5 or less gives 1, 0 gives 0.5,
            // and 0.5 or more gives 0 and is skipped.
            const float coverage = math::Clamp01(0.5f - shape(p));
            if (coverage > 0) apply(m_pixels[size_t(y) * size_t(m_width) + size_t(x)], p, coverage);
        }
}

void Picture::Draw(const Shape& shape, Color color) {
    Draw(shape, Paint([color](Vec2) { return color; }));
}

void Picture::Draw(const Shape& shape, const Paint& paint) {
    Cover(shape, [&](Color& dst, Vec2 p, float coverage) {
        const Color src = paint(p);
        const float a = src.a * coverage;
        // Source-over on straight alpha. Dividing by outA keeps the colour from darkening: an
        // opaque colour at coverage 0.5 over a clear pixel gives alpha 0.5 with its full colour.
        const float outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
        dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
    });
}

void Picture::Erase(const Shape& shape, float amount) {
    Cover(shape, [&](Color& dst, Vec2, float coverage) { dst.a *= 1 - coverage * math::Clamp01(amount); });
}

void Picture::Fill(const Paint& paint) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = paint(Vec2(float(x) + 0.5f, float(y) + 0.5f));
}

std::vector<uint8_t> Picture::ToRgba() const {
    std::vector<uint8_t> out(m_pixels.size() * 4);
    // Clamped first, as a value out of range would wrap in the cast; 0.5 becomes 127.5 and rounds
    // to 128.
    auto byte = [](float v) { return uint8_t(std::lround(math::Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < m_pixels.size(); ++i) {
        out[i * 4 + 0] = byte(m_pixels[i].r);
        out[i * 4 + 1] = byte(m_pixels[i].g);
        out[i * 4 + 2] = byte(m_pixels[i].b);
        out[i * 4 + 3] = byte(m_pixels[i].a);
    }
    return out;
}

} // namespace engine::art
