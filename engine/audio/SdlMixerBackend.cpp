#include "engine/audio/SdlMixerBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>

namespace engine {
namespace {
std::atomic<bool> g_open{false};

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
