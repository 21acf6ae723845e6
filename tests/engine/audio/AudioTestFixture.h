/*
 * Gives audio tests a running engine whose sound output can be read back through rec instead of
 * being heard. The constructor loads the scene before it creates objects and clears the recording
 * after setup, so rec starts empty. Source then adds speakers and Frames advances the engine
 * between checks.
 */
#pragma once
// A fresh engine with one live scene, an audio service on a recording backend and one listener.
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/TestClips.h"

#include <functional>
#include <string>

namespace audiotest {

struct AudioFixture {
    engine::Engine engine;
    engine::AudioSystem* audio = nullptr;
    engine::RecordingAudioBackend* rec = nullptr;
    engine::GameObject* ears = nullptr;

    explicit AudioFixture(bool withListener = true) {
        engine.SetSceneList({{"Empty", [](engine::Scene&, std::string&) { return true; }}});
        engine.LoadSceneNow(0);
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move hands ownership to the audio system; rec does not own the backend.
        rec = backend.get();
        audio = &engine.AddSystem<engine::AudioSystem>(std::move(backend));
        AddTestClips(audio->clips());
        engine::AudioListener::SetVolume(1.0f);
        rec->Clear();
        if (withListener) {
            ears = engine.CreateGameObject("Ears");
            ears->AddComponent<engine::AudioListener>();
        }
    }
    // The listener volume is static and outlives this fixture, so a changed value would leak into
    // the next test.
    ~AudioFixture() { engine::AudioListener::SetVolume(1.0f); }

    /// A source configured before its object wakes, as a scene file would do it.
    engine::AudioSource* Source(const std::function<void(engine::AudioSource&)>& configure = {},
                                engine::Vec3 position = {}) {
        engine::GameObject* g = engine.CreateGameObject("Speaker");
        // Inactive while it is built, so AddComponent does not wake the source before configure
        // has run.
        g->SetActive(false);
        g->transform().SetPosition(position);
        auto* s = g->AddComponent<engine::AudioSource>();
        s->SetPlayOnAwake(false);
        if (configure) configure(*s);
        g->SetActive(true);
        return s;
    }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }
};

} // namespace audiotest
