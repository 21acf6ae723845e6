/*
 * Opens files through SDL and reads them at any offset; the reading of MemoryBytes is here too and
 * keeps the same bounds rule. Open checks the file and fixes its size once, and ReadAt measures
 * each request against that size. ReadAll joins the two for whole files. An SdlFile has one stream
 * position that its reads share, so two threads must not read from the same object at once.
 */
#include "engine/assets/SdlFile.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#if !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace engine {
namespace {
// A static inside a function is made on first use, so the observer exists however early a file is
// opened.
std::function<void(const std::string&)>& Observer() {
    static std::function<void(const std::string&)> observer;
    return observer;
}
} // namespace

bool MemoryBytes::ReadAt(uint64_t offset, void* into, size_t count) {
    // Compared by subtraction, as offset + count could wrap: with 100 bytes, offset 90 and count
    // 20, 20 is more than the 10 left.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset) return false;
    if (count) std::memcpy(into, m_bytes.data() + offset, count);
    return true;
}

SdlFile::SdlFile(SDL_RWops* rw, uint64_t size, std::string path) : m_rw(rw), m_size(size), m_path(std::move(path)) {}

SdlFile::~SdlFile() {
    if (m_rw) SDL_RWclose(m_rw);
}

std::unique_ptr<SdlFile> SdlFile::Open(const std::string& path, std::string& error) {
    // Told before the attempt, so paths that then fail to open are reported too.
    if (Observer()) Observer()(path);
#if defined(__ANDROID__)
    // A relative name is an asset of the APK; SDL reads it through the asset manager.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = path + ": cannot be read (" + SDL_GetError() + ")";
        return nullptr;
    }
#else
    // Opened without blocking (a FIFO would wait for a writer for ever) and checked on the open
    // file itself, so that what is read is what was checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    struct stat st {};
    // Opening a folder with O_RDONLY succeeds, so the type has to be tested here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* fp = ::fdopen(fd, "rb");
    if (!fp) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        ::close(fd);
        return nullptr;
    }
    // SDL_TRUE hands `fp` to the SDL stream, whose close then closes `fp` and the descriptor under
    // it. Until this succeeds, each failure path closes what it holds itself: first `fd`, then
    // `fp`.
    SDL_RWops* rw = SDL_RWFromFP(fp, SDL_TRUE);
    if (!rw) {
        error = path + ": cannot be read (" + SDL_GetError() + ")";
        std::fclose(fp);
        return nullptr;
    }
#endif
    Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        error = path + ": its size cannot be read (" + SDL_GetError() + ")";
        SDL_RWclose(rw);
        return nullptr;
    }
    return std::unique_ptr<SdlFile>(new SdlFile(rw, uint64_t(size), path));
}

bool SdlFile::ReadAt(uint64_t offset, void* into, size_t count) {
    if (offset > m_size || count > m_size - offset) return false;
    if (count == 0) return true;
    if (offset != m_position) {
        if (SDL_RWseek(m_rw, Sint64(offset), RW_SEEK_SET) < 0) return false;
        m_position = offset;
    }
    size_t got = 0;
    auto* out = static_cast<char*>(into);
    // SDL_RWread may return fewer bytes than asked, so it is repeated until the count is met or it
    // returns 0, for the end or an error.
    while (got < count) {
        size_t n = SDL_RWread(m_rw, out + got, 1, count - got);
        if (n == 0) break;
        got += n;
    }
    m_position += got;
    return got == count;
}

bool SdlFile::ReadAll(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    std::unique_ptr<SdlFile> file = Open(path, error);
    if (!file) return false;
    // Refused before the buffer is made, so an oversized file costs no memory.
    if (file->size() > maxBytes) {
        error = path + ": " + std::to_string(file->size()) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file of this kind may have";
        return false;
    }
    bytes.resize(size_t(file->size()));
    if (!file->ReadAt(0, bytes.data(), bytes.size())) {
        error = path + ": read failed";
        bytes.clear();
        return false;
    }
    return true;
}

void SdlFile::SetOpenObserver(std::function<void(const std::string& path)> observer) {
    Observer() = std::move(observer);
}

std::string SdlFile::ProgramFolder() {
#if defined(__ANDROID__)
    return {};
#else
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string folder = base;
    SDL_free(base);
    return folder;
#endif
}

} // namespace engine
