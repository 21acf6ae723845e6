#pragma once
// The advertising stand-in as the game installs it: the service, its banner and cards drawn over
// everything, and its keys of a scripted session's `services`.
namespace engine {
class Engine;
class ScenarioRunner;
} // namespace engine

namespace sniper {

/// Adds the advertising stand-in to `engine` (which then answers Advertising::Get()) with the
/// overlay that draws its banner and cards and lets the card's close control take a tap.
void InstallAdvertising(engine::Engine& engine);
/// The stand-in's keys of a session's `services`: "interstitial_ready", "rewarded_ready",
/// "refill", "banner_fill" (bools) and "rewarded_seconds" (a number >= 0).
void DeclareAdvertisingKeys(engine::ScenarioRunner& runner);

} // namespace sniper
