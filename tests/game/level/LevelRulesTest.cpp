// The referee's rules and the result panels, played through the real play scenes as scripted
// sessions: kills and failures are reported by calls, controls are pressed as a player would.
#include "ScenarioHarness.h"

using gametest::Expect;
using gametest::RunTable;
using gametest::ScenarioCase;

namespace {

/// A session in `scene` with the given prefs, steps and end readings.
std::string S(const std::string& scene, const std::string& prefs, const std::string& steps, double duration,
              const std::string& read = R"(["LevelManager.SpecificNumber"])") {
    // The pieces are pasted in as raw JSON: `prefs` is the inside of an object and may be empty,
    // `steps` is a comma-separated run of objects without its brackets, and `read` is a whole
    // array. At 20 fps a frame lasts 0.05 s, the finest gap a reading can tell apart.
    // `std::to_string` writes six decimals, so 5.5 goes in as 5.500000, still a valid JSON number.
    return R"({"scene": ")" + scene + R"(", "prefs": {)" + prefs + R"(}, "fps": 20, "duration": )" +
           std::to_string(duration) + R"(, "steps": [)" + steps + R"(], "read": )" + read + "}";
}

// Writing the reason, then reporting the failure, as the people and cars do.
const std::string kFailInnocent =
    R"({"at": %T, "set": "CanvasControls.m_FailedReason.text", "value": "You have Killed an Innocent Person"},
       {"at": %T, "call": "LevelManager.MissionFailed"})";

// Fills a step template with a time. `text` is a copy, so a shared template such as
// `kFailInnocent` can be used by several rows: with "2", both its steps land at 2 and keep their
// order, the reason before the failure.
std::string At(std::string text, const std::string& t) {
    // Each search starts again from the front, so `t` must not itself contain the placeholder, or
    // the loop would never end.
    for (size_t p; (p = text.find("%T")) != std::string::npos;)
        text.replace(p, 2, t);
    return text;
}
// Reports a kill straight to the referee, with no shot or target involved. `t` goes in unquoted,
// so it must be the text of a JSON number.
std::string Kill(const std::string& t) {
    return R"({"at": )" + t + R"(, "call": "LevelManager.TargetEliminated"})";
}
// Kill steps at a steady pace: `Kills(5, 2, 0.5)` reports at 2, 2.5, 3, 3.5 and 4. Keep `n` above
// zero, because callers add their own comma after the result and an empty string would leave that
// comma stray in the steps array.
std::string Kills(int n, double from, double every) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + Kill(std::to_string(from + i * every));
    return out;
}
// `paths` is the text of a JSON array, while `label` is a bare name that gets its quotes here. The
// label becomes the key in the results, so "before" is looked up as `readings>before>...`; two
// readings in one session need different labels.
std::string Read(const std::string& t, const std::string& label, const std::string& paths) {
    return R"({"at": )" + t + R"(, "read": )" + paths + R"(, "as": ")" + label + R"("})";
}
// The rows expect panel 3 to be up after a win and panel 2 after a failure. Reading both lets a
// row show that neither came up.
const std::string kPanels = R"(["CanvasControls.m_Panels[2].active", "CanvasControls.m_Panels[3].active"])";

} // namespace

// The reading times bracket the delay before a result panel. With the last target down at 3, the
// panel is still off at 5.9 and on at 6.1. A 3 s countdown let go at 1.5 ends at 4.5, and the
// failure shows between 7.4 and 7.6. Rows that expect no win read at 9, at least 5.5 s after the
// last kill, so a late panel would be caught.
TEST(LevelRules, WinAndLoseTableInEveryScene) {
    // Expected values are compared as JSON text, so strings keep their inner quotes and a saved
    // pref appears as an object with its type. An `end>` path has to be among the readings passed
    // to `S`, whose default covers only `LevelManager.SpecificNumber`.
    RunTable({
        {"training: the fifth kill wins",
         S("Training", "", Kills(5, 2, 0.5) + "," + Read("5.05", "p", kPanels), 6),
         {{"readings>p>CanvasControls.m_Panels[3].active", "true"},
          {"readings>p>CanvasControls.m_Panels[2].active", "false"},
          {"prefs>Training", R"({"int":1})"}}},
        {"training: four kills do not",
         S("Training", "", Kills(4, 2, 0.5) + "," + Read("9", "p", kPanels), 9.5),
         {{"readings>p>CanvasControls.m_Panels[3].active", "false"},
          {"end>LevelManager.SpecificNumber", "4"}}},
        {"training: a failure report fails",
         S("Training", "", At(kFailInnocent, "2") + "," + Read("5.1", "p", kPanels), 5.5),
         {{"readings>p>CanvasControls.m_Panels[2].active", "true"},
          {"end>LevelManager.SpecificNumber", "1"}}},
        {"mission, target based: the last target wins 3 s later",
         S("Kestrova 1", R"("CurrentLevel": 2)",
           Kills(2, 2, 1) + "," + Read("5.9", "before", kPanels) + "," + Read("6.1", "after", kPanels), 6.5,
           R"(["CanvasControls.m_KillsText.text", "LevelManager.totalKilled"])"),
         {{"readings>before>CanvasControls.m_Panels[3].active", "false"},
          {"readings>after>CanvasControls.m_Panels[3].active", "true"},
          {"end>CanvasControls.m_KillsText.text", R"("2/2")"},
          {"prefs>Kills", R"({"int":2})"}}},
        {"mission, target based with countdown: time runs out first",
         S("Kestrova 1", R"("CurrentLevel": 1)",
           R"({"at": 0, "set": "LevelManager.m_levels[1].TimmerNumber", "value": 3},
              {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},)" +
               Read("7.4", "before", kPanels) + "," + Read("7.6", "after", kPanels),
           8, R"(["CanvasControls.m_FailedReason.text", "LevelManager.totalTimer"])"),
         {{"readings>before>CanvasControls.m_Panels[2].active", "false"},
          {"readings>after>CanvasControls.m_Panels[2].active", "true"},
          {"end>CanvasControls.m_FailedReason.text", R"("You need to do it in Given Time")"},
          {"end>LevelManager.totalTimer", "3"}}},
        {"mission, not target based, countdown: two kills win at the end",
         S("Kestrova 1", R"("CurrentLevel": 6)",
           R"({"at": 0, "set": "LevelManager.m_levels[6].TimmerNumber", "value": 4},
              {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},)" +
               Kills(2, 2, 0.5) + "," + Read("3.9", "mid", kPanels) + "," + Read("8.6", "end", kPanels),
           9),
         {{"readings>mid>CanvasControls.m_Panels[3].active", "false"},
          {"readings>end>CanvasControls.m_Panels[3].active", "true"}}},
        {"mission, not target based, countdown: one kill is not enough",
         S("Kestrova 1", R"("CurrentLevel": 6)",
           R"({"at": 0, "set": "LevelManager.m_levels[6].TimmerNumber", "value": 4},
              {"at": 1.5, "call": "LevelManager.CrossMissionStatementPanel"},)" +
               Kill("2") + "," + Read("8.6", "end", kPanels),
           9, R"(["CanvasControls.m_FailedReason.text"])"),
         {{"readings>end>CanvasControls.m_Panels[2].active", "true"},
          {"end>CanvasControls.m_FailedReason.text", R"("Did not Killed Minimum Targets Required")"}}},
        {"mission, not target based, no countdown: kills never win",
         S("Kestrova 1", R"("CurrentLevel": 6)",
           R"({"at": 0, "set": "LevelManager.m_levels[6].IsTimmer", "value": false},)" + Kills(3, 2, 0.5) +
               "," + Read("9", "p", kPanels),
           9.5),
         {{"readings>p>CanvasControls.m_Panels[3].active", "false"},
          {"readings>p>CanvasControls.m_Panels[2].active", "false"}}},
        {"endless: kills never win and pay 100 each at once",
         S("ENDLESS", "",
           Kills(3, 2, 0.5) + "," + Read("3.05", "cash", R"(["LevelManager.totalKilled"])") + "," +
               Read("9", "p", kPanels),
           9.5, R"(["CanvasControls.m_KillsText.text"])"),
         {{"readings>p>CanvasControls.m_Panels[3].active", "false"},
          {"prefs>TotalCash", R"({"int":300})"},
          {"end>CanvasControls.m_KillsText.text", R"("3")"}}},
        {"endless: a failure report fails",
         S("ENDLESS", "", At(kFailInnocent, "2") + "," + Read("5.1", "p", kPanels), 5.5),
         {{"readings>p>CanvasControls.m_Panels[2].active", "true"}}},
    });
}
