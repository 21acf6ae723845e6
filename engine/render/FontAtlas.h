#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// One TrueType face rasterised at a fixed size into a one-channel atlas (codepoints 32-255).
/// Text of any size is drawn by scaling these glyphs.
class FontAtlas {
public:
    static constexpr int kBakeSize = 32; ///< pixels from descender to ascender
    static constexpr int kAtlasSize = 512;
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< atlas pixels, y0 the top row
        float xoff = 0, yoff = 0;             ///< from the pen to the top-left, y down, bake pixels
        float advance = 0;                    ///< bake pixels
    };

    /// Rasterises a TrueType font file's bytes (`label` names it in the log). False (and logged)
    /// when they are not a font; the atlas then stays empty and text is drawn as boxes.
    bool Load(const std::string& bytes, const std::string& label);
    bool loaded() const { return m_loaded; }
    /// The glyph for a codepoint; '?' for ones outside the atlas. nullptr when not loaded.
    const Glyph* Find(uint32_t codepoint) const;
    float ascent() const { return m_ascent; }   ///< bake pixels above the baseline
    float descent() const { return m_descent; } ///< bake pixels below, negative
    float lineGap() const { return m_lineGap; }
    const std::vector<uint8_t>& bitmap() const { return m_bitmap; } ///< kAtlasSize² bytes, top row first

private:
    bool m_loaded = false;
    std::vector<Glyph> m_glyphs;
    std::vector<uint8_t> m_bitmap;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;
};

} // namespace engine
