#pragma once
// A few short synthesised clips under the names the audio tests play; the engine ships no sounds of
// its own (the game adds its clips as it installs its services).
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSynth.h"

namespace audiotest {

inline void AddTestClips(engine::AudioClipLibrary& library) {
    struct TestClip {
        const char* name;
        float seconds, hz;
        bool loop;
    };
    const TestClip clips[] = {{"RifleShot0", 1.2f, 120, false}, {"RifleShot3", 1.5f, 100, false},
                          {"BoltStart", 0.3f, 900, false},  {"BoltEnd", 0.25f, 1100, false},
                          {"HeadHit", 0.3f, 300, false},    {"Explosion", 2.0f, 60, false},
                          {"UiClick", 0.06f, 2000, false},  {"AmbientTown", 4.0f, 200, true}};
    uint32_t seed = 1;
    for (const TestClip& s : clips) {
        engine::AudioSynth synth(22050, s.seconds, seed++);
        synth.AddTone(0.0f, s.seconds, 0.8f, {0.002f, s.loop ? 1000.0f : s.seconds / 3}, s.hz, s.hz);
        if (s.loop) synth.MakeLoop(0.5f);
        synth.Normalise(0.8f);
        library.Add(synth.ToClip(s.name, s.loop));
    }
}

} // namespace audiotest
