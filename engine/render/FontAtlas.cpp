/*
 * Bakes a fixed range of a TrueType font's glyphs into one bitmap and answers lookups by
 * codepoint. Load fills the glyph table, the bitmap and the line metrics together; Find reads the
 * table and needs a successful Load first.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/Log.h"

#include <stb_truetype.h>

namespace engine {

bool FontAtlas::Load(const std::string& bytes, const std::string& label) {
    m_loaded = false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // stb_truetype trusts the file's tables; the font is one of the game's own assets.
    stbtt_fontinfo info;
    const int offset = bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
        Log::Warning(Str("font ", label, " cannot be read; text is drawn as boxes"));
        return false;
    }
    std::vector<stbtt_bakedchar> baked(kCount);
    m_bitmap.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    int rows = stbtt_BakeFontBitmap(data, offset, float(kBakeSize), m_bitmap.data(), kAtlasSize, kAtlasSize,
                                    kFirst, kCount, baked.data());
    // A full atlas only warns: glyphs left out keep the zeros of the fresh vector, an empty box
    // with no advance.
    if (rows <= 0) Log::Warning(Str("font ", label, ": not every glyph fits the atlas"));
    m_glyphs.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[size_t(i)];
        m_glyphs[size_t(i)] = {float(b.x0), float(b.y0), float(b.x1), float(b.y1),
                               b.xoff,      b.yoff,      b.xadvance};
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units to bake pixels: ascent 1500 and descent -500 span 2000 units, so the scale is 32
    // / 2000 = 0.016 and the ascent becomes 24.
    float scale = stbtt_ScaleForPixelHeight(&info, float(kBakeSize));
    m_ascent = float(ascent) * scale;
    m_descent = float(descent) * scale;
    m_lineGap = float(gap) * scale;
    m_loaded = true;
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    if (!m_loaded) return nullptr;
    // 'A' (65) gives index 33; 8364 lies past 255 and becomes '?', index 31.
    if (codepoint < uint32_t(kFirst) || codepoint >= uint32_t(kFirst + kCount)) codepoint = '?';
    return &m_glyphs[codepoint - uint32_t(kFirst)];
}

} // namespace engine
