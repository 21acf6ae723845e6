#pragma once
#include "engine/assets/ByteSource.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_RWops;

namespace engine {

/// A file opened for reading through SDL_RWops, which on Android also reads the assets packed in
/// the APK (a relative name there is an asset name). The only place that opens asset files.
class SdlFile : public ByteSource {
public:
    ~SdlFile() override;
    SdlFile(const SdlFile&) = delete;
    SdlFile& operator=(const SdlFile&) = delete;

    /// Opens `path` for reading; nullptr with a reason naming it when it cannot be opened or is
    /// not a regular file (a folder, a device, a FIFO).
    static std::unique_ptr<SdlFile> Open(const std::string& path, std::string& error);
    /// Reads a whole file of at most `maxBytes`; false with a reason naming it.
    static bool ReadAll(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

    uint64_t size() const override { return m_size; }
    bool ReadAt(uint64_t offset, void* into, size_t count) override;
    const std::string& path() const { return m_path; }

    /// Told the path of every file opened from now on (tests prove with it which files a run
    /// reads); empty to stop. Main thread only.
    static void SetOpenObserver(std::function<void(const std::string& path)> observer);

    /// The folder of the running program, ending in '/'; empty where the platform has none to give
    /// (Android, whose assets are read by relative name).
    static std::string ProgramFolder();

private:
    SdlFile(SDL_RWops* rw, uint64_t size, std::string path);
    SDL_RWops* m_rw;
    uint64_t m_size;
    std::string m_path;
    uint64_t m_position = 0;
};

} // namespace engine
