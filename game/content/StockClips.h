#pragma once
#include "engine/audio/AudioClipLibrary.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// The game's sound effects, synthesised by AudioSynth and added to the audio service as the game
/// installs its services; no sound files are shipped. Scene data names them:
///   "RifleShot0" … "RifleShot7"   one shot per rifle, heavier and longer as the number rises
///   "BoltStart", "BoltEnd"         the bolt opening and closing
///   "ReloadStart", "ReloadEnd"     magazine out, magazine in
///   "CasingDrop0" … "CasingDrop2"  a spent casing bouncing (picked at random)
///   "BodyHit0", "BodyHit1", "HeadHit"
///   "Explosion", "UiClick"
///   "AmbientTown"                  the town's background, made to loop
///   "Footstep"                     one step on paving
///   "Panic"                        a frightened cry
///   "CarEngine"                    a car's engine idling, made to loop
class StockClips {
public:
    static constexpr int kSampleRate = 22050;
    static constexpr int kRifleCount = 8;
    static constexpr int kCasingDropCount = 3;
    static constexpr int kBodyHitCount = 2;

    /// Makes every clip anew (deterministic: the same samples every time).
    static std::vector<std::shared_ptr<const engine::AudioClip>> Build();
    /// The clips of Build, made once per process and shared by every audio service.
    static const std::vector<std::shared_ptr<const engine::AudioClip>>& Shared();
    /// Adds every clip to the library, each made the first time it is found.
    static void AddTo(engine::AudioClipLibrary& library);

    /// Name of rifle `rifle`'s shot; empty (and logged) for a rifle outside 0..kRifleCount-1.
    static std::string RifleShot(int rifle);
};

} // namespace game
