// The colour-blind marker palettes: the marker's fill stays well apart from its dark rim and from
// the town behind it, as each kind of colour blindness sees them.
#include "game/content/PictureArt.h"
#include "game/level/MarkerPalettes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using engine::Color;
using Matrix = std::array<std::array<float, 3>, 3>;

// Full-severity dichromacy simulations on linear RGB (Machado, Oliveira and Fernandes, 2009).
const Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
const Matrix kProtanopia = {{{0.152286f, 1.052583f, -0.204868f},
                             {0.114503f, 0.786281f, 0.099216f},
                             {-0.003882f, -0.048116f, 1.051998f}}};
const Matrix kDeuteranopia = {{{0.367322f, 0.860646f, -0.227968f},
                               {0.280085f, 0.672501f, 0.047413f},
                               {-0.011820f, 0.042940f, 0.968881f}}};
const Matrix kTritanopia = {{{1.255528f, -0.076749f, -0.178779f},
                             {-0.078411f, 0.930809f, 0.147602f},
                             {0.004733f, 0.691367f, 0.303900f}}};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

/// CIELAB (D65) of an sRGB colour as seen through `m`.
std::array<float, 3> SeenLab(const Color& c, const Matrix& m) {
    const float in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float l[3];
    for (int i = 0; i < 3; ++i)
        l[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
    const float x = (0.4124f * l[0] + 0.3576f * l[1] + 0.1805f * l[2]) / 0.95047f;
    const float y = 0.2126f * l[0] + 0.7152f * l[1] + 0.0722f * l[2];
    const float z = (0.0193f * l[0] + 0.1192f * l[1] + 0.9505f * l[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

/// Colour difference (CIE76) of two colours as seen through `m`; about 2 is just noticeable, 40 and
/// more reads as a different colour at a glance.
float Difference(const Color& a, const Color& b, const Matrix& m) {
    const auto la = SeenLab(a, m), lb = SeenLab(b, m);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

Color Rgb(int r, int g, int b) {
    return {float(r) / 255, float(g) / 255, float(b) / 255, 1};
}

// What a marker sits over in the town, read from its screenshots: sky, walls, roads and trees.
const std::pair<const char*, Color> kTown[] = {
    {"sky", Rgb(109, 149, 212)},        {"pale sky", Rgb(140, 174, 220)}, {"horizon", Rgb(171, 186, 203)},
    {"sunlit wall", Rgb(223, 196, 160)}, {"wall", Rgb(201, 183, 160)},     {"shaded wall", Rgb(71, 78, 83)},
    {"brown wall", Rgb(112, 107, 98)},  {"road", Rgb(51, 57, 65)},        {"tree", Rgb(96, 139, 93)},
    {"lawn", Rgb(60, 150, 60)},
};

constexpr float kApart = 45.0f;

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, 1};
}

/// The smallest difference, through `m`, between the fill and any colour of the town.
float NearestTown(const Color& fill, const Matrix& m, std::string& which) {
    float nearest = 1e9f;
    for (const auto& [name, colour] : kTown) {
        const float d = Difference(fill, colour, m);
        if (d < nearest) nearest = d, which = name;
    }
    return nearest;
}

} // namespace

TEST(MarkerPalette, EachPaletteStaysApartFromTheTownAndItsRimUnderItsDeficiency) {
    // The drawn colours: the plain marker's fill and rim pixels times the palette's tint.
    const engine::art::Picture plain = game::PlainTargetMarker();
    const Color fillPixel = plain.At(32, 12), rimPixel = plain.At(32, 27);
    ASSERT_GT(fillPixel.r + fillPixel.g + fillPixel.b, 2.9f) << "the plain marker's fill is white";
    ASSERT_LT(rimPixel.r + rimPixel.g + rimPixel.b, 0.5f) << "its rim is dark";
    struct Case {
        game::MarkerPalette palette;
        const char* deficiency;
        const Matrix* seen;
    } cases[] = {
        {game::MarkerPalette::Deuteranopia, "deuteranopia", &kDeuteranopia},
        {game::MarkerPalette::Deuteranopia, "normal vision", &kNormal},
        {game::MarkerPalette::Protanopia, "protanopia", &kProtanopia},
        {game::MarkerPalette::Protanopia, "normal vision", &kNormal},
        {game::MarkerPalette::Tritanopia, "tritanopia", &kTritanopia},
        {game::MarkerPalette::Tritanopia, "normal vision", &kNormal},
    };
    for (const Case& c : cases) {
        const game::MarkerLook& look = game::MarkerLookFor(c.palette);
        SCOPED_TRACE(std::string(game::GameOptions::Info(game::Option::MarkerPalette).choices[int(c.palette)]) +
                     " seen with " + c.deficiency);
        ASSERT_NE(look.picture, nullptr);
        EXPECT_STREQ(look.picture, game::kPlainMarkerPicture);
        const Color fill = Times(fillPixel, look.tint), rim = Times(rimPixel, look.tint);
        std::string which;
        EXPECT_GE(NearestTown(fill, *c.seen, which), kApart) << "too close to the " << which;
        EXPECT_GE(Difference(fill, rim, *c.seen), kApart);
    }
}

TEST(MarkerPalette, TheClassicRedMarkerIsLostOnGreenForRedGreenBlindness) {
    // Why the palettes exist: the classic marker's red fill (its picture's red times the template's
    // tint) comes too close to the town's greens for the red-green deficiencies, though normal
    // vision tells it apart from everything.
    const Color red = Times(Rgb(235, 30, 30), {1, 0.25f, 0.2f, 1});
    std::string which;
    EXPECT_GE(NearestTown(red, kNormal, which), kApart) << which;
    EXPECT_LT(NearestTown(red, kProtanopia, which), kApart);
    EXPECT_LT(NearestTown(red, kDeuteranopia, which), kApart);
    EXPECT_EQ(game::MarkerLookFor(game::MarkerPalette::Standard).picture, nullptr)
        << "Standard keeps the template's own look";
}
