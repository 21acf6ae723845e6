#include "engine/audio/SdlMixerBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {
std::atomic<bool> g_open{false};

#if defined(__linux__) && !defined(__ANDROID__)
// ALSA prints a dozen lines of its own to the standard error when it finds no sound card, before
// SDL gets to say that there is no device. What went wrong reaches the log through SDL's error
// (and the service then says once that the game plays in silence), so ALSA's own lines are
// dropped. SDL loads ALSA at run time; loading the same library first and giving it a quiet error
// handler quiets the instance SDL then uses. No ALSA, nothing to do.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL); // kept loaded, as SDL keeps it
        if (!alsa) return true;
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&QuietAlsaHandler);
        return true;
    }();
    (void)done;
}
#else
void QuietAlsa() {}
#endif

void SDLCALL FillStream(void* mixer, Uint8* stream, int bytes) {
    auto* m = static_cast<AudioMixer*>(mixer);
    const int frameBytes = int(sizeof(int16_t)) * m->outputChannels();
    m->Render(reinterpret_cast<int16_t*>(stream), bytes / frameBytes);
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    bool expected = false;
    if (!g_open.compare_exchange_strong(expected, true)) {
        error = "the audio device is already open";
        return nullptr;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio subsystem: ") + SDL_GetError();
        g_open = false;
        return nullptr;
    }
    // Signed 16-bit stereo in native byte order; SDL converts to whatever the device wants, so the
    // callback always sees this format.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS ||
        (channels != 1 && channels != 2)) {
        error = "audio device opened in an unusable format";
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
        return nullptr;
    }
    auto backend =
        std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend(std::make_unique<AudioMixer>(rate, channels)));
    Mix_HookMusic(&FillStream, backend->m_mixer.get());
    Log::Info(Str("audio: device open, ", rate, " Hz, ", channels, " channels (", SDL_GetCurrentAudioDriver(),
                  ")"));
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Unhook before the mixer goes so the device thread never renders a dead mixer.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

} // namespace engine
