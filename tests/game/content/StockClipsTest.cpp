/*
 * These tests check the game's generated sound effects and the synthesiser class behind such
 * sounds. The StockClips tests take the clips either by name, from a library that AddTo has
 * filled, or by index, from the lists that Build and Shared return, and look at loudness, length,
 * repeatability and naming. The AudioSynth tests use short buffers at low sample rates, so that a
 * time in seconds turns into a sample index that is easy to check by hand.
 */
#include "game/content/StockClips.h"
#include "engine/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

using namespace engine;
using namespace game;

TEST(StockClips, EveryClipIsThereAndAudible) {
    AudioClipLibrary library;
    StockClips::AddTo(library);
    std::vector<std::string> names = {"BoltStart",   "BoltEnd",     "ReloadStart", "ReloadEnd", "CasingDrop0",
                                      "CasingDrop1", "CasingDrop2", "BodyHit0",    "BodyHit1",  "HeadHit",
                                      "Explosion",   "UiClick",     "AmbientTown", "Footstep",  "Panic",
                                      "CarEngine"};
    for (int r = 0; r < StockClips::kRifleCount; ++r)
        names.push_back(StockClips::RifleShot(r));
    // An equal count means a clip added without a name in this list fails here, while the lookups
    // below say which listed name is missing.
    EXPECT_EQ(library.size(), names.size());
    for (const std::string& name : names) {
        auto clip = library.Find(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->sampleRate(), StockClips::kSampleRate);
        EXPECT_GT(clip->length(), 0.03f) << name;
        EXPECT_LT(clip->length(), 10.0f) << name;
        EXPECT_GT(clip->Peak(), 8000) << name;  // well above silence
        EXPECT_GT(clip->Rms(), 0.005f) << name; // not one lone spike
        EXPECT_LT(clip->Peak(), 32767) << name; // normalised below clipping
    }
}

TEST(StockClips, DeterministicAndDistinct) {
    auto first = StockClips::Build();
    auto second = StockClips::Build();
    ASSERT_EQ(first.size(), second.size());
    std::set<uint64_t> hashes;
    // The size check above must stop the test on a mismatch, because the same index is used on
    // both lists.
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i]->ContentHash(), second[i]->ContentHash()) << first[i]->name();
        hashes.insert(first[i]->ContentHash());
    }
    // The set drops duplicates, so two clips with the same content hash would leave it smaller
    // than the list.
    EXPECT_EQ(hashes.size(), first.size()); // no two effects came out the same
}

TEST(StockClips, HeavierRiflesRingLonger) {
    // Rifle r is read at index r, so the rifle shots must come first in the shared list, in rifle
    // order.
    auto shot = [](int r) { return StockClips::Shared().at(size_t(r)); };
    for (int r = 1; r < StockClips::kRifleCount; ++r)
        EXPECT_GT(shot(r)->length(), shot(r - 1)->length());
}

TEST(StockClips, RifleNameOutsideTheRangeIsEmpty) {
    // The bad values are one below the first rifle, one past the last, and one far outside.
    for (int bad : {-1, StockClips::kRifleCount, 1000})
        EXPECT_EQ(StockClips::RifleShot(bad), "") << bad;
    EXPECT_EQ(StockClips::RifleShot(7), "RifleShot7");
}

TEST(StockClips, AmbientBedIsALoop) {
    AudioClipLibrary library;
    StockClips::AddTo(library);
    auto bed = library.Find("AmbientTown");
    ASSERT_TRUE(bed);
    EXPECT_TRUE(bed->loopable());
    EXPECT_NEAR(bed->length(), 8.0f, 0.001f); // the blended extra second is gone
}

TEST(AudioSynth, MakeLoopJoinsTheEndToTheStart) {
    // 37.3 Hz does not fit a whole number of cycles into one second, so cutting the tail off
    // instead of blending it in would click.
    auto jumpAtWrap = [](bool blend) {
        AudioSynth s(1000, 1.3f, 1);
        s.AddTone(0.0f, 1.3f, 0.8f, {0.0f, 1000.0f}, 37.3f, 37.3f);
        if (blend) s.MakeLoop(0.3f);
        // Both variants are compared over the first 1000 samples, one second. Unblended, the
        // buffer holds 1300 samples and is cut off there.
        std::vector<float> b(s.buffer().begin(),
                             s.buffer().begin() + std::min<size_t>(1000, s.buffer().size()));
        float largestStep = 0;
        for (size_t i = 1; i < b.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(b[i] - b[i - 1]));
        // The jump from the last sample back to the first is divided by the largest step between
        // neighbours, so the result does not depend on the tone's loudness: about 1 or less means
        // the wrap is no rougher than the wave itself.
        return std::pair{std::fabs(b.front() - b.back()) / largestStep, s.buffer().size()};
    };
    auto [cut, cutSize] = jumpAtWrap(false);
    auto [looped, loopedSize] = jumpAtWrap(true);
    EXPECT_GT(cut, 2.0f);    // the fixture does show the fault
    EXPECT_LE(looped, 1.1f); // no bigger than a step inside the sound
    EXPECT_EQ(loopedSize, 1000u);
}

TEST(AudioSynth, LayersLandWhereAsked) {
    AudioSynth synth(1000, 1.0f, 1);
    synth.AddTone(0.5f, 0.2f, 0.5f, {0.0f, 1000.0f}, 50.0f, 50.0f);
    // Starting at 0.9 s and lasting 1 s, this would run to sample 1900, yet the buffer must stay
    // at 1000.
    synth.AddNoise(0.9f, 1.0f, 0.5f, {0.0f, 1000.0f}, 0.0f, 500.0f); // cut at the end of the buffer
    const auto& b = synth.buffer();
    ASSERT_EQ(b.size(), 1000u);
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(b[size_t(i)], 0.0f) << i;
    float toneTop = 0;
    for (int i = 500; i < 700; ++i)
        toneTop = std::max(toneTop, std::fabs(b[size_t(i)]));
    // At 20 samples a cycle some sample lies within 9 degrees of a crest, and 0.5 * cos(9°) is
    // about 0.494, inside the tolerance.
    EXPECT_NEAR(toneTop, 0.5f, 0.01f);
    for (int i = 700; i < 900; ++i)
        ASSERT_EQ(b[size_t(i)], 0.0f) << i;
}

TEST(AudioSynth, SeedChangesNoiseOnly) {
    auto make = [](uint32_t seed, bool noise) {
        AudioSynth s(8000, 0.2f, seed);
        if (noise)
            s.AddNoise(0, 0.2f, 0.8f, {}, 100.0f, 3000.0f);
        else
            s.AddTone(0, 0.2f, 0.8f, {}, 440.0f, 220.0f);
        return s.ToClip("x")->ContentHash();
    };
    EXPECT_NE(make(1, true), make(2, true));
    EXPECT_EQ(make(1, false), make(2, false));
}
