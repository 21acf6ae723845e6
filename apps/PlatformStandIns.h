#pragma once

namespace engine {
class Engine;
class ScenarioRunner;
} // namespace engine

namespace sniper {

/// Adds the online game services' and the share sheet's stand-ins to `engine` (found through it
/// as OnlineServices and ShareService), with an overlay that draws their screens and notices and
/// lets a tap close the services' screens.
void InstallOnlineAndSharing(engine::Engine& engine);

/// Declares the scenario `services` keys of these stand-ins:
/// "online" ("signed_in": the player accepts the sign-in, "signed_out": declines it, "failing":
/// the services cannot be reached), "player_id", "player_name", "leaderboard" (other players'
/// scores: [{"board", "player", "name", "score"}]), "share_seconds" (how long the share chooser
/// keeps the focus).
void DeclareOnlineAndSharingKeys(engine::ScenarioRunner& runner);

} // namespace sniper
