/*
 * Keeps sound output in step with the game: it picks a backend, works out how loud each sound is
 * and updates playing voices every frame. BeginFrame moves the backend's clock on; LateFrame then
 * has each tracked source push its settings to its voices, and drops the source once none is left.
 * The master volume is stored by AudioListener and passed on through PushMasterVolume, which sends
 * 0 while the app is in the background.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem(Output output) {
    if (output == Output::Device) {
        std::string error;
        m_backend = SdlMixerBackend::Open(error);
        if (!m_backend) Log::Warning("audio: " + error + "; playing in silence");
    }
    // Also the path for Output::Silent, so m_backend is set before Init uses it.
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    Init();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {
    if (!m_backend) m_backend = std::make_unique<NullAudioBackend>();
    Init();
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the service (they cannot in the engine, which removes scenes first) would
    // find no service and do nothing.
    if (m_backend) m_backend->StopAll();
}

void AudioSystem::Init() {
    PushMasterVolume();
    Log::Info(Str("audio: ", m_backend->Name(), " backend"));
}

void AudioSystem::SetMasterVolume(float volume) {
    // A refused value (NaN) leaves the backend at its previous volume.
    if (AudioListener::StoreVolume(volume)) PushMasterVolume();
}

float AudioSystem::masterVolume() const {
    return AudioListener::volume();
}

void AudioSystem::PushMasterVolume() {
    // Nothing is heard while the app is in the background, whatever the player's volume.
    m_backend->SetMasterVolume(m_background ? 0.0f : AudioListener::volume());
}

void AudioSystem::AppStateChanged(AppEvent event) {
    const bool background = event == AppEvent::WillEnterBackground || event == AppEvent::DidEnterBackground;
    const bool foreground = event == AppEvent::WillEnterForeground || event == AppEvent::DidEnterForeground;
    if (background && !m_background) {
        // Set before the push, which reads the flag. The second event of a background or
        // foreground pair finds it already changed and does nothing.
        m_background = true;
        m_backend->StopAll();
        PushMasterVolume();
    } else if (foreground && m_background) {
        m_background = false;
        PushMasterVolume();
    } else if (event == AppEvent::Terminating) {
        m_backend->StopAll();
    }
}

AudioListener* AudioSystem::activeListener() const {
    // Walks from the latest enabled to the earliest, skipping handles that no longer resolve.
    for (auto it = m_listeners.rbegin(); it != m_listeners.rend(); ++it)
        if (AudioListener* l = it->Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

float AudioSystem::GainFor(const AudioSource& source, float volumeScale) const {
    const AudioListener* listener = activeListener();
    if (!listener) {
        NoteSilentForLackOfListener();
        return 0.0f;
    }
    float gain = source.m_volume * volumeScale;
    const float blend = std::clamp(source.m_spatialBlend, 0.0f, 1.0f);
    if (blend > 0.0f) {
        // Inverse-distance fade, as sound spreads over a sphere: half as loud at twice the distance.
        const float minD = std::max(source.m_minDistance, 0.01f);
        // Keeps the far limit from falling below the near one, which would make the fade exceed 1.
        const float maxD = std::max(source.m_maxDistance, minD);
        const float d = math::Distance(source.transform().position(), listener->transform().position());
        // With minD 2 and maxD 10, distance 4 gives 0.5 and distance 50 gives 2 / 10 = 0.2. At
        // blend 0.5, a fade of 0.5 scales the gain by 0.5 + 0.25 = 0.75.
        const float fade = d <= minD ? 1.0f : minD / std::min(d, maxD);
        gain *= (1.0f - blend) + blend * fade;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

void AudioSystem::NoteStarted(const std::string& clip, float gain, bool loop) {
    // After 33 starts the list holds serials 2 to 33.
    if (m_started.size() >= kStartedKept) m_started.pop_front();
    m_started.push_back({++m_startedSerial, clip, gain, loop});
}

void AudioSystem::NoteSilentForLackOfListener() const {
    if (m_warnedNoListener) return;
    m_warnedNoListener = true;
    Log::Warning("audio: no enabled listener; sounds play at volume 0");
}

void AudioSystem::BeginFrame() {
    // Unscaled, because slow motion reaches voices through their pitch; scaled time would slow
    // them twice.
    m_backend->Advance(Time::unscaledDeltaTime());
}

void AudioSystem::LateFrame() {
    // Sources leave the list once their sounds end; destroyed ones stopped theirs on the way out.
    std::erase_if(m_sounding, [this](const Handle<AudioSource>& h) {
        AudioSource* s = h.Get();
        return !s || !s->SyncVoices(*this);
    });
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first avoids duplicates and moves a listener enabled again to the end, where
    // activeListener looks first.
    RemoveListener(listener);
    m_listeners.emplace_back(&listener);
    // Lets the warning appear once more if listeners run out later.
    m_warnedNoListener = false;
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(m_listeners, [&](const Handle<AudioListener>& h) { return !h || h == &listener; });
}

void AudioSystem::Track(AudioSource& source) {
    // One handle per source, so LateFrame syncs it once a frame however many voices it starts.
    for (const Handle<AudioSource>& h : m_sounding)
        if (h == &source) return;
    m_sounding.emplace_back(&source);
}

} // namespace engine
