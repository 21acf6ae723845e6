/*
 * Drives AudioMixer directly, without an engine or a sound device, and checks how long voices last
 * and what samples come out. Clips of one constant level are started as voices, and Render or
 * Advance then moves them on. Because the level never varies, an output sample depends only on the
 * volumes and the number of voices, whatever the pitch or the rates. A voice id stays usable for
 * queries after the sound ends, and 0 stands for no voice.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {
// One channel at 22050 Hz by default, half the rate of the 44100 Hz mixers below, so each clip
// frame fills two output frames at pitch 1.
std::shared_ptr<const AudioClip> Constant(int frames, int16_t level, int rate = 22050) {
    return std::make_shared<const AudioClip>("dc", rate, 1, std::vector<int16_t>(size_t(frames), level));
}

/// Output frames rendered until the voice ends.
int PlayedFrames(AudioMixer& mixer, VoiceId voice, int limit = 1 << 20) {
    // Render counts in frames, so the buffer needs 64 samples for each output channel.
    std::vector<int16_t> block(64 * size_t(mixer.outputChannels()));
    int frames = 0;
    // The limit ends the loop for a voice that never finishes, such as a looped or held one. The
    // count grows in whole blocks, so it can exceed the true length by up to 63 frames.
    while (mixer.IsPlaying(voice) && frames < limit) {
        mixer.Render(block.data(), 64);
        frames += 64;
    }
    return frames;
}
} // namespace

// A clip of 2205 frames at 22050 Hz lasts 0.1 s, 4410 frames at 44100 Hz, at pitch 1.
TEST(AudioMixer, PitchScalesPlayedLength) {
    struct Row {
        float pitch;
        int frames;
    };
    // Expected length is 2205 x 2 / pitch: at pitch 0.25 that is 4410 / 0.25 = 17640 output
    // frames.
    for (Row row : {Row{1.0f, 4410}, Row{0.5f, 8820}, Row{2.0f, 2205}, Row{0.25f, 17640}}) {
        AudioMixer mixer(44100, 2);
        VoiceId v = mixer.Start(Constant(2205, 1000), {1.0f, row.pitch, false});
        ASSERT_NE(v, 0u);
        // Blocks of 64 frames: the end lands within one block.
        EXPECT_NEAR(PlayedFrames(mixer, v), row.frames, 64) << "pitch " << row.pitch;
    }
}

TEST(AudioMixer, PitchChangeMidSoundStretchesTheRest) {
    AudioMixer mixer(44100, 1);
    VoiceId v = mixer.Start(Constant(2205, 1000), {1.0f, 1.0f, false});
    std::vector<int16_t> block(2205);
    // 2205 output frames use up 1102.5 clip frames. The other 1102.5 at half pitch take four
    // output frames each, which gives the 4410 expected below.
    mixer.Render(block.data(), 2205); // half the clip
    mixer.Change(v, {1.0f, 0.5f, false});
    EXPECT_NEAR(PlayedFrames(mixer, v), 4410, 64); // the other half, at half speed
}

TEST(AudioMixer, PitchZeroHoldsAndLoopNeverEnds) {
    AudioMixer mixer(44100, 2);
    VoiceId held = mixer.Start(Constant(100, 1000), {1.0f, 0.0f, false});
    VoiceId looped = mixer.Start(Constant(100, 1000), {1.0f, 1.0f, true});
    // The clip lasts about 4.5 ms, so the looped voice has wrapped many times by now, while pitch
    // 0 leaves the held one at its first frame.
    mixer.Advance(5.0);
    std::vector<int16_t> block(2 * 4096);
    mixer.Render(block.data(), 4096);
    EXPECT_TRUE(mixer.IsPlaying(held));
    EXPECT_DOUBLE_EQ(mixer.State(held)->position, 0.0);
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
}

TEST(AudioMixer, MasterAndVoiceVolumeScaleTheOutput) {
    struct Row {
        float master, voice;
        int expected;
    };
    for (Row row : {Row{1.0f, 1.0f, 10000}, Row{0.5f, 1.0f, 5000}, Row{0.5f, 0.5f, 2500}, Row{0.0f, 1.0f, 0},
                    Row{2.0f, 1.0f, 10000} /* clamped */}) {
        // The mixer runs at the clip's own rate, so samples pass without resampling and the
        // products are exact: 10000 x 0.5 x 0.5 = 2500.
        AudioMixer mixer(22050, 2);
        mixer.SetMasterVolume(row.master);
        mixer.Start(Constant(1000, 10000), {row.voice, 1.0f, false});
        std::vector<int16_t> out(2 * 100);
        mixer.Render(out.data(), 100);
        EXPECT_EQ(out[0], row.expected) << row.master << " x " << row.voice;
        EXPECT_EQ(out[1], row.expected);
    }
}

TEST(AudioMixer, MixesOverlappingVoicesAndClampsTheSum) {
    AudioMixer mixer(22050, 1);
    mixer.Start(Constant(1000, 20000), {});
    mixer.Start(Constant(1000, 20000), {});
    std::vector<int16_t> out(10);
    mixer.Render(out.data(), 10);
    // The sum is 40000, above the 16-bit maximum. It must stop at 32767, since wrapping round
    // would give -25536, a loud click.
    EXPECT_EQ(out[5], 32767);
}

TEST(AudioMixer, FullMixerGivesTheOldestShotsPlaceAndKeepsLoops) {
    AudioMixer mixer(44100, 2);
    VoiceId bed = mixer.Start(Constant(100, 1), {1.0f, 1.0f, true});
    std::vector<VoiceId> shots;
    // With the loop that makes kMaxVoices + 4 starts, so four shots have to give way, the oldest
    // first. Nothing is rendered in between, so no shot ends by itself.
    for (int i = 0; i < AudioMixer::kMaxVoices + 3; ++i)
        shots.push_back(mixer.Start(Constant(100000, 1), {}));
    EXPECT_EQ(mixer.playingCount(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(mixer.IsPlaying(bed));
    EXPECT_FALSE(mixer.IsPlaying(shots[0]));
    EXPECT_TRUE(mixer.IsPlaying(shots.back()));
    // Collect clears out ended voices; after it the displaced id has no state.
    mixer.Collect();
    EXPECT_FALSE(mixer.State(shots[0]).has_value());
}

TEST(AudioMixer, RefusesNullAndEndsEmptyClips) {
    AudioMixer mixer(44100, 2);
    EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
    VoiceId empty = mixer.Start(std::make_shared<const AudioClip>("e", 22050, 1, std::vector<int16_t>{}), {});
    // A clip without samples has nothing to play, so its voice must not count as playing even
    // before the first Render.
    EXPECT_FALSE(mixer.IsPlaying(empty));
    mixer.Stop(12345); // unknown voices are ignored
    mixer.Change(12345, {});
}
