#include "engine/render/TextLayout.h"

#include "engine/render/FontAtlas.h"

#include <algorithm>

namespace engine {
namespace {

struct Item {
    uint32_t cp;
    uint16_t run;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
void Decode(const std::string& s, uint16_t run, std::vector<Item>& out) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            cp = c;
            ++i;
        } else if (extra < 0 || i + size_t(extra) >= s.size()) {
            ++i;
        } else {
            cp = uint32_t(c) & (0x3Fu >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((cc >> 6) != 2) ok = false;
                cp = (cp << 6) | (cc & 0x3Fu);
            }
            if (!ok) cp = 0xFFFD;
            i += ok ? size_t(extra) + 1 : 1;
        }
        out.push_back({cp, run});
    }
}

} // namespace

void LayoutText(const UiDrawCommand& cmd, const FontAtlas* regular, const FontAtlas* bold,
                std::vector<GlyphQuad>& out) {
    const bool haveFont = regular && regular->loaded();
    const float size = std::max(1.0f, cmd.fontSize);
    const float scale = size / float(FontAtlas::kBakeSize);
    auto atlasFor = [&](bool b) -> const FontAtlas* {
        if (!haveFont) return nullptr;
        return b && bold && bold->loaded() ? bold : regular;
    };

    std::vector<Item> items;
    for (size_t r = 0; r < cmd.runs.size(); ++r)
        Decode(cmd.runs[r].text, uint16_t(r), items);
    auto advanceOf = [&](const Item& it) {
        const FontAtlas* f = atlasFor(cmd.runs[it.run].bold);
        if (!f) return it.cp == ' ' ? size * 0.3f : size * 0.55f;
        return f->Find(it.cp)->advance * scale;
    };

    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t lineBegin = 0, i = 0;
    float lineWidth = 0;    // up to the end of the last word on the line
    float pendingSpace = 0; // spaces after that word
    size_t lineEnd = 0;
    while (i < items.size()) {
        if (items[i].cp == '\n') {
            lines.push_back({lineBegin, lineEnd == lineBegin ? i : lineEnd, lineWidth});
            lineBegin = lineEnd = ++i;
            lineWidth = pendingSpace = 0;
            continue;
        }
        if (items[i].cp == ' ') {
            pendingSpace += advanceOf(items[i]);
            ++i;
            continue;
        }
        size_t wordEnd = i;
        float wordWidth = 0;
        while (wordEnd < items.size() && items[wordEnd].cp != ' ' && items[wordEnd].cp != '\n')
            wordWidth += advanceOf(items[wordEnd++]);
        if (cmd.wrap && lineEnd > lineBegin && lineWidth + pendingSpace + wordWidth > cmd.rect.w + 0.01f) {
            lines.push_back({lineBegin, lineEnd, lineWidth});
            lineBegin = i;
            lineWidth = wordWidth;
        } else {
            lineWidth += pendingSpace + wordWidth;
        }
        pendingSpace = 0;
        lineEnd = wordEnd;
        i = wordEnd;
    }
    if (lineEnd > lineBegin || lines.empty())
        lines.push_back({lineBegin, std::max(lineBegin, lineEnd), lineWidth});

    const float ascent = haveFont ? regular->ascent() * scale : size * 0.8f;
    const float descent = haveFont ? regular->descent() * scale : -size * 0.2f;
    const float lineHeight =
        haveFont ? (regular->ascent() - regular->descent() + regular->lineGap()) * scale : size * 1.15f;
    const float blockHeight = float(lines.size()) * lineHeight - (lineHeight - (ascent - descent));
    const int column = int(cmd.align) % 3, row = int(cmd.align) / 3; // 0 upper/left .. 2 lower/right
    const UiRect& r = cmd.rect;
    float top = row == 0 ? r.y + r.h : row == 1 ? r.y + r.h * 0.5f + blockHeight * 0.5f : r.y + blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = column == 0   ? r.x
                    : column == 1 ? r.x + (r.w - line.width) * 0.5f
                                  : r.x + r.w - line.width;
        float baseline = top - float(l) * lineHeight - ascent;
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            const TextRun& run = cmd.runs[it.run];
            const FontAtlas* f = atlasFor(run.bold);
            float adv = advanceOf(it);
            if (it.cp != ' ' && it.cp != '\n') {
                GlyphQuad q;
                q.color = run.color;
                q.bold = run.bold;
                if (f) {
                    const FontAtlas::Glyph& g = *f->Find(it.cp);
                    float w = (g.x1 - g.x0) * scale, h = (g.y1 - g.y0) * scale;
                    float left = pen + g.xoff * scale, topY = baseline - g.yoff * scale;
                    q.rect = {left, topY - h, w, h};
                    const float inv = 1.0f / float(FontAtlas::kAtlasSize);
                    q.uv0 = {g.x0 * inv, g.y0 * inv};
                    q.uv1 = {g.x1 * inv, g.y1 * inv};
                } else {
                    q.box = true;
                    q.rect = {pen + size * 0.05f, baseline, size * 0.45f, size * 0.6f};
                }
                if (q.rect.w > 0 && q.rect.h > 0) out.push_back(q);
            }
            pen += adv;
        }
    }
}

} // namespace engine
