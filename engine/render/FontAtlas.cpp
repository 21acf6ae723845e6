/*
 * Bakes a range of characters from a TrueType file into one 8-bit picture and keeps each glyph's
 * box and the face's line metrics in bake pixels. Load does all the work and sets the loaded flag
 * last, so Find gives null until a load has succeeded. The font file's bytes are dropped when Load
 * returns.
 */
#include "engine/render/FontAtlas.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>

namespace engine {

bool FontAtlas::Load(const std::string& path) {
    m_loaded = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning(Str("font ", path, " not found; text is drawn as boxes"));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // The font info keeps pointing into `data`, so the bytes must outlive its last use below.
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Warning(Str("font ", path, " cannot be read; text is drawn as boxes"));
        return false;
    }
    std::vector<stbtt_bakedchar> baked(kCount);
    m_bitmap.assign(size_t(kAtlasSize) * kAtlasSize, 0);
    // Zero or less means the atlas filled up. Loading still succeeds, and glyphs that did not fit
    // keep their zeroed, empty boxes.
    int rows = stbtt_BakeFontBitmap(data.data(), 0, float(kBakeSize), m_bitmap.data(), kAtlasSize, kAtlasSize,
                                    kFirst, kCount, baked.data());
    if (rows <= 0) Log::Warning(Str("font ", path, ": not every glyph fits the atlas"));
    m_glyphs.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[size_t(i)];
        m_glyphs[size_t(i)] = {float(b.x0), float(b.y0), float(b.x1), float(b.y1),
                               b.xoff,      b.yoff,      b.xadvance};
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Turns font units into pixels so that ascent minus descent is kBakeSize.
    float scale = stbtt_ScaleForPixelHeight(&info, float(kBakeSize));
    m_ascent = float(ascent) * scale;
    m_descent = float(descent) * scale;
    m_lineGap = float(gap) * scale;
    m_loaded = true;
    return true;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    if (!m_loaded) return nullptr;
    // 'A' (65) gives index 33; a euro sign lies past 255 and becomes '?', index 31.
    if (codepoint < uint32_t(kFirst) || codepoint >= uint32_t(kFirst + kCount)) codepoint = '?';
    return &m_glyphs[codepoint - uint32_t(kFirst)];
}

} // namespace engine
