#pragma once
// Sessions in the menu scene for a returning player who has accepted the privacy notice.
#include "ScenarioHarness.h"

#include <string>

namespace menutest {

inline const char* const kPanels = "MenuCanvas/Panels/";

/// The start of a session document: the menu, the saved values given (JSON members, may be empty)
/// after a returning player's, the wall clock at 2026-03-01 09:30 local time, UTC.
inline std::string Head(const std::string& prefs, const std::string& services = "{}") {
    return R"({"scene": 0, "clock": {"start": "2026-03-01T09:30:00"}, "services": )" + services +
           R"(, "prefs": {"FirstTime": 1, "PlayerName": "Ann", "PrivacyAccepted": 1)" +
           (prefs.empty() ? "" : ", " + prefs) + "}, ";
}

/// A reading of component `type` on the object at `path`, labelled `as`.
inline std::string ReadOn(double at, const std::string& path, const std::string& what, const std::string& as) {
    return R"({"at": )" + std::to_string(at) + R"(, "read": ")" + what + R"(", "on": {"path": ")" + path +
           R"("}, "as": ")" + as + R"("})";
}

/// How many log lines of a session contain `words`.
inline int LogLines(const gametest::Session& s, const std::string& words) {
    const engine::Value* log = s.result.AsRecord().Find("log");
    int n = 0;
    if (log && log->GetKind() == engine::Value::Kind::List)
        for (const engine::Value& line : log->AsList())
            if (line.GetKind() == engine::Value::Kind::Text && line.AsText().find(words) != std::string::npos) ++n;
    return n;
}

inline gametest::Session PlayChecked(const std::string& doc) {
    gametest::Session s = gametest::Play(doc);
    EXPECT_EQ(s.code, 0) << s.error;
    EXPECT_EQ(s.At("errors"), "[]");
    return s;
}

} // namespace menutest
