#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Handle.h"

#include <memory>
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

    /// Sources with voices that the frame keeps in step.
    size_t soundingSourceCount() const { return m_sounding.size(); }

private:
    friend class AudioListener;
    friend class AudioSource;

    std::unique_ptr<AudioBackend> m_backend;
    AudioClipLibrary m_clips;
    std::vector<Handle<AudioListener>> m_listeners; ///< enabled listeners, in the order they were enabled
    std::vector<Handle<AudioSource>> m_sounding;
    mutable bool m_warnedNoListener = false;

    void Init();
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    /// A source started a voice: keep it in step until its voices end.
    void Track(AudioSource& source);
    void PushMasterVolume();
    void NoteSilentForLackOfListener() const;
};

} // namespace engine
