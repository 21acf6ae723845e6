#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The platform log. Every line goes to the console and to every attached sink.
/// Sinks are how the scenario runner collects the game's log lines.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }

    /// Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    /// Console output can be silenced (tests, benchmarks); sinks still receive every line.
    static void SetConsoleLevel(LogLevel minimum);
};

/// Builds a text from any streamable parts: Str("mission ", 3, " of ", 20).
template <class... Args> std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

} // namespace engine
