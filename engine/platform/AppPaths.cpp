/*
 * Works out where persistent files go and holds the package identifier. DataFile checks a name,
 * DataFolder creates the folder, and DataFolderPath picks it afresh on each call, so a new
 * override takes effect at the next request. Failure travels up as an empty string, which callers
 * must test before using it as a path. The override and the identifier are process-wide statics
 * without a lock.
 */
#include "engine/platform/AppPaths.h"

#include "engine/core/Log.h"

#if defined(__ANDROID__)
#include <SDL.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {
constexpr const char* kDefaultPackageId = "com.studio.sniper";

std::string& Override() {
    static std::string path;
    return path;
}

std::string& Package() {
    static std::string id = kDefaultPackageId;
    return id;
}

// An unset variable and one set to nothing both come back empty, so either falls through to the
// next choice.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Plain ASCII ranges keep the answer independent of the locale and well defined for negative char
// values.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::string AppPaths::DataFolderPath() {
    if (!Override().empty()) return Override();
#if defined(__ANDROID__)
    // The app's private folder, which SDL asks the activity for (the organisation and app names
    // are not used there).
    if (char* pref = SDL_GetPrefPath("studio", "sniper")) {
        std::string folder = pref;
        // The caller owns SDL's string, so it is copied before being freed.
        SDL_free(pref);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    Log::Error(Str("No private folder from the system: ", SDL_GetError()));
    return {};
#else
    std::string chosen = Env("SNIPER_DATA_DIR");
    if (!chosen.empty()) return chosen;
    // Relative XDG paths are invalid by the desktop convention and are ignored.
    std::string xdg = Env("XDG_DATA_HOME");
    if (!xdg.empty() && std::filesystem::path(xdg).is_absolute())
        return (std::filesystem::path(xdg) / "sniper").string();
    std::string home = Env("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / "sniper").string();
    return {};
#endif
}

std::string AppPaths::DataFolder() {
    std::string folder = DataFolderPath();
    if (folder.empty()) {
        Log::Error("No data folder: set SNIPER_DATA_DIR, XDG_DATA_HOME or HOME");
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The second test catches a path that exists without being a folder; ec is then clear and the
    // log says so in words.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        Log::Error(Str("Cannot make the data folder ", folder, ": ", ec ? ec.message() : "not a folder"));
        return {};
    }
    return folder;
}

void AppPaths::SetDataFolder(const std::string& path) {
    Override() = path;
}

std::string AppPaths::DataFile(std::string_view name) {
    // A separator or ".." could lead out of the data folder, and an embedded NUL would cut the
    // path short in system calls.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        Log::Error(Str("Refused data file name '", name, "': not a plain file name"));
        return {};
    }
    std::string folder = DataFolder();
    if (folder.empty()) return {};
    return (std::filesystem::path(folder) / std::string(name)).string();
}

std::string AppPaths::StoreFile() {
    return DataFile("saved-state.db");
}

const std::string& AppPaths::PackageId() {
    return Package();
}

bool AppPaths::IsValidPackageId(std::string_view id) {
    int segments = 0;
    size_t start = 0;
    // The bound includes size() so that a trailing dot is seen: "a.b." gives a last, empty segment
    // at start 4 and is refused. An empty id fails the same way at start 0.
    while (start <= id.size()) {
        size_t end = id.find('.', start);
        if (end == std::string_view::npos) end = id.size();
        std::string_view segment = id.substr(start, end - start);
        if (segment.empty() || !IsLetter(segment[0])) return false;
        for (char c : segment)
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        ++segments;
        start = end + 1;
    }
    return segments >= 2;
}

bool AppPaths::SetPackageId(const std::string& id) {
    if (!IsValidPackageId(id)) {
        Log::Error(Str("Refused package identifier '", id, "'"));
        return false;
    }
    Package() = id;
    return true;
}

} // namespace engine
