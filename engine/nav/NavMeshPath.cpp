// Path queries over a loaded mesh: shortest polygon corridor, then its string-pulled corners.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

namespace engine {
namespace {

// Length of the corridor buffer and the limit handed to findPath, so the search cannot write past
// it.
constexpr int kMaxCorridor = 2048; ///< polygons; a longer way ends as a partial path
// Sizes the three corner buffers and caps what findStraightPath writes; corners holds x, y, z for
// each, so 1536 floats.
constexpr int kMaxCorners = 512;

/// Scratch space for one query at a time (queries are for the main thread).
struct PathScratch {
    std::vector<dtPolyRef> corridor = std::vector<dtPolyRef>(kMaxCorridor);
    std::vector<float> corners = std::vector<float>(kMaxCorners * 3);
    std::vector<unsigned char> flags = std::vector<unsigned char>(kMaxCorners);
    std::vector<dtPolyRef> refs = std::vector<dtPolyRef>(kMaxCorners);
};

// Each thread allocates its buffers on the first call and reuses them afterwards. The contents
// last only until the next query on the same thread.
PathScratch& Scratch() {
    thread_local PathScratch scratch;
    return scratch;
}

} // namespace

// Snaps both ends to the mesh, finds the polygon corridor between them, then pulls a string
// through it to get the corners. Every Invalid return leaves corners empty, because they are
// filled only after the last check.
NavPathStatus NavMesh::CalculatePath(const Vec3& from, const Vec3& to, const Vec3& halfExtents, uint16_t areaMask,
                                     std::vector<Vec3>& corners, const NavAreaCosts& costs) const {
    corners.clear();
    dtQueryFilter filter;
    filter.setIncludeFlags(areaMask);
    filter.setExcludeFlags(0);
    // The filter is built anew for each query, so a changed area cost counts from the next call
    // on.
    for (NavArea a = kNavFirstArea; a <= kNavLastArea; ++a)
        filter.setAreaCost(a, costs.Of(a));
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    // The search also succeeds when the box holds no polygon and then leaves the reference at 0,
    // so both the status and the reference are tested.
    if (dtStatusFailed(m_query->findNearestPoly(&from.x, ext, &filter, &start, startPoint)) || !start)
        return NavPathStatus::Invalid;
    if (dtStatusFailed(m_query->findNearestPoly(&to.x, ext, &filter, &end, endPoint)) || !end)
        return NavPathStatus::Invalid;
    PathScratch& s = Scratch();
    int count = 0;
    const dtStatus found =
        m_query->findPath(start, end, startPoint, endPoint, &filter, s.corridor.data(), &count, kMaxCorridor);
    if (dtStatusFailed(found) || count == 0) return NavPathStatus::Invalid;
    // A corridor that stops short of the end polygon aims at its point nearest the end.
    const bool partial = (found & DT_PARTIAL_RESULT) != 0 || s.corridor[size_t(count - 1)] != end;
    // When the corridor reaches the end polygon, the goal is the snapped end point itself.
    float goal[3] = {endPoint[0], endPoint[1], endPoint[2]};
    if (s.corridor[size_t(count - 1)] != end)
        m_query->closestPointOnPoly(s.corridor[size_t(count - 1)], endPoint, goal, nullptr);
    int n = 0;
    if (dtStatusFailed(m_query->findStraightPath(startPoint, goal, s.corridor.data(), count, s.corners.data(),
                                                 s.flags.data(), s.refs.data(), &n, kMaxCorners, 0)) ||
        n == 0)
        return NavPathStatus::Invalid;
    corners.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        corners.emplace_back(s.corners[size_t(i) * 3], s.corners[size_t(i) * 3 + 1], s.corners[size_t(i) * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

// Clears corners without a mesh too, so a caller never reads those of an earlier query.
NavPathStatus NavigationSystem::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners,
                                              uint16_t areaMask) const {
    if (!m_mesh) {
        corners.clear();
        return NavPathStatus::Invalid;
    }
    return m_mesh->CalculatePath(from, to, m_settings.destinationSearch, areaMask, corners, m_costs);
}

} // namespace engine
