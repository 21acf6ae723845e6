#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/audio/TestClips.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

using namespace engine;

namespace {
/// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name, old;
    bool had;
    ScopedEnv(const char* n, const char* value) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
        setenv(n, value, 1);
    }
    ~ScopedEnv() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
} // namespace

// The tests run with SDL's dummy audio driver: a device that exists but makes no sound.
TEST(SdlMixerBackend, OpensTheDummyDeviceAndPlays) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto backend = SdlMixerBackend::Open(error);
    ASSERT_TRUE(backend) << error;
    EXPECT_TRUE(backend->HasDevice());
    std::string second;
    EXPECT_FALSE(SdlMixerBackend::Open(second)); // one device at a time
    EXPECT_FALSE(second.empty());

    AudioClipLibrary clips;
    audiotest::AddTestClips(clips);
    VoiceId v = backend->Play(clips.Find("AmbientTown"), {1.0f, 1.0f, true}); // a loop
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(backend->IsPlaying(v));
    backend->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(backend->masterVolume(), 0.5f);
    backend->Stop(v);
    EXPECT_FALSE(backend->IsPlaying(v));
    backend.reset();
    // Closed cleanly: it opens again.
    EXPECT_TRUE(SdlMixerBackend::Open(error)) << error;
}

TEST(SdlMixerBackend, ServiceFallsBackToSilenceWithoutADevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioSystem audio(AudioSystem::Output::Device);
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_STREQ(audio.backend().Name(), "null");
    audiotest::AddTestClips(audio.clips());
    EXPECT_NE(audio.backend().Play(audio.FindClip("UiClick"), {}), 0u);
}

TEST(SdlMixerBackend, ServiceUsesTheDeviceWhenThereIsOne) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    AudioSystem audio(AudioSystem::Output::Device);
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_STREQ(audio.backend().Name(), "SDL_mixer");
}

TEST(SdlMixerBackend, AskedForAlsaWithoutASoundCardItSaysSoOnceAndAlsaStaysQuiet) {
    // ALSA writes its complaints to the standard error itself; catch everything written there.
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    const std::string file = testing::TempDir() + "/alsa_stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    FILE* capture = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(capture);
    dup2(fileno(capture), 2);
    int silence = 0;
    const int sink = Log::AddSink([&](LogLevel, std::string_view line) {
        silence += line.find("silence") != std::string_view::npos;
    });
    bool device = false;
    {
        AudioSystem audio(AudioSystem::Output::Device);
        device = audio.hasDevice();
    }
    Log::RemoveSink(sink);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_EQ(text.str().find("ALSA lib"), std::string::npos) << text.str();
    // A machine with a sound card opens it; one without says once that it plays in silence.
    EXPECT_EQ(silence, device ? 0 : 1) << text.str();
}
