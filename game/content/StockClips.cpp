/*
 * Synthesises the game's sound effects in code by layering short noise bursts and gliding tones,
 * then shaping and levelling the mix. A table pairs each clip name with the function that makes
 * it, and its row numbers also index a cache. The library receives deferred entries that go
 * through that cache, Shared() fills it completely, and Build() bypasses it to make fresh clips.
 * Names are spelled in the table, in the makers and in RifleShot(), so they must be changed
 * together.
 */
#include "game/content/StockClips.h"

#include "engine/audio/AudioSynth.h"
#include "engine/core/Log.h"

#include <functional>

namespace game {
using namespace engine;
namespace {
using Env = AudioSynth::Envelope;
constexpr int kRate = StockClips::kSampleRate;
// Half the sample rate is the highest frequency sampled sound can hold; as an upper band limit it
// leaves the noise open at the top.
constexpr float kNyquist = kRate / 2.0f;
constexpr float kSteady = 1000.0f; ///< a decay so long the layer holds its level

// Scales one recipe by w, from 0 for the first rifle to 1 for the last: the clip grows from 1.2 to
// 2 s and the boom from a 150 to 48 Hz glide to one from 100 to 36 Hz. The division needs at least
// two rifles.
std::shared_ptr<const AudioClip> MakeRifleShot(int rifle) {
    // 0 is the light starter rifle, 7 the heaviest: lower boom, darker body, longer echo.
    const float w = float(rifle) / float(StockClips::kRifleCount - 1);
    const float length = 1.2f + 0.8f * w;
    AudioSynth s(kRate, length, 100u + uint32_t(rifle));
    s.AddNoise(0.0f, 0.025f, 0.9f, Env{0.0005f, 0.004f + 0.003f * w}, 1500.0f - 600.0f * w,
               kNyquist);                                                                       // crack
    s.AddNoise(0.0f, 0.6f, 0.8f, Env{0.001f, 0.05f + 0.09f * w}, 80.0f, 2600.0f - 1300.0f * w); // body
    s.AddTone(0.0f, 0.6f, 0.6f + 0.3f * w, Env{0.001f, 0.07f + 0.1f * w}, 150.0f - 50.0f * w,
              48.0f - 12.0f * w);
    s.AddNoise(0.012f, length, 0.22f + 0.1f * w, Env{0.03f, 0.22f + 0.35f * w}, 60.0f,
               900.0f - 350.0f * w);                                         // echo
    s.AddNoise(0.0f, 0.008f, 0.3f, Env{0.0002f, 0.002f}, 3000.0f, kNyquist); // action
    // Saturation alters the peak, so normalising has to come after it for the final level to hold.
    // The other saturated clips keep the same order.
    s.Saturate(1.5f + w);
    s.Normalise(0.95f);
    return s.ToClip("RifleShot" + std::to_string(rifle));
}

// Building block for metal parts meeting: a few milliseconds of bright noise for the contact, and
// a tone at half the amplitude that sinks by 15 %, such as 3200 to 2720 Hz, for the ring.
void Click(AudioSynth& s, float at, float amplitude, float toneHz) {
    s.AddNoise(at, 0.02f, amplitude, Env{0.0002f, 0.003f}, 1800.0f, kNyquist);
    s.AddTone(at, 0.03f, amplitude * 0.5f, Env{0.0005f, 0.008f}, toneHz, toneHz * 0.85f);
}

std::shared_ptr<const AudioClip> BoltStart() {
    AudioSynth s(kRate, 0.3f, 201);
    Click(s, 0.0f, 0.7f, 3200.0f);                                        // handle up
    // The slide lasts from 0.03 to 0.17 s, so it ends just as the stop click begins.
    s.AddNoise(0.03f, 0.14f, 0.35f, Env{0.03f, 0.08f}, 1500.0f, 5000.0f); // bolt back
    Click(s, 0.17f, 0.5f, 2400.0f);                                       // stop
    s.Normalise(0.8f);
    return s.ToClip("BoltStart");
}

std::shared_ptr<const AudioClip> BoltEnd() {
    AudioSynth s(kRate, 0.35f, 202);
    s.AddNoise(0.0f, 0.12f, 0.35f, Env{0.02f, 0.07f}, 1200.0f, 4500.0f);   // bolt forward
    // Noise and tone start together at 0.13 s, after the slide has ended at 0.12 s, so they are
    // heard as one lock.
    s.AddNoise(0.13f, 0.05f, 0.9f, Env{0.0003f, 0.008f}, 800.0f, 6000.0f); // lock
    s.AddTone(0.13f, 0.05f, 0.4f, Env{0.0005f, 0.015f}, 900.0f, 700.0f);
    s.Normalise(0.8f);
    return s.ToClip("BoltEnd");
}

std::shared_ptr<const AudioClip> ReloadStart() {
    AudioSynth s(kRate, 0.5f, 203);
    Click(s, 0.0f, 0.6f, 2800.0f);                                     // release
    s.AddNoise(0.05f, 0.25f, 0.3f, Env{0.05f, 0.1f}, 500.0f, 3000.0f); // magazine out
    // Two weaker clicks of different pitch around the end of the slide make the magazine rattle.
    Click(s, 0.25f, 0.35f, 2000.0f);
    Click(s, 0.31f, 0.25f, 2300.0f);
    s.Normalise(0.75f);
    return s.ToClip("ReloadStart");
}

std::shared_ptr<const AudioClip> ReloadEnd() {
    AudioSynth s(kRate, 0.4f, 204);
    s.AddNoise(0.02f, 0.1f, 0.3f, Env{0.03f, 0.04f}, 600.0f, 3000.0f); // magazine in
    // The low tone and the noise below share their start time and merge into one thump; the latch
    // follows 0.08 s later.
    s.AddTone(0.06f, 0.12f, 0.7f, Env{0.001f, 0.03f}, 220.0f, 120.0f); // seat
    s.AddNoise(0.06f, 0.08f, 0.6f, Env{0.0005f, 0.02f}, 200.0f, 2000.0f);
    Click(s, 0.14f, 0.6f, 2600.0f); // latch
    s.Normalise(0.8f);
    return s.ToClip("ReloadEnd");
}

// The variant raises the pitch and spreads the bounces: variant 0 lands at 0, 0.11 and 0.19 s,
// variant 1 at 0, 0.13 and 0.22 s.
std::shared_ptr<const AudioClip> CasingDrop(int variant) {
    AudioSynth s(kRate, 0.6f, 300u + uint32_t(variant));
    // Brass rings at inharmonic partials; each bounce is quieter and comes sooner.
    const float base = 2600.0f + 350.0f * float(variant);
    const float bounces[3] = {0.0f, 0.11f + 0.02f * float(variant), 0.19f + 0.03f * float(variant)};
    float level = 0.8f;
    for (float at : bounces) {
        s.AddNoise(at, 0.01f, level * 0.5f, Env{0.0002f, 0.002f}, 2000.0f, kNyquist);
        s.AddTone(at, 0.25f, level * 0.5f, Env{0.0005f, 0.06f}, base, base * 0.995f);
        s.AddTone(at, 0.2f, level * 0.3f, Env{0.0005f, 0.04f}, base * 2.76f, base * 2.75f);
        // The top partial lies at 3.78 times the base, 9828 Hz for variant 0; a higher base has to
        // keep it below kNyquist. Higher partials are quieter and fade sooner, so each ring grows
        // duller.
        s.AddTone(at, 0.15f, level * 0.15f, Env{0.0005f, 0.025f}, base * 5.4f * 0.7f, base * 5.4f * 0.7f);
        // The three bounces play at 0.8, 0.44 and 0.242.
        level *= 0.55f;
    }
    s.Normalise(0.6f);
    return s.ToClip("CasingDrop" + std::to_string(variant));
}

// A higher variant starts the thud higher and lets more treble through: 160 Hz and 1200 Hz for
// variant 0, 180 Hz and 1500 Hz for variant 1. Each thud falls to the same 55 Hz.
std::shared_ptr<const AudioClip> BodyHit(int variant) {
    AudioSynth s(kRate, 0.35f, 400u + uint32_t(variant));
    const float v = float(variant);
    s.AddTone(0.0f, 0.3f, 0.9f, Env{0.001f, 0.06f}, 160.0f + 20.0f * v, 55.0f);     // thud
    s.AddNoise(0.0f, 0.2f, 0.7f, Env{0.001f, 0.04f}, 100.0f, 1200.0f + 300.0f * v); // impact
    s.AddNoise(0.0f, 0.04f, 0.4f, Env{0.0005f, 0.01f}, 800.0f, 4000.0f);            // slap
    s.Saturate(1.2f);
    s.Normalise(0.9f);
    return s.ToClip("BodyHit" + std::to_string(variant));
}

std::shared_ptr<const AudioClip> HeadHit() {
    AudioSynth s(kRate, 0.35f, 410);
    s.AddNoise(0.0f, 0.03f, 0.9f, Env{0.0003f, 0.006f}, 1000.0f, 8000.0f); // crack
    s.AddTone(0.0f, 0.25f, 0.8f, Env{0.001f, 0.05f}, 220.0f, 80.0f);
    s.AddNoise(0.0f, 0.2f, 0.6f, Env{0.001f, 0.05f}, 200.0f, 2500.0f);
    s.Saturate(1.4f);
    s.Normalise(0.9f);
    return s.ToClip("HeadHit");
}

std::shared_ptr<const AudioClip> Explosion() {
    AudioSynth s(kRate, 3.0f, 500);
    // The three layers fade at different rates: the blast is gone first, the low roll carries the
    // tail, and the falling tone adds weight beneath both.
    s.AddNoise(0.0f, 1.0f, 1.0f, Env{0.004f, 0.15f}, 20.0f, 3000.0f); // blast
    s.AddNoise(0.0f, 3.0f, 0.8f, Env{0.02f, 0.8f}, 20.0f, 600.0f);    // roll
    s.AddTone(0.0f, 2.0f, 0.9f, Env{0.003f, 0.5f}, 70.0f, 25.0f);     // pressure
    // Debris falling back.
    const float debris[] = {0.35f, 0.52f, 0.61f, 0.8f, 1.05f, 1.3f, 1.62f};
    // Uneven gaps keep the debris from sounding like a beat; the last piece falls at 1.62 s, well
    // inside the 3 s clip.
    for (float at : debris)
        s.AddNoise(at, 0.05f, 0.15f, Env{0.0005f, 0.01f}, 1500.0f, 7000.0f);
    s.Saturate(2.0f);
    s.Normalise(0.95f);
    return s.ToClip("Explosion");
}

std::shared_ptr<const AudioClip> UiClick() {
    AudioSynth s(kRate, 0.06f, 600);
    s.AddNoise(0.0f, 0.01f, 0.5f, Env{0.0002f, 0.002f}, 2000.0f, kNyquist);
    s.AddTone(0.0f, 0.06f, 0.6f, Env{0.0005f, 0.012f}, 1800.0f, 1500.0f);
    s.Normalise(0.7f);
    return s.ToClip("UiClick");
}

std::shared_ptr<const AudioClip> AmbientTown() {
    // 8 s of loop made from 9 s, the extra second blended into the start.
    AudioSynth s(kRate, 9.0f, 700);
    s.AddRumble(0.0f, 9.0f, 0.35f, 120.0f);                            // distant traffic
    // A steady level matters at the seam: the end is blended into the start, and a layer that had
    // faded by then would be heard as a dip on each pass.
    s.AddNoise(0.0f, 9.0f, 0.12f, Env{0.5f, kSteady}, 200.0f, 800.0f); // air
    s.AddNoise(2.5f, 4.5f, 0.25f, Env{2.0f, 1.2f}, 80.0f, 600.0f);     // a car passing
    // Chirps and the passing car stay between 1 and 8 s, clear of both stretches that get blended;
    // an event inside them would be doubled or cut.
    const float chirps[] = {1.1f, 1.22f, 1.34f, 5.2f, 5.31f, 7.4f};
    for (float at : chirps)
        s.AddTone(at, 0.08f, 0.06f, Env{0.01f, 0.03f}, 3000.0f, 4200.0f);
    // Blending changes the peak, so it comes before normalising.
    s.MakeLoop(1.0f);
    s.Normalise(0.5f);
    return s.ToClip("AmbientTown", true);
}
std::shared_ptr<const AudioClip> Footstep() {
    AudioSynth s(kRate, 0.12f, 800);
    s.AddNoise(0.0f, 0.08f, 0.7f, Env{0.001f, 0.02f}, 150.0f, 2500.0f); // sole on paving
    s.AddTone(0.0f, 0.06f, 0.4f, Env{0.001f, 0.015f}, 120.0f, 70.0f);    // heel
    s.Normalise(0.5f);
    return s.ToClip("Footstep");
}

std::shared_ptr<const AudioClip> Panic() {
    // A cry that rises and breaks, with a second, shorter one.
    AudioSynth s(kRate, 1.2f, 810);
    s.AddTone(0.0f, 0.55f, 0.7f, Env{0.03f, 0.25f}, 520.0f, 880.0f);
    // This layer runs at exactly twice the pitch throughout the glide and so blends with the first
    // as an overtone; changing one means changing both. The second cry is built in the same way.
    s.AddTone(0.0f, 0.55f, 0.3f, Env{0.03f, 0.25f}, 1040.0f, 1760.0f);
    s.AddNoise(0.0f, 0.5f, 0.15f, Env{0.02f, 0.2f}, 800.0f, 4000.0f); // breath
    s.AddTone(0.7f, 0.4f, 0.6f, Env{0.02f, 0.15f}, 760.0f, 600.0f);
    s.AddTone(0.7f, 0.4f, 0.25f, Env{0.02f, 0.15f}, 1520.0f, 1200.0f);
    s.Saturate(1.3f);
    s.Normalise(0.8f);
    return s.ToClip("Panic");
}

std::shared_ptr<const AudioClip> CarEngine() {
    AudioSynth s(kRate, 3.0f, 820);
    s.AddRumble(0.0f, 3.0f, 0.6f, 60.0f);
    // Constant pitch and kSteady keep the engine even; the 0.05 s rise at the start lies within
    // the half second that MakeLoop() blends over.
    s.AddTone(0.0f, 3.0f, 0.35f, Env{0.05f, kSteady}, 55.0f, 55.0f);
    s.AddTone(0.0f, 3.0f, 0.2f, Env{0.05f, kSteady}, 110.0f, 110.0f);
    s.AddNoise(0.0f, 3.0f, 0.15f, Env{0.05f, kSteady}, 60.0f, 400.0f);
    s.MakeLoop(0.5f);
    s.Normalise(0.6f);
    return s.ToClip("CarEngine", true);
}
} // namespace

namespace {

/// Every stock clip by name, with the call that makes it.
struct Stock {
    // The key under which the library offers the clip; each maker passes the same text to
    // ToClip().
    std::string name;
    // Makes a new clip on each call; reuse is left to Cached().
    std::function<std::shared_ptr<const AudioClip>()> make;
};

// Built on first use and unchanged afterwards, so row numbers stay valid as keys for the cache and
// for the deferred entries.
const std::vector<Stock>& Table() {
    static const std::vector<Stock> table = [] {
        std::vector<Stock> t;
        // The lambda copies r because it runs long after the loop variable is gone; the variant
        // loops below do the same.
        for (int r = 0; r < StockClips::kRifleCount; ++r)
            t.push_back({"RifleShot" + std::to_string(r), [r] { return MakeRifleShot(r); }});
        t.push_back({"BoltStart", BoltStart});
        t.push_back({"BoltEnd", BoltEnd});
        t.push_back({"ReloadStart", ReloadStart});
        t.push_back({"ReloadEnd", ReloadEnd});
        for (int v = 0; v < StockClips::kCasingDropCount; ++v)
            t.push_back({"CasingDrop" + std::to_string(v), [v] { return CasingDrop(v); }});
        for (int v = 0; v < StockClips::kBodyHitCount; ++v)
            t.push_back({"BodyHit" + std::to_string(v), [v] { return BodyHit(v); }});
        t.push_back({"HeadHit", HeadHit});
        t.push_back({"Explosion", Explosion});
        t.push_back({"UiClick", UiClick});
        t.push_back({"AmbientTown", AmbientTown});
        t.push_back({"Footstep", Footstep});
        t.push_back({"Panic", Panic});
        t.push_back({"CarEngine", CarEngine});
        return t;
    }();
    return table;
}

/// Clip `i` of the table, made once per process.
std::shared_ptr<const AudioClip> Cached(size_t i) {
    // One slot per table row, all null at first. A null slot means not made yet, so a maker that
    // returned null would be called again next time.
    static std::vector<std::shared_ptr<const AudioClip>> cache(Table().size());
    if (!cache[i]) cache[i] = Table()[i].make();
    return cache[i];
}

} // namespace

// Runs every maker on each call and leaves the cache alone, so the caller gets clips of its own
// and pays the full cost of synthesis again.
std::vector<std::shared_ptr<const AudioClip>> StockClips::Build() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const Stock& s : Table())
        clips.push_back(s.make());
    return clips;
}

// The first call makes whatever the cache still lacks; later calls return the same list. Its clips
// are the very objects the deferred library entries hand out.
const std::vector<std::shared_ptr<const AudioClip>>& StockClips::Shared() {
    static const std::vector<std::shared_ptr<const AudioClip>> clips = [] {
        std::vector<std::shared_ptr<const AudioClip>> all;
        for (size_t i = 0; i < Table().size(); ++i)
            all.push_back(Cached(i));
        return all;
    }();
    return clips;
}

void StockClips::AddTo(AudioClipLibrary& library) {
    // Synthesised the first time something plays or asks for them: a silent run makes none.
    for (size_t i = 0; i < Table().size(); ++i)
        library.AddDeferred(Table()[i].name, [i] { return Cached(i); });
}

// Builds the name that Table() uses for the shot. An index out of range is logged and gives an
// empty name, not the sound of another rifle.
std::string StockClips::RifleShot(int rifle) {
    if (rifle < 0 || rifle >= kRifleCount) {
        Log::Warning(Str("audio: no shot sound for rifle ", rifle));
        return {};
    }
    return "RifleShot" + std::to_string(rifle);
}

} // namespace game
