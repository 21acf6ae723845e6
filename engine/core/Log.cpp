/*
 * Hands each line to a console logger on stderr and to a changing set of callbacks. Both live in
 * one LogState, built on first use, so logging works from static initialisers too. The console
 * threshold does not affect the callbacks.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <mutex>

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
    LogLevel console = LogLevel::Info;
    std::shared_ptr<spdlog::logger> logger;
};
LogState& State() {
    static LogState state;
    if (!state.logger) {
        state.logger = spdlog::stderr_color_mt("sniper");
        state.logger->set_pattern("[%l] %v");
        // The logger passes everything, which leaves LogState::console as the only threshold.
        state.logger->set_level(spdlog::level::trace);
    }
    return state;
}
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}
} // namespace

void Log::Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    // Sinks are copied and then run without the lock, so a sink may add or remove sinks without
    // deadlocking. One removed meanwhile can still get this line.
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        sinks = s.sinks;
    }
    if (level >= s.console) s.logger->log(ToSpd(level), "{}", line);
    for (auto& [token, sink] : sinks)
        sink(level, line);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int token = s.next++;
    s.sinks.emplace(token, std::move(sink));
    return token;
}

void Log::RemoveSink(int token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(token);
}

void Log::SetConsoleLevel(LogLevel minimum) {
    State().console = minimum;
}

} // namespace engine
