#pragma once
#include "engine/core/Component.h"
#include "game/weapon/ShotTrack.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class KR_ActionCamera;
class KR_ActionPreset;
class KR_Bullet;
class KR_BulletHiter;

/// The instant replay of the last kill, offered on the complete panel.
///
/// Recording: every shot is followed from the moment it is fired, the bullet and, once the bullet's
/// path or hit names it, the person (or thing) it meets, part by part, and its corpse after it is
/// swapped in; with the flight events the bullet-time presets react to. A shot whose hit kills is
/// kept until Tail game seconds after the hit (or until the game stops or the next shot is fired)
/// and becomes the last kill; any other shot is dropped. The track is bounded (ShotTrack).
///
/// Playback (Play, the panel's Replay button): with the game's time stopped, stand-ins of the bullet
/// and the target are moved along the track and the action camera films them through a preset that
/// takes over the view, the one the shot played when it had one, else the first such preset: the same
/// camera work, slow motion on the replay's own clock. The world is not stepped, nothing is saved,
/// no rule hears of the replay; the stand-ins carry no collider and their bullet and zone components
/// never wake. A tap (or SkipBulletTime) ends it early; either way the panel comes back as it was.
class KillReplay : public engine::Component {
    ENGINE_COMPONENT(KillReplay)
public:
    engine::Handle<KR_ActionCamera> ActionCam;        ///< the camera that films; the referee's when unset
    engine::Handle<engine::GameObject> ReplayButton;  ///< shown exactly while there is a replay to play
    float Tail = 1.5f;                                ///< game s kept after the killing hit

    // --- runtime ---
    bool playing = false;   ///< a replay is on screen
    float replayTime = 0;   ///< game s of the track reached by the replay
    int keptSamples = 0;    ///< samples of the last kill's track
    int keptBytes = 0;      ///< bytes its samples take
    int keptKills = 0;      ///< kills kept since the start: moves each time a new last kill is kept

    /// The replay in use; empty once it is destroyed with its scene.
    static engine::Handle<KillReplay> m_Instance;

    /// Plays the last kill, from the complete panel only.
    void Play();
    /// Ends the replay and gives the panel back.
    void Stop();
    /// A kill has been recorded.
    bool HasReplay() const;
    /// The recorded last kill (empty when there is none yet).
    const ShotTrack& lastKill() const { return m_last; }
    /// The stand-in of the bullet while a replay plays, or null.
    engine::GameObject* bulletStandIn() const { return m_ghostBullet.Get(); }

    // What the bullets and damage report; each does nothing without a live replay component.
    static void ShotFired(KR_Bullet& bullet);
    static void ShotNoticed(KR_Bullet& bullet, KR_BulletHiter& zone, const engine::Vec3& point, bool ahead);
    static void ShotHit(KR_Bullet& bullet, KR_BulletHiter& zone, const engine::Vec3& point, bool killed);
    static void ShotEnded(KR_Bullet& bullet);
    static void BodyReplaced(engine::GameObject& body, engine::GameObject& corpse);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Recording.
    ShotTrack m_track;
    bool m_recording = false;
    bool m_killed = false;
    float m_hitTime = 0;
    double m_shotStart = 0;
    engine::Handle<KR_Bullet> m_shot;
    engine::Handle<engine::GameObject> m_target;              ///< the root followed: body, then corpse
    std::vector<engine::Handle<engine::GameObject>> m_parts;  ///< by part of the track
    std::vector<ShotTrack::Pose> m_partPoses;                 ///< last poses seen
    ShotTrack::Pose m_bulletPose;
    engine::Handle<engine::GameObject> m_replacedBody, m_replacedBy;
    // The last kill.
    ShotTrack m_last;
    engine::Handle<engine::GameObject> m_lastTarget, m_lastBullet;
    // Playback.
    struct Saved {
        float timeScale = 1, fixedStep = 0.02f;
        bool cameraActive = false, panelActive = true;
    } m_saved;
    bool m_begun = false;
    bool m_waited = false; ///< the camera was given a frame to start
    size_t m_nextMark = 0;
    double m_accumulated = 0, m_playStart = 0;
    engine::Handle<KR_ActionPreset> m_preset;
    engine::Handle<engine::GameObject> m_ghostBullet, m_bulletProxy, m_ghostRoot;
    std::vector<engine::Handle<engine::GameObject>> m_ghostParts;    ///< by part (null: not drawn)
    std::vector<engine::Handle<engine::GameObject>> m_zoneProxies;   ///< by part (null: not needed)
    std::vector<engine::Handle<engine::MeshRenderer>> m_hidden;      ///< real renderers hidden meanwhile

    void StartShot(KR_Bullet& bullet);
    void Noticed(KR_Bullet& bullet, KR_BulletHiter& zone, const engine::Vec3& point, ShotTrack::Event event);
    void Hit(KR_Bullet& bullet, KR_BulletHiter& zone, const engine::Vec3& point, bool killed);
    void Follow(engine::GameObject& root);
    void FollowCorpse(engine::GameObject& corpse);
    int ZonePart(const KR_BulletHiter& zone) const;
    void TakeSample(bool force);
    float ShotTime() const;
    void KeepIfKilled();
    void Drop();

    KR_ActionCamera* Camera() const;
    void BuildStandIns();
    void PlaceStandIns(float time);
    void PlayMarks(float time);
    void Step();
    bool Finished() const;
};

} // namespace game
