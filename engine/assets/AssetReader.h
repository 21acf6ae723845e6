#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ZipArchive;

/// The one way the game reads its assets (scenes, templates, the scene list, clips, pictures,
/// fonts, the navigation mesh and its area table): by name, relative to one asset root.
///
/// The root is a folder or a zip archive (an APK is one; on Android an empty root names the APK's
/// own assets). Files are opened through SDL_RWops (SdlFile). Nothing lists folders: what a root
/// holds is its asset index (kIndexName, one name per line, written with the assets), so that
/// "every picture" is the same question in a folder, a zip and an APK. Names are checked
/// (CheckAssetName): nothing outside the root can be named. Every failure is a reason that names
/// the root and the asset.
///
/// A reader is immutable once open and may be shared (scene builders keep it).
class AssetReader {
public:
    static constexpr const char* kIndexName = "asset-index.txt";
    /// Largest asset read by default.
    static constexpr size_t kMaxAssetBytes = size_t{256} << 20;

    ~AssetReader();

    /// Opens `root`: a zip archive when it is a file, else a folder ("" on Android: the APK's
    /// assets). A folder is not looked into until something is read; an archive's directory is
    /// read at once and must hold every name its index lists. nullptr with a reason.
    static std::shared_ptr<const AssetReader> Open(const std::string& root, std::string& error);

    /// Where the program's assets are when none is named: a folder `assets` holding an asset
    /// index beside the program, else in the folder above it; "" on Android (the APK's own
    /// assets); nothing when there is none.
    static std::optional<std::string> FindBesideProgram();

    const std::string& root() const { return m_root; }
    bool isArchive() const { return m_zip != nullptr; }
    /// Whether the root has an asset index (the game's roots always do; test fixtures may not).
    bool hasIndex() const { return m_hasIndex; }
    /// The names of the index, sorted.
    const std::vector<std::string>& index() const { return m_index; }

    /// Reads asset `name` whole (at most `maxBytes`). False with a reason naming it.
    bool Read(std::string_view name, std::string& bytes, std::string& error,
              size_t maxBytes = kMaxAssetBytes) const;
    /// Whether `name` is there: listed in the index (or, without one, can be opened).
    bool Exists(std::string_view name) const;
    /// The indexed names directly inside `folder` ("pictures") that end with `extension` (".png"),
    /// sorted; empty without an index.
    std::vector<std::string> List(std::string_view folder, std::string_view extension) const;
    /// How a message names an asset: the root and the name.
    std::string Describe(std::string_view name) const;

    /// Splits an index text into names; false with the reason of the first bad line.
    static bool ParseIndex(std::string_view text, std::vector<std::string>& names, std::string& error);

private:
    AssetReader() = default;
    std::string PathOf(std::string_view name) const;

    std::string m_root;
    std::unique_ptr<ZipArchive> m_zip;
    bool m_hasIndex = false;
    std::vector<std::string> m_index;
};

} // namespace engine
