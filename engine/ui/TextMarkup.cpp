/*
 * Turns label markup into runs of text that share one colour and weight. The work is done in three
 * passes: Tokenize cuts the source into literals and well-formed tags, MatchTags marks the tags
 * that have a partner, and ParseMarkup walks the tokens and emits the runs. Tokens hold offsets
 * into the source rather than copies, so the source view has to stay valid through all three
 * passes. A tag that fails at either of the first two falls through as literal text, so malformed
 * input is not an error.
 */
#include "engine/ui/TextMarkup.h"

#include <cctype>

namespace engine {

namespace {

char Lower(char c) {
    // Plain tolower is undefined for negative values other than EOF, so where char is signed, a
    // byte above 127 must go through unsigned char first.
    return char(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    Color color;
};
const NamedColor kNamedColors[] = {
    {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},     {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},     {"yellow", {1, 0.92f, 0.016f, 1}},
    {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.5f, 0, 1}}, {"clear", {0, 0, 0, 0}},
};

enum class TagKind { BoldOpen, BoldClose, ColorOpen, ColorClose };

/// One piece of the source: literal text or a recognised tag.
struct Token {
    size_t begin, end; ///< the source range
    bool isTag;
    TagKind kind{};
    Color color;
    bool matched = false; ///< a tag with its partner; unmatched tags are shown as text
};

/// Recognises a tag at text[pos] == '<'; false when it is not one of ours or is malformed.
bool ReadTag(std::string_view text, size_t pos, Token& tok) {
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view inner = text.substr(pos + 1, close - pos - 1);
    // An opening bracket that meets another one before the closing bracket is literal. Tokenize
    // then moves on by one character and can still recognise the tag that starts at the second
    // bracket.
    if (inner.find('<') != std::string_view::npos) return false;
    tok.begin = pos;
    tok.end = close + 1;
    tok.isTag = true;
    if (EqualsIgnoringCase(inner, "b")) {
        tok.kind = TagKind::BoldOpen;
    } else if (EqualsIgnoringCase(inner, "/b")) {
        tok.kind = TagKind::BoldClose;
    } else if (EqualsIgnoringCase(inner, "/color")) {
        tok.kind = TagKind::ColorClose;
    } else if (inner.size() > 6 && EqualsIgnoringCase(inner.substr(0, 6), "color=")) {
        std::optional<Color> c = ParseMarkupColor(inner.substr(6));
        // The range and isTag are already filled in here, so the caller must ignore tok after a
        // false return.
        if (!c) return false;
        tok.kind = TagKind::ColorOpen;
        tok.color = *c;
    } else {
        return false;
    }
    return true;
}

void Tokenize(std::string_view text, std::vector<Token>& tokens) {
    tokens.clear();
    size_t literalStart = 0;
    for (size_t i = 0; i < text.size();) {
        Token tag{};
        if (text[i] == '<' && ReadTag(text, i, tag)) {
            // Flushes the literal before the tag, if there is one. For "ab", an opening bold tag
            // and "c", the tokens cover 0 to 2, 2 to 5 and 5 to 6. They tile the source without
            // gaps, so an unmatched tag can be shown from its own range.
            if (i > literalStart) tokens.push_back({literalStart, i, false});
            tokens.push_back(tag);
            i = tag.end;
            literalStart = i;
        } else {
            ++i;
        }
    }
    if (literalStart < text.size()) tokens.push_back({literalStart, text.size(), false});
}

/// Pairs opening and closing tags like brackets. A closing tag pairs only with the innermost open
/// one of its kind when nothing of another kind is open inside it; the rest stays unmatched.
void MatchTags(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (t.kind == TagKind::BoldOpen || t.kind == TagKind::ColorOpen) {
            open.push_back(i);
            continue;
        }
        const TagKind want = t.kind == TagKind::BoldClose ? TagKind::BoldOpen : TagKind::ColorOpen;
        // Only the innermost open tag is tried, and a closing tag that does not fit pops nothing.
        // For bold open, colour open, bold close, colour close, the bold close finds the colour on
        // top and stays text, the colour close then pairs, and the bold open is left unmatched
        // too.
        if (!open.empty() && tokens[open.back()].kind == want) {
            tokens[open.back()].matched = true;
            t.matched = true;
            open.pop_back();
        }
    }
}

void Append(std::vector<TextRun>& out, size_t& count, std::string_view piece, const Color& color, bool bold) {
    if (piece.empty()) return;
    // Joins pieces that were cut without a change of look, such as the literals on both sides of
    // an unmatched tag, or a bold section inside a label that is already bold.
    if (count > 0 && out[count - 1].color == color && out[count - 1].bold == bold) {
        out[count - 1].text.append(piece);
        return;
    }
    // count is the number of runs written so far. Elements of out past it are left from an earlier
    // parse, and assign overwrites their text while keeping its capacity.
    if (count == out.size()) out.emplace_back();
    TextRun& r = out[count++];
    r.text.assign(piece);
    r.color = color;
    r.bold = bold;
}

} // namespace

std::optional<Color> ParseMarkupColor(std::string_view value) {
    // The length check stops a lone quote from serving as both its own opening and closing quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value[0] == '#') {
        std::string_view hex = value.substr(1);
        // Alpha keeps this 1 when the value has only three colour channels.
        float channel[4] = {1, 1, 1, 1};
        if (hex.size() == 6 || hex.size() == 8) {
            for (size_t i = 0; i < hex.size() / 2; ++i) {
                int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                channel[i] = float(hi * 16 + lo) / 255.0f;
            }
        } else if (hex.size() == 3 || hex.size() == 4) {
            for (size_t i = 0; i < hex.size(); ++i) {
                int d = HexDigit(hex[i]);
                if (d < 0) return std::nullopt;
                // Multiplying by 17 repeats the digit: 8 becomes 136, which is hex 88, so the
                // short form gives the same channel as the long one.
                channel[i] = float(d * 17) / 255.0f;
            }
        } else {
            return std::nullopt;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    for (const NamedColor& n : kNamedColors)
        if (EqualsIgnoringCase(value, n.name)) return n.color;
    return std::nullopt;
}

void ParseMarkup(std::string_view text, const Color& baseColor, bool baseBold, std::vector<TextRun>& out) {
    // Kept per thread so that repeated parses reuse the capacity; Tokenize empties it on each
    // call.
    thread_local std::vector<Token> tokens;
    Tokenize(text, tokens);
    MatchTags(tokens);

    size_t count = 0;
    int boldDepth = 0;
    thread_local std::vector<Color> colors;
    colors.clear();
    for (const Token& t : tokens) {
        if (t.isTag && t.matched) {
            switch (t.kind) {
            case TagKind::BoldOpen:
                ++boldDepth;
                break;
            case TagKind::BoldClose:
                --boldDepth;
                break;
            case TagKind::ColorOpen:
                colors.push_back(t.color);
                break;
            case TagKind::ColorClose:
                // The stack cannot be empty here, because MatchTags marks a closing tag only
                // together with an opening one that comes before it.
                colors.pop_back();
                break;
            }
            continue;
        }
        // Literals and unmatched tags both arrive here. The innermost colour replaces the outer
        // ones, while bold only needs a depth above zero.
        Append(out, count, text.substr(t.begin, t.end - t.begin), colors.empty() ? baseColor : colors.back(),
               baseBold || boldDepth > 0);
    }
    // Drops runs left over when the previous result in out was longer.
    out.resize(count);
}

std::vector<TextRun> ParseMarkup(std::string_view text, const Color& baseColor, bool baseBold) {
    std::vector<TextRun> out;
    ParseMarkup(text, baseColor, baseBold, out);
    return out;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseMarkup(text))
        out += r.text;
    return out;
}

} // namespace engine
