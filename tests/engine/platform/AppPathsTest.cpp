/*
 * Checks where the game's data folder lies, which file names are accepted inside it and which
 * package identifiers are taken. The tests steer AppPaths through state shared by the whole
 * process: environment variables, the SetDataFolder override and the package identifier. An
 * Environment object remembers each variable it changes and undoes the changes when the test ends,
 * while the identifier test puts its own value back.
 */
#include "engine/platform/AppPaths.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

using engine::AppPaths;
using engine::testing::LogCapture;
using engine::testing::TempFolder;

namespace {
// Sets (or clears) environment variables for one test and puts them back afterwards.
class Environment {
public:
    ~Environment() {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // An empty folder drops the override, so the next test starts from the environment again.
        AppPaths::SetDataFolder("");
    }
    void Set(const std::string& name, const char* value) {
        // Only the first change of a name records the old value; a later one would save the test's
        // own value instead. A variable that was not set is kept as nullopt, which differs from
        // one set to empty text.
        if (!m_saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
} // namespace

// The sources are added from weakest to strongest, HOME, XDG_DATA_HOME, SNIPER_DATA_DIR and then
// SetDataFolder, so each step shows the new one winning over those already set.
TEST(AppPaths, DataFolderChoiceByPriority) {
    TempFolder dir;
    Environment env;
    std::string home = dir.File("home"), xdg = dir.File("xdg"), chosen = dir.File("chosen"),
                set = dir.File("set");
    env.Set("HOME", home.c_str());
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("SNIPER_DATA_DIR", nullptr);
    EXPECT_EQ(AppPaths::DataFolderPath(), home + "/.local/share/sniper");
    // A relative path here is passed over and the choice falls back to HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(AppPaths::DataFolderPath(), home + "/.local/share/sniper");
    env.Set("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(AppPaths::DataFolderPath(), xdg + "/sniper");
    env.Set("SNIPER_DATA_DIR", chosen.c_str());
    EXPECT_EQ(AppPaths::DataFolderPath(), chosen);
    AppPaths::SetDataFolder(set);
    EXPECT_EQ(AppPaths::DataFolderPath(), set);
    AppPaths::SetDataFolder("");
    EXPECT_EQ(AppPaths::DataFolderPath(), chosen);
    env.Set("SNIPER_DATA_DIR", nullptr);
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    LogCapture log;
    EXPECT_EQ(AppPaths::DataFolder(), "");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(AppPaths, FolderIsMadeOnDemandAndFilesStayInside) {
    TempFolder dir;
    Environment env;
    std::string folder = dir.File("deep/data");
    AppPaths::SetDataFolder(folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Asking for a file makes the folder, both the "deep" and the "data" level.
    EXPECT_EQ(AppPaths::DataFile("screenshot.png"), folder + "/screenshot.png");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::path(AppPaths::StoreFile()).parent_path(), folder);

    LogCapture log;
    // The explicit length of 3 keeps the zero byte in the last name; without it the text would end
    // at "a".
    for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../escape.png", "a/b.png",
                                                           "/etc/passwd", "a\\b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(AppPaths::DataFile(bad), "");
    }
    // A data folder that cannot be made gives no file either.
    std::ofstream(dir.File("plain")) << "x";
    AppPaths::SetDataFolder(dir.File("plain/data"));
    EXPECT_EQ(AppPaths::DataFile("screenshot.png"), "");
}

TEST(AppPaths, PackageIdentifier) {
    EXPECT_EQ(AppPaths::PackageId(), "com.studio.sniper");
    LogCapture log;
    for (const char* bad : {"", "sniper", "com..sniper", ".com.sniper", "com.sniper.", "com.1sniper",
                            "com.sni-per", "com.sniper&id=evil", "com.sniper/../x", "com. sniper"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AppPaths::SetPackageId(bad));
        // A refused identifier leaves the earlier one in place.
        EXPECT_EQ(AppPaths::PackageId(), "com.studio.sniper");
    }
    EXPECT_TRUE(AppPaths::SetPackageId("org.example.sniper_2"));
    EXPECT_EQ(AppPaths::PackageId(), "org.example.sniper_2");
    EXPECT_TRUE(AppPaths::SetPackageId("com.studio.sniper"));
}
