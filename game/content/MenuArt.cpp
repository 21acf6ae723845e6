/*
 * Draws the menu's pictures in code: town backdrops, mission cards, a corner frame and icons.
 * RegisterMenuPictures ties each name to a function that draws it later, and MenuPictureNames
 * lists the same names. Town paints the scenes pixel by pixel from Skyline rows, while icons are
 * joined and cut from simple shapes. Coordinates are in pixels with y pointing up. Random-looking
 * detail comes from Hash, so a picture is the same each time it is drawn.
 */
#include "game/content/MenuArt.h"

#include "game/content/ArtHelpers.h"

#include "engine/art/Picture.h"
#include "engine/render/TextureLibrary.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace game {
using namespace engine;
namespace {

using namespace art::shapes;
using art::Picture;
using art::Shape;

const Color kWhite{1, 1, 1, 1};

/// Drawn the first time something shows it: a headless run never pays for the pictures.
/// A small repeatable hash of integers to 0..1, for windows and roof lines.
float Hash(int a, int b, int seed) {
    // Unsigned arithmetic wraps on overflow, so large or negative inputs are well defined. The low
    // 16 bits divided by 65535 give 0 to 1, both ends included.
    uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

Color Mix(Color a, Color b, float t) {
    return Color::Lerp(a, b, math::Clamp01(t));
}

/// One row of buildings across the picture: a height per column band and lit windows.
struct Skyline {
    // Differs from row to row, so that rows do not repeat each other's roofs and windows.
    int seed;
    float base, low, high; ///< pixels: foot of the row, lowest and highest roof
    // Pixels, the width of one building.
    float bandWidth;
    Color body;
    float lit; ///< share of windows lit
    float Roof(float x) const {
        const int band = int(std::floor(x / bandWidth));
        // Squaring favours low roofs, so tall ones stand out. With base 0, low 70 and high 200, a
        // hash of 0.5 gives 70 + 130 * 0.25 = 102.5. `low` and `high` thus count from `base`.
        const float h = Hash(band, 7, seed);
        return base + low + (high - low) * h * h;
    }
    /// The building's colour at a point, or alpha 0 above the roofs.
    Color At(Vec2 q) const {
        // Town takes alpha 0 as a sign to keep what lies behind this row.
        if (q.y > Roof(q.x) || q.y < base) return {0, 0, 0, 0};
        const int band = int(std::floor(q.x / bandWidth));
        const float inBand = q.x - float(band) * bandWidth;
        // Windows: a grid inside each building, off at its edges.
        const float wx = std::fmod(inBand, 9.0f), wy = std::fmod(q.y - base, 12.0f);
        // Each 9 by 12 pixel cell holds a window 4 wide and 5 high. Windows keep 5 pixels from the
        // building's sides and 6 from its roof.
        const bool window = inBand > 5 && inBand < bandWidth - 5 && wx > 3 && wx < 7 && wy > 4 && wy < 9 &&
                            q.y < Roof(q.x) - 6;
        // The key is the same for all pixels of a window, so it is lit or dark as a whole. The
        // factor 31 keeps neighbouring buildings apart as long as one has fewer than 31 window
        // columns; the widest here, 84 pixels, has 10. A share of 0 lights none.
        if (window && Hash(int(inBand / 9) + band * 31, int((q.y - base) / 12), seed) < lit)
            return Rgb(255, 205, 120, 1);
        return body;
    }
};

/// The town at dusk: a sky from deep blue to a warm horizon, three rows of buildings and a haze.
Picture Town(int w, int h, int seed, Color zenith, Color horizon, float dim) {
    Picture p(w, h);
    // Row sizes are given for a picture 576 pixels high; a card of 256 shrinks them by 0.444. The
    // window grid in Skyline is not scaled.
    const float s = float(h) / 576.0f;
    const std::array<Skyline, 3> rows = {
        Skyline{seed + 1, h * 0.30f, 40 * s, 190 * s, 46 * s, Mix(horizon, zenith, 0.7f), 0.0f},
        Skyline{seed + 2, h * 0.16f, 60 * s, 230 * s, 62 * s, Rgb(22, 28, 40), 0.18f},
        Skyline{seed + 3, 0, 70 * s, 200 * s, 84 * s, Rgb(10, 12, 18), 0.28f},
    };
    p.Fill([=](Vec2 q) {
        const float t = q.y / float(h);
        // The power lifts the zenith colour lower into the sky: halfway up, 0.5 becomes about
        // 0.62.
        Color c = Mix(horizon, zenith, std::pow(t, 0.7f));
        // A low sun glow on the left of the horizon.
        const float glow = std::exp(-std::pow((q.x - w * 0.25f) / (w * 0.35f), 2.0f) -
                                    std::pow((q.y - h * 0.35f) / (h * 0.3f), 2.0f));
        c = Mix(c, Rgb(255, 170, 90), glow * 0.45f);
        // Rows run from far to near and a later one overwrites an earlier one, so the nearest
        // building wins. The glow is mixed in before this and stays behind the roofs.
        for (const Skyline& row : rows) {
            Color b = row.At(q);
            if (b.a > 0) c = b;
        }
        // Darken toward the corners so the middle carries the eye.
        const Vec2 d = (q - Vec2(w * 0.5f, h * 0.5f)) / Vec2(w * 0.62f, h * 0.62f);
        // At a corner the squared distance is about 1.3, so 1 - 0.55 * 1.3 leaves roughly 0.28 of
        // the brightness.
        const float vignette = math::Clamp01(1.0f - 0.55f * glm::dot(d, d));
        const float k = vignette * dim;
        return Color{c.r * k, c.g * k, c.b * k, 1};
    });
    return p;
}

// The four strokes start outside the ring and stop short of the centre, leaving the aim point
// open: for r = 150 they run from 187.5 to 27 pixels from it.
void Reticle(Picture& p, Vec2 c, float r, Color col, float width) {
    p.Draw(Ring(c, r, width), col);
    p.Draw(Segment(c + Vec2(-r * 1.25f, 0), c + Vec2(-r * 0.18f, 0), width * 0.7f), col);
    p.Draw(Segment(c + Vec2(r * 0.18f, 0), c + Vec2(r * 1.25f, 0), width * 0.7f), col);
    p.Draw(Segment(c + Vec2(0, -r * 1.25f), c + Vec2(0, -r * 0.18f), width * 0.7f), col);
    p.Draw(Segment(c + Vec2(0, r * 0.18f), c + Vec2(0, r * 1.25f), width * 0.7f), col);
}

Picture Backdrop(bool dim) {
    // Both variants use the same seed, so the dim one shows the same town, only darker.
    Picture p = Town(1024, 576, 11, Rgb(14, 22, 44), Rgb(196, 104, 58), dim ? 0.42f : 1.0f);
    Reticle(p, {760, 300}, 150, Color{1, 1, 1, dim ? 0.05f : 0.12f}, 3);
    return p;
}

Picture MissionCard(int n) {
    // Each mission at its own hour: from a grey morning through noon to night.
    const float hour = float(n) / 19.0f;
    const Color zenith = Mix(Rgb(70, 110, 160), Rgb(8, 12, 30), hour);
    const Color horizon = Mix(Rgb(210, 200, 180), Rgb(150, 60, 50), hour);
    // Town uses this seed plus 1 to 3, and steps of 7 keep the cards apart: 102 to 104 for card 0,
    // 109 to 111 for card 1.
    Picture p = Town(320, 256, 101 + n * 7, zenith, horizon, 1.0f);
    // Scatters the aim point over x 120 to 209 and y 70 to 129, where the whole reticle fits on
    // the card. Card 1 gets (173, 99).
    const Vec2 c(120.0f + float((n * 53) % 90), 70.0f + float((n * 29) % 60));
    // A wider dark reticle goes under the white one as an outline, so it shows against light and
    // dark skies.
    Reticle(p, c, 34, Color{0, 0, 0, 0.55f}, 3.5f);
    Reticle(p, c, 34, Color{1, 1, 1, 0.85f}, 1.6f);
    p.Draw(Circle(c, 4), Rgb(235, 40, 30));
    return p;
}

Picture FrameCorners() {
    Picture p(256, 256);
    const float t = 5, l = 44;
    for (Vec2 c : {Vec2(6, 6), Vec2(250, 6), Vec2(6, 250), Vec2(250, 250)}) {
        // The signs turn both strokes inward: the corner (250, 6) gets dx -1 and dy 1, so its
        // strokes end at (206, 6) and (250, 50).
        const float dx = c.x < 128 ? 1.0f : -1.0f, dy = c.y < 128 ? 1.0f : -1.0f;
        p.Draw(Segment(c, c + Vec2(dx * l, 0), t), kWhite);
        p.Draw(Segment(c, c + Vec2(0, dy * l), t), kWhite);
    }
    return p;
}

void Glyph(Picture& p, const Shape& s, Color col = kWhite) {
    // Reading the shape at q + (-2, 3) moves the shadow 2 pixels right and 3 down, and taking 1.5
    // off the distance makes it that much fatter. The bounds grow by 6 to hold both.
    Shape shadow{[s](Vec2 q) { return s(q + Vec2(-2, 3)) - 1.5f; }, s.min - Vec2(6), s.max + Vec2(6)};
    p.Draw(shadow, Color{0, 0, 0, 0.4f});
    p.Draw(s, col);
}

Shape Chevron(Vec2 c, float size, bool left) {
    // `d` mirrors the shape. With size 28 and left set, the tip lies 14 pixels left of `c` and the
    // arm ends 11.2 right of it.
    const float d = left ? 1.0f : -1.0f;
    return Union(Segment(c + Vec2(d * size * 0.4f, size), c + Vec2(-d * size * 0.5f, 0), 13),
                 Segment(c + Vec2(-d * size * 0.5f, 0), c + Vec2(d * size * 0.4f, -size), 13));
}

Shape Gear(Vec2 c) {
    Shape s = Circle(c, 32);
    for (int i = 0; i < 8; ++i)
        s = Union(
            s, Rect(c + Vec2(std::cos(float(i) * math::kPi / 4), std::sin(float(i) * math::kPi / 4)) * 36.0f,
                    {9, 9}, 2, float(i) * 45.0f));
    // The hole is cut last, after the eight teeth have been joined to the disc.
    return Subtract(s, Circle(c, 14));
}

// A name without a branch here gives a picture with nothing drawn on it, so a new entry in kIcons
// needs its own branch.
Picture Icon(const std::string& name) {
    Picture p(128, 128);
    const Vec2 c(64, 64);
    if (name == "icon_back" || name == "icon_arrow_left" || name == "icon_arrow_right") {
        p.Draw(Circle(c, 58), Color{0.02f, 0.03f, 0.05f, 0.72f});
        p.Draw(Ring(c, 57, 3), Color{1, 1, 1, 0.35f});
        if (name == "icon_back") {
            Glyph(p, Union(Segment({40, 64}, {90, 64}, 11), Chevron({52, 64}, 22, true)));
        } else {
            Glyph(p, Chevron(c + Vec2(name == "icon_arrow_left" ? -4.0f : 4.0f, 0), 28,
                             name == "icon_arrow_left"));
        }
    } else if (name == "icon_close") {
        p.Draw(Circle(c, 58), Color{0.02f, 0.03f, 0.05f, 0.72f});
        Glyph(p, Union(Segment({40, 40}, {88, 88}, 12), Segment({40, 88}, {88, 40}, 12)));
    } else if (name == "icon_play") {
        Glyph(p, Polygon({{36, 20}, {36, 108}, {108, 64}}));
    } else if (name == "icon_settings") {
        Glyph(p, Gear(c));
    } else if (name == "icon_agent") {
        Glyph(p, Union(Circle({64, 84}, 24), Subtract(Circle({64, 10}, 50), Rect({64, -30}, {60, 30}))));
    } else if (name == "icon_cart") {
        Shape s = Union(Polygon({{22, 92}, {108, 92}, {96, 48}, {34, 48}}), Segment({10, 104}, {26, 104}, 8));
        s = Union(s, Union(Circle({44, 30}, 10), Circle({88, 30}, 10)));
        Glyph(p, Subtract(s, Rect({66, 72}, {26, 8}, 3)));
    } else if (name == "icon_trophy") {
        Shape cup = Subtract(Circle({64, 84}, 34), Rect({64, 124}, {40, 22}));
        cup = Union(cup, Union(Ring({30, 86}, 14, 7), Ring({98, 86}, 14, 7)));
        cup = Union(cup, Union(Rect({64, 44}, {7, 12}), Rect({64, 24}, {28, 8}, 3)));
        Glyph(p, cup, Rgb(255, 205, 70));
    } else if (name == "icon_podium") {
        // The three bars stand on one line at y 12: 52 - 40, 38 - 26 and 30 - 18.
        Glyph(p, Union(Union(Rect({64, 52}, {20, 40}, 3), Rect({26, 38}, {17, 26}, 3)),
                       Rect({102, 30}, {17, 18}, 3)));
    } else if (name == "icon_star") {
        Glyph(p, Star(c, 54, 23, 5), Rgb(255, 210, 80));
    } else if (name == "icon_shield") {
        Shape s = Polygon({{64, 116}, {108, 100}, {104, 52}, {64, 12}, {24, 52}, {20, 100}});
        Glyph(p, Subtract(s, Union(Segment({44, 66}, {60, 50}, 9), Segment({60, 50}, {88, 84}, 9))));
    } else if (name == "icon_power") {
        // The arc sweeps 300 degrees. Its end is written as 420, not 60, to stay above the start,
        // and the gap from 60 to 120 leaves room at the top for the upright stroke.
        Glyph(p, Union(Arc(c, 40, 11, 120, 420), Segment({64, 66}, {64, 112}, 11)), Rgb(255, 120, 100));
    } else if (name == "icon_lock") {
        Shape s = Union(Rect({64, 46}, {38, 32}, 8), Arc({64, 82}, 24, 11, 0, 180));
        // Short legs at x 40 and 88, the ends of the 24 pixel half ring, join the shackle to the
        // body.
        s = Union(s, Union(Rect({40, 78}, {5.5f, 6}), Rect({88, 78}, {5.5f, 6})));
        Glyph(p, Subtract(s, Union(Circle({64, 52}, 8), Rect({64, 38}, {4, 10}))));
    } else if (name == "icon_tilt") {
        Glyph(p, Subtract(Rect(c, {24, 44}, 8, -25), Rect(c, {17, 34}, 3, -25)));
        p.Draw(Arc(c, 56, 5, 20, 70), kWhite);
        p.Draw(Arc(c, 56, 5, 200, 250), kWhite);
    } else if (name == "icon_gyro") {
        Shape s = Union(Ring(c, 48, 7), Circle(c, 10));
        // A flattened ring: stretching y by 2.6 before measuring gives a curve 48 pixels to each
        // side but only about 18.5 up and down. Dividing by 1.8 tempers the stretched distance,
        // which is therefore approximate.
        s = Union(s, Shape{[c](Vec2 q) {
                               const Vec2 d = q - c;
                               return std::abs(glm::length(Vec2(d.x, d.y * 2.6f)) - 48.0f) / 1.8f - 3.5f;
                           },
                           c - Vec2(60), c + Vec2(60)});
        Glyph(p, s);
    } else if (name == "icon_pinch") {
        Shape s = Union(Circle({40, 40}, 12), Circle({88, 88}, 12));
        s = Union(s,
                  Union(Segment({52, 52}, {76, 76}, 6), Union(Polygon({{14, 14}, {38, 18}, {18, 38}}),
                                                              Polygon({{114, 114}, {90, 110}, {110, 90}}))));
        Glyph(p, s);
    } else if (name == "icon_scope_logo") {
        // Drawn without Glyph, so the wider dark reticle beneath takes the place of its shadow.
        Reticle(p, c, 44, Color{0, 0, 0, 0.4f}, 10);
        Reticle(p, c, 44, Rgb(245, 160, 30), 7);
        p.Draw(Circle(c, 6), Rgb(235, 40, 30));
    }
    return p;
}

const char* const kIcons[] = {
    "icon_back",  "icon_arrow_left", "icon_arrow_right", "icon_close",  "icon_play",  "icon_settings",
    "icon_agent", "icon_cart",       "icon_trophy",      "icon_podium", "icon_star",  "icon_shield",
    "icon_power", "icon_lock",       "icon_tilt",        "icon_gyro",   "icon_pinch", "icon_scope_logo"};

} // namespace

const std::vector<std::string>& MenuPictureNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n{"menu_backdrop", "menu_backdrop_dim"};
        // The count of 20 must match the loop in RegisterMenuPictures, and also the 19 in
        // MissionCard that brings the last card to hour 1.
        for (int i = 0; i < 20; ++i)
            n.push_back("mission_" + std::to_string(i));
        n.push_back("frame_corners");
        for (const char* icon : kIcons)
            n.push_back(icon);
        return n;
    }();
    return names;
}

void RegisterMenuPictures() {
    RegisterDrawnPicture("menu_backdrop", [] { return Backdrop(false); });
    RegisterDrawnPicture("menu_backdrop_dim", [] { return Backdrop(true); });
    // The number is captured by value because the drawing happens after this loop has ended.
    for (int i = 0; i < 20; ++i)
        RegisterDrawnPicture("mission_" + std::to_string(i), [i] { return MissionCard(i); });
    RegisterDrawnPicture("frame_corners", [] { return FrameCorners(); });
    // Capturing the bare pointer is enough, as the names in kIcons are string literals and live as
    // long as the program.
    for (const char* icon : kIcons)
        RegisterDrawnPicture(icon, [icon] { return Icon(icon); });
}

} // namespace game
