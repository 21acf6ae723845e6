/*
 * Reads zip archives of stored and deflated entries from a ByteSource. Open finds the end record
 * in the tail, walks the central directory it points to and keeps an Entry for each file, refusing
 * the whole archive at the first thing that does not add up. Read looks the name up, compares the
 * local header with that Entry, unpacks the data and checks its CRC-32. Sizes and CRC are taken
 * from the directory; the local header has to agree on method and name, and tells where the data
 * starts.
 */
#include "engine/assets/ZipArchive.h"

#include "engine/assets/AssetName.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
constexpr uint16_t kStored = 0, kDeflated = 8;
// Deflate packs at most 1032 bytes into one: an entry that claims more is damaged (or a bomb).
constexpr uint64_t kMaxDeflateRatio = 1032;

uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
// Zip fields are little-endian and may be unaligned, so they are put together byte by byte: 50 4b
// 05 06 gives 0x06054b50 on any host.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Unpacks into `out`, which the caller has already sized to the expected length; a stream that
// ends early or needs more room fails. Negative window bits mean raw deflate, as zip entries carry
// no zlib header.
bool Inflate(const std::string& packed, std::string& out) {
    // Both sizes come from 32-bit fields, so one call takes the whole entry.
    char none = 0;
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.empty() ? &none : packed.data()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.empty() ? &none : out.data());
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && z.total_out == out.size();
    inflateEnd(&z);
    return ok;
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::Open(std::unique_ptr<ByteSource> source, const std::string& label,
                                             std::string& error) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<ZipArchive> {
        error = label + ": " + why;
        return nullptr;
    };
    if (!source) return refuse("nothing to read");
    const uint64_t fileSize = source->size();
    if (fileSize < kEndSize) return refuse("too short to be a zip archive");

    // The end record sits in the last 22 bytes plus a comment of at most 65535.
    const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + 0xFFFF);
    std::string tail(size_t(tailSize), '\0');
    if (!source->ReadAt(fileSize - tailSize, tail.data(), tail.size())) return refuse("cannot be read");
    const auto* t = reinterpret_cast<const unsigned char*>(tail.data());
    size_t at = SIZE_MAX;
    // Goes from the last place a record could start back to 0; in a tail of just 22 bytes only i =
    // 0 is tried.
    for (size_t i = tail.size() - kEndSize + 1; i-- > 0;) {
        // The comment must run exactly to the end of the file.
        if (U32(t + i) == kEndSignature && i + kEndSize + U16(t + i + 20) == tail.size()) {
            at = i;
            break;
        }
    }
    if (at == SIZE_MAX) return refuse("not a zip archive (no end of central directory record)");
    const unsigned char* end = t + at;
    const uint16_t disk = U16(end + 4), directoryDisk = U16(end + 6);
    const uint16_t onDisk = U16(end + 8), count = U16(end + 10);
    const uint32_t directorySize = U32(end + 12), directoryOffset = U32(end + 16);
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        return refuse("a zip64 archive, which is not read");
    if (disk != 0 || directoryDisk != 0 || onDisk != count) return refuse("a multi-part archive, which is not read");
    // Turns the place in the tail into one in the file: for 100000 bytes the tail is 65557 long,
    // and a record at 65535 in it lies at 34443 + 65535 = 99978.
    const uint64_t endOffset = fileSize - tailSize + at;
    if (uint64_t(directoryOffset) + directorySize > endOffset)
        return refuse("damaged: the central directory lies outside the file");

    std::string directory(directorySize, '\0');
    if (!source->ReadAt(directoryOffset, directory.data(), directory.size()))
        return refuse("damaged: the central directory cannot be read");
    std::unique_ptr<ZipArchive> zip(new ZipArchive(std::move(source), label));
    zip->m_directoryOffset = directoryOffset;
    const auto* d = reinterpret_cast<const unsigned char*>(directory.data());
    size_t pos = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "entry " + std::to_string(i + 1) + " of " + std::to_string(count);
        // `pos` moves on only after the length test below has passed, so it stays within the
        // directory and these subtractions cannot wrap.
        if (directory.size() - pos < kCentralSize || U32(d + pos) != kCentralSignature)
            return refuse("damaged: the central directory ends before " + which);
        const unsigned char* h = d + pos;
        const size_t nameLength = U16(h + 28), extraLength = U16(h + 30), commentLength = U16(h + 32);
        if (directory.size() - pos - kCentralSize < nameLength + extraLength + commentLength)
            return refuse("damaged: " + which + " runs past the central directory");
        std::string name(directory.data() + pos + kCentralSize, nameLength);
        pos += kCentralSize + nameLength + extraLength + commentLength;
        Entry e;
        e.flags = U16(h + 8);
        e.method = U16(h + 10);
        e.crc = U32(h + 16);
        e.packedSize = U32(h + 20);
        e.size = U32(h + 24);
        e.localOffset = U32(h + 42);
        if (e.packedSize == 0xFFFFFFFF || e.size == 0xFFFFFFFF || e.localOffset == 0xFFFFFFFF)
            return refuse("a zip64 archive, which is not read");
        // Must come before CheckAssetName, which would refuse the trailing slash as an empty step.
        if (!name.empty() && name.back() == '/' && e.size == 0) continue; // a folder
        std::string why;
        if (!CheckAssetName(name, why)) return refuse("refused: " + which + ": " + why);
        if (e.flags & 0x1) return refuse(name + " is encrypted, which is not read");
        if (e.method != kStored && e.method != kDeflated)
            return refuse(name + " is packed with method " + std::to_string(e.method) +
                          "; only stored and deflated entries are read");
        if (e.method == kStored && e.packedSize != e.size) return refuse("damaged: " + name + " has two sizes");
        // The first test keeps the subtractions in the second from going below zero. With the
        // directory at 1000, a header at 900 and a name of 10 bytes, the data may take up to 1000
        // - 900 - 30 - 10 = 60 bytes. The local extra field is not known yet, so Read tests again
        // with it.
        if (e.localOffset + kLocalSize + nameLength > directoryOffset ||
            e.packedSize > directoryOffset - e.localOffset - kLocalSize - nameLength)
            return refuse("damaged: " + name + " lies outside the file's entries");
        if (!zip->m_entries.try_emplace(name, e).second) return refuse("damaged: " + name + " appears twice");
    }
    return zip;
}

std::vector<std::string> ZipArchive::Names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries)
        names.push_back(name);
    return names;
}

bool ZipArchive::Contains(std::string_view name) const {
    return m_entries.find(name) != m_entries.end();
}

bool ZipArchive::Read(std::string_view name, std::string& bytes, std::string& error, uint64_t maxBytes) const {
    bytes.clear();
    auto it = m_entries.find(name);
    auto refuse = [&](const std::string& why) {
        // Clears the output as well, so data that fails late, at the CRC, does not reach the
        // caller.
        error = m_label + ": " + std::string(name) + ": " + why;
        bytes.clear();
        return false;
    };
    if (it == m_entries.end()) return refuse("no such entry in the archive");
    const Entry& e = it->second;
    if (e.size > maxBytes || e.size > kMaxEntryBytes)
        return refuse(std::to_string(e.size) + " bytes, more than the " + std::to_string(std::min(maxBytes, kMaxEntryBytes)) +
                      " an asset of this kind may have");
    // Both size tests come before the buffers are made, so a small entry cannot ask for a huge
    // one. Ten packed bytes may claim at most 10 * 1032 + 64 = 10384.
    if (e.method == kDeflated && e.size > e.packedSize * kMaxDeflateRatio + 64)
        return refuse("damaged: its size is more than deflate can pack into its packed size");

    // Held to the end of the call: a source such as SdlFile has one read position, and another
    // thread moving it between a seek and its read would fetch the wrong bytes.
    std::lock_guard<std::mutex> lock(m_mutex);
    unsigned char local[kLocalSize];
    if (!m_source->ReadAt(e.localOffset, local, kLocalSize) || U32(local) != kLocalSignature)
        return refuse("damaged: no local header where the directory says");
    const uint64_t nameLength = U16(local + 26), extraLength = U16(local + 28);
    // The sizes and CRC of the local header are not compared, since writers that stream may leave
    // them zero there and put them after the data.
    if (U16(local + 8) != e.method || nameLength != name.size())
        return refuse("damaged: the local header disagrees with the directory");
    std::string localName(size_t(nameLength), '\0');
    if (!m_source->ReadAt(e.localOffset + kLocalSize, localName.data(), localName.size()) || localName != name)
        return refuse("damaged: the local header names another entry");
    // The extra field here can differ in length from the directory's, so the start of the data is
    // known only now: with 6 extra bytes, 900 + 30 + 10 + 6 = 946.
    const uint64_t dataOffset = e.localOffset + kLocalSize + nameLength + extraLength;
    if (dataOffset > m_directoryOffset || e.packedSize > m_directoryOffset - dataOffset)
        return refuse("damaged: its data runs into the central directory");
    std::string packed(size_t(e.packedSize), '\0');
    if (!m_source->ReadAt(dataOffset, packed.data(), packed.size())) return refuse("damaged: its data cannot be read");
    if (e.method == kStored) {
        bytes = std::move(packed);
    } else {
        bytes.assign(size_t(e.size), '\0');
        if (!Inflate(packed, bytes)) return refuse("damaged: its deflated data does not unpack to its size");
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    size_t done = 0;
    // crc32 takes its length as uInt, so longer data goes in pieces. An empty entry skips the loop
    // and must have a CRC of 0.
    while (done < bytes.size()) {
        size_t n = std::min<size_t>(bytes.size() - done, UINT_MAX);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), uInt(n));
        done += n;
    }
    if (uint32_t(crc) != e.crc) return refuse("damaged: its CRC-32 does not match");
    return true;
}

} // namespace engine
