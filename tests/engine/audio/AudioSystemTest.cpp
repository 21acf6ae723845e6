/*
 * Checks the audio service together with its components, from AudioSource and AudioListener down
 * to the backend. Most tests use a fixture whose recording backend keeps a list of plays and a
 * real mixer, so they can look at both what was asked for and what is sounding now. Volume, pitch
 * and listener changes travel from the components through AudioSystem to the voices, some at once
 * and some by the end of a frame, which is why several checks come after a call to Frames. The
 * master volume is static and outlasts an engine, so tests that change it without the fixture set
 * it back to 1.
 */
#include "AudioTestFixture.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using audiotest::AudioFixture;

TEST(AudioSystem, MasterVolumeReachesTheBackend) {
    AudioFixture f;
    struct Row {
        float set, expected;
    };
    // Values outside 0 to 1 are clamped: 1.7 becomes 1 and -0.5 becomes 0, and the listener
    // reports the clamped value as well.
    for (Row row : {Row{0.4f, 0.4f}, Row{0.0f, 0.0f}, Row{1.7f, 1.0f}, Row{-0.5f, 0.0f}}) {
        AudioListener::SetVolume(row.set);
        EXPECT_FLOAT_EQ(f.rec->masterVolume(), row.expected) << row.set;
        EXPECT_FLOAT_EQ(AudioListener::volume(), row.expected);
    }
    // The service and the static listener volume are two ways to the same setting, so a change
    // through one shows in the other.
    f.audio->SetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(f.rec->masterVolume(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    // Not a number: refused, the last good value stays.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(f.rec->masterVolume(), 0.25f);
    // Each accepted change reaches the backend once and in order. The NaN adds no entry.
    EXPECT_THAT(f.rec->masterVolumes(), testing::ElementsAre(0.4f, 0.0f, 1.0f, 0.0f, 0.25f));
}

TEST(AudioSystem, NewServiceTakesTheCurrentMasterVolume) {
    AudioListener::SetVolume(0.3f); // e.g. set from the saved setting before the service exists
    Engine engine;
    auto backend = std::make_unique<RecordingAudioBackend>();
    // Taken before the move, since the engine owns the backend afterwards. It is valid as long as
    // the engine lives.
    RecordingAudioBackend* rec = backend.get();
    engine.AddSystem<AudioSystem>(std::move(backend));
    EXPECT_FLOAT_EQ(rec->masterVolume(), 0.3f);
    // Restores full volume for the tests that follow in this process.
    AudioListener::SetVolume(1.0f);
}

TEST(AudioSystem, EachOneShotIsOnePlayWithItsVolumeAndPitch) {
    AudioFixture f;
    AudioSource* rifle = f.Source([](AudioSource& s) {
        s.SetVolume(0.8f);
        s.SetPitch(0.5f);
    });
    rifle->PlayOneShot("RifleShot3");
    rifle->PlayOneShot("RifleShot3", 0.5f);
    rifle->PlayOneShot("BoltStart");
    ASSERT_EQ(f.rec->plays().size(), 3u);
    EXPECT_EQ(f.rec->CountPlays("RifleShot3"), 2);
    // A one-shot's volume is the source volume times its own scale: 0.8 for the first, 0.8 x 0.5 =
    // 0.4 for the second.
    EXPECT_FLOAT_EQ(f.rec->plays()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(f.rec->plays()[1].volume, 0.4f);
    for (const auto& p : f.rec->plays())
        EXPECT_FLOAT_EQ(p.pitch, 0.5f);
    EXPECT_EQ(rifle->oneShotCount(), 3); // they overlap
    EXPECT_TRUE(rifle->isPlaying());
}

TEST(AudioSystem, UnknownOrEmptyClipIsSkippedAndLoggedOnce) {
    AudioFixture f;
    std::vector<std::string> lines;
    // The sink writes to a local list through a reference, so it must be removed before that list
    // goes out of scope.
    int token = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    AudioSource* s = f.Source([](AudioSource& src) { src.SetClip("NoSuchClip"); });
    s->Play();
    s->PlayOneShot("NoSuchClip");
    s->PlayOneShot("");
    Log::RemoveSink(token);
    EXPECT_TRUE(f.rec->plays().empty());
    EXPECT_FALSE(s->isPlaying());
    // Play and PlayOneShot both ask for the missing clip, yet one line names it. Without this a
    // gun with a missing sound would fill the log.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("NoSuchClip") != std::string::npos; }),
              1);
}

TEST(AudioSystem, PitchChangeReachesPlayingSounds) {
    AudioFixture f;
    AudioSource* s = f.Source([](AudioSource& src) {
        src.SetClip("AmbientTown");
        src.SetLoop(true);
    });
    s->Play();
    s->PlayOneShot("Explosion");
    ASSERT_EQ(f.rec->plays().size(), 2u);
    // Slow motion: the game sets pitch from the time scale each frame.
    s->SetPitch(0.5f);
    // The play record supplies the voice id; the pitch is read from the voice itself, which
    // carries the current settings.
    for (const auto& p : f.rec->plays())
        EXPECT_FLOAT_EQ(f.rec->Voice(p.voice)->settings.pitch, 0.5f);
    // Written through the field table (as a script would) it reaches them by the end of the frame.
    const FieldInfo* pitch = AudioSource::StaticType().Fields().Find("pitch");
    ASSERT_TRUE(pitch);
    std::string error;
    ASSERT_TRUE(pitch->set(static_cast<Component*>(s), Value(0.25), error)) << error;
    f.Frames(1);
    for (const auto& p : f.rec->plays())
        EXPECT_FLOAT_EQ(f.rec->Voice(p.voice)->settings.pitch, 0.25f);
    // Passing on a new pitch replaces the voice's settings, so the loop flag has to be carried
    // along or the ambient sound would stop after one round.
    EXPECT_TRUE(f.rec->Voice(f.rec->plays()[0].voice)->settings.loop);
}

TEST(AudioSystem, HalfPitchSoundsTwiceAsLong) {
    AudioFixture f;
    const float length = f.audio->FindClip("BoltEnd")->length();
    // At pitch 0.5 the sound should take length / 0.5, twice the clip's length.
    for (float pitch : {1.0f, 0.5f}) {
        AudioSource* s = f.Source([&](AudioSource& src) { src.SetPitch(pitch); });
        s->PlayOneShot("BoltEnd");
        const double started = Time::unscaledTime();
        int frames = 0;
        // The cap stops the test after 10000 frames of 5 ms, 50 s of engine time, if the sound
        // never ends.
        while (s->isPlaying() && frames < 10000) {
            f.Frames(1, 0.005);
            frames++;
        }
        // The end is only noticed on a 5 ms frame, so the tolerance allows for two frames and a
        // little rounding.
        EXPECT_NEAR(Time::unscaledTime() - started, length / pitch, 0.011) << "pitch " << pitch;
    }
}

TEST(AudioSystem, PlayOnAwake) {
    struct Row {
        bool playOnAwake;
        std::string clip;
        int plays;
    };
    for (const Row& row : {Row{true, "AmbientTown", 1}, Row{false, "AmbientTown", 0}, Row{true, "", 0}}) {
        AudioFixture f;
        GameObject* g = f.engine.CreateGameObject("Bed");
        // The object is switched off before the source is added, so the clip and flags are in
        // place when it first wakes. On an active object the source would wake inside
        // AddComponent, before the setters run.
        g->SetActive(false);
        auto* s = g->AddComponent<AudioSource>();
        s->SetPlayOnAwake(row.playOnAwake);
        s->SetClip(row.clip);
        s->SetLoop(true);
        EXPECT_TRUE(f.rec->plays().empty());
        // The first activation wakes the source, and the sound must start here without a frame
        // being run.
        g->SetActive(true);
        EXPECT_EQ(int(f.rec->plays().size()), row.plays) << row.playOnAwake << " '" << row.clip << "'";
        EXPECT_EQ(s->isPlaying(), row.plays == 1);
    }
}

TEST(AudioSystem, SwitchingOffOrDestroyingStopsTheSounds) {
    AudioFixture f;
    AudioSource* a = f.Source([](AudioSource& s) {
        s.SetClip("AmbientTown");
        s.SetLoop(true);
    });
    a->Play();
    a->PlayOneShot("Explosion");
    a->gameObject().SetActive(false);
    // Both the looping clip and the overlapping one-shot end with the object.
    EXPECT_EQ(f.rec->mixer().playingCount(), 0);
    EXPECT_FALSE(a->isPlaying());
    a->Play(); // a switched-off source refuses
    // Still the two plays from before, so the refused Play never reached the backend.
    EXPECT_EQ(f.rec->plays().size(), 2u);

    // The hit-sound pattern: a temporary object that plays once and is removed a little later.
    AudioSource* hit = f.Source([](AudioSource& s) {
        s.SetClip("AmbientTown");
        s.SetLoop(true);
    });
    hit->Play();
    // The clip loops and would never end by itself, so the silence checked below can only come
    // from the removal.
    f.engine.Destroy(&hit->gameObject(), 0.1f);
    f.Frames(10);
    EXPECT_EQ(f.rec->mixer().playingCount(), 0);
    EXPECT_EQ(f.audio->soundingSourceCount(), 0u);

    AudioSource* b = f.Source();
    b->PlayOneShot("Explosion");
    b->PlayOneShot("HeadHit");
    // Stop ends the one-shots too, although this source has no clip of its own playing.
    b->Stop();
    EXPECT_EQ(f.rec->mixer().playingCount(), 0);
}

TEST(AudioSystem, OnlyTheEnabledListenerHears) {
    // The test adds both of its listeners itself, at 1 m and 10 m along x, so the gain shows which
    // one is heard.
    AudioFixture f(false);
    GameObject* near = f.engine.CreateGameObject("NearCam");
    near->transform().SetPosition({1, 0, 0});
    auto* nearEars = near->AddComponent<AudioListener>();
    GameObject* far = f.engine.CreateGameObject("ActionCam");
    far->transform().SetPosition({10, 0, 0});
    auto* farEars = far->AddComponent<AudioListener>();

    AudioSource* s = f.Source([](AudioSource& src) {
        src.SetSpatialBlend(1.0f);
        src.SetClip("AmbientTown");
        src.SetLoop(true);
    });
    // Reads the current volume of the most recently started voice, so it follows listener changes
    // after the sound began.
    auto gain = [&] { return f.rec->Voice(f.rec->plays().back().voice)->settings.volume; };

    // The action camera takes over: every other listener off, its own on.
    nearEars->SetEnabled(false);
    s->Play();
    // The new listener counts as soon as the sound starts, with no frame in between. Later changes
    // are checked after a frame, when the gain of a voice already playing has been updated.
    EXPECT_EQ(f.audio->activeListener(), farEars);
    EXPECT_NEAR(gain(), 0.1f, 1e-5f); // 1 m full volume, 10 m away

    // And gives back: the near listener on again, the far one off.
    nearEars->SetEnabled(true);
    farEars->SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.audio->activeListener(), nearEars);
    EXPECT_NEAR(gain(), 1.0f, 1e-5f);

    // Nobody listening: the sound goes on, silently, and comes back with a listener.
    nearEars->SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.audio->activeListener(), nullptr);
    EXPECT_FLOAT_EQ(gain(), 0.0f);
    // A silent voice is kept playing and not stopped; otherwise the loop could not return when a
    // listener does.
    EXPECT_TRUE(s->isPlaying());
    far->SetActive(false);
    farEars->SetEnabled(true); // enabled, but on an inactive object
    f.Frames(1);
    EXPECT_FLOAT_EQ(gain(), 0.0f);
    far->SetActive(true);
    f.Frames(1);
    EXPECT_NEAR(gain(), 0.1f, 1e-5f);
}

TEST(AudioSystem, SpatialBlendMixesFlatAndFaded) {
    AudioFixture f;
    struct Row {
        float blend, distance, minD, maxD, gain;
    };
    // The faded gain is minDistance / distance, with the distance held between minDistance and
    // maxDistance, and the blend mixes it with a flat 1. At blend 0.5, 4 m and minimum 1 that is
    // 0.5 x 1 + 0.5 x 0.25 = 0.625. At 100 m with maximum 10 it stays at 1 / 10 = 0.1 and does not
    // fall to silence.
    for (Row row : {Row{0.0f, 50, 1, 500, 1.0f}, Row{1.0f, 0.5f, 1, 500, 1.0f}, Row{1.0f, 4, 2, 500, 0.5f},
                    Row{0.5f, 4, 1, 500, 0.625f}, Row{1.0f, 100, 1, 10, 0.1f}}) {
        AudioSource* s = f.Source(
            [&](AudioSource& src) {
                src.SetSpatialBlend(row.blend);
                std::string error;
                AudioSource::StaticType().Fields().Find("minDistance")->set(&src, Value(row.minD), error);
                AudioSource::StaticType().Fields().Find("maxDistance")->set(&src, Value(row.maxD), error);
            },
            {row.distance, 0, 0});
        EXPECT_NEAR(f.audio->GainFor(*s, 1.0f), row.gain, 1e-5f)
            << row.blend << " at " << row.distance << " (" << row.minD << ".." << row.maxD << ")";
    }
}

TEST(AudioSystem, RunsWithoutAnyDevice) {
    Engine engine;
    // The builder adds nothing and reports success, which gives an empty scene to put the test's
    // objects in.
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    engine.LoadSceneNow(0);
    AudioSystem& audio = engine.AddSystem<AudioSystem>(AudioSystem::Output::Silent);
    audiotest::AddTestClips(audio.clips());
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_STREQ(audio.backend().Name(), "null");
    engine.CreateGameObject("Ears")->AddComponent<AudioListener>();
    auto* s = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->PlayOneShot("UiClick");
    EXPECT_TRUE(s->isPlaying());
    // Ten frames of 0.05 s make 0.5 s. With no device asking for samples, the engine's frames have
    // to move the voice to its end.
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.05);
    EXPECT_FALSE(s->isPlaying()); // it still ends on time
    audio.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.backend().masterVolume(), 0.5f);
    // Setting the volume on the service also changed the static listener volume, which would carry
    // over into later tests.
    AudioListener::SetVolume(1.0f);
}

TEST(AudioSystem, SourcesWithoutAServiceDoNothing) {
    // No AudioSystem is added, so every call on the source has to cope with finding no service.
    Engine engine;
    engine.SetSceneList({{"Empty", [](Scene&, std::string&) { return true; }}});
    engine.LoadSceneNow(0);
    auto* s = engine.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    s->SetClip("RifleShot0");
    s->Play();
    s->PlayOneShot("RifleShot0");
    s->SetPitch(0.5f);
    EXPECT_FALSE(s->isPlaying());
    // The per-frame update of the source must get by without the service as well.
    engine.Frame(0.02);
}

TEST(AudioSystem, TypesAreKnownByNameWithTheirFields) {
    RegisterAudioTypes();
    const TypeInfo* source = TypeRegistry::Find("AudioSource");
    ASSERT_TRUE(source);
    // Fields and methods are found by these strings, so renaming one breaks whatever refers to it
    // by name.
    for (const char* field : {"clip", "volume", "pitch", "loop", "playOnAwake", "spatialBlend"})
        EXPECT_TRUE(source->Fields().Find(field)) << field;
    for (const char* method : {"Play", "Stop", "PlayOneShot"})
        EXPECT_TRUE(source->FindMethod(method)) << method;
    EXPECT_TRUE(TypeRegistry::Find("AudioListener"));

    // A script plays a one-shot by name through the method table.
    AudioFixture f;
    AudioSource* s = f.Source();
    // The arguments are the clip name and the volume scale, in the order PlayOneShot takes them.
    EXPECT_TRUE(s->CallMethod("PlayOneShot", {Value("HeadHit"), Value(0.5)}));
    ASSERT_EQ(f.rec->plays().size(), 1u);
    EXPECT_FLOAT_EQ(f.rec->plays()[0].volume, 0.5f);
}

TEST(AudioClipLibrary, DeferredClipsAreMadeOnceWhenFirstFound) {
    AudioClipLibrary library;
    // Counts the maker's runs, to show when and how often the clip is built.
    int made = 0;
    library.AddDeferred("Tone", [&made] {
        made++;
        AudioSynth s(22050, 0.1f, 1);
        s.AddTone(0, 0.1f, 0.5f, {0.001f, 0.05f}, 440, 440);
        return s.ToClip("Tone");
    });
    library.AddDeferred("Misnamed", [] { return AudioSynth(22050, 0.1f, 2).ToClip("Other"); });
    EXPECT_TRUE(library.Contains("Tone"));
    // Names come back sorted and not in the order added, and include clips that have not been made
    // yet.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"Misnamed", "Tone"}));
    EXPECT_EQ(made, 0) << "knowing a name makes nothing";
    ASSERT_NE(library.Find("Tone"), nullptr);
    // The second lookup must return the clip already made, so the count below stays at 1.
    library.Find("Tone");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(library.Find("Misnamed"), nullptr) << "a maker must give the clip it was named for";
    // A maker that fails loses its entry: the name was known until Find tried it and is gone
    // afterwards.
    EXPECT_FALSE(library.Contains("Misnamed"));
}
