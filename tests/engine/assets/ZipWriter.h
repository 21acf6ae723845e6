/*
 * Assembles a zip archive in one string: local headers with their data first, then the central
 * directory, then the end record. WriteZip appends fields with Put16 and Put32 and notes where
 * each record begins; a test later overwrites fields at those places with Set16 and Set32. All
 * numbers are written low byte first, whatever the machine's own byte order.
 */
#pragma once
// Writes small zip archives for the reader's tests, with handles on each field so a test can
// damage exactly one of them.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assettest {

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = true;
};

// The offsets describe the bytes as written. Once a test inserts or erases bytes, offsets behind
// that point no longer fit.
struct ZipBytes {
    std::string bytes;
    std::vector<size_t> localOffsets;   ///< where each entry's local header starts
    std::vector<size_t> centralOffsets; ///< where each entry's directory record starts
    size_t directoryOffset = 0, endOffset = 0;
};

inline void Put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xff);
}
// Overwrites in place and never grows the string, so both bytes must already exist. For example,
// 0xFFF0 is stored as F0 FF.
inline void Set16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v & 0xff);
    s[at + 1] = char(v >> 8);
}
inline void Set32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char((v >> (8 * i)) & 0xff);
}

inline std::string RawDeflate(const std::string& data) {
    z_stream z{};
    // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
    // the form zip entries hold.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Sized for the worst case, so one deflate call with Z_FINISH can take the whole input; the
    // string is then cut to the bytes produced.
    std::string out(deflateBound(&z, uLong(data.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline ZipBytes WriteZip(const std::vector<ZipEntry>& entries) {
    ZipBytes zip;
    std::string central;
    for (const ZipEntry& e : entries) {
        const std::string packed = e.deflate ? RawDeflate(e.data) : e.data;
        // The checksum covers the unpacked data, also for deflated entries.
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const uint16_t method = e.deflate ? 8 : 0;
        zip.localOffsets.push_back(zip.bytes.size());
        std::string& s = zip.bytes;
        Put32(s, 0x04034b50);
        Put16(s, 20);
        Put16(s, 0);
        Put16(s, method);
        Put32(s, 0);
        Put32(s, crc);
        Put32(s, uint32_t(packed.size()));
        Put32(s, uint32_t(e.data.size()));
        Put16(s, uint16_t(e.name.size()));
        Put16(s, 0);
        s += e.name;
        s += packed;
        std::string c;
        Put32(c, 0x02014b50);
        Put16(c, 20);
        Put16(c, 20);
        Put16(c, 0);
        Put16(c, method);
        Put32(c, 0);
        Put32(c, crc);
        Put32(c, uint32_t(packed.size()));
        Put32(c, uint32_t(e.data.size()));
        Put16(c, uint16_t(e.name.size()));
        Put16(c, 0);
        Put16(c, 0);
        Put16(c, 0);
        Put16(c, 0);
        Put32(c, 0);
        Put32(c, uint32_t(zip.localOffsets.back()));
        c += e.name;
        // Counted from the start of the directory for now, because its place in the file is known
        // only after all local entries are written; the loop below adds that start.
        zip.centralOffsets.push_back(central.size());
        central += c;
    }
    zip.directoryOffset = zip.bytes.size();
    for (size_t& at : zip.centralOffsets)
        at += zip.directoryOffset;
    zip.bytes += central;
    zip.endOffset = zip.bytes.size();
    std::string& s = zip.bytes;
    Put32(s, 0x06054b50);
    Put16(s, 0);
    Put16(s, 0);
    Put16(s, uint16_t(entries.size()));
    Put16(s, uint16_t(entries.size()));
    Put32(s, uint32_t(central.size()));
    Put32(s, uint32_t(zip.directoryOffset));
    Put16(s, 0);
    return zip;
}

} // namespace assettest
