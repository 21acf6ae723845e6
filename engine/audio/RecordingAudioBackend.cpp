/*
 * Forwards playback calls to the silent base backend and logs them, so a caller can check
 * afterwards what was asked for.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId RecordingAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip,
                                    const VoiceSettings& settings) {
    VoiceId id = NullAudioBackend::Play(clip, settings);
    // A null clip still reaches the mixer but leaves no record, since there is no name to store.
    if (clip) m_plays.push_back({clip->name(), settings.volume, settings.pitch, settings.loop, m_clock, id});
    return id;
}

void RecordingAudioBackend::SetMasterVolume(float volume) {
    NullAudioBackend::SetMasterVolume(volume);
    m_masterVolumes.push_back(m_mixer.masterVolume());
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    // Tested before the base call ends the voice, so stopping a finished voice is not counted.
    if (m_mixer.IsPlaying(voice)) m_stops++;
    NullAudioBackend::Stop(voice);
}

int RecordingAudioBackend::CountPlays(const std::string& clip) const {
    return int(
        std::count_if(m_plays.begin(), m_plays.end(), [&](const PlayRecord& p) { return p.clip == clip; }));
}

void RecordingAudioBackend::Clear() {
    m_plays.clear();
    m_masterVolumes.clear();
    m_stops = 0;
}

} // namespace engine
