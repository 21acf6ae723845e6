/*
 * Turns a text command into placed glyph rectangles. The runs are decoded into one flat list of
 * characters, each tagged with its run, so a word may cross from one run into another. Breaking
 * that list at a font size yields lines and a block size; the fitting search repeats this at
 * several sizes, and the layout breaks once more at the chosen size and walks each line with a
 * pen. Screen y grows upwards here.
 */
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
            // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
            // bytes. For C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
            cp = uint32_t(c) & (0x3Fu >> extra);
            bool ok = true;
            for (int k = 1; k <= extra; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((cc >> 6) != 2) ok = false;
                cp = (cp << 6) | (cc & 0x3Fu);
            }
            if (!ok) cp = 0xFFFD;
            // After a bad continuation byte only the lead is skipped, so a valid character right
            // behind it is still decoded.
            i += ok ? size_t(extra) + 1 : 1;
        }
        out.push_back({cp, run});
    }
}

} // namespace

namespace {

struct Line {
    size_t begin, end;
    float width;
};

/// What laying out the runs at one font size gives: the lines and the size of their block.
struct Block {
    std::vector<Line> lines;
    float width = 0, height = 0; ///< of the widest line; of the lines from the first top to the last bottom
    float ascent = 0, descent = 0, lineHeight = 0;
};

// Holds the decoded items so that several sizes can be tried without decoding again. It refers to
// the command and the atlases without owning them, so they must outlive it.
class Shaper {
public:
    Shaper(const UiDrawCommand& cmd, const FontAtlas* regular, const FontAtlas* bold)
        : m_cmd(cmd), m_regular(regular), m_bold(bold), m_haveFont(regular && regular->loaded()) {
        for (size_t r = 0; r < cmd.runs.size(); ++r)
            Decode(cmd.runs[r].text, uint16_t(r), m_items);
    }

    const FontAtlas* AtlasFor(bool b) const {
        if (!m_haveFont) return nullptr;
        return b && m_bold && m_bold->loaded() ? m_bold : m_regular;
    }
    float AdvanceOf(const Item& it, float size) const {
        const FontAtlas* f = AtlasFor(m_cmd.runs[it.run].bold);
        if (!f) return it.cp == ' ' ? size * 0.3f : size * 0.55f;
        return f->Find(it.cp)->advance * (size / float(FontAtlas::kBakeSize));
    }

    // Greedy line breaking. Spaces wait in pendingSpace and count only once another word follows
    // on the same line. At width 100, a line of 60 with a space of 5 and a word of 40 makes 105,
    // so the word starts a new line of width 40 and the space is dropped.
    Block Break(float size) const {
        Block b;
        const std::vector<Item>& items = m_items;
        size_t lineBegin = 0, i = 0;
        float lineWidth = 0;    // up to the end of the last word on the line
        float pendingSpace = 0; // spaces after that word
        size_t lineEnd = 0;
        while (i < items.size()) {
            if (items[i].cp == '\n') {
                // With no word on the line lineEnd still equals lineBegin, so the line takes in
                // its spaces, if any, with width 0. An empty line thus keeps its height.
                b.lines.push_back({lineBegin, lineEnd == lineBegin ? i : lineEnd, lineWidth});
                lineBegin = lineEnd = ++i;
                lineWidth = pendingSpace = 0;
                continue;
            }
            if (items[i].cp == ' ') {
                pendingSpace += AdvanceOf(items[i], size);
                ++i;
                continue;
            }
            size_t wordEnd = i;
            float wordWidth = 0;
            while (wordEnd < items.size() && items[wordEnd].cp != ' ' && items[wordEnd].cp != '\n')
                wordWidth += AdvanceOf(items[wordEnd++], size);
            // The lineEnd test lets the first word of a line stay however wide it is, since
            // breaking before it would only leave an empty line.
            if (m_cmd.wrap && lineEnd > lineBegin &&
                lineWidth + pendingSpace + wordWidth > m_cmd.rect.w + 0.01f) {
                b.lines.push_back({lineBegin, lineEnd, lineWidth});
                lineBegin = i;
                lineWidth = wordWidth;
            } else {
                lineWidth += pendingSpace + wordWidth;
            }
            pendingSpace = 0;
            lineEnd = wordEnd;
            i = wordEnd;
        }
        // Empty text still yields one line, while a '\n' at the very end adds none.
        if (lineEnd > lineBegin || b.lines.empty())
            b.lines.push_back({lineBegin, std::max(lineBegin, lineEnd), lineWidth});

        const float scale = size / float(FontAtlas::kBakeSize);
        b.ascent = m_haveFont ? m_regular->ascent() * scale : size * 0.8f;
        b.descent = m_haveFont ? m_regular->descent() * scale : -size * 0.2f;
        b.lineHeight = m_haveFont ? (m_regular->ascent() - m_regular->descent() + m_regular->lineGap()) * scale
                                  : size * 1.15f;
        // The gap after the last line is not counted. Without a font at size 20 the line height is
        // 23 and ascent minus descent is 20, so two lines take 2 * 23 - 3 = 43.
        b.height = float(b.lines.size()) * b.lineHeight - (b.lineHeight - (b.ascent - b.descent));
        for (const Line& l : b.lines)
            b.width = std::max(b.width, l.width);
        return b;
    }

    bool Fits(const Block& b) const {
        return b.width <= m_cmd.rect.w + 0.5f && b.height <= m_cmd.rect.h + 0.5f;
    }

    const std::vector<Item>& items() const { return m_items; }

private:
    const UiDrawCommand& m_cmd;
    const FontAtlas* m_regular;
    const FontAtlas* m_bold;
    bool m_haveFont;
    std::vector<Item> m_items;
};

} // namespace

float FittedFontSize(const UiDrawCommand& cmd, const FontAtlas* regular, const FontAtlas* bold) {
    const float size = std::max(1.0f, cmd.fontSize);
    if (!(cmd.minFontSize > 0) || cmd.minFontSize >= size) return size;
    Shaper shaper(cmd, regular, bold);
    if (shaper.Fits(shaper.Break(size))) return size;
    const float least = std::max(1.0f, cmd.minFontSize);
    if (!shaper.Fits(shaper.Break(least))) return least; // it overflowed at its own size already
    // The largest size that still fits, to a tenth of a pixel or so.
    float lo = least, hi = size;
    // lo has been found to fit and hi has not, so lo is the answer when the loop ends. From 10..40
    // the eight halvings leave a gap of 30 / 256, about 0.12.
    for (int i = 0; i < 8 && hi - lo > 0.1f; ++i) {
        const float mid = 0.5f * (lo + hi);
        (shaper.Fits(shaper.Break(mid)) ? lo : hi) = mid;
    }
    return lo;
}

void LayoutText(const UiDrawCommand& cmd, const FontAtlas* regular, const FontAtlas* bold,
                std::vector<GlyphQuad>& out) {
    const float size = FittedFontSize(cmd, regular, bold);
    const float scale = size / float(FontAtlas::kBakeSize);
    Shaper shaper(cmd, regular, bold);
    const std::vector<Item>& items = shaper.items();
    const Block block = shaper.Break(size);
    const std::vector<Line>& lines = block.lines;
    const float ascent = block.ascent, lineHeight = block.lineHeight, blockHeight = block.height;
    // The value counts three columns to a row: 4 gives row 1, column 1, the centre.
    const int column = int(cmd.align) % 3, row = int(cmd.align) / 3; // 0 upper/left .. 2 lower/right
    const UiRect& r = cmd.rect;
    // The upper edge of the block. A block taller than the rectangle is not clipped: row 0 lets it
    // spill downwards, row 1 both ways and row 2 upwards.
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
            const FontAtlas* f = shaper.AtlasFor(run.bold);
            float adv = shaper.AdvanceOf(it, size);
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
                // Glyphs without ink make no quad, but the pen still moves on.
                if (q.rect.w > 0 && q.rect.h > 0) out.push_back(q);
            }
            pen += adv;
        }
    }
}

} // namespace engine
