/*
 * Gives tests a private folder and a record of log lines, each tied to the lifetime of an object.
 * Both helpers undo their setup in the destructor and cannot be copied, since a copy would repeat
 * that cleanup.
 */
#pragma once
#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

/// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-platform-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in pattern. If it fails, the path
        // stays empty and the destructor removes nothing.
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code form reports a failure without throwing, which a destructor must not do.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleLevel(LogLevel::Error);
        m_token = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() {
        Log::RemoveSink(m_token);
        Log::SetConsoleLevel(LogLevel::Info);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;

private:
    int m_token = 0;
};

} // namespace engine::testing
