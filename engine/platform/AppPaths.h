#pragma once
#include <string>
#include <string_view>

namespace engine {

/// Where the application keeps its files, and who it is.
///
/// The persistent data folder is, by priority: the folder given to SetDataFolder (the scenario
/// runner); on Android the app's private folder (SDL_GetPrefPath); on the desktop the environment
/// variable SNIPER_DATA_DIR, $XDG_DATA_HOME/sniper when XDG_DATA_HOME is an absolute path, then
/// $HOME/.local/share/sniper. Main thread only.
class AppPaths {
public:
    /// The persistent data folder, created (with its parents) if missing. Empty, with a log line,
    /// when no folder can be found or made.
    static std::string DataFolder();
    /// The folder DataFolder would use, without creating it. Empty when none can be found.
    static std::string DataFolderPath();
    /// Overrides the folder; an empty path goes back to the environment's choice.
    static void SetDataFolder(const std::string& path);

    /// A file directly inside the data folder. The name must be a plain file name (no folder
    /// separators, not "." or ".."); any other name is refused with an empty result and a log line,
    /// as is a data folder that cannot be made.
    static std::string DataFile(std::string_view name);
    /// The saved-state store file that every store owner opens (its own table each).
    static std::string StoreFile();

    /// The application's package identifier, "com.studio.sniper" unless set.
    static const std::string& PackageId();
    /// Accepts dot-separated names of letters, digits and underscores, each starting with a
    /// letter, at least two of them; anything else is refused (false, logged) and the old value kept.
    static bool SetPackageId(const std::string& id);
    static bool IsValidPackageId(std::string_view id);
};

} // namespace engine
