/*
 * Turns calls on a source into backend voices and remembers their ids. Play and PlayOneShotClip
 * both go through StartVoice, which asks the AudioSystem for the gain, starts the voice and has
 * the source tracked. From then on SyncVoices, run by several setters and by the system's
 * LateFrame, forgets ended voices and sends fresh settings to the rest. Each voice keeps its own
 * volume scale so that its gain can be worked out anew at any time.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource, Component) {
    b.Field("clip", &AudioSource::m_clip, "name of the clip Play starts; empty for none")
        .Field("volume", &AudioSource::m_volume, "0..1, gain of every sound of this source")
        .Field("pitch", &AudioSource::m_pitch, "playback rate 0..4; 0.5 half speed, 0 held")
        .Field("loop", &AudioSource::m_loop, "the clip repeats until Stop")
        .Field("playOnAwake", &AudioSource::m_playOnAwake,
               "starts the clip each time the source is switched on")
        .Field("spatialBlend", &AudioSource::m_spatialBlend, "0 as loud everywhere, 1 fades with distance")
        .Field("minDistance", &AudioSource::m_minDistance, "metres of full volume")
        .Field("maxDistance", &AudioSource::m_maxDistance, "metres beyond which it fades no further");
    b.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot",
                static_cast<void (AudioSource::*)(const std::string&, float)>(&AudioSource::PlayOneShot));
}

void AudioSource::SetVolume(float volume) {
    // NaN has to be caught before the clamp: its comparisons are all false, so std::clamp would
    // hand it on unchanged.
    if (std::isnan(volume)) {
        Log::Warning("audio: refused a source volume that is not a number");
        return;
    }
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    // The result can be ignored here, because LateFrame asks again and drops the source once no
    // voice is left.
    if (AudioSystem* audio = Audio()) SyncVoices(*audio);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Warning("audio: refused a source pitch that is not a number");
        return;
    }
    m_pitch = std::clamp(pitch, 0.0f, AudioMixer::kMaxPitch);
    if (AudioSystem* audio = Audio()) SyncVoices(*audio);
}

void AudioSource::SetLoop(bool loop) {
    m_loop = loop;
    if (AudioSystem* audio = Audio()) SyncVoices(*audio);
}

void AudioSource::SetSpatialBlend(float blend) {
    // NaN becomes 0, the unfaded setting, instead of being refused. Playing voices take the new
    // blend at the next SyncVoices.
    m_spatialBlend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

AudioSystem* AudioSource::Audio() const {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AudioSystem>() : nullptr;
}

std::shared_ptr<const AudioClip> AudioSource::Lookup(AudioSystem& audio, const std::string& name) {
    if (name.empty()) return nullptr;
    auto clip = audio.FindClip(name);
    // Only the latest missing name is remembered, so asking for A, A, B, A logs three times, not
    // four.
    if (!clip && name != m_lastMissingClip) {
        Log::Warning(Str("audio: no clip named \"", name, "\" (on ", gameObject().name(), ")"));
        m_lastMissingClip = name;
    }
    return clip;
}

bool AudioSource::StartVoice(AudioSystem& audio, const std::shared_ptr<const AudioClip>& clip,
                             float volumeScale, bool loop, Playing& into) {
    // A NaN scale would pass through the gain's clamp and reach the backend, so it counts as
    // silence.
    if (std::isnan(volumeScale)) volumeScale = 0.0f;
    VoiceSettings settings{audio.GainFor(*this, volumeScale), m_pitch, loop};
    VoiceId voice = audio.backend().Play(clip, settings);
    // A refused voice leaves `into` as it was, and the source is neither tracked nor noted as
    // started.
    if (voice == 0) return false;
    into = Playing{voice, volumeScale};
    audio.Track(*this);
    audio.NoteStarted(clip->name(), settings.volume, loop);
    return true;
}

void AudioSource::Play() {
    AudioSystem* audio = Audio();
    if (!audio) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(Str("audio: cannot play a source that is switched off (on ", gameObject().name(), ")"));
        return;
    }
    // The lookup comes before the stop, so an empty or unknown clip name leaves the current sound
    // playing.
    auto clip = Lookup(*audio, m_clip);
    if (!clip) return;
    if (m_main.voice) audio->backend().Stop(m_main.voice);
    // Cleared before the start, so that a refused voice leaves no id of the stopped one behind.
    m_main = {};
    StartVoice(*audio, clip, 1.0f, m_loop, m_main);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    AudioSystem* audio = Audio();
    if (!audio) return;
    if (clipName.empty()) {
        Log::Warning(Str("audio: one-shot without a clip (on ", gameObject().name(), ")"));
        return;
    }
    if (auto clip = Lookup(*audio, clipName)) PlayOneShotClip(clip, volumeScale);
}

void AudioSource::PlayOneShotClip(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
    AudioSystem* audio = Audio();
    if (!audio || !clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning(Str("audio: cannot play a source that is switched off (on ", gameObject().name(), ")"));
        return;
    }
    Playing shot;
    // One-shots never loop, whatever m_loop says, and are listed only if their voice really
    // started.
    if (StartVoice(*audio, clip, volumeScale, false, shot)) m_oneShots.push_back(shot);
}

// Can be called repeatedly: the ids are forgotten each time, even without a service, so a second
// call finds nothing to stop. OnDisable and OnDestroy rely on this.
void AudioSource::Stop() {
    AudioSystem* audio = Audio();
    if (audio) {
        if (m_main.voice) audio->backend().Stop(m_main.voice);
        for (const Playing& p : m_oneShots)
            audio->backend().Stop(p.voice);
    }
    m_main = {};
    m_oneShots.clear();
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = Audio();
    if (!audio) return false;
    // A stored id may belong to a voice that has ended since the last SyncVoices, so the backend
    // is asked.
    if (m_main.voice && audio->backend().IsPlaying(m_main.voice)) return true;
    return std::any_of(m_oneShots.begin(), m_oneShots.end(),
                       [&](const Playing& p) { return audio->backend().IsPlaying(p.voice); });
}

int AudioSource::oneShotCount() const {
    AudioSystem* audio = Audio();
    if (!audio) return 0;
    return int(std::count_if(m_oneShots.begin(), m_oneShots.end(),
                             [&](const Playing& p) { return audio->backend().IsPlaying(p.voice); }));
}

// Ended voices are removed first, so changes go only to those still playing. With no distance
// fade, a shot of scale 0.5 on a source of volume 0.5 plays at 0.25; raising the volume to 1
// brings it to 0.5 here.
bool AudioSource::SyncVoices(AudioSystem& audio) {
    AudioBackend& backend = audio.backend();
    if (m_main.voice && !backend.IsPlaying(m_main.voice)) m_main = {};
    std::erase_if(m_oneShots, [&](const Playing& p) { return !backend.IsPlaying(p.voice); });
    if (m_main.voice)
        backend.Change(m_main.voice, {audio.GainFor(*this, m_main.volumeScale), m_pitch, m_loop});
    // Loop stays false for these, otherwise switching m_loop on would make a shot in flight
    // repeat.
    for (const Playing& p : m_oneShots)
        backend.Change(p.voice, {audio.GainFor(*this, p.volumeScale), m_pitch, false});
    return m_main.voice != 0 || !m_oneShots.empty();
}

void AudioSource::OnEnable() {
    if (m_playOnAwake && !m_clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
