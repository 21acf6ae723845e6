#include "game/weapon/KillReplay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/Hit_Head.h"
#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_ActionPreset.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_BulletHiter.h"

#include <functional>

namespace game {

using engine::GameObject;
using engine::Time;
using engine::Vec3;
using Event = ShotTrack::Event;

engine::Handle<KillReplay> KillReplay::m_Instance;

ENGINE_DEFINE_COMPONENT(KillReplay, engine::Component) {
    b.Field("ActionCam", &KillReplay::ActionCam, "the camera that films the replay");
    b.Field("ReplayButton", &KillReplay::ReplayButton, "shown while there is a replay");
    b.Field("Tail", &KillReplay::Tail, "game s kept after the killing hit");
    b.Field("playing", &KillReplay::playing, "runtime: a replay is on screen");
    b.Field("replayTime", &KillReplay::replayTime, "runtime: game s of the track reached");
    b.Field("keptSamples", &KillReplay::keptSamples, "runtime: samples of the last kill's track");
    b.Field("keptBytes", &KillReplay::keptBytes, "runtime: bytes of the last kill's track");
    b.Field("keptKills", &KillReplay::keptKills, "runtime: kills kept since the start");
    b.Method("Play", &KillReplay::Play);
    b.Method("Stop", &KillReplay::Stop);
}

namespace {

/// A shot that has not killed is dropped this long after it was fired, whatever it still does.
constexpr float kLongestShot = 4.0f;
/// Real seconds after which a replay ends in any case.
constexpr double kLongestReplay = 30.0;
/// Real s a replay lasts at least: the bullet's last stretch and the fall take that long to see.
constexpr double kShortestReplay = 2.5;
/// Game s of the bullet's flight before the hit that the replay shows slowed down to at most
/// kLastStretchScale, whatever the preset did: some 25 m of a rifle round, crossing the picture.
constexpr float kLastStretch = 0.03f;
constexpr float kLastStretchScale = 0.02f;
/// Game s after the hit the replay runs on: the struck body falls.
constexpr float kFall = 1.2f;

ShotTrack::Pose PoseOf(const GameObject& o) {
    return {o.transform().position(), o.transform().rotation()};
}

/// The body a zone belongs to: the nearest ancestor with hit points, else the zone's root.
GameObject* BodyOf(const KR_BulletHiter& zone) {
    // An assigned root that has a DamageManager wins over nearer ancestors. Otherwise the search
    // climbs from the zone's own object, and the plain root is used only when that finds nothing.
    if (zone.RootObject && zone.RootObject->GetComponent<DamageManager>()) return zone.RootObject.Get();
    for (engine::Transform* t = &zone.transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<DamageManager>()) return &t->gameObject();
    return zone.RootObject ? zone.RootObject.Get() : &zone.gameObject();
}

/// `o`'s path below `root` ("" for the root itself); false when it is not below it.
bool PathBelow(const GameObject& root, const GameObject& o, std::string& path) {
    path.clear();
    // Names are put in front while climbing: Head under Spine under the root gives "Spine/Head".
    // When the result is false, the path holds the names up to the topmost ancestor and is of no
    // use to the caller.
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        if (t == &root.transform()) return true;
        path = path.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + path;
    }
    return false;
}

/// A car (its driving lives in the actors folder, which this one does not include: found by the
/// type's name, as scene data names it).
bool IsCar(const GameObject* o) {
    const engine::TypeInfo* car = engine::TypeRegistry::Find("CarScript");
    return o && car && o->GetComponent(*car);
}

/// What a hit struck, as the shot card names it: a car's zone, else a head or a body.
std::string ZoneName(const KR_BulletHiter& zone, const GameObject* body) {
    if (IsCar(body) || IsCar(zone.RootObject.Get())) return "Car";
    return dynamic_cast<const Hit_Head*>(&zone) ? "Head" : "Body";
}

ShotTrack::Look LookOf(const GameObject& o, std::string path) {
    ShotTrack::Look look;
    look.path = std::move(path);
    auto* filter = o.GetComponent<engine::MeshFilter>();
    auto* renderer = o.GetComponent<engine::MeshRenderer>();
    if (filter && renderer && renderer->enabled()) {
        look.mesh = filter->mesh;
        look.material = renderer->sharedMaterial();
    }
    look.scale = o.transform().lossyScale();
    return look;
}

} // namespace

void KillReplay::Awake() {
    // An instance that wakes later does not displace one that is still registered.
    if (!m_Instance) m_Instance = this;
}

void KillReplay::OnDestroy() {
    if (playing) {
        // The scene is going: only the clock is process-wide and needs putting back.
        playing = false;
        Time::SetTimeScale(m_saved.timeScale);
        Time::SetFixedDeltaTime(m_saved.fixedStep);
    }
}

bool KillReplay::HasReplay() const {
    // A kill whose tail is still being recorded counts too, since Play stores it through
    // KeepIfKilled before it looks at m_last.
    return m_last.samples() > 0 || (m_recording && m_killed && m_track.samples() > 0);
}

// --- Recording ------------------------------------------------------------------------------------

void KillReplay::ShotFired(KR_Bullet& bullet) {
    if (KillReplay* r = m_Instance.Get(); r && !r->playing) r->StartShot(bullet);
}

void KillReplay::ShotNoticed(KR_Bullet& bullet, KR_BulletHiter& zone, const Vec3& point, bool ahead) {
    if (KillReplay* r = m_Instance.Get())
        r->Noticed(bullet, zone, point, ahead ? Event::TargetDetected : Event::FirstDetected);
}

void KillReplay::ShotHit(KR_Bullet& bullet, KR_BulletHiter& zone, const Vec3& point, bool killed) {
    if (KillReplay* r = m_Instance.Get()) r->Hit(bullet, zone, point, killed);
}

void KillReplay::ShotEnded(KR_Bullet& bullet) {
    KillReplay* r = m_Instance.Get();
    // Only the recorded round can set this mark, and only once; calls for other bullets are
    // ignored.
    if (!r || !r->m_recording || r->m_shot.Get() != &bullet || r->m_track.Find(Event::BulletDestroyed)) return;
    r->m_track.AddMark(Event::BulletDestroyed, r->ShotTime());
}

void KillReplay::BodyReplaced(GameObject& body, GameObject& corpse) {
    KillReplay* r = m_Instance.Get();
    if (!r) return;
    // The pair is remembered even if this body is not followed yet, because the hit that names the
    // body may be reported after the corpse has taken its place. Follow, Hit and ZonePart compare
    // against it.
    r->m_replacedBody = &body;
    r->m_replacedBy = &corpse;
    if (r->m_recording && r->m_target.Get() == &body) r->FollowCorpse(corpse);
    if (r->m_lastTarget.Get() == &body) r->m_lastTarget = &corpse;
}

float KillReplay::ShotTime() const {
    // A hit heard during a physics step is stamped with the time the bodies stand at, the step's
    // start, so that its mark and its sample agree with the poses recorded between frames.
    const double now = Time::inFixedStep() ? Time::time() - Time::fixedDeltaTime() : Time::time();
    return float(now - m_shotStart);
}

void KillReplay::StartShot(KR_Bullet& bullet) {
    // A killed shot still in its tail has to be saved before Drop clears the recording for the new
    // one.
    KeepIfKilled();
    Drop();
    m_recording = true;
    m_shot = &bullet;
    m_shotStart = Time::time();
    m_track.bulletLook = LookOf(bullet.gameObject(), "");
    if (m_track.bulletLook.mesh.empty()) {
        // The round is drawn only once it flies: take its mesh even while the renderer is off.
        if (auto* filter = bullet.gameObject().GetComponent<engine::MeshFilter>()) m_track.bulletLook.mesh = filter->mesh;
        if (auto* renderer = bullet.gameObject().GetComponent<engine::MeshRenderer>())
            m_track.bulletLook.material = renderer->sharedMaterial();
    }
    // The preset is stored as its position in the camera's list. Play looks it up there again and
    // chooses another if it no longer fits.
    if (KR_ActionCamera* cam = Camera(); cam && bullet.actionPreset)
        for (size_t i = 0; i < cam->ActionPresets.size(); ++i)
            if (cam->ActionPresets[i].Get() == bullet.actionPreset.Get()) m_track.presetIndex = int(i);
    m_bulletPose = PoseOf(bullet.gameObject());
    m_track.AddMark(Event::Shoot, 0.0f);
    // This first sample holds the round alone; body parts join the track when Follow runs for a
    // noticed or struck zone.
    TakeSample(true);
}

void KillReplay::Noticed(KR_Bullet& bullet, KR_BulletHiter& zone, const Vec3& point, Event event) {
    // Each kind of notice is marked once per shot, and none is taken after the first hit.
    if (!m_recording || m_killed || m_shot.Get() != &bullet || m_track.Find(event)) return;
    if (m_track.Find(Event::TargetHited)) return;
    // The first notice chooses the body to follow, and this must come before ZonePart, which
    // searches the parts that Follow collects. A later notice about another body does not switch;
    // its mark gets part -1.
    if (!m_target) Follow(*BodyOf(zone));
    m_track.AddMark(event, ShotTime(), ZonePart(zone), point);
}

void KillReplay::Hit(KR_Bullet& bullet, KR_BulletHiter& zone, const Vec3& point, bool killed) {
    if (!m_recording || m_killed || m_shot.Get() != &bullet) return;
    GameObject* body = BodyOf(zone);
    const bool first = !m_track.Find(Event::TargetHited);
    // The hit names the target when the path did not, or named someone else.
    if (first && m_target.Get() != body && !(m_replacedBody.Get() == body && m_target == m_replacedBy)) Follow(*body);
    if (first) {
        m_track.AddMark(Event::TargetHited, ShotTime(), ZonePart(zone), point);
        m_track.zone = ZoneName(zone, body);
        // The stretch the hit ray has just covered: the body's velocity may already be turned
        // toward a homing lock behind the bullet.
        const Vec3 flown = bullet.transform().position() - bullet.latestPosition;
        if (Time::inFixedStep() && glm::length(flown) > 1e-4f) {
            m_track.impactVelocity = flown / Time::fixedDeltaTime();
        } else if (bullet.rigidBody) {
            m_track.impactVelocity = bullet.rigidBody->velocity();
        }
    }
    TakeSample(true);
    if (killed) {
        m_killed = true;
        m_hitTime = ShotTime();
    }
}

void KillReplay::Follow(GameObject& root) {
    std::vector<ShotTrack::Look> looks;
    std::vector<engine::Handle<GameObject>> objects;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Parents are taken before their children; once kMaxParts is reached, the remaining
        // objects are left out of the replay.
        if (int(looks.size()) >= ShotTrack::kMaxParts) return;
        const bool drawn = o.GetComponent<engine::MeshFilter>() && o.GetComponent<engine::MeshRenderer>();
        // Zones without a mesh are taken as well, so that marks can refer to them and their
        // proxies can move along with the body.
        if (drawn || o.GetComponent<KR_BulletHiter>()) {
            std::string path;
            // The result needs no test, because the walk reaches only the root and objects below
            // it.
            PathBelow(root, o, path);
            looks.push_back(LookOf(o, path));
            objects.emplace_back(&o);
        }
        for (engine::Transform* child : o.transform().children())
            walk(child->gameObject());
    };
    walk(root);
    // m_parts, m_partPoses and the track's parts share one index, so they are replaced together.
    // The poses are read before the object list is moved away.
    m_partPoses.clear();
    for (auto& o : objects)
        m_partPoses.push_back(PoseOf(*o));
    m_track.SetParts(std::move(looks), m_partPoses);
    m_parts = std::move(objects);
    m_target = &root;
    // When the corpse has already replaced this body, the looks and paths come from the body, and
    // the sampling switches to the corpse at once.
    if (m_replacedBody.Get() == &root && m_replacedBy) FollowCorpse(*m_replacedBy);
}

void KillReplay::FollowCorpse(GameObject& corpse) {
    // Parts are matched by path, and each keeps its index, path and look; only the object its pose
    // is read from changes. An empty path stands for the root itself.
    for (size_t i = 0; i < m_parts.size() && i < m_track.parts.size(); ++i) {
        const std::string& path = m_track.parts[i].path;
        engine::Transform* t = path.empty() ? &corpse.transform() : corpse.transform().Find(path);
        // A part the corpse lacks is gone from now on.
        if (t) {
            m_parts[i] = &t->gameObject();
        } else {
            m_parts[i].Reset();
            // A negative value means the part is still there. The first loss counts: a part lost
            // at 1.5 is hidden in the replay from 1.5 on.
            if (m_track.parts[i].goneAt < 0) m_track.parts[i].goneAt = m_recording ? ShotTime() : 0.0f;
        }
    }
    m_target = &corpse;
}

int KillReplay::ZonePart(const KR_BulletHiter& zone) const {
    std::string path;
    GameObject* body = BodyOf(zone);
    // Only a zone of the body followed (or of the body its corpse replaced) is one of its parts.
    const bool followed = body == m_target.Get() || (m_replacedBody.Get() == body && m_target == m_replacedBy);
    // With -1 the mark has no part to move with, and playback puts a spare zone at the mark's
    // point instead.
    if (!body || !followed || !PathBelow(*body, zone.gameObject(), path)) return -1;
    // Paths measured from the original body still match after a corpse has replaced it, because
    // FollowCorpse leaves the recorded paths unchanged.
    for (size_t i = 0; i < m_track.parts.size(); ++i)
        if (m_track.parts[i].path == path) return int(i);
    return -1;
}

void KillReplay::TakeSample(bool force) {
    // A round or part that no longer exists keeps its last pose, so the pose list stays the same
    // length as the part list.
    if (m_shot) m_bulletPose = PoseOf(m_shot->gameObject());
    for (size_t i = 0; i < m_parts.size() && i < m_partPoses.size(); ++i)
        if (m_parts[i]) m_partPoses[i] = PoseOf(*m_parts[i]);
    m_track.Sample(ShotTime(), m_bulletPose, m_partPoses, force);
}

void KillReplay::KeepIfKilled() {
    if (!m_recording || !m_killed) return;
    m_last = std::move(m_track);
    ++keptKills;
    keptSamples = m_last.samples();
    keptBytes = int(m_last.bytes());
    m_lastTarget = m_target;
    m_lastBullet = m_shot ? &m_shot->gameObject() : nullptr;
    Drop();
}

void KillReplay::Drop() {
    m_recording = false;
    m_killed = false;
    m_track.Clear();
    m_shot.Reset();
    m_target.Reset();
    m_parts.clear();
    m_partPoses.clear();
}

void KillReplay::LateUpdate() {
    if (playing) {
        // Until Update has set m_begun the first marks have not been played, so the replay is not
        // yet tested for its end.
        if (m_begun && Finished()) Stop();
        return;
    }
    if (!m_recording) return;
    TakeSample(false);
    const float t = ShotTime();
    if (m_killed) {
        // After a kill the round may vanish without ending the recording; only the tail or a full
        // track does. Without a kill, a vanished round, a full track or more than kLongestShot
        // seconds discards it.
        if (t >= m_hitTime + Tail || m_track.full()) KeepIfKilled();
    } else if (m_track.full() || t > kLongestShot || !m_shot) {
        Drop();
    }
}

// --- Playback -------------------------------------------------------------------------------------

KR_ActionCamera* KillReplay::Camera() const {
    // The assigned camera comes first, then the level's, and the scene is searched only when both
    // are missing. The lookup is repeated on each call, so callers must handle null each time.
    if (ActionCam) return ActionCam.Get();
    if (LevelManager* level = LevelManager::m_Instance.Get(); level && level->ActionCamera)
        if (auto* cam = level->ActionCamera->GetComponent<KR_ActionCamera>()) return cam;
    return engine::Engine::Current().FindObjectOfType<KR_ActionCamera>(true);
}

void KillReplay::Play() {
    if (playing) return;
    // Storing a kill first lets a replay start while its tail is still being recorded. The checks
    // that can refuse follow before clock, camera or panel is changed, so the early returns have
    // nothing to undo.
    KeepIfKilled();
    if (m_last.samples() == 0) return;
    CanvasControls* canvas = CanvasControls::m_instance.Get();
    if (!canvas || canvas->m_currentPanel != CanvasControls::kCompletePanel) return;
    KR_ActionCamera* cam = Camera();
    if (!cam) {
        engine::Log::Warning("KillReplay: no action camera to film the replay");
        return;
    }
    // The preset the shot played, when it takes over the view; else the first one that does.
    m_preset.Reset();
    const int n = int(cam->ActionPresets.size());
    // The index is tested against the list as it is now; one that is negative or too large leaves
    // the choice to the search below.
    if (m_last.presetIndex >= 0 && m_last.presetIndex < n) {
        KR_ActionPreset* p = cam->ActionPresets[size_t(m_last.presetIndex)].Get();
        if (p && p->TakesOverTheView()) m_preset = p;
    }
    for (int i = 0; !m_preset && i < n; ++i)
        if (KR_ActionPreset* p = cam->ActionPresets[size_t(i)].Get(); p && p->TakesOverTheView()) m_preset = p;
    if (!m_preset) {
        engine::Log::Warning("KillReplay: the action camera has no preset that takes over the view");
        return;
    }

    // Saved before anything is changed: Stop restores from these values, and OnDestroy takes the
    // clock from them.
    m_saved.timeScale = Time::timeScale();
    m_saved.fixedStep = Time::fixedDeltaTime();
    m_saved.cameraActive = cam->gameObject().activeSelf();
    // The world stands still while the replay plays: no step, no delayed call, no rule.
    Time::SetTimeScale(0.0f);
    if (!m_saved.cameraActive) cam->gameObject().SetActive(true);
    GameObject* panel = size_t(CanvasControls::kCompletePanel) < canvas->m_Panels.size()
                            ? canvas->m_Panels[CanvasControls::kCompletePanel].Get()
                            : nullptr;
    m_saved.panelActive = panel && panel->activeSelf();
    if (panel) panel->SetActive(false);
    // What is left of the real shot (the corpse, a spent round) would stand beside its stand-in.
    m_hidden.clear();
    for (GameObject* real : {m_lastTarget.Get(), m_lastBullet.Get()}) {
        if (!real) continue;
        // Only renderers that are on now are noted, so Stop does not turn on any that were already
        // off.
        for (engine::MeshRenderer* r : real->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->enabled()) {
                r->SetEnabled(false);
                m_hidden.emplace_back(r);
            }
    }
    BuildStandIns();
    playing = true;
    // The first poses and marks are left to Update, since a camera just switched on may still have
    // to start. m_waited limits that wait to one extra frame.
    m_begun = false;
    m_waited = false;
    m_nextMark = 0;
    replayTime = 0;
    m_accumulated = 0;
    // Unscaled time, because game time stands still during the replay and could not measure its
    // time limit.
    m_playStart = Time::unscaledTime();
}

void KillReplay::BuildStandIns() {
    engine::Engine& engine = engine::Engine::Current();
    GameObject* root = engine.CreateGameObject("KillReplay Stand-ins");
    m_ghostRoot = root;
    auto drawn = [&](const ShotTrack::Look& look, const std::string& name) -> GameObject* {
        if (look.mesh.empty()) return nullptr;
        GameObject* g = engine.CreateGameObject(name, &root->transform());
        g->transform().SetLocalScale(look.scale);
        g->AddComponent<engine::MeshFilter>()->mesh = look.mesh;
        auto* renderer = g->AddComponent<engine::MeshRenderer>();
        renderer->OwnMaterial() = look.material;
        return g;
    };
    m_ghostBullet = drawn(m_last.bulletLook, "Bullet");
    m_ghostParts.clear();
    // A part without a mesh stores an empty entry, so the index here still matches m_last.parts.
    for (size_t i = 0; i < m_last.parts.size(); ++i)
        m_ghostParts.emplace_back(drawn(m_last.parts[i], "Part " + std::to_string(i)));

    // The presets are handed a bullet and zones as the flight hands them over; these never wake
    // (their objects stay inactive), so they fly nothing and strike nothing.
    GameObject* bullet = engine.CreateGameObject("KillReplay Bullet");
    // The object is switched off before the component is added; in the other order the bullet
    // could wake.
    bullet->SetActive(false);
    bullet->AddComponent<KR_Bullet>();
    m_bulletProxy = bullet;
    // One slot for each part and a spare at the end for marks without a part: with 12 parts, slots
    // 0 to 11 are theirs and slot 12 is the spare. A slot is filled only when a mark needs it, and
    // marks on the same part share its zone.
    m_zoneProxies.assign(m_last.parts.size() + 1, {});
    for (const ShotTrack::Mark& mark : m_last.marks) {
        if (mark.event == Event::Shoot || mark.event == Event::BulletDestroyed) continue;
        const size_t slot = mark.part >= 0 && size_t(mark.part) < m_last.parts.size() ? size_t(mark.part)
                                                                                       : m_last.parts.size();
        if (m_zoneProxies[slot]) continue;
        GameObject* zone = engine.CreateGameObject("KillReplay Zone");
        zone->SetActive(false);
        zone->AddComponent<KR_BulletHiter>();
        m_zoneProxies[slot] = zone;
    }
}

void KillReplay::PlaceStandIns(float time) {
    const ShotTrack::Pose b = m_last.BulletAt(time);
    // The presets are handed this proxy, so it goes on following the track after the visible round
    // has been hidden.
    if (m_bulletProxy) m_bulletProxy->transform().SetPositionAndRotation(b.position, b.rotation);
    if (m_ghostBullet) {
        m_ghostBullet->transform().SetPositionAndRotation(b.position, b.rotation);
        // The round stops at the kill: the spent one flying on is not worth showing.
        const ShotTrack::Mark* hit = m_last.Find(Event::TargetHited);
        m_ghostBullet->SetActive(!hit || time < hit->time);
    }
    for (size_t i = 0; i < m_last.parts.size(); ++i) {
        const ShotTrack::Pose p = m_last.PartAt(int(i), time);
        if (i < m_ghostParts.size() && m_ghostParts[i]) {
            m_ghostParts[i]->transform().SetPositionAndRotation(p.position, p.rotation);
            const float gone = m_last.parts[i].goneAt;
            m_ghostParts[i]->SetActive(gone < 0 || time < gone);
        }
        // The spare zone's slot lies past this loop; PlayMarks places it.
        if (i < m_zoneProxies.size() && m_zoneProxies[i])
            m_zoneProxies[i]->transform().SetPositionAndRotation(p.position, p.rotation);
    }
}

void KillReplay::PlayMarks(float time) {
    KR_ActionPreset* preset = m_preset.Get();
    KR_Bullet* bullet = m_bulletProxy ? m_bulletProxy->GetComponent<KR_Bullet>() : nullptr;
    // Marks play once each, in stored order, and several can fall into one step: going from 0.39
    // to 0.42 plays marks at 0.4 and 0.41. The index advances even when a mark cannot be
    // delivered, because Finished waits for it to reach the end.
    while (m_nextMark < m_last.marks.size() && m_last.marks[m_nextMark].time <= time) {
        const ShotTrack::Mark& mark = m_last.marks[m_nextMark++];
        if (!preset || !bullet) continue;
        if (mark.event == Event::Shoot) {
            preset->Shoot(bullet->gameObject());
            continue;
        }
        if (mark.event == Event::BulletDestroyed) {
            preset->OnBulletDestroy();
            continue;
        }
        const size_t slot = mark.part >= 0 && size_t(mark.part) < m_last.parts.size() ? size_t(mark.part)
                                                                                       : m_last.parts.size();
        GameObject* zoneObject = slot < m_zoneProxies.size() ? m_zoneProxies[slot].Get() : nullptr;
        KR_BulletHiter* zone = zoneObject ? zoneObject->GetComponent<KR_BulletHiter>() : nullptr;
        if (!zone) continue;
        // Marks without a part share the spare zone, so it is moved to each mark's own point just
        // before use.
        if (slot == m_last.parts.size()) zoneObject->transform().SetPosition(mark.point);
        if (mark.event == Event::FirstDetected) preset->FirstDetected(*bullet, *zone, mark.point);
        if (mark.event == Event::TargetDetected) preset->TargetDetected(*bullet, *zone, mark.point);
        if (mark.event == Event::TargetHited) preset->TargetHited(*bullet, *zone, mark.point);
    }
}

void KillReplay::Update() {
    if (ReplayButton) {
        const bool show = HasReplay() && !playing;
        if (ReplayButton->activeSelf() != show) ReplayButton->SetActive(show);
    }
    if (!playing) return;
    KR_ActionCamera* cam = Camera();
    if (!cam) {
        Stop();
        return;
    }
    if (!m_begun) {
        // A camera that woke with the replay starts before its first frame; when the replay was
        // asked for too late in a frame for that, it begins a frame later.
        if (!cam->MainCamera && !m_waited) {
            m_waited = true;
            return;
        }
        cam->BeginReplay();
        PlaceStandIns(0.0f);
        PlayMarks(0.0f);
        m_begun = true;
        return;
    }
    // Steps of real time as long as the physics steps of play, each moving the track on by the
    // step times the replay's time scale: slow motion as it was shot.
    const double step = KR_ActionCamera::initialFixedTimeStep > 0.001f ? KR_ActionCamera::initialFixedTimeStep : 0.02;
    m_accumulated += Time::unscaledDeltaTime();
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
    // frame. After 8 steps in one frame the rest is dropped, so a long stall delays the replay
    // instead of making it catch up.
    while (playing && m_accumulated >= step && steps < 8) {
        m_accumulated -= step;
        ++steps;
        Step();
    }
    if (steps == 8) m_accumulated = 0;
}

void KillReplay::Step() {
    KR_ActionCamera* cam = Camera();
    if (!cam) return;
    float scale = cam->ReplayTimeScale();
    if (const ShotTrack::Mark* hit = m_last.Find(Event::TargetHited);
        hit && replayTime < hit->time && replayTime > hit->time - kLastStretch)
        scale = std::min(scale, kLastStretchScale);
    const float step = KR_ActionCamera::initialFixedTimeStep > 0.001f ? KR_ActionCamera::initialFixedTimeStep : 0.02f;
    replayTime += step * scale;
    PlaceStandIns(replayTime);
    PlayMarks(replayTime);
    cam->StepMotion(scale);
}

bool KillReplay::Finished() const {
    if (Time::unscaledTime() - m_playStart > kLongestReplay) return true;
    if (m_nextMark < m_last.marks.size()) return false;
    if (Time::unscaledTime() - m_playStart < kShortestReplay) return false;
    // The camera keeps the view through the whole replay; its take-over's own time still counts.
    const KR_ActionCamera* cam = Camera();
    if (cam && cam->InAction && Time::unscaledTime() < cam->timeTemp + cam->TimeDuration) return false;
    const ShotTrack::Mark* hit = m_last.Find(Event::TargetHited);
    return replayTime >= (hit ? std::min(hit->time + kFall, m_last.length()) : m_last.length());
}

void KillReplay::Stop() {
    if (!playing) return;
    playing = false;
    if (KR_ActionCamera* cam = Camera()) {
        // The camera ends its replay while its object is still active, and is switched off only if
        // Play had found it off.
        cam->EndReplay();
        if (!m_saved.cameraActive) cam->gameObject().SetActive(false);
    }
    if (CanvasControls* canvas = CanvasControls::m_instance.Get())
        if (size_t(CanvasControls::kCompletePanel) < canvas->m_Panels.size())
            if (GameObject* panel = canvas->m_Panels[CanvasControls::kCompletePanel].Get())
                panel->SetActive(m_saved.panelActive);
    for (auto& r : m_hidden)
        if (r) r->SetEnabled(true);
    m_hidden.clear();
    // The visible round and the parts are children of m_ghostRoot and go with it. The bullet proxy
    // and the zones have no such parent and are destroyed separately.
    for (GameObject* o : {m_ghostRoot.Get(), m_bulletProxy.Get()})
        if (o) {
            o->SetActive(false);
            engine::Destroy(o);
        }
    for (auto& z : m_zoneProxies)
        if (z) engine::Destroy(z.Get());
    m_zoneProxies.clear();
    m_ghostParts.clear();
    m_ghostBullet.Reset();
    // The clock is restored last, so game time runs again only once the camera, panel and real
    // renderers are back as they were.
    Time::SetTimeScale(m_saved.timeScale);
    Time::SetFixedDeltaTime(m_saved.fixedStep);
}

} // namespace game
