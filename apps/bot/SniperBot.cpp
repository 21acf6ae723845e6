/*
 * Plays a level through the game's own controls: it reads the scene each frame, picks a mark,
 * models the round's flight, and turns the view with a simulated finger. Think drives everything
 * once per frame and must run before the engine's frame. Its steps feed one another: observed
 * positions become velocities, these lead the aim, and the aim error becomes a drag and, once it
 * has settled, a tap on the fire key. The current mark and the settled and blocked counters carry
 * over between frames, so that a mark is held, tried at another zone or dropped for a while.
 */
#include "bot/SniperBot.h"

#include "bot/ComponentFields.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/CanvasControls.h"
#include "game/level/LevelManager.h"
#include "game/level/Levels.h"
#include "game/state/SavedKeys.h"
#include "game/weapon/DamageManager.h"
#include "game/weapon/FPSController.h"
#include "game/weapon/Gun.h"
#include "game/weapon/GunAndSettings.h"
#include "game/weapon/KR_ActionCamera.h"
#include "game/weapon/KR_Bullet.h"
#include "game/weapon/KR_BulletHiter.h"
#include "game/weapon/KR_Environment.h"
#include "game/weapon/KR_SniperManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sniper::bot {

using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
namespace math = engine::math;

namespace {

constexpr float kMaxDragPixels = 120.0f; // a quick flick of the thumb in one frame
// At 60 frames a second this spans about 18 samples, enough to smooth out single-frame jitter
// while still following a change of pace.
constexpr double kTrackWindow = 0.3;     // s of positions a speed is measured over
// Positions in the HUD's m_Panels list; they must follow the order of that list.
constexpr int kPanelFailed = 2, kPanelComplete = 3, kPanelStatement = 4;

// Degrees, 0 along +z and 90 along +x. Only the ratio of x to z counts, so the vector need not be
// of unit length.
float YawOf(const Vec3& d) {
    return std::atan2(d.x, d.z) * math::kRad2Deg;
}
float PitchOf(const Vec3& d) {
    // Needs a unit vector: y = 0.5 gives 30 degrees. The clamp catches rounding just past 1, for
    // which asin would return NaN.
    return std::asin(math::Clamp(d.y, -1.0f, 1.0f)) * math::kRad2Deg;
}

// An index outside the list or an empty slot reads as a closed panel, so callers need no check of
// their own.
bool PanelUp(const game::CanvasControls& hud, int index) {
    if (index < 0 || index >= int(hud.m_Panels.size())) return false;
    const GameObject* p = hud.m_Panels[size_t(index)].Get();
    return p && p->activeInHierarchy();
}

engine::Button* ButtonNamed(GameObject& root, const std::string& name) {
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>())
        if (b->gameObject().name() == name) return b;
    return nullptr;
}

// The collider's centre is an offset in its object's space, so it goes through the transform to
// pick up position, rotation and scale. Any other collider shape falls back to the object's
// origin.
Vec3 ZoneCentre(const engine::Collider& c) {
    Vec3 centre(0);
    if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) centre = box->center;
    else if (auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) centre = sphere->center;
    else if (auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) centre = capsule->center;
    return c.transform().TransformPoint(centre);
}


// An object without a DamageManager counts as alive; for people, callers therefore also read the
// "Died" field.
bool Dead(const GameObject& o) {
    if (const auto* dm = o.GetComponent<game::DamageManager>()) return dm->hp <= 0;
    return false;
}

// Null when the gun has no round set or the round lacks the component. PlanShot then keeps the
// default ballistics, and ShotIsSafe assumes a homing round.
game::KR_Bullet* BulletOf(const game::Gun& gun) {
    return gun.Bullets ? gun.Bullets->GetComponent<game::KR_Bullet>() : nullptr;
}

} // namespace

void SniperBot::Log(const std::string& line) const {
    if (m_verbose) std::printf("  [bot %7.2f] %s\n", engine::Time::time(), line.c_str());
}

bool SniperBot::Belongs(const GameObject& o, const GameObject& root) const {
    return &o == &root || o.transform().IsChildOf(root.transform());
}

// Tells whether a round may strike `o` without spoiling the shot. The mark's own parts qualify in
// every style. Holding fire or shooting a car, nothing else does.
bool SniperBot::Harmless(const GameObject& o, const Mark& mark) const {
    if (Belongs(o, *mark.root)) return true;
    if (m_style == Style::HoldFire || m_style == Style::ShootCar) return false;
    // Playing to win, another target in the way is a kill all the same; shooting a passer-by on
    // purpose, any passer-by will do.
    const int wanted = m_style == Style::Win ? 1 : 0;
    // A hit lands on a limb or a zone deep in the hierarchy, so the walk goes up to the nearest
    // ancestor that is a person and judges by that one. Anything with no person above it, such as
    // a wall or another car, is not harmless.
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (engine::Component* person = ComponentNamed(t->gameObject(), "PedistrinSystem"))
            return ComponentFields(*person).Int("m_PersonType") == wanted;
    return false;
}

// Speed is the distance between the oldest and newest kept positions over the time between them:
// 0.45 units in 0.3 s gives 1.5 units/s. A first sighting has a span of 0 and gets zero velocity.
void SniperBot::TrackObject(GameObject& o, double now) {
    Track& t = m_tracks[o.Id()];
    // Marked as seen before the early return below, so Observe does not forget an object while
    // game time stands still; its last velocity is kept as well.
    t.seenFrame = m_frame;
    Vec3 p = o.transform().position();
    if (!t.samples.empty() && t.samples.back().first >= now) return; // time stood still (pause, result)
    // The trimming that follows keeps at least two samples, so a velocity can be measured even
    // when one frame lasts longer than the window.
    t.samples.emplace_back(now, p);
    while (t.samples.size() > 2 && t.samples.front().first < now - kTrackWindow) t.samples.pop_front();
    const auto& first = t.samples.front();
    double span = now - first.first;
    t.velocity = span > 1e-3 ? (p - first.second) / float(span) : Vec3(0);
}

// Gathers people and cars in one pass over all components, at most once per frame: Think clears
// the flag, and Observe, FindMarks and ShotIsSafe share the result. The lists hold raw pointers,
// so they must not be used after the scene has run another frame.
const SniperBot::Crowd& SniperBot::LookAround() const {
    if (m_crowdFresh) return m_crowd;
    m_crowdFresh = true;
    m_crowd.people.clear();
    m_crowd.cars.clear();
    // Both types are looked up by name and may be missing; with neither, the crowd is empty.
    const engine::TypeInfo* person = engine::TypeRegistry::Find("PedistrinSystem");
    const engine::TypeInfo* car = engine::TypeRegistry::Find("CarScript");
    if (!person && !car) return m_crowd;
    for (engine::Component* c : engine::Engine::Current().AllComponents()) {
        const GameObject& o = c->gameObject();
        if (!o.activeInHierarchy() || o.IsDestroying()) continue;
        if (person && c->Type().IsA(*person)) m_crowd.people.push_back(c);
        else if (car && c->Type().IsA(*car)) m_crowd.cars.push_back(c);
    }
    return m_crowd;
}

// Something not tracked yet counts as standing still, so it is aimed at without lead until Observe
// has two positions for it.
Vec3 SniperBot::VelocityOf(const GameObject& o) const {
    auto it = m_tracks.find(o.Id());
    return it == m_tracks.end() ? Vec3(0) : it->second.velocity;
}

// Must run before marks are chosen, since FindMarks, PlanShot and ShotIsSafe all rely on the
// velocities it updates.
void SniperBot::Observe(double now) {
    const Crowd& crowd = LookAround();
    for (engine::Component* c : crowd.people) {
        TrackObject(c->gameObject(), now);
        // The set insert succeeds only the first time, so each fall is logged once.
        if (m_verbose && ComponentFields(*c).Bool("Died") && m_dead.insert(c->gameObject().Id()).second)
            Log("down: " + c->gameObject().transform().Path());
    }
    for (engine::Component* c : crowd.cars) TrackObject(c->gameObject(), now);
    if (game::ActiveSceneIndex() == game::kTrainingScene)
        for (auto* dm : engine::Engine::Current().FindObjectsOfType<game::DamageManager>())
            TrackObject(dm->gameObject(), now);
    // Objects that have not been seen for more than 120 frames, 2 s at 60 frames a second, are
    // dropped so the table does not grow with everyone who ever passed.
    for (auto it = m_tracks.begin(); it != m_tracks.end();) {
        if (m_frame - it->second.seenFrame > 120) it = m_tracks.erase(it);
        else ++it;
    }
}

// Picks the collider to aim at and the radius that later sets the aiming tolerance. The caller
// must have set `mark.car`, which changes both the reference height and the radius. False means
// there is no active hit zone with an enabled collider, and the mark is then not used.
bool SniperBot::ChooseZone(GameObject& root, bool preferHead, Mark& mark) const {
    engine::Collider* head = nullptr;
    engine::Collider* body = nullptr;
    float bodyScore = 1e9f;
    const Vec3 base = root.transform().position();
    const Vec3 chest = base + Vec3(0, mark.car ? 0.9f : 1.2f, 0);
    for (game::KR_BulletHiter* z : root.GetComponentsInChildren<game::KR_BulletHiter>()) {
        GameObject& o = z->gameObject();
        auto* c = o.GetComponent<engine::Collider>();
        if (!c || !c->enabled() || !o.activeInHierarchy()) continue;
        const bool isHead = o.name() == "Head" || std::string(z->Type().Name()) == "Hit_Head";
        // On a person the first head found is kept apart from the body zones. On a car a zone with
        // that name is scored by distance like the rest.
        if (isHead && !mark.car) {
            if (!head) head = c;
            continue;
        }
        float score = math::Distance(ZoneCentre(*c), chest);
        if (score < bodyScore) {
            bodyScore = score;
            body = c;
        }
    }
    // The preference is not binding: without a head the body is taken, and with only a head that
    // one is used even if the body was wanted.
    if (preferHead && head) {
        mark.zone = head;
        mark.radius = 0.07f;
    } else if (body) {
        mark.zone = body;
        mark.radius = mark.car ? 0.35f : 0.12f;
    } else if (head) {
        mark.zone = head;
        mark.radius = 0.07f;
    }
    return mark.zone != nullptr;
}

// Lists what the current style may shoot at, each with a priority where lower is better. Holding
// fire uses the same marks as playing to win; the difference comes only in FireWhenSettled.
std::vector<SniperBot::Mark> SniperBot::FindMarks(const Vec3& eye) const {
    std::vector<Mark> marks;
    auto add = [&](GameObject& root, bool car, float urgency) {
        Mark m;
        m.root = &root;
        m.car = car;
        const Vec3 v = VelocityOf(root);
        const float distance = math::Distance(root.transform().position(), eye);
        const bool still = math::Magnitude(v) < 0.4f;
        // Held off one zone for a while: try the other one (a head clears people a body does not).
        const bool flip = root.Id() == m_current && (m_blockedFrames / 8) % 2 == 1;
        // The head is the first choice for a still mark within 160 units. The comparison with
        // `flip` swaps that choice: blocked frames 0 to 7 keep it, 8 to 15 try the other zone, 16
        // to 23 return to it, and at 24 PickMark moves on.
        if (!ChooseZone(root, (still && distance < 160.0f) != flip, m)) return;
        // Urgency is measured in units of distance: a runner 100 away with urgency 60 scores 40
        // and goes ahead of a still target at 50.
        m.priority = distance - urgency;
        marks.push_back(m);
    };
    if (m_style == Style::ShootInnocent || m_style == Style::ShootCar) {
        const Crowd& crowd = LookAround();
        if (m_style == Style::ShootInnocent)
            for (engine::Component* c : crowd.people) {
                ComponentFields f(*c);
                if (f.Int("m_PersonType") == 0 && !f.Bool("Died") && !Dead(c->gameObject())) {
                    // Someone in the open street, not at the foot of the vantage point.
                    const float d = math::Distance(c->transform().position(), eye);
                    // After `add` subtracts this from the distance, the priority is 2 * |d - 80|:
                    // someone at 80 units scores 0, at 120 scores 80 and at 10 scores 140.
                    add(c->gameObject(), false, d - std::fabs(d - 80.0f) * 2.0f);
                }
            }
        for (engine::Component* c : crowd.cars) {
            ComponentFields f(*c);
            // In this style the car is wanted while its KeyObject is still active, the opposite of
            // the condition used when playing to win.
            GameObject* key = f.Object("KeyObject");
            if (m_style == Style::ShootCar && !Dead(c->gameObject()) && key && key->activeInHierarchy())
                add(c->gameObject(), true, 0);
        }
        return marks;
    }
    if (game::ActiveSceneIndex() == game::kTrainingScene) {
        // The range: the practice dummies (the plates that stand back up count for nothing).
        for (auto* dm : engine::Engine::Current().FindObjectsOfType<game::DamageManager>())
            if (dm->hp > 0 && !dm->gameObject().IsDestroying()) add(dm->gameObject(), false, 0);
        return marks;
    }
    const Crowd& crowd = LookAround();
    for (engine::Component* c : crowd.people) {
        ComponentFields f(*c);
        if (f.Int("m_PersonType") != 1 || f.Bool("Died") || !c->enabled() || Dead(c->gameObject())) continue;
        const float speed = math::Magnitude(VelocityOf(c->gameObject()));
        add(c->gameObject(), false, speed > 2.5f ? 60.0f : 0.0f); // runners first: they get away
    }
    for (engine::Component* c : crowd.cars) {
        ComponentFields f(*c);
        if (Dead(c->gameObject())) continue;
        // A car counts once its passenger has boarded (he is gone); before that, shooting it fails.
        GameObject* key = f.Object("KeyObject");
        // Both a destroyed passenger and one merely switched off count as boarded. A reference
        // that was never set does not, so such a car is left alone.
        const bool boarded = f.RefGone("KeyObject") || (f.Has("KeyObject") && key && !key->activeInHierarchy());
        if (boarded) add(c->gameObject(), true, 100.0f);
    }
    return marks;
}

// Runs three checks on the shot and stops at the first obstacle, which it names in `why`; on
// success `why` is left unchanged. People are judged by where they will be, other objects by where
// they are now.
bool SniperBot::ShotIsSafe(const Vec3& from, const AimSolution& s, const Mark& mark, const Ballistics& b,
                           std::string& why) const {
    const float meet = math::Distance(from, s.meetPoint);
    // The round's hit ray covers the whole stretch of its last step, so whoever stands up to one
    // step behind the mark is struck by the same ray.
    const float beyond = b.muzzleVelocity * std::max(b.step, 0.02f) + 2.0f;
    // With a speed of 790 and a step of 0.02 s, `beyond` is 790 * 0.02 + 2 = 17.8, so a meeting
    // point 100 units away has its path flown to 117.8.
    std::vector<Vec3> path = FlyRound(b, from, s.direction, meet + beyond);
    // 1. People walking into the path while the round flies.
    const Crowd& crowd = LookAround();
    const float dt = b.step > 0 ? b.step : 0.02f;
    for (engine::Component* c : crowd.people) {
        GameObject& o = c->gameObject();
        if (Harmless(o, mark) || Dead(o)) continue;
        if (ComponentFields(*c).Bool("Died")) continue;
        const Vec3 p0 = o.transform().position(), v = VelocityOf(o);
        // Skips a person only if he is both well away from the meeting point and farther off than
        // the end of the path; someone near the shooter still has to be tested.
        if (math::Distance(p0, s.meetPoint) > beyond + 10.0f && math::Distance(p0, from) > meet + beyond) continue;
        for (size_t i = 1; i < path.size(); ++i) {
            // The person where he will be while the round flies this step, against the whole
            // stretch of the step (a step is many metres long).
            const Vec3 a = path[i - 1], seg = path[i] - a;
            // Time from the press to the start of this step. For i = 3, a step of 0.02 s and a
            // delay of 0.025 s it is 2 * 0.02 + 0.025 = 0.065 s.
            const float t0 = float(i - 1) * dt + b.startDelay;
            const Vec3 at = p0 + v * (t0 + dt * 0.5f);
            const float flat2 = seg.x * seg.x + seg.z * seg.z;
            // `u` is how far along the step, seen from above, the round comes closest to the
            // person. A step straight up or down has no length in that view, and the test avoids
            // dividing by zero.
            float u = flat2 > 0 ? ((at.x - a.x) * seg.x + (at.z - a.z) * seg.z) / flat2 : 0.0f;
            u = math::Clamp(u, 0.0f, 1.0f);
            const Vec3 q = a + seg * u;
            // The mid-step position served only to find `u`; the person is now placed at the
            // moment the round reaches that point.
            const Vec3 there = p0 + v * (t0 + dt * u);
            // The clearance asked for grows with speed: 0.4 units for someone standing, 0.7 for
            // someone moving at 2 units/s.
            const float flat = std::hypot(q.x - there.x, q.z - there.z);
            // The body and head zones run from the hips up (the legs take no hits); the faster
            // someone goes, the less sure his place is.
            if (flat < 0.4f + 0.15f * math::Magnitude(v) && q.y > there.y + 0.9f && q.y < there.y + 1.9f) {
                why = o.transform().Path() + " may step into the path";
                return false;
            }
        }
    }
    // 2. The round's own path as it stands now: nothing but the mark before the meeting point, and no
    // one else's hit zone just behind it.
    for (size_t i = 1; i < path.size(); ++i) {
        Vec3 seg = path[i] - path[i - 1];
        float len = math::Magnitude(seg);
        // A step without length has no direction, and dividing by it would hand the ray NaN.
        if (len <= 0) continue;
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(path[i - 1], seg / len, len, game::KR_Bullet::ignoreWalkThru)) {
            if (!h.gameObject || h.gameObject->tag() == "Player") continue;
            if (Harmless(*h.gameObject, mark)) continue;
            // With the meeting point at 100 and `beyond` at 17.8, a wall at 99 blocks the shot and
            // a wall at 105 does not, but someone else's hit zone at 105 does.
            const float at = math::Distance(from, h.point);
            if (at < meet - 0.3f || (at < meet + beyond && h.gameObject->GetComponent<game::KR_BulletHiter>())) {
                why = "the path runs into " + h.gameObject->transform().Path();
                return false;
            }
        }
    }
    // 3. The homing prediction the round makes when it leaves: every hit zone on that path locks the
    // round onto it, so all of them must be the mark's.
    const game::KR_Bullet* bullet = nullptr;
    if (auto* lm = game::LevelManager::m_Instance.Get())
        if (lm->m_GunObj && lm->m_GunObj->m_CurrentGun) bullet = BulletOf(*lm->m_GunObj->m_CurrentGun);
    if (!bullet || bullet->Homing) {
        // One pass per unit of detector length; without a bullet to ask, 2000 passes are assumed.
        // This reaches past the mark, so a person far behind it can still hold the shot.
        const int n = bullet ? int(bullet->DetectorLength) : 2000;
        Vec3 p = from, v = s.direction * b.muzzleVelocity;
        // The time the round needs for about one unit, 1/790 s at the default speed, so the rays
        // of length 1 below join up without gaps. The lower bound of 1 keeps a zero speed from
        // dividing by zero.
        const float d = 1.0f / std::max(1.0f, b.muzzleVelocity);
        for (int i = 0; i < n; ++i) {
            Vec3 next = p + v * d + b.gravity * (0.5f * d * d);
            v += b.gravity * d + b.wind * d;
            Vec3 dir = math::Normalized(next - p);
            for (const engine::RaycastHit& h : engine::Physics::RaycastAll(p, dir, 1.0f)) {
                if (!h.gameObject || !h.gameObject->GetComponent<game::KR_BulletHiter>()) continue;
                if (!Harmless(*h.gameObject, mark)) {
                    why = "the round would home onto " + h.gameObject->transform().Path();
                    return false;
                }
            }
            p = next;
        }
    }
    return true;
}

// Moves the simulated finger by a number of pixels. The first call after a lift only puts the
// finger down, and a move that would leave the allowed area lifts it instead; in both cases the
// requested movement is lost, and TurnView asks again next frame from the new error.
void SniperBot::Drag(float dx, float dy) {
    auto* input = engine::Input::System();
    if (!input) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    const Vec2 home(0.34f * w, 0.46f * h);
    if (!m_fingerDown) {
        // A finger lands on the open view (the look area under the controls).
        input->QueueTouchDown(0, home);
        m_finger = home;
        m_fingerDown = true;
        return;
    }
    Vec2 next = m_finger + Vec2(dx, dy);
    if (next.x < 0.08f * w || next.x > 0.62f * w || next.y < 0.12f * h || next.y > 0.8f * h) {
        LiftFinger(); // out of room: lift and put the thumb back down
        return;
    }
    input->QueueTouchMove(0, next);
    // Remembers the last queued position, because the next move and the final touch-up are given
    // as absolute points.
    m_finger = next;
}

// Does nothing when no finger is down, so every path that stops aiming can call it freely.
void SniperBot::LiftFinger() {
    if (!m_fingerDown) return;
    if (auto* input = engine::Input::System()) input->QueueTouchUp(0, m_finger);
    m_fingerDown = false;
}

void SniperBot::PressFire() {
    if (auto* input = engine::Input::System()) {
        input->QueueKey(engine::KeyCode::F, true);
        input->QueueKey(engine::KeyCode::F, false); // a tap: held for one frame
    }
}

// The first result stands; later calls are ignored. The reason is read from the HUD's label, and
// only for a loss.
void SniperBot::Finish(bool won) {
    if (m_report.finished) return;
    m_report.finished = true;
    m_report.won = won;
    if (auto* hud = game::CanvasControls::m_instance.Get())
        if (!won && hud->m_FailedReason) m_report.reason = hud->m_FailedReason->text();
    LiftFinger();
}

// One decision per frame. The result panels are checked before anything else is done, then the
// statement is closed, and only then does aiming begin. Any step that cannot go on returns early
// and is tried again next frame.
void SniperBot::Think() {
    ++m_frame;
    m_crowdFresh = false; // the scene has run a frame since the last look
    if (m_report.finished) return;
    game::LevelManager* lm = game::LevelManager::m_Instance.Get();
    game::CanvasControls* hud = game::CanvasControls::m_instance.Get();
    if (!lm || !hud) return;
    const double now = engine::Time::time();
    game::Gun* gun = lm->m_GunObj ? lm->m_GunObj->m_CurrentGun.Get() : nullptr;
    // Counted before the panels are checked, so the kill or shot that ends the level is still in
    // the report.
    Tally(*lm, gun, now);

    if (PanelUp(*hud, kPanelComplete)) return Finish(true);
    if (PanelUp(*hud, kPanelFailed)) return Finish(false);
    if (m_closedAt < 0) return CloseStatement(*hud, now);
    m_report.seconds = now - m_closedAt;
    // Runs even while the rifle cannot be aimed, so velocities are ready as soon as it can.
    Observe(now);

    if (!ReadyToAim(*lm, gun, now)) return;
    game::FPSController& view = *gun->FPSmotor;
    engine::Camera& camera = *gun->NormalCamera;
    std::vector<Mark> marks = FindMarks(camera.transform().position());
    const Mark* mark = PickMark(marks, now);
    if (!mark) {
        LiftFinger();
        return;
    }
    Shot shot = PlanShot(*gun, camera, *mark);
    // Zoom needs the distance that PlanShot has just worked out, and FireWhenSettled later waits
    // for the camera to reach the field of view stored here.
    shot.fov = Zoom(*hud, *gun, shot.distance);
    ViewTurn turn;
    if (!TurnView(view, camera, shot, *mark, turn)) return;
    FireWhenSettled(view, camera, *gun, *mark, shot, turn, now);
}

void SniperBot::Tally(const game::LevelManager& lm, const game::Gun* gun, double now) {
    m_report.kills = lm.totalKilled;
    m_report.headShots = lm.HeadSshots;
    m_report.escaped = lm.MissedCounter;
    if (!gun) return;
    // A shot shows as a change in the gun's last firing time, not as a key press, so a tap the gun
    // ignored is not counted. The first reading only sets the starting value.
    if (m_lastTimeFire >= 0 && gun->timefire != m_lastTimeFire) {
        m_report.shots++;
        m_lastShotAt = now;
    }
    m_lastTimeFire = gun->timefire;
}

void SniperBot::CloseStatement(game::CanvasControls& hud, double now) {
    // Read the statement, then close it with its own control.
    if (!PanelUp(hud, kPanelStatement)) return;
    GameObject* panel = hud.m_Panels[size_t(kPanelStatement)].Get();
    engine::Button* close = panel ? ButtonNamed(*panel, "Close") : nullptr;
    // The clock starts only if the press is accepted; otherwise `m_closedAt` stays negative and
    // the next frame tries again.
    if (close && close->Press()) {
        m_closedAt = now;
        Log("closed the statement");
    }
}

bool SniperBot::ReadyToAim(game::LevelManager& lm, const game::Gun* gun, double now) {
    // Bullet time: the view is the action camera's until it hands back.
    if (GameObject* cam = lm.ActionCamera.Get())
        if (auto* ac = cam->GetComponent<game::KR_ActionCamera>(); ac && ac->InAction) {
            LiftFinger();
            return false;
        }
    // Covers pause and slow motion. The finger is left where it is, unlike in the other waiting
    // cases.
    if (engine::Time::timeScale() < 0.999f) return false;
    // Think dereferences the camera and the view controller right after this returns true, so both
    // must be checked here.
    if (!gun || !gun->Active || !gun->NormalCamera || !gun->FPSmotor) return false;
    if (now < m_waitUntil) {
        LiftFinger();
        return false;
    }
    return true;
}

// Reorders the caller's list and returns a pointer into it, which is valid only as long as that
// list is left unchanged. An empty list gives null.
const SniperBot::Mark* SniperBot::PickMark(std::vector<Mark>& marks, double now) {
    if (marks.empty()) return nullptr;
    // A mark whose shot stayed blocked is left alone for a moment; the others are tried meanwhile.
    if (m_blockedFrames >= 24) {
        // The blocked mark is set aside for 4 s of game time, and clearing `m_current` stops the
        // loop further down from holding on to it.
        m_skipUntil[m_current] = now + 4.0;
        m_blockedFrames = 0;
        m_current = {};
    }
    for (Mark& m : marks) {
        auto it = m_skipUntil.find(m.root->Id());
        // The mark is pushed to the back rather than removed, so it is still chosen when nothing
        // else is left.
        if (it != m_skipUntil.end() && it->second > now) m.priority += 10000.0f;
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.priority < b.priority; });
    // The best priority wins only when the current mark is gone or was dropped. Otherwise the
    // current one is kept, so small changes in distance do not swing the view back and forth.
    const Mark* mark = &marks.front();
    for (const Mark& m : marks)
        if (m.root->Id() == m_current) mark = &m;
    if (mark->root->Id() != m_current) {
        m_current = mark->root->Id();
        m_settledFrames = 0;
        m_blockedFrames = 0;
        Log("aiming at " + mark->root->transform().Path());
    }
    return mark;
}

// Gathers the round's properties and solves the aim afresh each frame. The flight is modelled from
// the camera's position, and the target pairs the chosen zone's position with the velocity of the
// whole object.
SniperBot::Shot SniperBot::PlanShot(const game::Gun& gun, const engine::Camera& camera, const Mark& mark) const {
    // Where the round must go.
    Shot shot;
    Ballistics& b = shot.ballistics;
    if (const game::KR_Bullet* bullet = BulletOf(gun)) {
        b.muzzleVelocity = bullet->MuzzleVelocity;
        b.wind = bullet->WindSpeed;
        const auto* body = gun.Bullets->GetComponent<engine::Rigidbody>();
        b.gravity = body && body->useGravity ? engine::Physics::gravity() : Vec3(0);
    }
    // The active environment's wind replaces the one set on the bullet.
    if (const game::KR_Environment* env = game::KR_SniperManager::m_ActiveEnvironment.Get()) b.wind = env->WindSpeed;
    b.step = engine::Time::fixedDeltaTime();
    const float frame = std::max(1e-3f, engine::Time::deltaTime());
    // One and a half frames between the press and the flight: 0.025 s at 60 frames a second. The
    // floor on the frame time keeps the delay above zero when no time has passed.
    b.startDelay = 1.5f * frame;
    shot.from = camera.transform().position();
    shot.target = MovingPoint{ZoneCentre(*mark.zone), VelocityOf(*mark.root)};
    shot.aim = SolveAim(b, shot.from, shot.target);
    shot.distance = math::Distance(shot.from, shot.aim.meetPoint);
    return shot;
}

// Returns the field of view the shot should be taken at; a smaller value is a closer zoom.
float SniperBot::Zoom(game::CanvasControls& hud, const game::Gun& gun, float distance) {
    // Zoom in for the shot with the slider, as far as the scope goes.
    engine::Slider* slider = hud.ActiveZoomSlider();
    if (!slider) return 30;
    int scope = engine::PlayerPrefs::GetInt(game::SavedKeys::SniperZoom);
    // The list is read one past the scope's number, so scope 0 uses entry 1. A number outside the
    // list falls back to the slider's lower end.
    float scopeMin = scope >= 0 && size_t(scope) + 1 < gun.ZoomFOVLists.size() ? gun.ZoomFOVLists[size_t(scope) + 1]
                                                                              : slider->m_minValue;
    // Beyond 70 units the scope's full zoom is used; nearer, the view is kept at 20 or wider. A
    // scope minimum of 5 gives 20 at 50 units and 5 at 100, if the slider goes that low.
    const float fov = std::max(slider->m_minValue, distance > 70.0f ? scopeMin : std::max(scopeMin, 20.0f));
    if (std::fabs(slider->value() - fov) > 0.01f && slider->Slide(fov)) Log("zoomed to " + std::to_string(fov));
    return fov;
}

// Turns the aim error into a finger drag and fills `turn` with the figures FireWhenSettled needs.
// False means the view cannot be turned, and the shot is not considered this frame.
bool SniperBot::TurnView(const game::FPSController& view, const engine::Camera& camera, const Shot& shot,
                         const Mark& mark, ViewTurn& turn) {
    // How far the camera's centre is from the aim, in the view's own yaw and pitch.
    const GameObject& turned = view.FPSmain ? *view.FPSmain : view.gameObject();
    const engine::Transform* parent = turned.transform().parent();
    // Takes out the parent's rotation and the view's starting rotation, so the angles found here
    // can be added to the controller's own rotationX and rotationY.
    const Quat toBase = glm::inverse((parent ? parent->rotation() : math::Identity()) * view.originalRotation);
    const Vec3 have = toBase * camera.transform().forward();
    const Vec3 want = toBase * shot.aim.direction;
    // Goes the short way round: from 179 to -179 degrees is 2, not -358.
    turn.dyaw = math::DeltaAngle(YawOf(have), YawOf(want));
    turn.dpitch = PitchOf(want) - PitchOf(have);
    const float ts = std::max(0.05f, engine::Time::timeScale());
    const float delay = view.delayMouse > 0 ? view.delayMouse : 1.0f;
    const float kx = 0.625f * view.sensitivityX * view.sensitivityXMult;
    const float ky = 0.6f * view.sensitivityY * view.sensitivityYMult;
    // `kx` and `ky` are degrees of turn per pixel and are divided by below.
    if (std::fabs(kx) < 1e-6f || std::fabs(ky) < 1e-6f) {
        Log("the view does not turn (sensitivity 0)");
        return false;
    }
    // The yaw and pitch to end on (the recoil still in the view will settle to nothing). The view
    // eases toward its target angles, and takes last frame's drag only in this frame: steer that
    // target, leading it by how fast the aim point moves across the view.
    const float wantX = view.rotationX + turn.dyaw;
    const float wantY = view.rotationY + view.stunY + turn.dpitch;
    if (m_haveWant && mark.root->Id() == m_current) {
        // Degrees per frame, moving 30% of the way to the newest reading each time: with a steady
        // 1 degree per frame it goes 0.3, 0.51, 0.657. This keeps jitter in the aim point out of
        // the lead.
        m_rateX += (math::DeltaAngle(m_lastWantX, wantX) - m_rateX) * 0.3f;
        m_rateY += ((wantY - m_lastWantY) - m_rateY) * 0.3f;
    } else {
        m_rateX = m_rateY = 0;
    }
    m_haveWant = true;
    m_lastWantX = wantX;
    m_lastWantY = wantY;
    // How many frames ahead to steer: a delay of 5 at normal time scale gives 6, so a rate of 0.1
    // degrees per frame adds 0.6 degrees.
    turn.lead = delay / ts + 1.0f;
    // Movement the view already holds but has not yet added to its target angles. Without
    // subtracting it below, the same correction would be dragged twice.
    turn.pendingX = view.mouseDirection.x * kx + view.noisedeltaX * view.breathHolderVal;
    turn.pendingY = view.mouseDirection.y * ky + view.noisedeltaY * view.breathHolderVal;
    // Only 70% of the remaining turn is asked for each frame, which damps overshoot: with 1 degree
    // left and 0.05 degrees per pixel, the drag is 14 pixels.
    const float needX = (wantX + m_rateX * turn.lead - (view.rotationXtemp + turn.pendingX)) * 0.7f;
    const float needY = (wantY + m_rateY * turn.lead - (view.rotationYtemp + turn.pendingY)) * 0.7f;
    turn.px = math::Clamp(needX / kx, -kMaxDragPixels, kMaxDragPixels);
    turn.py = math::Clamp(needY / ky, -kMaxDragPixels, kMaxDragPixels);
    Drag(turn.px, turn.py);
    return true;
}

// Decides whether this frame's aim is good enough to fire, and taps the key if it is. It also
// keeps the blocked count that FindMarks and PickMark use to change zone or mark.
void SniperBot::FireWhenSettled(const game::FPSController& view, const engine::Camera& camera, const game::Gun& gun,
                                const Mark& mark, const Shot& shot, const ViewTurn& turn, double now) {
    // Fire once the crosshair has sat on the point for two frames and the rifle is ready.
    const float error = std::hypot(turn.dyaw, turn.dpitch);
    // 60% of the angle the zone's radius covers: a body radius of 0.12 at 100 units is about 0.069
    // degrees, which gives about 0.041. The floor keeps very distant marks from asking for more
    // precision than the view can hold.
    const float tolerance = std::max(0.003f, std::atan2(mark.radius, shot.distance) * math::kRad2Deg * 0.6f);
    // Being on the point is not enough: the recoil must have faded, the view must have caught up
    // with the angles it eases toward, and the zoom must have arrived. Otherwise the view would
    // still be moving when the round leaves.
    const bool settled =
        error < tolerance && std::fabs(view.stunY) < tolerance * 0.5f &&
        std::fabs(view.rotationXtemp + turn.pendingX - view.rotationX - m_rateX * turn.lead) < tolerance &&
        std::fabs(view.rotationYtemp + turn.pendingY - view.rotationY - m_rateY * turn.lead) < tolerance &&
        std::fabs(camera.fieldOfView - shot.fov) < 1.0f;
    m_settledFrames = settled ? m_settledFrames + 1 : 0;
    if (m_verbose && m_frame % 60 == 0) {
        char line[240];
        std::snprintf(line, sizeof line,
                      "error %.4f deg (tol %.4f), drag %.1f %.1f px, stun %.3f, fov %.1f/%.1f, gun state %d ammo %d",
                      error, tolerance, turn.px, turn.py, view.stunY, camera.fieldOfView, shot.fov, gun.gunState,
                      gun.AmmoIn);
        Log(line);
    }
    // A rifle that is reloading or between shots does not reset the settled count, so the shot can
    // go as soon as it is ready.
    const bool ready = gun.gunState == 0 && gun.AmmoIn > 0 && now > gun.timefire + double(gun.FireRate);
    if (m_settledFrames < 2 || !ready || m_style == Style::HoldFire) return;
    std::string why;
    if (!ShotIsSafe(shot.from, shot.aim, mark, shot.ballistics, why)) {
        m_blockedFrames++;
        // Logged only when the reason changes, since the same obstacle can block many frames in a
        // row.
        if (why != m_lastWhy) Log("holding fire: " + why);
        m_lastWhy = why;
        return;
    }
    m_lastWhy.clear();
    PressFire();
    m_blockedFrames = 0;
    m_settledFrames = 0;
    m_shotFlight = shot.aim.flightTime;
    // No new aim until the round should have landed, plus 0.3 s for its effect to show: fired at
    // 10.0 with a flight of 0.5 s, the bot waits until 10.8.
    m_waitUntil = now + shot.aim.flightTime + 0.3;
    char line[200];
    // The hold is the angle between the firing direction and the straight line to where the target
    // is now, so it contains the lead as well as the correction for drop and wind.
    std::snprintf(line, sizeof line, "fire at %s (%s), %.0f m, flight %.2f s, lead %.2f m, hold %.2f deg",
                  mark.root->transform().Path().c_str(), mark.zone->gameObject().name().c_str(), shot.distance,
                  shot.aim.flightTime, math::Magnitude(shot.target.velocity) * shot.aim.flightTime,
                  math::Angle(shot.aim.direction, math::Normalized(shot.target.position - shot.from)));
    Log(line);
}

} // namespace sniper::bot
