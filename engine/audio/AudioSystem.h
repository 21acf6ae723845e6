#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

/// The audio service: the clip library, the backend sounds go to, the master volume, the listener
/// that counts, and the per-frame work that keeps playing voices in step with their sources.
///
/// The game never fails for lack of sound: without a device, when the device cannot be opened, or
/// when asked to run silent, the service runs on the null backend, where voices still start, last
/// their length at their pitch and end.
class AudioSystem : public EngineSystem {
public:
    /// A sound that started playing, for whoever follows what is heard (the game's captions).
    struct StartedSound {
        uint64_t serial = 0; ///< 1 for the first sound started, one more for each after it
        std::string clip;    ///< the clip's name
        float gain = 0;      ///< as loud as it started (GainFor: volume and distance, no master volume)
        bool loop = false;
    };
    /// How many of the latest started sounds are kept.
    static constexpr size_t kStartedKept = 32;

    enum class Output {
        Device, ///< open the audio device, falling back to silence when there is none
        Silent, ///< never touch a device (headless runs)
    };

    explicit AudioSystem(Output output = Output::Device);
    /// Runs on a given backend (tests: a RecordingAudioBackend). A null backend means silence.
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    const char* Name() const override { return "Audio"; }

    AudioBackend& backend() { return *m_backend; }
    const AudioBackend& backend() const { return *m_backend; }
    /// Sound reaches an audio device.
    bool hasDevice() const { return m_backend->HasDevice(); }

    /// The clips sources play by name; empty at first, the program adds its own.
    AudioClipLibrary& clips() { return m_clips; }
    std::shared_ptr<const AudioClip> FindClip(std::string_view name) const { return m_clips.Find(name); }

    /// The process-wide master volume (AudioListener::volume), 0..1; out-of-range values are
    /// clamped, NaN is logged and refused. Reaches the backend at once.
    void SetMasterVolume(float volume);
    float masterVolume() const;

    /// The listener that hears: the most recently enabled one that is still enabled on an active
    /// object. nullptr when there is none; then every sound plays at volume 0.
    AudioListener* activeListener() const;
    /// Gain a sound of `source` plays at now: its volume × `volumeScale`, faded by distance to the
    /// active listener as far as the source's spatial blend asks; 0 without a listener.
    float GainFor(const AudioSource& source, float volumeScale) const;

    void BeginFrame() override;
    void LateFrame() override;
    /// Going to the background stops every sound and mutes what starts until the app is back;
    /// coming back gives the player's volume again. Ending stops every sound.
    void AppStateChanged(AppEvent event) override;
    bool silencedInBackground() const { return m_background; }

    /// The latest sounds started, oldest first (at most kStartedKept). Read the ones with a serial
    /// above the last one seen.
    const std::deque<StartedSound>& startedSounds() const { return m_started; }
    /// The serial of the last sound started; 0 before any.
    uint64_t lastStartedSerial() const { return m_startedSerial; }

    /// Sources with voices that the frame keeps in step.
    size_t soundingSourceCount() const { return m_sounding.size(); }

private:
    friend class AudioListener;
    friend class AudioSource;

    std::unique_ptr<AudioBackend> m_backend;
    AudioClipLibrary m_clips;
    std::vector<Handle<AudioListener>> m_listeners; ///< enabled listeners, in the order they were enabled
    std::vector<Handle<AudioSource>> m_sounding;
    std::deque<StartedSound> m_started;
    uint64_t m_startedSerial = 0;
    mutable bool m_warnedNoListener = false;
    bool m_background = false;

    void Init();
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// A source started a voice: keep it in step until its voices end.
    void Track(AudioSource& source);
    void NoteStarted(const std::string& clip, float gain, bool loop);
    void PushMasterVolume();
    void NoteSilentForLackOfListener() const;
};

} // namespace engine
