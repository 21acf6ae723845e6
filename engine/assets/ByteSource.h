#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Bytes that can be read at any offset: an open file, or memory (tests, fuzzing).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    /// Reads exactly `count` bytes at `offset` into `into`; false when they are not all there.
    virtual bool ReadAt(uint64_t offset, void* into, size_t count) = 0;
};

/// A ByteSource over bytes it owns.
class MemoryBytes : public ByteSource {
public:
    explicit MemoryBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    uint64_t size() const override { return m_bytes.size(); }
    bool ReadAt(uint64_t offset, void* into, size_t count) override;

private:
    std::string m_bytes;
};

} // namespace engine
