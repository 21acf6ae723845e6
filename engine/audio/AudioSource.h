#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSystem;

/// Plays clips at its object's position: one clip of its own (Play, Stop, loop) and any number of
/// overlapping one-shots (a rifle's shot over the tail of the last one).
///
/// Volume and pitch changes reach sounds already playing, within the frame. Pitch is a playback
/// rate: the game sets it to the time scale in slow motion, so a sound at pitch 0.5 lasts twice as
/// long and sounds an octave lower; pitch 0 holds it. Switching the source off or destroying it stops
/// its sounds. Without an audio service every call is a quiet no-op.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::string m_clip;           ///< name of the clip Play starts; empty for none
    float m_volume = 1.0f;        ///< gain 0..1 of every sound of this source
    float m_pitch = 1.0f;         ///< playback rate 0..4: 1 as made, 0.5 half speed, 0 held
    bool m_loop = false;          ///< the clip repeats until Stop
    bool m_playOnAwake = true;    ///< starts the clip each time the source is switched on
    float m_spatialBlend = 0.0f;  ///< 0: as loud everywhere; 1: fades with distance to the listener
    float m_minDistance = 1.0f;   ///< metres; within it a spatial sound is at full volume
    float m_maxDistance = 500.0f; ///< metres; beyond it a spatial sound fades no further

    // Fields written directly reach playing sounds at the end of the frame; the setters check the
    // value and apply it at once.

    void SetClip(std::string name) { m_clip = std::move(name); } ///< takes effect at the next Play
    /// Clamped to 0..1; NaN is refused.
    void SetVolume(float volume);
    /// Clamped to 0..AudioMixer::kMaxPitch; NaN is refused.
    void SetPitch(float pitch);
    void SetLoop(bool loop);
    void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
    /// Clamped to 0..1.
    void SetSpatialBlend(float blend);

    /// Starts the source's clip from the beginning (a clip already playing restarts). Refused with a
    /// log line while the source is switched off or when the clip name is unknown.
    void Play();
    /// Plays a clip once over whatever the source plays, at volume × `volumeScale`. An unknown or
    /// empty name is logged and skipped.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void PlayOneShotClip(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// The clip or a one-shot is still sounding.
    bool isPlaying() const;
    /// One-shots still sounding.
    int oneShotCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    struct Playing {
        VoiceId voice = 0;
        float volumeScale = 1.0f;
    };
    Playing m_main; ///< the clip of Play; voice 0 when none
    std::vector<Playing> m_oneShots;
    std::string m_lastMissingClip; ///< logged once, not on every shot

    AudioSystem* Audio() const;
    bool StartVoice(AudioSystem& audio, const std::shared_ptr<const AudioClip>& clip, float volumeScale,
                    bool loop, Playing& into);
    std::shared_ptr<const AudioClip> Lookup(AudioSystem& audio, const std::string& name);
    /// Pushes volume, pitch and loop to the voices and forgets finished ones; false once none is left.
    bool SyncVoices(AudioSystem& audio);
};

} // namespace engine
