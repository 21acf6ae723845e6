/*
 * Runs small markup strings through ParseMarkup and compares the text, colour and weight of each
 * run it returns. A tag takes effect only when it is known, well formed and properly closed;
 * otherwise its characters stay in the text. The tests also cover stripping tags and parsing into
 * a vector that already holds runs.
 */
#include "engine/ui/TextMarkup.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color W{1, 1, 1, 1}, R{1, 0, 0, 1}, G{0, 1, 0, 1};

struct Run {
    std::string text;
    Color color;
    bool bold;
};

struct Case {
    const char* source;
    std::vector<Run> runs;
};

TEST(TextMarkup, ParsesTable) {
    // The last two hex digits are alpha: 80 is 128 of 255. Colours are compared exactly, so this
    // must be the same division.
    const Color half{1.0f, 0.0f, 0.0f, 128.0f / 255.0f};
    const std::vector<Case> cases = {
        {"", {}},
        {"plain", {{"plain", W, false}}},
        {"a <b>bold</b> c", {{"a ", W, false}, {"bold", W, true}, {" c", W, false}}},
        {" <b><color=red>Target : </color></b> Kill him",
         {{" ", W, false}, {"Target : ", R, true}, {" Kill him", W, false}}},
        {"<color=#00ff00>g</color>", {{"g", G, false}}},
        {"<color=#ff000080>h</color>", {{"h", half, false}}},
        {"<COLOR=\"Red\">q</color>", {{"q", R, false}}},
        {"<color=red>r<color=green>g</color>r</color>", {{"r", R, false}, {"g", G, false}, {"r", R, false}}},
        {"<b>open", {{"<b>open", W, false}}},
        {"close</b>", {{"close</b>", W, false}}},
        {"<color=nonsense>x</color>", {{"<color=nonsense>x</color>", W, false}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", W, false}}},
        {"<i>x</i> <b", {{"<i>x</i> <b", W, false}}},
        {"a < b > c", {{"a < b > c", W, false}}},
        {"<b><color=red>x</b></color>", {{"<b>", W, false}, {"x</b>", R, false}}},
        {"<<b>>x</b>", {{"<", W, false}, {">x", W, true}}},
    };
    // In the crossed case the colour pair closes, which leaves both bold tags as literal text: one
    // before the red run and one inside it.
    for (const Case& c : cases) {
        std::vector<TextRun> runs = ParseMarkup(c.source, W, false);
        // Fatal, since the loop below indexes the expected runs by the parsed count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.source;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.source;
            EXPECT_EQ(runs[i].color, c.runs[i].color) << c.source << " run " << i;
            EXPECT_EQ(runs[i].bold, c.runs[i].bold) << c.source << " run " << i;
        }
    }
    EXPECT_EQ(StripMarkup("<b>Hi</b> <color=red>you</color>"), "Hi you");
}

TEST(TextMarkup, ReusesTheOutputAcrossCalls) {
    std::vector<TextRun> out;
    // This overload replaces what the vector held, so the three runs left here must not survive
    // the next call.
    ParseMarkup("<b>a</b>b<b>c</b>", W, false, out);
    EXPECT_EQ(out.size(), 3u);
    ParseMarkup("x", W, true, out); // shrinks, and the base style applies to plain text
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, "x");
    EXPECT_TRUE(out[0].bold);
}

} // namespace
