#pragma once
#include "bot/BallisticSolver.h"

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Camera;
class Collider;
class Component;
class GameObject;
class Engine;
} // namespace engine
namespace game {
class CanvasControls;
class FPSController;
class Gun;
class LevelManager;
} // namespace game

namespace sniper::bot {

/// What a bot's session came to.
struct BotReport {
    bool finished = false;    ///< a result panel opened
    bool won = false;         ///< it was the complete panel
    double seconds = 0;       ///< game seconds from closing the statement to the result (or to now)
    int shots = 0;            ///< rounds the rifle fired
    int kills = 0;            ///< kills the level counted
    int headShots = 0;        ///< head hits the level counted
    int escaped = 0;          ///< targets that got away (endless)
    std::string reason;       ///< the failed panel's text
};

/// A bot that plays a level as a player does, one frame at a time: it reads the screen's state
/// (the panels, the people it can see and which of them the statement and the markers point out),
/// and answers only with a player's input — a tap on the statement's close control, the zoom
/// slider, a finger dragging the view and the fire key. It never calls the referee or touches a
/// person's state.
///
/// Aiming: it works out where the round will be by flying it with the rifle's own bullet values
/// (muzzle speed, gravity, the scene's wind, the physics step), leads a moving target by its
/// measured speed, and turns the view with drag movements computed from the view's sensitivity
/// until the crosshair sits on the point; it fires when the view has settled, the rifle is ready and
/// neither the round's path nor its homing prediction can meet anyone else.
class SniperBot {
public:
    /// How the bot plays: to win, or to show a way of losing (for the tests of the missions' rules).
    enum class Style {
        Win,           ///< shoot the targets, never anyone else
        HoldFire,      ///< aim but never fire: targets get away, countdowns run out
        ShootInnocent, ///< shoot a passer-by
        ShootCar,      ///< shoot a getaway car while its passenger is still on foot
    };

    explicit SniperBot(Style style = Style::Win, bool verbose = false) : m_style(style), m_verbose(verbose) {}

    /// Looks at the state the last frame left and queues the input for the next one.
    void Think();

    /// A result panel is up.
    bool finished() const { return m_report.finished; }
    const BotReport& report() const { return m_report; }
    /// The statement panel has been closed and play is on.
    bool playing() const { return m_closedAt >= 0; }

private:
    struct Track {
        std::deque<std::pair<double, engine::Vec3>> samples; ///< game time, position
        engine::Vec3 velocity{0};
        int64_t seenFrame = 0;
    };
    struct Mark {
        engine::GameObject* root = nullptr;  ///< the person or car
        engine::Collider* zone = nullptr;    ///< the hit zone to aim at
        float radius = 0.1f;                 ///< units: how far off its centre still hits
        bool car = false;
        float priority = 0;                  ///< lower first
    };
    /// The shot on a mark as worked out this frame.
    struct Shot {
        Ballistics ballistics;
        engine::Vec3 from{0};  ///< the camera
        MovingPoint target;
        AimSolution aim;
        float distance = 0;    ///< units to where the round meets the target
        float fov = 30;        ///< degrees the view zooms to for it
    };
    /// How this frame turns the view toward the aim (degrees, and the drag in pixels).
    struct ViewTurn {
        float dyaw = 0, dpitch = 0;      ///< the camera's centre off the aim
        float pendingX = 0, pendingY = 0; ///< turn the view still owes from earlier input
        float lead = 0;                  ///< frames the aim point is led by
        float px = 0, py = 0;            ///< the drag queued
    };

    // Think's passes, in order.
    void Tally(const game::LevelManager& lm, const game::Gun* gun, double now);
    void CloseStatement(game::CanvasControls& hud, double now);
    bool ReadyToAim(game::LevelManager& lm, const game::Gun* gun, double now);
    const Mark* PickMark(std::vector<Mark>& marks, double now);
    Shot PlanShot(const game::Gun& gun, const engine::Camera& camera, const Mark& mark) const;
    float Zoom(game::CanvasControls& hud, const game::Gun& gun, float distance);
    bool TurnView(const game::FPSController& view, const engine::Camera& camera, const Shot& shot, const Mark& mark,
                  ViewTurn& turn);
    void FireWhenSettled(const game::FPSController& view, const engine::Camera& camera, const game::Gun& gun,
                         const Mark& mark, const Shot& shot, const ViewTurn& turn, double now);

    /// The people (and cars) of the scene as the bot sees them this frame.
    struct Crowd {
        std::vector<engine::Component*> people; ///< PedistrinSystem components of live, active people
        std::vector<engine::Component*> cars;   ///< CarScript components on active cars
    };
    /// The people and cars as they are this frame, looked up once per Think (the scene is large).
    /// The bot keeps them only until its next Think, so they never outlive the frame they are from.
    const Crowd& LookAround() const;

    void Observe(double now);
    void TrackObject(engine::GameObject& o, double now);
    engine::Vec3 VelocityOf(const engine::GameObject& o) const;
    std::vector<Mark> FindMarks(const engine::Vec3& eye) const;
    bool ChooseZone(engine::GameObject& root, bool preferHead, Mark& mark) const;
    bool ShotIsSafe(const engine::Vec3& from, const AimSolution& s, const Mark& mark, const Ballistics& b,
                    std::string& why) const;
    bool Belongs(const engine::GameObject& o, const engine::GameObject& root) const;
    /// Hitting `o` costs nothing: it is part of the mark, or (when playing to win) another target.
    bool Harmless(const engine::GameObject& o, const Mark& mark) const;
    void Drag(float dx, float dy);
    void LiftFinger();
    void PressFire();
    void Finish(bool won);
    void Log(const std::string& line) const;

    Style m_style = Style::Win;
    bool m_verbose = false;
    BotReport m_report;
    double m_closedAt = -1;         ///< game time the statement was closed
    double m_lastShotAt = -1e9;     ///< game time of the last shot the rifle took
    double m_lastTimeFire = -1;     ///< the rifle's last shot time as seen last frame
    double m_waitUntil = 0;         ///< game time before which the bot only watches
    float m_shotFlight = 0;         ///< s: flight time of the last shot
    bool m_zoomedIn = false;
    float m_wantedFov = 30;
    engine::ObjectId m_current{};   ///< the mark being aimed at
    int m_settledFrames = 0;        ///< frames the view has been on the point
    int m_blockedFrames = 0;        ///< frames the shot on the current mark was not safe
    std::string m_lastWhy;
    bool m_haveWant = false;                ///< the angles below are from the last frame
    float m_lastWantX = 0, m_lastWantY = 0; ///< degrees: the view angles that met the aim point
    float m_rateX = 0, m_rateY = 0;         ///< degrees per frame the aim point moves

    bool m_fingerDown = false;
    engine::Vec2 m_finger{0};
    int64_t m_frame = 0;
    mutable Crowd m_crowd;
    mutable bool m_crowdFresh = false;
    std::unordered_map<engine::ObjectId, Track, engine::ObjectIdHash> m_tracks;
    std::unordered_map<engine::ObjectId, double, engine::ObjectIdHash> m_skipUntil; ///< marks left alone till then
    std::unordered_set<engine::ObjectId, engine::ObjectIdHash> m_dead; ///< people seen fall (for the log)
};

} // namespace sniper::bot
