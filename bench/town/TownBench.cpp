// The town benchmark: 400 buildings, 120 people walking and re-planning paths over a navigation
// mesh, a shot every half second with a 2000-step ray prediction, bullets that cast rays; 3600
// fixed frames at 60 per second. Everything goes through the engine: colliders and kinematic
// bodies of engine/physics, ray casts of the physics system, bake, load, path and nearest-point
// queries of engine/nav, and the engine's frame, whose physics step syncs the moved people.
//
//   bench_town --check                  fingerprints only (random streams, layout, navmesh counts)
//   bench_town --bake FILE [--threads N] [--tile CELLS]   bake, time it, write the mesh
//   bench_town --run FILE [--crowd N] [--json OUT]        load the mesh, run the 3600 frames
//   bench_town --load FILE [--threads TIMES]              only load the mesh, TIMES times
//
// `bench/town/compare.py` runs this beside the other engine's benchmark and the raw-library floor.
#include "TownWorkload.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBaker.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

using namespace engine;
using namespace town;

namespace {

// Runs a repeatable town simulation and times its parts, with main choosing between checking,
// baking, loading and the full run. One building list from MakeLayout feeds the navigation
// geometry, the colliders and the point sampling, so all three describe the same town. Run fills
// TownDriver's per-person arrays, then calls Engine::Frame until the driver's frame counter
// reaches its limit: FixedUpdate moves people, shots and bullets, and Update closes the frame's
// timing. Samples collect in vectors and are reduced by Summarize only after the loop. Random
// numbers come from separate seeded streams, so the order of draws within a stream is part of the
// workload.
constexpr NavArea kGroundArea = 1; // the bench's one kind of walkable ground

using Clock = std::chrono::steady_clock;
// Keeps fractions of a microsecond; callers that report milliseconds divide the result by 1000.
double Us(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// With 3600 frames and a shot on every 30th, a run fires 120 shots. kRetries limits how many goals
// NewPath tries for one person in one call.
constexpr int kPeople = 120, kFrames = 3600, kShotEvery = 30, kPredSteps = 2000, kRetries = 8;
// The prediction step is matched to the muzzle speed: 790 units per second times 1/790 s makes
// each ray about one unit long, so 2000 steps reach roughly 2000 units.
constexpr double kDt = 1.0 / 60.0, kPredDt = 1.0 / 790.0;
constexpr int kLayerWorld = 0, kLayerPeople = 8;
// The mask holds one bit per layer: bit 0 for the world and bit 8 for people, which is 257. A
// collider put on another layer would be missed by both predictions and bullets.
constexpr LayerMask kShotMask = (LayerMask(1) << kLayerWorld) | (LayerMask(1) << kLayerPeople);
const Vec3 kVantage{0, 30, 0};
const Vec3 kGravity{0, -9.8f, 0};
constexpr float kMuzzle = 790, kBulletRay = 2, kBulletMaxAge = 2, kAim = 1;

// The unit is whatever the samples were in; the label given to Print has to name it. An empty
// sample set leaves all fields at zero.
struct Summary {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
    size_t n = 0;
};
/// Mean and nearest-rank percentiles.
Summary Summarize(std::vector<double> a) {
    Summary s;
    s.n = a.size();
    // Returning here keeps the mean from dividing by zero and the percentile lookup from indexing
    // an empty vector.
    if (a.empty()) return s;
    double sum = 0;
    for (double x : a)
        sum += x;
    s.mean = sum / double(a.size());
    // The lookup below needs ascending order. The vector was passed by value, so the caller's
    // samples keep their frame order.
    std::sort(a.begin(), a.end());
    auto pct = [&](double q) {
        // The rank counts from one and the index from zero. With 50 samples, q = 0.5 gives rank 25
        // and index 24, while q = 0.99 gives ceil(49.5) = 50 and index 49, the same sample as the
        // maximum. The clamp keeps the index inside the vector.
        long k = long(std::ceil(q * double(a.size()))) - 1;
        return a[size_t(std::clamp(k, 0L, long(a.size()) - 1))];
    };
    s.p50 = pct(0.5);
    s.p99 = pct(0.99);
    s.max = pct(1.0);
    return s;
}
void Print(const char* name, const Summary& s) {
    std::printf("%-44s mean %10.3f  p50 %10.3f  p99 %10.3f  max %10.3f  (n=%zu)\n", name, s.mean, s.p50, s.p99,
                s.max, s.n);
}

// ------------------------------------------------------------------------------------------------
// Navigation mesh: the ground and the 400 boxes, every upward face walkable (roofs too), the other
// engine's default settings, one tile, no span filters.
// ------------------------------------------------------------------------------------------------
NavGeometry TownGeometry(const std::vector<Building>& layout) {
    NavGeometry g;
    // The slab's top face lies at y 0 and spans -200 to 200, the same box as the "Ground" collider
    // in Run. The two must stay equal, or people would walk on a surface the rays don't see.
    g.AddBox({-200, -1, -200}, {200, 0, 200}, kGroundArea);
    for (const Building& b : layout) {
        // Turns a centre and full side lengths into corners: cx = 10 with sx = 6 gives x from 7 to
        // 13. The arithmetic is done before narrowing to float, and the box stands on y 0 like its
        // collider in Run.
        const Vec3 lo{float(b.cx - b.sx * 0.5), 0.0f, float(b.cz - b.sz * 0.5)};
        const Vec3 hi{float(b.cx + b.sx * 0.5), float(b.h), float(b.cz + b.sz * 0.5)};
        g.AddBox(lo, hi, kGroundArea);
    }
    return g;
}

// Check compares exact vertex and triangle counts of a mesh baked with these values, so changing
// one can make it fail. The agent radius of 0.6 is two cells of 0.3. Bake overrides only the
// thread count and, on request, the tile size.
NavBakeSettings TownBakeSettings() {
    NavBakeSettings s;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    s.agentHeight = 2.0f;
    s.agentRadius = 0.6f;
    s.agentMaxClimb = 0.9f;
    s.agentMaxSlope = 45;
    s.regionMinSize = 8;
    s.regionMergeSize = 20;
    s.edgeMaxLength = 12;
    s.edgeMaxError = 1.3f;
    s.detailSampleDistance = 6;
    s.detailSampleMaxError = 1;
    s.tileSize = 0;
    s.filterSpans = false;
    return s;
}

/// Detail mesh counts, the detail triangles on roofs (every corner above 1 m) and the mean street
/// height.
struct MeshCounts {
    int detailVerts = 0, detailTris = 0, roofTris = 0, polys = 0, tiles = 0;
    // Holds the running sum while CountMesh walks the triangles and becomes the mean at its end.
    double streetY = 0;
};
MeshCounts CountMesh(const NavMesh& mesh) {
    MeshCounts c;
    c.tiles = mesh.tileCount();
    c.polys = mesh.polygonCount();
    c.detailVerts = mesh.DetailVertexCount();
    const std::vector<Vec3> tris = mesh.Triangles();
    c.detailTris = int(tris.size() / 3);
    int street = 0;
    // Triangles come as a flat list with three corners each; the i + 2 test stops before an
    // incomplete triple.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const float ymin = std::min({tris[i].y, tris[i + 1].y, tris[i + 2].y});
        // The lowest corner decides, so a triangle with one corner at 0.2 and two at 5 counts as
        // street, not roof.
        if (ymin > 1.0f) {
            c.roofTris++;
        } else {
            street++;
            c.streetY += ymin;
        }
    }
    // A mesh without street triangles keeps a height of 0 instead of dividing by zero.
    if (street) c.streetY /= street;
    return c;
}

// ------------------------------------------------------------------------------------------------
// The run
// ------------------------------------------------------------------------------------------------
struct Bullet {
    // Position and velocity are in world units and units per second; age is simulated time in
    // seconds, advanced by kDt and independent of the wall clock.
    Vec3 p, v;
    double age;
};

// A crowd of 0 leaves out the crowd phase, and an empty json name writes no file.
struct Options {
    std::string mesh, json;
    int crowd = 0;
};

/// People, shots and bullets, moved in the fixed step as game code would; the physics step that
/// follows in the same frame syncs the moved bodies.
class TownDriver : public Component {
    ENGINE_COMPONENT(TownDriver)
public:
    // Both systems belong to the engine; Run sets these pointers before it plans the first paths.
    PhysicsSystem* physics = nullptr;
    NavigationSystem* nav = nullptr;
    std::vector<Building> layout;
    // The vectors body, pos, speed, paths, pathIdx and rngs run in parallel: entry i of each
    // belongs to person i, and Run must append to all of them for each person.
    std::vector<Transform*> body;
    // This is the position the simulation works from. Transforms are written from it and not read
    // back here, so moving a person's transform elsewhere would be overwritten at the next step.
    std::vector<Vec3> pos;
    std::vector<double> speed;
    std::vector<std::vector<Vec3>> paths;
    // Index of the path corner the person is walking towards. A value at or past the path's size
    // means there is nothing left to walk, and UpdatePeople asks for a new path.
    std::vector<int> pathIdx;
    // One generator per person keeps a person's goals independent of how often the others re-plan.
    std::vector<Rng> rngs;
    // Keys are object addresses, so the objects must live as long as the driver uses these maps. A
    // person's capsule and head share one object and therefore one entry.
    std::unordered_map<const GameObject*, int> personOf, kindOf; ///< kind: 1 ground, 2 building
    Rng shotRng{kSeed, kStreamShots};
    std::vector<Bullet> bullets;
    // Advanced in Update rather than FixedUpdate, so both callbacks of one engine frame see the
    // same number.
    int frame = 0;

    // Statistics
    std::vector<double> repathUs, peopleUs, steerUs, bulletsUs, workUs, workAllUs, postUs, intervalUs, predUs;
    std::vector<int> predSteps;
    int predPersonHits = 0, predTargetHits = 0, pathFailures = 0, partialPaths = 0;
    long pathPoints = 0, bulletRays = 0;
    // frameRepathUs sums the path queries of the current frame so that FixedUpdate can subtract
    // them; lastBatchSyncUs carries the sync time out of the latest Predict call.
    double pathLength = 0, frameRepathUs = 0, lastBatchSyncUs = 0;
    std::vector<double> predSyncUs; ///< the part of each prediction that syncs the moved people
    int outcomes[5] = {0, 0, 0, 0, 0}; // person building ground below_ground expired
    Clock::time_point lastStart{}, scriptEnd{};
    // Stays false during the settling frame, so components can start without moving anyone or
    // recording samples.
    bool timing = false;

    // Draws goals until a query yields a path of at least two points, up to kRetries times. Each
    // attempt takes new numbers from the person's own stream, so a changed retry rule also changes
    // all later goals of that person.
    void NewPath(int i) {
        Rng& r = rngs[size_t(i)];
        const Vec3 from = pos[size_t(i)];
        std::vector<Vec3>& path = paths[size_t(i)];
        for (int t = 0; t < kRetries; ++t) {
            const Point wp = SampleWalkable(layout, r, from.x, from.z, 40);
            const auto t0 = Clock::now();
            // Only the query is inside the clock; drawing the goal is not, so that cost ends up in
            // the steering figure. Attempts that fail are recorded as samples too.
            const NavPathStatus st = nav->CalculatePath(from, {wp.x, 0, wp.z}, path);
            const double us = Us(t0, Clock::now());
            repathUs.push_back(us);
            frameRepathUs += us;
            if (st == NavPathStatus::Partial) partialPaths++;
            // A partial path is accepted like a complete one as long as it has a segment to walk.
            if (path.size() >= 2) {
                pathPoints += long(path.size());
                for (size_t j = 1; j < path.size(); ++j)
                    pathLength += math::Distance(path[j], path[j - 1]);
                // Corner 0 is the start of the path, so walking begins towards corner 1.
                pathIdx[size_t(i)] = 1;
                return;
            }
        }
        pathFailures++;
        // After the last failed attempt the path is the single point where the person stands. With
        // the index at 1 and the size at 1, UpdatePeople finds it used up and tries again in the
        // next frame.
        path.assign(1, from);
        pathIdx[size_t(i)] = 1;
    }

    // Moves each person by at most one corner per frame. Distance left over on reaching a corner
    // is dropped, not carried into the next segment; at speeds of 1.5 to 3 a full step is 0.025 to
    // 0.05 units.
    void UpdatePeople() {
        for (int i = 0; i < kPeople; ++i) {
            const std::vector<Vec3>& path = paths[size_t(i)];
            int k = pathIdx[size_t(i)];
            // Reached when the last NewPath found nothing; the person spends this frame on the new
            // search and does not move.
            if (k >= int(path.size())) {
                NewPath(i);
                continue;
            }
            Vec3 p = pos[size_t(i)];
            const Vec3 target = path[size_t(k)];
            const Vec3 d = target - p;
            const float dist = math::Magnitude(d);
            const double step = speed[size_t(i)] * kDt;
            // Landing exactly on the corner prevents overshooting it. It also protects the
            // division below, which runs only when dist is greater than the step and so not zero.
            if (dist <= step) {
                p = target;
                pathIdx[size_t(i)] = ++k;
            } else {
                p = p + d * float(step / dist);
            }
            pos[size_t(i)] = p;
            // A near-zero move has no usable direction, and its yaw would snap to an arbitrary
            // value, so the transform is left alone. atan2(x, z) measures yaw from +z: walking
            // along +x gives 90 degrees.
            if (dist > 1e-6f)
                body[size_t(i)]->SetPositionAndRotation(p, math::AngleAxis(std::atan2(d.x, d.z) * math::kRad2Deg,
                                                                            math::Up()));
            // The new path starts from pos, which is why the position is stored first. NewPath
            // refills the vector that path refers to, so the old corners must not be used after
            // this call.
            if (k >= int(path.size())) NewPath(i);
        }
    }

    // Aims in a straight line at a point one unit above the person's present position, with no
    // allowance for gravity or for the person's walking. The result has length kMuzzle.
    Vec3 AimVelocity(int target) const {
        const Vec3 aim = pos[size_t(target)] + Vec3(0, kAim, 0);
        return math::Normalized(aim - kVantage) * kMuzzle;
    }

    /// Steps done; `person` is the first person hit, -1 for none.
    int Predict(Vec3 v, bool earlyOut, int& person) {
        const auto s0 = Clock::now();
        // The batch lives until the function returns, so the rays below share this one sync.
        // Nothing in the loop may move a body, since the rays would not be sure to see it.
        PhysicsSystem::QueryBatch batch(*physics); // syncs the people moved in this frame
        lastBatchSyncUs = Us(s0, Clock::now());
        Vec3 p = kVantage;
        const float dt = float(kPredDt);
        // Gravity's share of one step, ½·g·dt² for the position and g·dt for the velocity, is
        // constant and worked out once before the loop.
        const Vec3 halfGdt2 = kGravity * float(0.5 * kPredDt * kPredDt);
        const Vec3 gdt = kGravity * dt;
        person = -1;
        int steps = 0;
        RaycastHit hit;
        for (int s = 0; s < kPredSteps; ++s) {
            // The position uses the velocity from before this step's gravity; updating v first
            // would count the fall twice. The order gives the exact parabola for constant gravity,
            // apart from rounding.
            const Vec3 pn = p + v * dt + halfGdt2;
            v = v + gdt;
            const Vec3 d = pn - p;
            steps++;
            // The ray is cast before person is tested, so a full prediction still pays for all
            // 2000 rays after its first hit. A hit on the ground or a building isn't found in
            // personOf and doesn't end the path.
            if (physics->Raycast(p, d, hit, math::Magnitude(d), kShotMask, false) && person < 0) {
                auto it = personOf.find(hit.gameObject);
                if (it != personOf.end()) {
                    person = it->second;
                    // The step that hit is already counted, so a person struck by the first ray
                    // gives a result of 1.
                    if (earlyOut) break;
                }
            }
            p = pn;
        }
        return steps;
    }

    void UpdateBullets() {
        const Vec3 halfGdt2 = kGravity * float(0.5 * kDt * kDt);
        const Vec3 gdt = kGravity * float(kDt);
        RaycastHit hit;
        // The loop has no increment of its own: erasing moves the next bullet into slot i, which
        // must then be visited, and only a surviving bullet advances i.
        for (size_t i = 0; i < bullets.size();) {
            Bullet& b = bullets[i];
            bulletRays++;
            int outcome = -1;
            if (physics->Raycast(b.p, b.v, hit, kBulletRay, kShotMask, false)) {
                // People are looked up first because they have no entry in kindOf. Kind and
                // outcome numbers differ: ground is kind 1 but outcome 2, and a building is kind 2
                // but outcome 1.
                if (personOf.count(hit.gameObject))
                    outcome = 0;
                else
                    outcome = kindOf[hit.gameObject] == 1 ? 2 : 1;
            } else {
                b.p = b.p + b.v * float(kDt) + halfGdt2;
                b.v = b.v + gdt;
                b.age += kDt;
                // Falling below the ground is tested before age, so a bullet that meets both
                // conditions in one step counts as below_ground.
                if (b.p.y < 0)
                    outcome = 3;
                else if (b.age > kBulletMaxAge)
                    outcome = 4;
            }
            if (outcome >= 0) {
                outcomes[outcome]++;
                bullets.erase(bullets.begin() + long(i));
            } else {
                ++i;
            }
        }
    }

protected:
    void FixedUpdate() override {
        // The code relies on one fixed step per engine frame, which Run arranges by using kDt for
        // both. A second step in the same frame would run again under the same frame number and
        // add extra samples.
        if (!timing || frame >= kFrames) return;
        const auto t0 = Clock::now();
        // The first frame has no predecessor, so there is one interval fewer than there are
        // frames: 3599.
        if (frame > 0) intervalUs.push_back(Us(lastStart, t0));
        lastStart = t0;
        // Must be cleared before UpdatePeople, because NewPath adds to it and the steering time
        // below is the remainder.
        frameRepathUs = 0;
        UpdatePeople();
        const auto t1 = Clock::now();
        // Frame 0 fires too, and the last shot is at frame 3570. People have already moved, so the
        // aim uses this frame's positions.
        if (frame % kShotEvery == 0) {
            const int target = shotRng.Index(kPeople);
            const Vec3 v0 = AimVelocity(target);
            int person = -1;
            const auto p0 = Clock::now();
            const int steps = Predict(v0, true, person);
            // This time includes the sync at the start of Predict; the next line records that part
            // separately.
            predUs.push_back(Us(p0, Clock::now()));
            predSyncUs.push_back(lastBatchSyncUs);
            predSteps.push_back(steps);
            if (person >= 0) {
                predPersonHits++;
                if (person == target) predTargetHits++;
            }
            // The bullet is fired whatever the prediction found, and UpdateBullets handles it in
            // this same frame.
            bullets.push_back({kVantage, v0, 0.0});
        }
        const auto t2 = Clock::now();
        UpdateBullets();
        const auto t3 = Clock::now();
        peopleUs.push_back(Us(t0, t1));
        steerUs.push_back(Us(t0, t1) - frameRepathUs);
        bulletsUs.push_back(Us(t2, t3));
        // Leaves out the span from t1 to t2, which holds the shot and its prediction; the total on
        // the next line includes it.
        workUs.push_back(Us(t0, t1) + Us(t2, t3));
        workAllUs.push_back(Us(t0, t3));
        scriptEnd = t3;
    }
    /// After the frame's physics step: the sync of the moved bodies and the step itself.
    void Update() override {
        if (!timing || frame >= kFrames) return;
        // scriptEnd was set by this frame's FixedUpdate, so the sample covers what the engine did
        // between the two callbacks.
        postUs.push_back(Us(scriptEnd, Clock::now()));
        // The last action of a frame: Run's loop watches this counter, and raising it earlier
        // would make Update skip the final sample.
        frame++;
    }
};
ENGINE_DEFINE_COMPONENT(TownDriver, Component) {}

void PrintFingerprints(const std::vector<Building>& layout) {
    // Fresh generators are used throughout, so printing fingerprints takes no numbers from the
    // streams of the run.
    Rng r(kSeed, kStreamLayout);
    // Separate initialisers fix the order of the three draws; as arguments of one printf call
    // their order would be unspecified.
    const uint32_t a = r.Next(), b = r.Next(), c = r.Next();
    std::printf("rng stream 1 first three %u %u %u   (peer: 473135953 410336605 1141282034)\n", a, b, c);
    std::printf("layout checksum %.6f   (peer: 15473.516067)\n", LayoutChecksum(layout));
    Rng s(kSeed, kStreamShots);
    std::printf("first shot targets");
    for (int i = 0; i < 8; ++i)
        std::printf(" %d", s.Index(kPeople));
    std::printf("   (peer: 34 37 37 12 89 39 8 12)\n");
    float sx = 0, sz = 0; // summed as single-precision vectors, as the other engine does
    double speed = 0;
    for (int i = 0; i < kPeople; ++i) {
        // Repeats the first draws Run makes for each person, the position and then the speed, from
        // the same stream numbers.
        Rng pr(kSeed, uint64_t(kStreamPersonBase + i));
        const Point p = SampleWalkable(layout, pr, 0, 0, kHalf);
        sx += p.x;
        sz += p.z;
        speed += pr.Range(1.5, 3.0);
    }
    std::printf("spawn sample sum (%.6f, 0, %.6f) speed sum %.6f   (peer: 454.214417, 0, 717.596497; 266.429857)\n",
                sx, sz, speed);
}

// The time covers building the geometry and baking it, and is set even when the bake fails. The
// bytes are meant for use only after a true result.
bool BakeMesh(const std::vector<Building>& layout, const NavBakeSettings& settings, std::vector<uint8_t>& bytes,
              double& ms) {
    const auto t0 = Clock::now();
    const NavGeometry geometry = TownGeometry(layout);
    std::string error;
    const bool ok = NavMeshBaker::Bake(geometry, settings, bytes, error);
    ms = Us(t0, Clock::now()) / 1000;
    if (!ok) std::fprintf(stderr, "bake failed: %s\n", error.c_str());
    return ok;
}

// Loads the baked bytes again and counts from the loaded mesh, so the figures describe what a
// reader of the data gets. A refused mesh is printed but not reported to the caller.
void PrintCounts(const std::vector<uint8_t>& bytes) {
    std::string error;
    auto mesh = NavMesh::LoadMemory(bytes, error);
    if (!mesh) {
        std::printf("navmesh refused: %s\n", error.c_str());
        return;
    }
    const MeshCounts c = CountMesh(*mesh);
    std::printf("navmesh: %d tiles, %d polygons; detail mesh %d vertices %d triangles (peer: 14504 vertices, 7600 "
                "triangles); roof triangles %d (peer: 1146); street height at the polygon corners %.3f (peer's detail vertices "
                "0.4: one cell height, 0.2, above the corners)\n",
                c.tiles, c.polys, c.detailVerts, c.detailTris, c.roofTris, c.streetY);
}

int Check() {
    const std::vector<Building> layout = MakeLayout();
    PrintFingerprints(layout);
    std::vector<uint8_t> bytes;
    double ms = 0;
    if (!BakeMesh(layout, TownBakeSettings(), bytes, ms)) return 1;
    PrintCounts(bytes);
    std::string error;
    auto mesh = NavMesh::LoadMemory(bytes, error);
    const MeshCounts c = CountMesh(*mesh);
    Rng r(kSeed, kStreamLayout);
    // The && operators draw from left to right, so the three values are compared in stream order.
    const bool rng = r.Next() == 473135953u && r.Next() == 410336605u && r.Next() == 1141282034u;
    Rng shots(kSeed, kStreamShots);
    bool targets = true;
    // After the first mismatch no more targets are drawn, which doesn't matter because the result
    // is already false.
    for (int expected : {34, 37, 37, 12, 89, 39, 8, 12})
        targets = targets && shots.Index(kPeople) == expected;
    // The checksum is compared with a small tolerance because the expected value is written to six
    // decimals; the mesh counts must match exactly.
    const bool ok = rng && targets && std::abs(LayoutChecksum(layout) - 15473.516067) < 1e-5 &&
                    c.detailVerts == 14504 && c.detailTris == 7600 && c.roofTris == 1146;
    if (!ok) std::printf("FINGERPRINTS DIFFER from the other engine's\n");
    return ok ? 0 : 1;
}

/// Loads the mesh into a navigation system `times` times; the first load reads a cold file.
int Load(const std::string& path, int times) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine;
    NavigationSystem& nav = engine.AddSystem<NavigationSystem>();
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        const auto t0 = Clock::now();
        if (!nav.LoadNavMesh(path)) return 1;
        // Only successful loads are recorded; the first failure ends the mode with exit code 1 and
        // no summary.
        ms.push_back(Us(t0, Clock::now()) / 1000);
    }
    Print("navmesh load (ms)", Summarize(ms));
    return 0;
}

int Bake(const std::string& path, int threads, int tile) {
    const std::vector<Building> layout = MakeLayout();
    NavBakeSettings s = TownBakeSettings();
    s.threads = threads;
    // A tile size of 0 or less keeps the single-tile default from TownBakeSettings.
    if (tile > 0) s.tileSize = tile;
    std::vector<uint8_t> bytes;
    double ms = 0;
    if (!BakeMesh(layout, s, bytes, ms)) return 1;
    std::string error;
    if (!NavMeshBaker::WriteFile(path, bytes, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    PrintCounts(bytes);
    std::printf("BAKE ms %.3f threads %d tile %d bytes %zu\n", ms, threads, s.tileSize, bytes.size());
    return 0;
}

// Steps the navigation system directly instead of calling Engine::Frame, so the figures leave out
// the frame's other work. New samples are appended to stepUs and retargets is added to, so the
// caller passes both in empty.
void CrowdStep(NavigationSystem& nav, Engine& engine, const std::vector<Building>& layout, int count,
               std::vector<double>& stepUs, int& retargets) {
    // Start points, first goals and later goals share this one stream, so the order in which
    // agents arrive affects which goals they get.
    Rng cr(kSeed, kStreamCrowd);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        const Point s = SampleWalkable(layout, cr, 0, 0, kHalf);
        GameObject* g = engine.CreateGameObject("Walker");
        // The sampled point lies at y 0; the agent starts at the nearest point of the mesh
        // instead.
        g->transform().SetPosition(nav.NearestPoint({s.x, 0, s.z}));
        auto* a = g->AddComponent<NavMeshAgent>();
        a->areas = {kGroundArea};
        a->radius = 0.3f;
        a->height = 2.0f;
        a->speed = 1.5f;
        a->acceleration = 8.0f;
        const Point wp = SampleWalkable(layout, cr, s.x, s.z, 40);
        a->SetDestination({wp.x, 0, wp.z});
        agents.push_back(a);
    }
    // Gives a new goal to agents with a complete path and at most one unit left, and returns how
    // many there were. The path status is tested too, so a short remaining distance alone doesn't
    // count as arrival.
    auto arrive = [&] {
        int n = 0;
        for (NavMeshAgent* a : agents)
            if (a->pathStatus() == NavPathStatus::Complete && a->remainingDistance() <= 1.0f) {
                const Vec3 p = a->transform().position();
                const Point wp = SampleWalkable(layout, cr, p.x, p.z, 40);
                a->SetDestination({wp.x, 0, wp.z});
                n++;
            }
        return n;
    };
    // 120 steps, two simulated seconds, bring the agents up to speed before timing. Their arrivals
    // are served but not counted.
    for (int f = 0; f < 120; ++f) {
        nav.Step(float(kDt));
        arrive();
    }
    // These 1800 steps are 30 simulated seconds. Picking new goals happens outside the clock,
    // though planning done inside a later Step is measured there.
    for (int f = 0; f < 1800; ++f) {
        const auto c0 = Clock::now();
        nav.Step(float(kDt));
        stepUs.push_back(Us(c0, Clock::now()));
        retargets += arrive();
    }
}

int Run(const Options& opt) {
    Log::SetConsoleLevel(LogLevel::Error);
    const std::vector<Building> layout = MakeLayout();
    PrintFingerprints(layout);

    Engine engine;
    PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
    NavigationSystem& nav = engine.AddSystem<NavigationSystem>();
    engine.SetSceneList({{"Town", [](Scene&, std::string&) { return true; }}});
    engine.LoadSceneNow(0);
    // Matches the delta passed to Engine::Frame below, so each frame should carry one fixed step
    // of the driver.
    Time::SetFixedDeltaTime(float(kDt));
    physics.SetGravity(kGravity);

    // The mesh alone, read and linked (what the other engine's load does), then the navigation
    // system's load, which also makes the crowd for its agents.
    double meshOnlyMs = 0;
    {
        // This mesh serves only the measurement and goes out of scope with the block, before the
        // navigation system loads its own.
        std::string error;
        const auto m0 = Clock::now();
        auto mesh = NavMesh::LoadFile(opt.mesh, error);
        meshOnlyMs = Us(m0, Clock::now()) / 1000;
        if (!mesh) {
            std::fprintf(stderr, "cannot load %s: %s\n", opt.mesh.c_str(), error.c_str());
            return 1;
        }
    }
    const auto tl0 = Clock::now();
    if (!nav.LoadNavMesh(opt.mesh)) {
        std::fprintf(stderr, "cannot load %s\n", opt.mesh.c_str());
        return 1;
    }
    const double loadMs = Us(tl0, Clock::now()) / 1000;

    GameObject* driverObject = engine.CreateGameObject("Town");
    auto* town = driverObject->AddComponent<TownDriver>();
    town->physics = &physics;
    town->nav = &nav;
    town->layout = layout;

    // Static world: the ground and the buildings, each a box collider.
    const auto tw0 = Clock::now();
    // Registers the object's kind along with its collider; UpdateBullets relies on that entry to
    // tell ground from buildings.
    auto addBox = [&](const char* name, Vec3 centre, Vec3 size, int kind) {
        GameObject* g = engine.CreateGameObject(name);
        g->SetLayer(kLayerWorld);
        g->transform().SetPosition(centre);
        g->AddComponent<BoxCollider>()->size = size;
        town->kindOf[g] = kind;
    };
    // Centre -0.5 with height 1 puts the top face at y 0, where the buildings stand. A building of
    // height 12 gets its centre at y 6.
    addBox("Ground", {0, -0.5f, 0}, {400, 1, 400}, 1);
    for (const Building& b : layout)
        addBox("Building", {float(b.cx), float(b.h * 0.5), float(b.cz)}, {float(b.sx), float(b.h), float(b.sz)}, 2);
    const auto tw1 = Clock::now();

    // People: a kinematic body with a capsule and a head, on the navigation mesh.
    double speedSum = 0;
    for (int i = 0; i < kPeople; ++i) {
        town->rngs.emplace_back(kSeed, uint64_t(kStreamPersonBase + i));
        // The reference is good only within this pass: the next emplace_back may move the
        // generators.
        Rng& r = town->rngs.back();
        // The order of draws from this stream is position, then speed, then the goals in NewPath.
        // Swapping them would give other values than PrintFingerprints shows.
        const Point s = SampleWalkable(layout, r, 0, 0, kHalf);
        const Vec3 p = nav.NearestPoint({s.x, 0, s.z});
        GameObject* g = engine.CreateGameObject("Person");
        g->SetLayer(kLayerPeople);
        g->transform().SetPosition(p);
        auto* rb = g->AddComponent<Rigidbody>();
        // The driver places people through their transforms, so physics must not move them by
        // forces or gravity.
        rb->isKinematic = true;
        rb->useGravity = false;
        auto* capsule = g->AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.8f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.6f;
        auto* head = g->AddComponent<SphereCollider>();
        // The head sphere covers 1.6 to 1.9 above the feet, just over the capsule, whose centre is
        // at half its height. AimVelocity's point at 1.0 falls inside the capsule.
        head->center = {0, 1.75f, 0};
        head->radius = 0.15f;
        town->personOf[g] = i;
        town->body.push_back(&g->transform());
        town->pos.push_back(p);
        town->speed.push_back(r.Range(1.5, 3.0));
        speedSum += town->speed.back();
        town->paths.emplace_back();
        town->pathIdx.push_back(0);
    }
    const auto tw2 = Clock::now();
    // Planning waits until all people exist, so spawning and the first paths are timed separately.
    for (int i = 0; i < kPeople; ++i)
        town->NewPath(i);
    const auto tw3 = Clock::now();
    // The count is saved before the clear. Query times, point count and path length then start
    // afresh, so their later averages describe only re-planning during the frames.
    const size_t initialQueries = town->repathUs.size();
    town->repathUs.clear();
    town->pathPoints = 0;
    town->pathLength = 0;
    std::printf("SETUP navmesh_mesh_only_load_ms %.3f navmesh_load_ms %.3f build_world_ms %.3f spawn_people_ms %.3f initial_paths_ms %.3f (%zu "
                "queries) speed sum %.6f\n",
                meshOnlyMs, loadMs, Us(tw0, tw1) / 1000, Us(tw1, tw2) / 1000, Us(tw2, tw3) / 1000, initialQueries, speedSum);

    // One frame to settle (components start, the world takes its bodies), then the timed frames.
    engine.Frame(kDt);
    town->timing = true;
    const auto loop0 = Clock::now();
    // The counter rises in the driver's Update, so the loop ends only if the engine keeps calling
    // that component.
    while (town->frame < kFrames)
        engine.Frame(kDt);
    const double loopMs = Us(loop0, Clock::now()) / 1000;

    // After the run: full predictions and nearest points.
    Rng mr(kSeed, kStreamMicro);
    std::vector<double> fullUs, snapUs;
    int fullHits = 0;
    for (int n = 0; n < 50; ++n) {
        const Vec3 v0 = town->AimVelocity(mr.Index(kPeople));
        int person = -1;
        const auto p0 = Clock::now();
        // Early stopping is off, so each of the 50 predictions casts its full 2000 rays. Nobody
        // moves between them, unlike the predictions made during the run.
        town->Predict(v0, false, person);
        fullUs.push_back(Us(p0, Clock::now()));
        if (person >= 0) fullHits++;
    }
    for (int n = 0; n < 200; ++n) {
        const Point q = SampleWalkable(layout, mr, 0, 0, kHalf);
        const auto s0 = Clock::now();
        const Vec3 c = nav.NearestPoint({q.x, 0, q.z});
        snapUs.push_back(Us(s0, Clock::now()));
        if (c.y > 100) std::printf("?");
    }

    // Each step casts one ray, so the steps add up to the number of rays. Dividing predTotal by it
    // spreads the sync time over the rays as well.
    long predRays = 0;
    double predTotal = 0;
    for (int s : town->predSteps)
        predRays += s;
    for (double u : town->predUs)
        predTotal += u;
    // One figure for where everyone ended up; a difference between two runs shows that the
    // simulated movement diverged.
    Vec3 finalSum{0};
    for (const Vec3& p : town->pos)
        finalSum = finalSum + p;
    const Summary full = Summarize(fullUs), pred = Summarize(town->predUs);

    std::printf("RESULT loop_wall_ms %.3f for %d frames\n", loopMs, kFrames);
    Print("frame people+bullets (us)", Summarize(town->workUs));
    Print("  people (steering + paths) (us)", Summarize(town->peopleUs));
    Print("    steering only (us)", Summarize(town->steerUs));
    Print("  bullets (us)", Summarize(town->bulletsUs));
    Print("frame incl. prediction (us)", Summarize(town->workAllUs));
    Print("transform sync + physics step (us)", Summarize(town->postUs));
    Print("frame interval (us)", Summarize(town->intervalUs));
    Print("prediction stop at first person (us)", pred);
    std::printf("  mean steps %.2f, us per ray %.4f, person hits %d/%zu, target hits %d\n",
                double(predRays) / double(town->predSteps.size()), predTotal / double(predRays), town->predPersonHits,
                town->predSteps.size(), town->predTargetHits);
    Print("  of which the sync of the moved people (us)", Summarize(town->predSyncUs));
    Print("prediction full 2000 (us)", full);
    std::printf("  us per ray %.4f, person hits %d/50\n", full.mean / kPredSteps, fullHits);
    Print("path query (us)", Summarize(town->repathUs));
    // Points and length are averaged over all queries, including those that gave no usable path.
    // The lower bound of 1 avoids dividing by zero when nobody re-planned.
    std::printf("  path queries %zu, failures %d, partial %d, points mean %.3f, length mean %.3f\n",
                town->repathUs.size(), town->pathFailures, town->partialPaths,
                double(town->pathPoints) / double(std::max<size_t>(1, town->repathUs.size())),
                town->pathLength / double(std::max<size_t>(1, town->repathUs.size())));
    Print("closest point (us)", Summarize(snapUs));
    std::printf("bullet outcomes: person %d building %d ground %d below_ground %d expired %d; bullet rays %ld\n",
                town->outcomes[0], town->outcomes[1], town->outcomes[2], town->outcomes[3], town->outcomes[4],
                town->bulletRays);
    std::printf("final_pos_sum (%.6f, %.6f, %.6f)\n", finalSum.x, finalSum.y, finalSum.z);

    std::vector<double> crowdUs;
    int retargets = 0;
    // The crowd comes last, so its agents don't exist while the main loop and the queries above
    // are timed.
    if (opt.crowd > 0) {
        CrowdStep(nav, engine, layout, opt.crowd, crowdUs, retargets);
        char name[64];
        std::snprintf(name, sizeof name, "crowd step, %d agents (us)", opt.crowd);
        Print(name, Summarize(crowdUs));
        std::printf("  retargets in 1800 steps: %d\n", retargets);
    }

    if (!opt.json.empty()) {
        FILE* f = std::fopen(opt.json.c_str(), "w");
        // The results are already on the console by now; a file that can't be opened changes only
        // the exit code.
        if (!f) return 1;
        // Each entry ends with a comma, so new ones must go before the closing "frames" line,
        // which has none.
        auto s = [&](const char* k, const Summary& x) {
            std::fprintf(f, "\"%s\": {\"mean\": %.4f, \"p50\": %.4f, \"p99\": %.4f, \"max\": %.4f},\n", k, x.mean, x.p50,
                         x.p99, x.max);
        };
        std::fprintf(f, "{\"navmesh_load_ms\": %.4f, \"navmesh_mesh_only_load_ms\": %.4f, \"loop_wall_ms\": %.4f,\n",
                     loadMs, meshOnlyMs, loopMs);
        std::fprintf(f, "\"pred_mean_steps\": %.4f, \"pred_us_per_ray\": %.5f, \"full_us_per_ray\": %.5f,\n",
                     double(predRays) / double(town->predSteps.size()), predTotal / double(predRays),
                     full.mean / kPredSteps);
        std::fprintf(f, "\"pred_person_hits\": %d, \"pred_target_hits\": %d, \"repaths\": %zu,\n", town->predPersonHits,
                     town->predTargetHits, town->repathUs.size());
        s("frame_work_us", Summarize(town->workUs));
        s("frame_people_us", Summarize(town->peopleUs));
        s("frame_steer_us", Summarize(town->steerUs));
        s("frame_bullets_us", Summarize(town->bulletsUs));
        s("frame_work_incl_prediction_us", Summarize(town->workAllUs));
        s("post_script_us", Summarize(town->postUs));
        s("frame_interval_us", Summarize(town->intervalUs));
        s("prediction_early_out_us", pred);
        s("prediction_sync_us", Summarize(town->predSyncUs));
        s("prediction_full2000_us", full);
        s("repath_us", Summarize(town->repathUs));
        // Without a crowd phase this key is absent from the file, and readers must allow for that.
        if (!crowdUs.empty()) s("crowd_step_us", Summarize(crowdUs));
        s("closest_point_us", Summarize(snapUs));
        std::fprintf(f, "\"frames\": %d}\n", kFrames);
        std::fclose(f);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode, path;
    Options opt;
    // --load uses the thread value as its number of repetitions, so the default is a single load.
    int threads = 1, tile = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            mode = a;
        } else if ((a == "--bake" || a == "--run" || a == "--load") && i + 1 < argc) {
            mode = a;
            path = argv[++i];
        } else if (a == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (a == "--tile" && i + 1 < argc) {
            tile = std::atoi(argv[++i]);
        } else if (a == "--crowd" && i + 1 < argc) {
            opt.crowd = std::atoi(argv[++i]);
        } else if (a == "--json" && i + 1 < argc) {
            opt.json = argv[++i];
        } else {
            // An unknown option, or one whose value is missing, discards the mode already read and
            // leads to the usage text: "--run" as the last argument ends up here.
            mode.clear();
            break;
        }
    }
    if (mode == "--check") return Check();
    if (mode == "--bake") return Bake(path, threads, tile);
    // atoi gives 0 for text that isn't a number; the lower bound still makes one load.
    if (mode == "--load") return Load(path, std::max(1, threads));
    if (mode == "--run") {
        opt.mesh = path;
        return Run(opt);
    }
    std::fprintf(stderr, "usage: bench_town --check | --bake FILE [--threads N] [--tile CELLS] | --run FILE "
                         "[--crowd N] [--json OUT]\n");
    // Code 2 marks a wrong command line, apart from the 1 returned when a mode fails.
    return 2;
}
