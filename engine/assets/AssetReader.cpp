/*
 * Answers requests for assets by name from one root, a folder or a zip archive. Open settles which
 * kind it is, then reads the index into a sorted list if there is one. Read and Exists put the
 * name through CheckAssetName before they touch storage; Read then goes to the archive when there
 * is one, else to a file under the root. List works from the sorted index alone.
 */
#include "engine/assets/AssetReader.h"

#include "engine/assets/AssetName.h"
#include "engine/assets/SdlFile.h"
#include "engine/assets/ZipArchive.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {

// Defined here because the header only declares ZipArchive, and destroying the unique_ptr to it
// needs the full type.
AssetReader::~AssetReader() = default;

bool AssetReader::ParseIndex(std::string_view text, std::vector<std::string>& names, std::string& error) {
    names.clear();
    size_t start = 0, line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view entry = text.substr(start, end - start);
        start = end + 1;
        // Blank lines and '#' lines count too, so that the number in a message is the one an
        // editor shows.
        ++line;
        if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
        if (entry.empty() || entry.front() == '#') continue;
        std::string why;
        if (!CheckAssetName(entry, why)) {
            error = "line " + std::to_string(line) + ": " + why;
            return false;
        }
        names.emplace_back(entry);
    }
    // The order has three uses: equal names become neighbours for adjacent_find, Exists can do a
    // binary search, and List hands its names out sorted.
    std::sort(names.begin(), names.end());
    auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end()) {
        error = "'" + *twice + "' is listed twice";
        return false;
    }
    return true;
}

std::shared_ptr<const AssetReader> AssetReader::Open(const std::string& root, std::string& error) {
    std::shared_ptr<AssetReader> reader(new AssetReader());
    reader->m_root = root;
    while (reader->m_root.size() > 1 && reader->m_root.back() == '/') reader->m_root.pop_back();
    std::error_code ec;
    // The error_code form gives false instead of throwing, so a missing root falls through to the
    // folder test below. An empty root skips both tests.
    const bool archive = !root.empty() && std::filesystem::is_regular_file(root, ec);
    if (archive) {
        std::unique_ptr<SdlFile> file = SdlFile::Open(root, error);
        if (!file) return nullptr;
        reader->m_zip = ZipArchive::Open(std::move(file), root, error);
        if (!reader->m_zip) return nullptr;
    } else if (!root.empty() && !std::filesystem::is_directory(root, ec)) {
        error = "asset root " + root + ": no such folder or archive";
        return nullptr;
    }
    // A root without an index is a fixture's folder: it reads by name and lists nothing.
    std::string text, why;
    bool indexed = false;
    if (reader->m_zip) {
        indexed = reader->m_zip->Contains(kIndexName);
        if (indexed && !reader->m_zip->Read(kIndexName, text, error)) return nullptr;
    } else if (std::unique_ptr<SdlFile> file = SdlFile::Open(reader->PathOf(kIndexName), why)) {
        indexed = true;
        text.resize(size_t(std::min<uint64_t>(file->size(), kMaxAssetBytes)));
        if (!file->ReadAt(0, text.data(), text.size())) {
            error = reader->Describe(kIndexName) + ": read failed";
            return nullptr;
        }
    }
    if (indexed) {
        if (!ParseIndex(text, reader->m_index, why)) {
            error = reader->Describe(kIndexName) + ": " + why;
            return nullptr;
        }
        reader->m_hasIndex = true;
    }
    if (reader->m_zip)
        for (const std::string& name : reader->m_index)
            if (!reader->m_zip->Contains(name)) {
                error = root + ": the archive lacks " + name + ", which its asset index lists";
                return nullptr;
            }
    return reader;
}

std::optional<std::string> AssetReader::FindBesideProgram() {
#if defined(__ANDROID__)
    return std::string();
#else
    const std::string program = SdlFile::ProgramFolder();
    if (program.empty()) return std::nullopt;
    // The program's folder comes with a trailing '/', which parent_path() takes off.
    const std::filesystem::path folder = std::filesystem::path(program).parent_path();
    std::error_code ec;
    // With the program in /opt/game/, this looks in /opt/game/assets and then in /opt/assets. Had
    // the trailing slash stayed on, the step up would only have led to /opt/game again.
    for (const std::filesystem::path& where : {folder / "assets", folder.parent_path() / "assets"})
        if (std::filesystem::is_regular_file(where / kIndexName, ec)) return where.lexically_normal().string();
    return std::nullopt;
#endif
}

std::string AssetReader::PathOf(std::string_view name) const {
    // An empty root must not gain a slash: "/name" would be absolute, where Android needs the
    // relative name.
    return m_root.empty() ? std::string(name) : m_root + "/" + std::string(name);
}

std::string AssetReader::Describe(std::string_view name) const {
    if (m_zip) return m_root + ":" + std::string(name);
    return PathOf(name);
}

bool AssetReader::Read(std::string_view name, std::string& bytes, std::string& error, size_t maxBytes) const {
    bytes.clear();
    std::string why;
    if (!CheckAssetName(name, why)) {
        error = why;
        return false;
    }
    if (m_zip) return m_zip->Read(name, bytes, error, maxBytes);
    return SdlFile::ReadAll(PathOf(name), maxBytes, bytes, error);
}

bool AssetReader::Exists(std::string_view name) const {
    std::string why;
    if (!CheckAssetName(name, why)) return false;
    // The index decides alone when there is one: a file in the folder that it does not list counts
    // as absent here, though Read would still open it.
    if (m_hasIndex) return std::binary_search(m_index.begin(), m_index.end(), name);
    if (m_zip) return m_zip->Contains(name);
    return SdlFile::Open(PathOf(name), why) != nullptr;
}

std::vector<std::string> AssetReader::List(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const std::string& name : m_index) {
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        // The rest must be longer than the extension, which drops a bare ".png" and keeps the
        // subtraction below from wrapping. For folder "pictures", "pictures/a.png" leaves "a.png"
        // and passes, while "pictures/ui/a.png" leaves "ui/a.png" and is dropped for its slash.
        if (rest.find('/') != std::string_view::npos || rest.size() <= extension.size()) continue;
        if (rest.substr(rest.size() - extension.size()) == extension) out.push_back(name);
    }
    return out;
}

} // namespace engine
