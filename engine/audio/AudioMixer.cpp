/*
 * Mixes the sounding voices into one block of 16-bit samples, resampling each clip to the output
 * rate. Start adds a voice and returns its id. Render moves voices on by what it plays, while
 * Advance moves them by elapsed time without making sound, so driving one voice with both would
 * run it too fast. Ending a voice only marks it finished; it stays in the list until Collect
 * removes it. Public calls work under m_mutex, and the helpers ending in Locked expect it to be
 * held.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

VoiceSettings Sanitised(const VoiceSettings& s) {
    VoiceSettings out = s;
    out.volume = Clamp01(s.volume);
    out.pitch = std::isnan(s.pitch) ? 0.0f : std::clamp(s.pitch, 0.0f, AudioMixer::kMaxPitch);
    return out;
}
} // namespace

AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : m_rate(outputRate > 0 ? outputRate : 44100), m_channels(outputChannels == 1 ? 1 : 2) {
    assert(outputRate > 0 && (outputChannels == 1 || outputChannels == 2));
    m_voices.reserve(kMaxVoices);
    m_accumulator.resize(size_t(4096) * size_t(m_channels));
}

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip) return 0;
    std::lock_guard lock(m_mutex);
    size_t sounding = 0;
    for (const Voice& v : m_voices)
        sounding += v.finished ? 0 : 1;
    if (sounding >= size_t(kMaxVoices)) {
        // A new sound matters more than the tail of an old one; loops (ambient beds) are kept.
        Voice* oldest = nullptr;
        for (Voice& v : m_voices)
            if (!v.finished && !v.settings.loop && (!oldest || v.startOrder < oldest->startOrder))
                oldest = &v;
        // With only loops sounding, nothing gives way and the new clip is refused.
        if (!oldest) return 0;
        // Marked rather than removed, so the list can hold more than kMaxVoices entries until
        // Collect runs.
        oldest->finished = true;
    }
    Voice v;
    v.id = m_nextId++;
    // 0 means not played, so the counter skips it when it wraps.
    if (m_nextId == 0) m_nextId = 1;
    v.clip = std::move(clip);
    v.settings = Sanitised(settings);
    v.startOrder = m_startCounter++;
    // An empty clip is over before it starts.
    v.finished = v.clip->frames() == 0;
    m_voices.push_back(std::move(v));
    return m_voices.back().id;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindLocked(voice)) v->finished = true;
}

void AudioMixer::StopAll() {
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        v.finished = true;
}

void AudioMixer::Change(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = FindLocked(voice)) v->settings = Sanitised(settings);
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = FindLocked(voice);
    return v && !v->finished;
}

std::optional<VoiceState> AudioMixer::State(VoiceId voice) const {
    std::lock_guard lock(m_mutex);
    const Voice* v = FindLocked(voice);
    if (!v) return std::nullopt;
    // The position counts clip frames, so this is a place in the clip and not the time heard:
    // 22050 at 44100 Hz is 0.5 s at any pitch.
    return VoiceState{v->settings, v->position / double(v->clip->sampleRate()), v->finished};
}

int AudioMixer::playingCount() const {
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.finished; }));
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_mutex);
    m_master = Clamp01(volume);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(m_mutex);
    return m_master;
}

void AudioMixer::Render(int16_t* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(m_mutex);
    const size_t need = size_t(frames) * size_t(m_channels);
    // Device buffers are a fixed size, so this grows once at most.
    if (m_accumulator.size() < need) m_accumulator.resize(need);
    float* acc = m_accumulator.data();
    std::fill(acc, acc + need, 0.0f);
    for (Voice& v : m_voices)
        if (!v.finished) MixVoiceLocked(v, acc, frames);
    const float master = m_master;
    for (size_t i = 0; i < need; ++i) {
        float s = acc[i] * master;
        // Voices are summed on the 16-bit scale and can exceed it: two at 30000 give 60000, which
        // is held at 32767 instead of wrapping.
        out[i] = int16_t(std::lrint(std::clamp(s, -32768.0f, 32767.0f)));
    }
}

void AudioMixer::MixVoiceLocked(Voice& v, float* acc, int frames) {
    const AudioClip& clip = *v.clip;
    const int16_t* src = clip.samples().data();
    const int srcFrames = clip.frames();
    const int srcChannels = clip.channels();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5 at pitch 1
    // and by 1 at pitch 2.
    const double step = double(v.settings.pitch) * double(clip.sampleRate()) / double(m_rate);
    const float gain = v.settings.volume;
    if (step <= 0.0 || gain <= 0.0f) {
        // Silent voices still move on so that their end comes when it would have been heard.
        MoveOnLocked(v, step * frames);
        return;
    }
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        if (pos >= srcFrames) {
            if (!v.settings.loop) {
                v.finished = true;
                break;
            }
            // One step can pass a short loop more than once, hence fmod: position 250 in 100
            // frames becomes 50. srcFrames is above 0 here, since Start marks empty clips
            // finished.
            pos = std::fmod(pos, double(srcFrames));
        }
        const int i0 = int(pos);
        // The frame blended with i0. After the last frame a loop blends into frame 0 and other
        // voices repeat the last one, so nothing is read past the buffer.
        const int i1 = i0 + 1 < srcFrames ? i0 + 1 : (v.settings.loop ? 0 : i0);
        const float t = float(pos - i0);
        float left, right;
        if (srcChannels == 1) {
            // Position 10.25 between samples 100 and 200 gives 125.
            left = right = float(src[i0]) + (float(src[i1]) - float(src[i0])) * t;
        } else {
            left = float(src[2 * i0]) + (float(src[2 * i1]) - float(src[2 * i0])) * t;
            right = float(src[2 * i0 + 1]) + (float(src[2 * i1 + 1]) - float(src[2 * i0 + 1])) * t;
        }
        if (m_channels == 1) {
            // Averaged, so a mono clip keeps its level on a mono output.
            acc[f] += 0.5f * (left + right) * gain;
        } else {
            acc[2 * f] += left * gain;
            acc[2 * f + 1] += right * gain;
        }
        pos += step;
    }
    if (!v.finished) v.position = pos;
    // Ends the voice in the block that plays its last frame. A loop may be left at or past the end
    // here; the next call wraps it.
    if (!v.finished && !v.settings.loop && v.position >= srcFrames) v.finished = true;
}

void AudioMixer::MoveOnLocked(Voice& v, double clipFrames) {
    // Callers pass only unfinished voices, so the total is above 0 and fmod has a valid divisor.
    const double total = double(v.clip->frames());
    v.position += clipFrames;
    if (v.position >= total) {
        if (v.settings.loop)
            v.position = std::fmod(v.position, total);
        else
            v.finished = true;
    }
}

void AudioMixer::Advance(double seconds) {
    // Written this way round so that NaN is turned away too.
    if (!(seconds > 0)) return;
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices)
        if (!v.finished) MoveOnLocked(v, seconds * double(v.settings.pitch) * double(v.clip->sampleRate()));
}

// Dropping the last reference to a clip frees its samples, and Render would have to wait for that
// if it happened under the lock. The stable partition keeps the remaining voices in start order.
void AudioMixer::Collect() {
    std::vector<Voice> dropped; // clips are released after the lock
    {
        std::lock_guard lock(m_mutex);
        auto firstDone = std::stable_partition(m_voices.begin(), m_voices.end(),
                                               [](const Voice& v) { return !v.finished; });
        dropped.assign(std::make_move_iterator(firstDone), std::make_move_iterator(m_voices.end()));
        m_voices.erase(firstDone, m_voices.end());
    }
}

// The pointer holds only while the lock is held: Start may reallocate the list and Collect moves
// its entries.
AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) {
    for (Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) const {
    for (const Voice& v : m_voices)
        if (v.id == voice) return &v;
    return nullptr;
}

} // namespace engine
