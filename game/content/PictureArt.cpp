/*
 * Draws scope overlays, icons, badges, buttons, switches and markers in code, by laying shapes
 * over one another on a Picture. RegisterPictures ties each name to a lambda that calls a painter
 * with its index, name or state, and ProceduralPictureNames lists the same names, so a new picture
 * needs an entry in both. Coordinates are in pixels with y pointing up. Later draws cover earlier
 * ones, so the order of calls inside a painter is its layering and can't be shuffled freely.
 */
#include "game/content/PictureArt.h"

#include "game/content/ArtHelpers.h"

#include "engine/art/Picture.h"
#include "engine/render/TextureLibrary.h"

#include <cmath>
#include <functional>

namespace game {
using namespace engine;
namespace {

using namespace art::shapes;
using art::Picture;
using art::Shape;

const Color kInk{0, 0, 0, 1};
const Color kRed = Rgb(230, 30, 20);

/// Drawn the first time something shows it: a headless run never pays for the pictures.
// --- scope overlays -------------------------------------------------------------------------------

struct Scope {
    // Draws reticle parts onto a picture it only refers to, so the picture must outlive it.
    // Positions are in lens radii from the centre c, but widths and dot radii are in pixels: a
    // larger overlay spreads the reticle without thickening its lines.
    Picture& pic;
    Vec2 c;
    float r;
    Vec2 At(float x, float y) const { return c + Vec2(x, y) * r; }
    void Line(float x0, float y0, float x1, float y1, float width, Color col = kInk) {
        pic.Draw(Segment(At(x0, y0), At(x1, y1), width), col);
    }
    void Post(float x0, float y0, float x1, float y1, float width, Color col = kInk) {
        // Square-ended thick bar.
        const Vec2 a = At(x0, y0), b = At(x1, y1), mid = (a + b) * 0.5f, d = b - a;
        const float len = glm::length(d);
        // The bar is a rectangle around the midpoint with half its length and half its width as
        // extents, turned to the direction of d; Rect takes that angle in degrees, hence the
        // conversion from atan2's radians.
        pic.Draw(Rect(mid, {len * 0.5f, width * 0.5f}, 0, std::atan2(d.y, d.x) * math::kRad2Deg), col);
    }
    void Dot(float x, float y, float radius, Color col = kInk) { pic.Draw(Circle(At(x, y), radius), col); }
    void Cross(float width) {
        Line(-1, 0, 1, 0, width);
        Line(0, -1, 0, 1, width);
    }
    // The posts start at from and run to 1.05 radii, just past the rim, so their outer ends vanish
    // in the black around the lens.
    void OuterPosts(float from, float width, bool top = true) {
        Post(-1.05f, 0, -from, 0, width);
        Post(from, 0, 1.05f, 0, width);
        Post(0, -1.05f, 0, -from, width);
        if (top) Post(0, from, 0, 1.05f, width);
    }
};

Picture ScopeBase() {
    Picture p(kScopeOverlayWidth, kScopeOverlayHeight);
    const Vec2 c(kScopeOverlayWidth * 0.5f, kScopeOverlayHeight * 0.5f);
    const float r = kScopeOverlayHeight * 0.48f;
    // Opaque black outside the lens; inside, glass that darkens toward the rim.
    p.Fill([=](Vec2 q) {
        const float d = glm::length(q - c) / r;
        // (d - 1) * r is the distance from the rim in pixels, so alpha climbs from 0 to 1 across
        // the one pixel centred on the rim and smooths the edge.
        const float edge = math::Clamp01((d - 1.0f) * r + 0.5f);
        // The darkening starts at 0.8 of the radius and reaches at most 0.8 alpha: at d = 0.9 it
        // is 0.5 * 0.8 = 0.4. Outside the lens edge is 1 and wins the max, so the surround is
        // fully opaque.
        const float vignette = math::SmoothStep(0.0f, 1.0f, math::InverseLerp(0.8f, 1.0f, d)) * 0.8f;
        return Color{0, 0, 0, std::max(edge, vignette)};
    });
    return p;
}

Picture ScopeOverlay(int index) {
    Picture p = ScopeBase();
    // Centre and radius must match those in ScopeBase, or the reticle would sit off the lens.
    Scope s{p, Vec2(kScopeOverlayWidth * 0.5f, kScopeOverlayHeight * 0.5f), kScopeOverlayHeight * 0.48f};
    // Indices 0 to 6 have their own case; 7, the last one registered, takes the default branch, as
    // would any other value.
    switch (index) {
    case 0: // duplex: heavy outer posts, fine centre
        s.OuterPosts(0.3f, 11);
        // The fine lines reach 0.31 while the posts start at 0.3, and this small overlap keeps a
        // gap from showing at the joint.
        s.Line(-0.31f, 0, 0.31f, 0, 2);
        s.Line(0, -0.31f, 0, 0.31f, 2);
        break;
    case 1: // mil-dot
        s.OuterPosts(0.78f, 9);
        s.Cross(2);
        for (int k = 1; k <= 4; ++k) {
            // Dots fall at 0.15, 0.30, 0.45 and 0.60 radii on each arm, all short of the posts,
            // which begin at 0.78.
            const float o = float(k) * 0.15f;
            s.Dot(o, 0, 4.5f);
            s.Dot(-o, 0, 4.5f);
            s.Dot(0, o, 4.5f);
            s.Dot(0, -o, 4.5f);
        }
        break;
    case 2: { // German post: pointed post from below, side bars short of the centre
        s.Post(-1.05f, 0, -0.1f, 0, 13);
        s.Post(0.1f, 0, 1.05f, 0, 13);
        const Vec2 tip = s.At(0, 0), base = s.At(0, -0.25f);
        // The post narrows from 16 pixels wide at a quarter radius below the centre to a point
        // exactly on it; below that its sides run straight down past the rim.
        p.Draw(Polygon({tip, base + Vec2(8, 0), s.At(0, -1.05f) + Vec2(8, 0), s.At(0, -1.05f) - Vec2(8, 0),
                        base - Vec2(8, 0)}),
               kInk);
        break;
    }
    case 3: // ranging: holdover bars below the centre and a stadia ladder
        s.OuterPosts(0.55f, 9);
        s.Line(-0.55f, 0, 0.55f, 0, 2);
        s.Line(0, -0.55f, 0, 0.55f, 2);
        for (int k = 1; k <= 5; ++k) {
            // Bars get shorter as they go down: the first is at y = -0.09 with a half length of
            // 0.138, the fifth at -0.45 with 0.05. A sixth would still have a positive length
            // (0.028), an eighth would not.
            const float y = -0.09f * float(k), half = 0.16f - 0.022f * float(k);
            s.Line(-half, y, half, y, 2);
        }
        for (int k = 1; k <= 4; ++k) {
            s.Line(-0.12f * float(k), -0.025f, -0.12f * float(k), 0.025f, 2);
            s.Line(0.12f * float(k), -0.025f, 0.12f * float(k), 0.025f, 2);
        }
        s.Line(-0.5f, -0.35f, -0.22f, -0.35f, 2);
        s.Line(-0.5f, -0.28f, -0.22f, -0.28f, 2);
        // Eight ticks stand on the lower rail from x = -0.5 to -0.5 + 7 * 0.04 = -0.22, which are
        // the rail's two ends. Odd ticks rise 0.03 and even ones 0.015.
        for (int k = 0; k <= 7; ++k)
            s.Line(-0.5f + 0.04f * float(k), -0.35f, -0.5f + 0.04f * float(k), -0.32f - (k % 2 ? 0 : 0.015f),
                   1.5f);
        break;
    case 4: // circle and dot
        s.OuterPosts(0.5f, 10);
        // Ring takes its radius in pixels, so the fraction is multiplied by s.r here; the lines
        // around it start at 0.2 and leave a gap outside the ring at 0.16.
        p.Draw(Ring(s.c, 0.16f * s.r, 2.5f), kInk);
        s.Line(-0.5f, 0, -0.2f, 0, 2);
        s.Line(0.2f, 0, 0.5f, 0, 2);
        s.Line(0, -0.5f, 0, -0.2f, 2);
        s.Line(0, 0.2f, 0, 0.5f, 2);
        s.Dot(0, 0, 3.5f);
        break;
    case 5: // chevron over a graduated drop line
        s.Post(-1.05f, 0, -0.12f, 0, 7);
        s.Post(0.12f, 0, 1.05f, 0, 7);
        s.Post(0, -1.05f, 0, -0.6f, 9);
        s.Line(0, -0.6f, 0, -0.07f, 2);
        // Marks go from y = -0.15 to -0.55, staying on the fine line, which ends at -0.6 where the
        // thick post takes over.
        for (int k = 1; k <= 6; ++k)
            s.Line(-0.03f, -0.07f - 0.08f * float(k), 0.03f, -0.07f - 0.08f * float(k), 2);
        s.Line(0, 0, -0.05f, -0.07f, 3);
        s.Line(0, 0, 0.05f, -0.07f, 3);
        break;
    case 6: // tactical grid with a lit centre
        s.OuterPosts(0.7f, 8);
        s.Cross(1.6f);
        for (int k = 1; k <= 11; ++k) {
            // The test for multiples of five comes first, so k = 5 gets the long mark although it
            // is odd. The eleven marks end at 0.66 radii, just inside the posts at 0.7.
            const float o = 0.06f * float(k), h = (k % 5 == 0) ? 0.04f : (k % 2 ? 0.015f : 0.025f);
            s.Line(o, -h, o, h, 1.6f);
            s.Line(-o, -h, -o, h, 1.6f);
            s.Line(-h, -o, h, -o, 1.6f);
            s.Line(-h, o, h, o, 1.6f);
        }
        s.Dot(0, 0, 4, kRed);
        break;
    default: { // heavy: thick open cross, range arcs and a red chevron
        s.OuterPosts(0.2f, 14);
        s.Line(-0.2f, 0, -0.04f, 0, 3);
        s.Line(0.04f, 0, 0.2f, 0, 3);
        s.Line(0, 0.04f, 0, 0.2f, 3);
        for (int k = 0; k < 3; ++k)
            p.Draw(Arc(s.c, (0.36f + 0.1f * float(k)) * s.r, 2, 230, 310), kInk);
        // Five spokes from 240 to 300 degrees, centred on straight down (270). They run from 0.34
        // to 0.58 radii and so cross all three arcs, whose radii are 0.36, 0.46 and 0.56.
        for (int k = 0; k < 5; ++k) {
            const float a = (240 + 15 * float(k)) * math::kDeg2Rad;
            s.Line(0.34f * std::cos(a), 0.34f * std::sin(a), 0.58f * std::cos(a), 0.58f * std::sin(a), 1.5f);
        }
        // The chevron's apex is the exact centre, the aiming point, and the rest hangs below it.
        // Its offsets are in pixels, so its size does not follow the lens radius.
        p.Draw(Polygon({s.c, s.c + Vec2(-9, -15), s.c + Vec2(0, -10), s.c + Vec2(9, -15)}), kRed);
        break;
    }
    }
    return p;
}

// --- icons ----------------------------------------------------------------------------------------

constexpr int kIcon = 128;
const Color kWhite{1, 1, 1, 1};

// A soft dark shadow under the glyph keeps it readable over a bright sky.
void Glyph(Picture& p, const Shape& s, Color col) {
    // Sampling s at q + (-3, 3) moves the shadow 3 pixels right and down, and taking 1.5 off the
    // distance fattens it. The bounds grow by 6 to hold both (3 + 1.5 = 4.5); tighter ones could
    // clip it. The lambda holds its own copy of s.
    Shape shadow{[s](Vec2 q) { return s(q + Vec2(-3, 3)) - 1.5f; }, s.min - Vec2(6), s.max + Vec2(6)};
    p.Draw(shadow, Color{0, 0, 0, 0.45f});
    p.Draw(s, col);
}

// A name that matches no branch comes back with nothing drawn on it, so each entry of kIcons needs
// a branch here.
Picture Icon(const std::string& name) {
    Picture p(kIcon, kIcon);
    const Vec2 c(64, 64);
    if (name == "icon_fire") {
        Shape s = Ring(c, 38, 9);
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * 90.0f * math::kDeg2Rad;
            const Vec2 d(std::cos(a), std::sin(a));
            // The parts are merged into one shape before Glyph is called, so they share one
            // shadow; separate calls would drop the shadow of a later part onto an earlier one.
            s = Union(s, Segment(c + d * 24.0f, c + d * 56.0f, 8));
        }
        Glyph(p, Union(s, Circle(c, 7)), kWhite);
    } else if (name == "icon_pause") {
        Glyph(p, Union(Rect({46, 64}, {11, 38}, 4), Rect({82, 64}, {11, 38}, 4)), kWhite);
    } else if (name == "icon_reload") {
        // 0.35 radians is about 20 degrees, inside the opening the arc leaves between 330 and 40
        // degrees, so the arrowhead fills that gap and points down.
        const Vec2 tip = c + Vec2(std::cos(0.35f), std::sin(0.35f)) * 38.0f;
        Glyph(p,
              Union(Arc(c, 38, 11, 40, 330),
                    Polygon({tip + Vec2(-20, 6), tip + Vec2(20, 6), tip + Vec2(0, -20)})),
              kWhite);
    } else if (name == "icon_zoom") {
        Shape s = Union(Ring({56, 72}, 30, 9), Segment({78, 50}, {108, 20}, 15));
        s = Union(s, Union(Rect({56, 72}, {16, 4}), Rect({56, 72}, {4, 16})));
        Glyph(p, s, kWhite);
    } else if (name == "icon_cash") {
        Glyph(p, Circle(c, 48), Rgb(240, 190, 40));
        p.Draw(Ring(c, 40, 4), Rgb(190, 130, 20));
        const Color dark = Rgb(150, 95, 10);
        // Two arcs form an S. The upper ends at 270 degrees, at y = 76 - 13 = 63, and the lower
        // ends at 450, that is 90 degrees, at y = 50 + 13 = 63, so they meet at (64, 63). Writing
        // 450 keeps the sweep running upward from 200.
        p.Draw(Arc({64, 76}, 13, 7, 20, 270), dark);
        p.Draw(Arc({64, 50}, 13, 7, 200, 450), dark);
        p.Draw(Rect({64, 63}, {3.5f, 32}), dark);
    } else if (name == "icon_gem") {
        const std::vector<Vec2> outline{{24, 80}, {44, 104}, {84, 104}, {104, 80}, {64, 22}};
        Glyph(p, Polygon(outline), Rgb(40, 200, 230));
        // The facets are drawn straight onto the outline, without Glyph, so that no shadow falls
        // inside the gem.
        p.Draw(Polygon({{24, 80}, {44, 104}, {84, 104}, {104, 80}}), Rgb(140, 235, 250));
        p.Draw(Polygon({{44, 80}, {64, 104}, {84, 80}, {64, 30}}), Rgb(90, 220, 245));
        p.Draw(Segment({24, 80}, {104, 80}, 2), Rgb(20, 130, 170));
    } else if (name == "icon_kill") {
        Shape skull = Union(Circle({64, 72}, 36), Rect({64, 36}, {22, 16}, 6));
        Glyph(p, skull, kWhite);
        p.Draw(Circle({50, 72}, 10), kInk);
        p.Draw(Circle({78, 72}, 10), kInk);
        p.Draw(Polygon({{64, 58}, {58, 46}, {70, 46}}), kInk);
        for (float x : {54.0f, 64.0f, 74.0f})
            p.Draw(Rect({x, 28}, {2, 8}), kInk);
    } else if (name == "icon_clock") {
        Glyph(p, Ring(c, 44, 9), kWhite);
        p.Draw(Segment(c, c + Vec2(0, 30), 8), kWhite);
        p.Draw(Segment(c, c + Vec2(22, -10), 8), kWhite);
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 30.0f * math::kDeg2Rad;
            p.Draw(Circle(c + Vec2(std::cos(a), std::sin(a)) * 32.0f, 2.5f), kWhite);
        }
    }
    return p;
}

// --- badges ---------------------------------------------------------------------------------------

Picture Badge(int n) {
    // n must be 0 to 4, because it indexes both five-entry colour tables directly.
    Picture p(256, 256);
    const Color metals[5][2] = {{Rgb(205, 127, 50), Rgb(120, 65, 25)},
                                {Rgb(220, 222, 228), Rgb(120, 125, 135)},
                                {Rgb(255, 210, 60), Rgb(170, 110, 10)},
                                {Rgb(180, 230, 240), Rgb(60, 120, 150)},
                                {Rgb(255, 90, 110), Rgb(140, 10, 40)}};
    const Color ribbons[5] = {Rgb(40, 110, 60), Rgb(40, 70, 160), Rgb(170, 30, 30), Rgb(90, 40, 140),
                              Rgb(20, 20, 24)};
    // Ribbon tails behind the medal.
    for (float side : {-1.0f, 1.0f}) {
        // side mirrors the tail about x = 128. The narrow ends cross at y = 150, where the disc
        // drawn afterwards hides them, and only the spread ends toward y = 250 stay in view.
        p.Draw(Polygon({{128 + side * 10, 150},
                        {128 + side * 62, 250},
                        {128 + side * 28, 250},
                        {128 - side * 18, 150}}),
               ribbons[n]);
        p.Draw(Segment({128 + side * 40, 250}, {128 + side * 2, 160}, 3), Color{1, 1, 1, 0.35f});
    }
    const Vec2 c(128, 112);
    const Color light = metals[n][0], dark = metals[n][1];
    // The rim goes from dark at the bottom to light at the top, while the face drawn over it goes
    // the other way, up to 60% dark. The opposed gradients make the face look sunken within the
    // rim.
    p.Draw(Circle(c, 92),
           [=](Vec2 q) { return Color::Lerp(dark, light, math::Clamp01((q.y - c.y + 92) / 184.0f)); });
    p.Draw(Ring(c, 78, 6), dark);
    p.Draw(Circle(c, 72),
           [=](Vec2 q) { return Color::Lerp(light, dark, math::Clamp01((q.y - c.y + 72) / 144.0f) * 0.6f); });
    if (n == 0) {
        // Training: a target.
        p.Draw(Ring(c, 46, 10), dark);
        p.Draw(Ring(c, 24, 10), dark);
        p.Draw(Circle(c, 8), dark);
    } else {
        for (int k = 0; k < n; ++k) {
            const float spread = n == 2 ? 64.0f : 40.0f;
            // Stars are centred as a row: for n = 4 the offsets from c.x are -60, -20, 20 and 60.
            // With three or more, the two outermost sit 12 pixels lower than the rest, which bends
            // the row into an arch.
            const float x = c.x + (float(k) - float(n - 1) * 0.5f) * spread;
            const float y = c.y + ((n > 2 && (k == 0 || k == n - 1)) ? -8.0f : 4.0f);
            p.Draw(Star({x, y}, n > 2 ? 22.0f : 30.0f, n > 2 ? 9.0f : 12.0f, 5), dark);
        }
    }
    // A highlight across the top of the medal.
    p.Draw(Arc(c, 84, 5, 100, 160), Color{1, 1, 1, 0.55f});
    return p;
}

// --- buttons --------------------------------------------------------------------------------------

enum class State { Normal, Pressed, Disabled };

Color Grey(Color c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // Brightness is squeezed into 0.1 to 0.9, so black becomes dark grey and white a light grey,
    // and a disabled button loses contrast as well as colour. Alpha is kept.
    return {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a};
}

// lo and hi are the corners of inner; only their y values are used, to stretch the gradient over
// the face, and they must differ because their difference is the divisor.
void ButtonFace(Picture& p, const Shape& outer, const Shape& inner, Vec2 lo, Vec2 hi, State state) {
    Color top = Rgb(250, 250, 250), bottom = Rgb(200, 204, 212), rim = Rgb(90, 96, 110);
    if (state == State::Pressed) {
        // Pressed turns the gradient over, darker at the top than at the bottom, so the face looks
        // pushed in.
        top = Rgb(180, 184, 192);
        bottom = Rgb(220, 224, 230);
    }
    if (state == State::Disabled) {
        top = Grey(top);
        bottom = Grey(bottom);
        rim = Grey(rim);
        top.a = bottom.a = rim.a = 0.6f;
    }
    // The shadow is the outer shape moved 4 pixels down, so only the lower bound has to grow.
    p.Draw(Shape{[outer](Vec2 q) { return outer(q + Vec2(0, 4)); }, outer.min - Vec2(0, 4), outer.max},
           Color{0, 0, 0, 0.3f});
    p.Draw(outer, rim);
    p.Draw(inner,
           [=](Vec2 q) { return Color::Lerp(bottom, top, math::Clamp01((q.y - lo.y) / (hi.y - lo.y))); });
}

Picture RoundButton(State state) {
    Picture p(128, 128);
    // The centre is 2 pixels above the middle to make room for the shadow: the disc spans y 8 to
    // 124 and its shadow reaches down to 4, leaving 4 pixels free at both ends. RectButton does
    // the same with 50 in a height of 96.
    const Vec2 c(64, 66);
    ButtonFace(p, Circle(c, 58), Circle(c, 53), c - Vec2(53), c + Vec2(53), state);
    if (state != State::Pressed) p.Draw(Arc(c, 44, 6, 110, 160), Color{1, 1, 1, 0.7f});
    return p;
}

Picture RectButton(State state) {
    Picture p(256, 96);
    const Vec2 c(128, 50);
    ButtonFace(p, Rect(c, {122, 42}, 20), Rect(c, {117, 37}, 16), c - Vec2(117, 37), c + Vec2(117, 37),
               state);
    if (state != State::Pressed) p.Draw(Rect({128, 76}, {100, 3}, 3), Color{1, 1, 1, 0.7f});
    return p;
}

Picture Switch(bool on) {
    Picture p(128, 64);
    p.Draw(Rect({64, 32}, {60, 28}, 28), Rgb(60, 64, 72));
    p.Draw(Rect({64, 32}, {56, 24}, 24), on ? Rgb(60, 190, 90) : Rgb(150, 154, 160));
    // Both knob positions lie 28 pixels from the middle: 64 + 28 = 92 and 64 - 28 = 36.
    const Vec2 knob(on ? 92.0f : 36.0f, 32);
    p.Draw(Circle(knob + Vec2(0, -2), 22), Color{0, 0, 0, 0.3f});
    p.Draw(Circle(knob, 21), [=](Vec2 q) {
        return Color::Lerp(Rgb(215, 218, 224), Rgb(255, 255, 255), math::Clamp01((q.y - 11) / 42.0f));
    });
    return p;
}

Picture TargetMarker() {
    Picture p(64, 64);
    // The marker's centre sits on the target's feet: the arrow stands under it and points up at
    // them, and the upper half stays clear, so nothing of the marker covers the person it marks.
    const std::vector<Vec2> arrow{{8, 2}, {56, 2}, {32, 30}};
    p.Draw(Polygon(arrow), Rgb(255, 255, 255));
    p.Draw(Polygon({{16, 6.5f}, {48, 6.5f}, {32, 23}}), Rgb(235, 30, 30));
    return p;
}

} // namespace

// Stands between two unnamed namespaces because, unlike the painters around it, it has external
// linkage and can be called from other source files.
Picture PlainTargetMarker() {
    Picture p(64, 64);
    p.Draw(Polygon({{5, 1}, {59, 1}, {32, 30}}), Rgb(18, 18, 22));
    p.Draw(Polygon({{15, 6}, {49, 6}, {32, 23.5f}}), Rgb(255, 255, 255));
    return p;
}

namespace {

/// The small crosshair of the rifles (64 x 64): four black ticks round a red dot. The rifle places
/// its zeroing read-out by the picture's size.
Picture Crosshair() {
    Picture p(64, 64);
    // Each tick covers 60% of the way to the centre: from 4 it ends at 4 + 0.6 * 28 = 20.8,
    // leaving about 11 pixels clear around the middle for the dot.
    for (Vec2 tick : {Vec2(32, 4), Vec2(32, 60), Vec2(4, 32), Vec2(60, 32)})
        p.Draw(Segment(tick, tick + (Vec2(32, 32) - tick) * 0.6f, 3.0f), kInk);
    p.Draw(Circle({32, 32}, 3.0f), kRed);
    return p;
}

/// The scope readout's hold mark (64 x 64): a thin ring round a dot, wide enough to leave a far
/// target in view inside it, dark-edged so that it reads over the reticle's black lines and a bright
/// sky alike. White: the scene tints it.
Picture HoldMark() {
    Picture p(64, 64);
    const Vec2 c(32, 32);
    // The dark ring and dot go down first and are wider than the white ones drawn over them at the
    // same centre, so a dark border is left on both sides of each line. Glyph's shadow would fall
    // to one side only.
    p.Draw(Ring(c, 25, 9), Color{0, 0, 0, 0.55f});
    p.Draw(Circle(c, 6.5f), Color{0, 0, 0, 0.55f});
    p.Draw(Ring(c, 25, 4.5f), kWhite);
    p.Draw(Circle(c, 4), kWhite);
    return p;
}

/// The readout's wind arrow (64 x 64), pointing up: the scene turns it to the wind.
Picture WindArrow() {
    Picture p(64, 64);
    Glyph(p, Union(Polygon({{32, 60}, {12, 34}, {52, 34}}), Rect({32, 20}, {7, 16})), kWhite);
    return p;
}

const char* const kIcons[] = {"icon_fire", "icon_pause", "icon_reload", "icon_zoom",
                              "icon_cash", "icon_gem",   "icon_kill",   "icon_clock"};

} // namespace

const std::vector<std::string>& ProceduralPictureNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. It holds 8 + 8 + 5 + 13 = 34 names.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < 8; ++i)
            n.push_back("scope_overlay_" + std::to_string(i));
        for (const char* icon : kIcons)
            n.push_back(icon);
        for (int i = 0; i < 5; ++i)
            n.push_back("badge_" + std::to_string(i));
        for (const char* b : {"button_round", "button_round_pressed", "button_round_disabled", "button_rect",
                              "button_rect_pressed", "button_rect_disabled", "switch_on", "switch_off",
                              "target_marker", "target_marker_plain", "crosshair", "readout_hold",
                              "readout_wind_arrow"})
            n.push_back(b);
        return n;
    }();
    return names;
}

void RegisterPictures() {
    // The lambdas run long after this loop has ended, so i is captured by value; a reference would
    // dangle.
    for (int i = 0; i < 8; ++i)
        RegisterDrawnPicture("scope_overlay_" + std::to_string(i), [i] { return ScopeOverlay(i); });
    // Copying the pointer is enough here, as it points to a string literal, which lives as long as
    // the program.
    for (const char* icon : kIcons)
        RegisterDrawnPicture(icon, [icon] { return Icon(icon); });
    for (int i = 0; i < 5; ++i)
        RegisterDrawnPicture("badge_" + std::to_string(i), [i] { return Badge(i); });
    RegisterDrawnPicture("button_round", [] { return RoundButton(State::Normal); });
    RegisterDrawnPicture("button_round_pressed", [] { return RoundButton(State::Pressed); });
    RegisterDrawnPicture("button_round_disabled", [] { return RoundButton(State::Disabled); });
    RegisterDrawnPicture("button_rect", [] { return RectButton(State::Normal); });
    RegisterDrawnPicture("button_rect_pressed", [] { return RectButton(State::Pressed); });
    RegisterDrawnPicture("button_rect_disabled", [] { return RectButton(State::Disabled); });
    RegisterDrawnPicture("switch_on", [] { return Switch(true); });
    RegisterDrawnPicture("switch_off", [] { return Switch(false); });
    RegisterDrawnPicture("target_marker", [] { return TargetMarker(); });
    RegisterDrawnPicture("target_marker_plain", [] { return PlainTargetMarker(); });
    RegisterDrawnPicture("crosshair", [] { return Crosshair(); });
    RegisterDrawnPicture("readout_hold", [] { return HoldMark(); });
    RegisterDrawnPicture("readout_wind_arrow", [] { return WindArrow(); });
}

} // namespace game
