#pragma once
#include "engine/assets/ByteSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A zip archive read in place (an APK is one): its central directory is read once, and each
/// entry is found through it and unpacked on demand.
///
/// Everything read from the file is checked before it is used: the end record and the central
/// directory lie inside the file, every entry's local header and data lie before the directory,
/// the local header agrees with the directory, stored entries are as long as they say, deflated
/// ones unpack to exactly their size and every entry's CRC-32 matches. Only stored and deflated
/// entries are read; encrypted, multi-disk and zip64 archives are refused, as are entry names that
/// would reach outside the archive (absolute, "..") or appear twice. A refusal is a reason, never
/// a crash.
class ZipArchive {
public:
    /// Largest entry that is unpacked.
    static constexpr uint64_t kMaxEntryBytes = uint64_t{256} << 20;

    /// Reads the central directory of `source`; nullptr with a reason naming `label` (the file)
    /// when it is not a zip archive this reader can read.
    static std::unique_ptr<ZipArchive> Open(std::unique_ptr<ByteSource> source, const std::string& label,
                                            std::string& error);

    /// The names of the files it holds (folders left out), sorted.
    std::vector<std::string> Names() const;
    bool Contains(std::string_view name) const;
    /// Unpacks one entry whole, of at most `maxBytes`. False with a reason naming the entry.
    bool Read(std::string_view name, std::string& bytes, std::string& error,
              uint64_t maxBytes = kMaxEntryBytes) const;

private:
    struct Entry {
        uint16_t method = 0;
        uint16_t flags = 0;
        uint32_t crc = 0;
        uint64_t packedSize = 0, size = 0, localOffset = 0;
    };
    ZipArchive(std::unique_ptr<ByteSource> source, std::string label)
        : m_source(std::move(source)), m_label(std::move(label)) {}

    std::unique_ptr<ByteSource> m_source;
    std::string m_label;
    uint64_t m_directoryOffset = 0; ///< every entry's header and data lie before it
    std::map<std::string, Entry, std::less<>> m_entries;
    mutable std::mutex m_mutex; ///< one read at a time: the source has one position
};

} // namespace engine
