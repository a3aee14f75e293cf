/*
 * Bakes level colliders into one Detour navigation mesh and walks agents over it with a Detour
 * crowd. Surfaces only mark the shared state dirty; the next request or fixed step then bakes,
 * which drops the old mesh, query and crowd and starts a new generation number. Agents hold a
 * crowd slot tagged with that generation, so a slot from an earlier mesh is recognised as stale.
 * Each step feeds object positions and settings into the crowd, advances it, and writes the
 * results back to the objects. The engine hooks that drive this are installed when the first
 * component wakes.
 */
#include "platform/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/VecMath.h"

namespace platform {

namespace {

constexpr int kMinCrowd = 32;  // agents a fresh crowd holds; it grows for more
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxQueryNodes = 4096;
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 32;
constexpr long kMaxCells = 4000000;  // of the bake grid; a larger level gets coarser cells
constexpr unsigned short kWalkable = 1;
// How far from the mesh a point may lie and still be put onto it.
const float kSearchExtents[3] = {2, 4, 2};

static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are handed to Recast as plain floats");

// Detour objects come from its own allocator, so each must go back through its matching dtFree
// function and not through delete.
struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

struct NavState {
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int crowdCapacity = 0;
    int reserved = 0;  // most agents the scene asked room for (its enemies and the pet): its crowds hold as many
    dtQueryFilter filter;
    bool dirty = false;
    // Starts at 1 while an agent's builtFor_ and triedFor_ start at 0, so a new agent matches no
    // mesh.
    std::uint64_t generation = 1;
    std::vector<NavAgent*> agents;  // enabled ones
    std::weak_ptr<int> hooks;       // alive while the engine holds our hooks
};

/// Never destroyed: agents freed at program exit may still unregister.
NavState& nav() {
    static NavState* s = new NavState;
    return *s;
}

std::string describe(const glm::vec3& p) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

// Public calls that need the mesh start here, so a bake happens at first use. bake() lowers the
// flag before it does anything else, so a failed bake is not repeated on each call; it waits for
// the next markDirty().
void ensureBaked() {
    if (nav().dirty) Navigation::bake();
}

// Crowd positions lie on the mesh and object positions lie baseOffset above it. Code going into
// the crowd subtracts this, code coming out adds it: with baseOffset 1, an object at y = 1 is an
// agent at y = 0.
glm::vec3 offsetOf(const NavAgent& a) { return glm::vec3(0, a.baseOffset, 0); }

// ---- the bake ----

template <class T, void (*Free)(T*)>
struct RcFree {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

/// Recast's pipeline over the triangles: voxels, walkable spans, regions, polygons, detail heights,
/// then the Detour mesh, its query and the crowd. False with `why` set when a stage fails.
bool buildMesh(const std::vector<glm::vec3>& verts, const std::vector<int>& tris, const NavMeshSurface& settings,
               std::string& why) {
    NavState& s = nav();
    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    const float* vf = &verts[0].x;
    const int nv = static_cast<int>(verts.size());
    const int nt = static_cast<int>(tris.size() / 3);
    rcCalcBounds(vf, nv, cfg.bmin, cfg.bmax);
    cfg.cs = std::max(0.01f, settings.cellSize);
    cfg.ch = std::max(0.01f, settings.cellHeight);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Each pass makes cells 1.5 times wider and so cuts their number by about 2.25. A level 600
    // units square at 0.15 has 4000 x 4000 = 16 million cells; 0.225 gives 7.1 million, and 0.3375
    // gives 1778 x 1778 = 3.2 million, which fits.
    while (static_cast<long>(cfg.width) * cfg.height > kMaxCells) {
        cfg.cs *= 1.5f;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    }
    cfg.walkableSlopeAngle = std::clamp(settings.maxSlope, 0.0f, 89.0f);
    // From here on sizes are in cells, so this must follow the loop that may widen them. Height
    // and radius round up and climb rounds down, which errs towards less walkable ground. With the
    // defaults, 1.8 / 0.1 gives 18 cells of height, 0.4 / 0.1 gives 4 of climb, and 0.3 / 0.15
    // gives 2 of radius.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(settings.maxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(settings.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: at a cell size of 0.15, 64 cells are 1.44 square units and 400
    // cells are 9. Isolated patches below the first are dropped; regions below the second are
    // merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most six vertices per polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        why = "cannot make a heightfield of " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height);
        return false;
    }
    // Triangles start as not walkable, and the marking call changes just those flat enough for the
    // slope limit. Steep ones are still rasterized, so they block the way.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, vf, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, vf, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        why = "cannot rasterize the level";
        return false;
    }
    // The first filter turns some spans walkable and the next two take walkable spans away. Run
    // last, it could bring back spans that the others had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    // Erosion has to come before the regions are built: it pulls the walkable area back from walls
    // by the agent's radius, so a point on the finished mesh is a place for the agent's centre.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        why = "cannot find the walkable regions";
        return false;
    }
    ContourSet cset(rcAllocContourSet());
    PolyMesh pmesh(rcAllocPolyMesh());
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!cset || !pmesh || !dmesh || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
        !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        why = "cannot build the walkable polygons";
        return false;
    }
    if (pmesh->npolys == 0) {
        why = "nothing in it is walkable";
        return false;
    }
    // Detour's default filter passes a polygon when it has at least one flag set. Without this
    // step the flags would all be 0 and no search would find a polygon.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour wants these three in world units, unlike the cell counts in cfg, so they come from
    // the settings again.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        why = "cannot pack the navigation mesh (too many vertices?)";
        return false;
    }
    std::unique_ptr<dtNavMesh, MeshFree> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the packed data once init succeeds. Until then it is
    // ours, so the failure branch frees it.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        why = "cannot open the navigation mesh";
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    // Takes the largest of the three: with 50 reserved and 40 agents enabled the crowd holds 50,
    // with nothing reserved and 10 agents it holds 32.
    const int capacity = std::max({kMinCrowd, s.reserved, static_cast<int>(s.agents.size())});
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), kMaxQueryNodes)) || !crowd ||
        !crowd->init(capacity, kMaxAgentRadius, mesh.get())) {
        why = "cannot set up path finding";
        return false;
    }
    // The caller must have cleared the old state first. Replacing the mesh frees the previous one,
    // and an old query or crowd would still point into it.
    s.mesh = std::move(mesh);
    s.query = std::move(query);
    s.crowd = std::move(crowd);
    s.crowdCapacity = capacity;
    return true;
}

// ---- agents in the crowd ----

bool placed(int index, std::uint64_t builtFor) {
    return index >= 0 && builtFor == nav().generation && nav().crowd != nullptr;
}

dtCrowdAgentParams paramsFor(const NavAgent& a, bool halted) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    // The crowd was initialised for radii up to kMaxAgentRadius, so a larger one is cut down to
    // that.
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = halted ? 0.0f : std::max(0.0f, a.speed);
    // Both ranges scale with the agent's size: a radius of 0.5 looks 6 units around for walls and
    // neighbours, and 15 units ahead to shorten its path.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

/// The point of the mesh nearest `p` within `extents`, or none.
std::optional<std::pair<dtPolyRef, glm::vec3>> nearestOnMesh(const glm::vec3& p, const float* extents) {
    NavState& s = nav();
    // Without a query there is no mesh yet or the bake failed. Infinite or NaN coordinates are
    // turned away before they reach Detour.
    if (!s.query || !finite(p)) return std::nullopt;
    dtPolyRef ref = 0;
    glm::vec3 nearest{0};
    // Detour reports success with a reference of 0 when no polygon lies in the box, so the status
    // alone is not enough.
    if (dtStatusFailed(s.query->findNearestPoly(&p.x, extents, &s.filter, &ref, &nearest.x)) || ref == 0) {
        return std::nullopt;
    }
    return std::make_pair(ref, nearest);
}

void turnTowards(NavAgent& a, const glm::vec3& velocity, float dt) {
    const glm::vec3 v(velocity.x, 0, velocity.z);
    // Below this speed the direction is mostly noise, and following it would make a nearly still
    // agent twitch.
    if (glm::length(v) < 0.05f) return;
    glm::vec3 f = a.transform().forward();
    f.y = 0;
    if (glm::length(f) < 1e-4f) return;
    // Angles are measured around the vertical from +Z. The difference is wrapped to the short way
    // round: facing 170 degrees and walking towards -170 gives -340, which becomes +20.
    float delta = std::atan2(v.x, v.z) - std::atan2(f.x, f.z);
    while (delta > glm::pi<float>()) delta -= glm::two_pi<float>();
    while (delta < -glm::pi<float>()) delta += glm::two_pi<float>();
    // Limits the turn in one step: 120 degrees per second over 0.02 seconds allows 2.4 degrees.
    const float most = glm::radians(std::max(0.0f, a.angularSpeed)) * dt;
    delta = std::clamp(delta, -most, most);
    a.transform().setRotation(glm::angleAxis(delta, glm::vec3(0, 1, 0)) * a.transform().rotation());
}

} // namespace

// ---- surfaces ----

void NavMeshSurface::read(const FieldReader& f) {
    agentRadius = f.getFloat("agentRadius", agentRadius);
    agentHeight = f.getFloat("agentHeight", agentHeight);
    maxClimb = f.getFloat("maxClimb", maxClimb);
    maxSlope = f.getFloat("maxSlope", maxSlope);
    cellSize = f.getFloat("cellSize", cellSize);
    cellHeight = f.getFloat("cellHeight", cellHeight);
    layerMask = f.getLayerMask("layers", layerMask);
    // Written as !(x >= 0) and not x < 0 so that NaN is reported as well.
    if (!(agentRadius >= 0) || !(agentHeight > 0) || !(maxClimb >= 0)) {
        f.fail("'agentRadius' and 'maxClimb' should be 0 or more and 'agentHeight' positive");
    }
    if (!(maxSlope >= 0 && maxSlope < 90)) f.fail("'maxSlope' should be 0 to 89 degrees");
    if (!(cellSize > 0) || !(cellHeight > 0)) f.fail("'cellSize' and 'cellHeight' should be positive");
}

void NavMeshSurface::Awake() { Navigation::ensureInstalled(); }
// Setting a flag is enough: however many surfaces a scene enables while loading, the next use
// bakes them all at once.
void NavMeshSurface::OnEnable() { Navigation::markDirty(); }
void NavMeshSurface::OnDisable() { Navigation::markDirty(); }

// ---- agents ----

NavAgent::~NavAgent() {
    // The list holds plain pointers, so an entry left behind would be followed by the next step or
    // clear.
    auto& list = nav().agents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NavAgent::read(const FieldReader& f) {
    speed = f.getFloat("speed", speed);
    angularSpeed = f.getFloat("angularSpeed", angularSpeed);
    acceleration = f.getFloat("acceleration", acceleration);
    stoppingDistance = f.getFloat("stoppingDistance", stoppingDistance);
    radius = f.getFloat("radius", radius);
    height = f.getFloat("height", height);
    baseOffset = f.getFloat("baseOffset", baseOffset);
    updatePosition = f.getBool("updatePosition", updatePosition);
    updateRotation = f.getBool("updateRotation", updateRotation);
    if (!(speed >= 0) || !(angularSpeed >= 0) || !(acceleration >= 0) || !(stoppingDistance >= 0)) {
        f.fail("'speed', 'angularSpeed', 'acceleration' and 'stoppingDistance' should be 0 or more");
    }
    if (!(radius > 0) || !(height > 0)) f.fail("'radius' and 'height' should be positive");
}

void NavAgent::Awake() { Navigation::ensureInstalled(); }

void NavAgent::OnEnable() {
    auto& list = nav().agents;
    // A second entry for the same agent would have it handled twice in a step. The crowd slot is
    // not taken here; that waits for the first destination or the next step, when the mesh can be
    // baked.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    index_ = -1;
    hasDestination_ = false;
}

void NavAgent::OnDisable() {
    NavState& s = nav();
    // A slot from a dropped mesh is skipped, since its number may now belong to another agent.
    // This has to run before index_ is reset.
    if (placed(index_, builtFor_)) s.crowd->removeAgent(index_);
    index_ = -1;
    hasDestination_ = false;
    s.agents.erase(std::remove(s.agents.begin(), s.agents.end(), this), s.agents.end());
}

namespace {

/// Puts the agent into the crowd where its object stands. False (reported once) off the mesh.
bool placeAgent(NavAgent& a, int& index, std::uint64_t& builtFor, glm::vec3& placedAt, bool& warned) {
    NavState& s = nav();
    if (!s.crowd) return false;
    const glm::vec3 at = a.transform().position() - offsetOf(a);
    const auto spot = nearestOnMesh(at, kSearchExtents);
    if (!spot) {
        if (!warned) Log::warn("NavAgent on " + a.gameObject().name + ": no navigation mesh near " + describe(at));
        warned = true;
        return false;
    }
    const dtCrowdAgentParams params = paramsFor(a, a.isStopped);
    int slot = s.crowd->addAgent(&spot->second.x, &params);
    // A full crowd returns -1. Doubling its capacity, say from 32 to 64, replaces s.crowd, so the
    // second try must go through s.crowd again.
    if (slot < 0 && Navigation::makeRoomFor(s.crowdCapacity * 2)) slot = s.crowd->addAgent(&spot->second.x, &params);
    if (slot < 0) {
        if (!warned) Log::error("NavAgent on " + a.gameObject().name + ": the crowd cannot take more agents");
        warned = true;
        return false;
    }
    index = slot;
    builtFor = s.generation;
    placedAt = at;  // where the object is: the first step brings it onto the mesh
    warned = false;
    return true;
}

} // namespace

bool NavAgent::setDestination(const glm::vec3& target) {
    ensureBaked();
    // The target is remembered even when the call fails, so destination() returns the last point
    // asked for. The flag below goes up only after the crowd has accepted a request.
    destination_ = target;
    hasDestination_ = false;
    if (!isActiveAndEnabled() || !finite(target)) return false;
    if (!placed(index_, builtFor_) && !placeAgent(*this, index_, builtFor_, placedAt_, warnedOffMesh_)) return false;
    NavState& s = nav();
    const auto spot = nearestOnMesh(target, kSearchExtents);
    if (!spot) {
        // Without this the agent would carry on towards its previous target.
        s.crowd->resetMoveTarget(index_);
        return false;
    }
    // This only queues the request. The crowd works out the path in later updates, and until then
    // pathPending() is true.
    s.crowd->requestMoveTarget(index_, spot->first, &spot->second.x);
    hasDestination_ = true;
    return true;
}

void NavAgent::resetPath() {
    if (placed(index_, builtFor_)) nav().crowd->resetMoveTarget(index_);
    hasDestination_ = false;
}

bool NavAgent::warp(const glm::vec3& position) {
    ensureBaked();
    hasDestination_ = false;
    if (!isActiveAndEnabled() || !finite(position)) return false;
    NavState& s = nav();
    // The new spot is looked up before the slot is given up, so the object does not move if no
    // mesh is near.
    const auto spot = nearestOnMesh(position - offsetOf(*this), kSearchExtents);
    if (!spot) return false;
    if (placed(index_, builtFor_)) s.crowd->removeAgent(index_);
    index_ = -1;
    // The object moves first because placeAgent reads its position from the transform. Placed this
    // way, the next step finds object and agent in agreement and does not place it again.
    transform().setPosition(spot->second + offsetOf(*this));
    return placeAgent(*this, index_, builtFor_, placedAt_, warnedOffMesh_);
}

glm::vec3 NavAgent::nextPosition() const {
    if (!placed(index_, builtFor_)) return transform().position() - offsetOf(*this);
    const dtCrowdAgent* ag = nav().crowd->getAgent(index_);
    return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

glm::vec3 NavAgent::velocity() const {
    if (!placed(index_, builtFor_)) return glm::vec3(0);
    const dtCrowdAgent* ag = nav().crowd->getAgent(index_);
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

bool NavAgent::pathPending() const {
    if (!hasDestination_ || !placed(index_, builtFor_)) return false;
    const unsigned char state = nav().crowd->getAgent(index_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// A target the crowd has given up on is neither pending nor valid, so both queries then return
// false.
bool NavAgent::hasPath() const {
    if (!hasDestination_ || !placed(index_, builtFor_)) return false;
    return nav().crowd->getAgent(index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavAgent::isOnNavMesh() const { return placed(index_, builtFor_); }

float NavAgent::remainingDistance() const {
    if (!hasDestination_ || !placed(index_, builtFor_)) return 0;
    NavState& s = nav();
    dtCrowdAgent* ag = s.crowd->getEditableAgent(index_);
    const glm::vec3 from(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(from, destination_);
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef polys[kMaxCorners];
    // Adds up the legs from the agent through each corner: with corners 3 and then 4 units further
    // on, the result is 7. The list holds up to 32 corners, and the flag on the last one tells
    // whether it is the end of the path.
    const int n = ag->corridor.findCorners(corners, flags, polys, kMaxCorners, s.query.get(), &s.filter);
    const float* target = ag->corridor.getTarget();
    const glm::vec3 end(target[0], target[1], target[2]);
    float total = 0;
    glm::vec3 at = from;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 c(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
        total += glm::distance(at, c);
        at = c;
    }
    // Past the corners we could list: straight on to the end.
    if (n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END) == 0) total += glm::distance(at, end);
    return total;
}

// ---- the navigation ----

void Navigation::ensureInstalled() {
    NavState& s = nav();
    if (!s.hooks.expired()) return;
    // The two hooks hold copies of the token and the shared state holds only a weak reference.
    // When the engine lets go of the hooks the token dies, and the next call here installs them
    // again.
    auto token = std::make_shared<int>(0);
    s.hooks = token;
    Engine::onAfterFixedStep([token] {
        (void)token;
        Navigation::update(Time::deltaTime);
    });
    Engine::onSceneUnloaded([token] {
        (void)token;
        Navigation::clear();
        // The next scene's surfaces bake their own mesh, and its game sizes its own crowd.
        nav().dirty = true;
        nav().reserved = 0;
    });
}

void Navigation::markDirty() { nav().dirty = true; }

void Navigation::clear() {
    NavState& s = nav();
    // The crowd and the query point into the mesh, so they go first.
    s.crowd.reset();
    s.query.reset();
    s.mesh.reset();
    // A higher generation makes slots and failed tries from the old mesh stale, so agents get a
    // fresh attempt on the next one.
    ++s.generation;
    // Agents keep their destinations: placed on the next mesh, they ask for them again.
    for (NavAgent* a : s.agents) a->index_ = -1;
}

void Navigation::reset() {
    clear();
    nav().reserved = 0;
    nav().dirty = true;
}

bool Navigation::bake() {
    NavState& s = nav();
    // Lowered before the work starts, so calls made during the bake do not start another.
    s.dirty = false;
    clear();
    std::vector<NavMeshSurface*> surfaces;
    for (NavMeshSurface* surface : Engine::findComponents<NavMeshSurface>()) {
        if (surface->isActiveAndEnabled()) surfaces.push_back(surface);
    }
    if (surfaces.empty()) return false;
    std::vector<glm::vec3> verts;
    std::vector<int> tris;
    std::set<const Collider*> seen;
    for (const NavMeshSurface* surface : surfaces) {
        std::vector<Collider*> colliders;
        surface->gameObject().getComponentsInChildren<Collider>(colliders);
        for (const Collider* c : colliders) {
            if (!seen.insert(c).second || !c->isActiveAndEnabled() || !c->inWorld() || c->isTrigger) continue;
            // Bodies that move are not level geometry.
            if (dynamic_cast<const CharacterController*>(c) != nullptr) continue;
            if (c->gameObject().getComponentInParent<NavAgent>() != nullptr) continue;
            if (!onLayers(c->gameObject().layer, surface->layerMask)) continue;
            c->triangulate(verts, tris);
        }
    }
    const std::string where = "navigation mesh of '" + surfaces.front()->gameObject().name + "'";
    if (tris.empty()) {
        Log::warn(where + ": no solid colliders under it to bake");
        return false;
    }
    std::string why;
    if (!buildMesh(verts, tris, *surfaces.front(), why)) {
        Log::error(where + ": " + why);
        clear();
        return false;
    }
    return true;
}

bool Navigation::hasNavMesh() {
    ensureBaked();
    return nav().mesh != nullptr;
}

std::optional<glm::vec3> Navigation::samplePosition(const glm::vec3& position, float maxDistance) {
    ensureBaked();
    if (!(maxDistance > 0) || !std::isfinite(maxDistance)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    const auto spot = nearestOnMesh(position, extents);
    // The search box has corners 1.73 times maxDistance away, so a hit there can still be too far:
    // with maxDistance 1, a point 0.9 off in both x and z is 1.27 away and is refused.
    if (!spot || glm::distance(spot->second, position) > maxDistance) return std::nullopt;
    return spot->second;
}

std::vector<glm::vec3> Navigation::calculatePath(const glm::vec3& from, const glm::vec3& to) {
    ensureBaked();
    NavState& s = nav();
    const auto start = nearestOnMesh(from, kSearchExtents);
    const auto end = nearestOnMesh(to, kSearchExtents);
    if (!start || !end) return {};
    dtPolyRef path[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(s.query->findPath(start->first, end->first, &start->second.x, &end->second.x, &s.filter, path,
                                         &count, kMaxPathPolys)) ||
        count == 0) {
        return {};
    }
    // A path that stops short of the goal is no way there.
    if (path[count - 1] != end->first) return {};
    float points[kMaxPathPolys * 3];
    int pointCount = 0;
    if (dtStatusFailed(s.query->findStraightPath(&start->second.x, &end->second.x, path, count, points, nullptr,
                                                 nullptr, &pointCount, kMaxPathPolys))) {
        return {};
    }
    std::vector<glm::vec3> out;
    for (int i = 0; i < pointCount; ++i) out.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    return out;
}

bool Navigation::makeRoomFor(int count) {
    NavState& s = nav();
    // Recorded even when no crowd exists, so that the next bake builds one this big. Growth by
    // doubling passes through here too and is kept in the same way.
    s.reserved = std::max(s.reserved, count);
    if (!s.crowd || count <= s.crowdCapacity) return false;
    std::unique_ptr<dtCrowd, CrowdFree> bigger(dtAllocCrowd());
    if (!bigger || !bigger->init(count, kMaxAgentRadius, s.mesh.get())) return false;
    // The old crowd has to live until the loop is done, because the agents' positions are read
    // from it. The mesh stays the same, so the generation does not change.
    const std::unique_ptr<dtCrowd, CrowdFree> old = std::move(s.crowd);
    s.crowd = std::move(bigger);
    s.crowdCapacity = count;
    // Every placed agent takes the same spot in the new crowd and asks again for its destination.
    for (NavAgent* a : s.agents) {
        if (a->index_ < 0 || a->builtFor_ != s.generation) continue;
        const dtCrowdAgentParams params = paramsFor(*a, a->isStopped);
        a->index_ = s.crowd->addAgent(old->getAgent(a->index_)->npos, &params);
        if (a->index_ >= 0 && a->hasDestination_) a->setDestination(a->destination_);
    }
    return true;
}

// The stored number outlives a dropped crowd, hence the check for one.
int Navigation::crowdCapacity() { return nav().crowd ? nav().crowdCapacity : 0; }

void Navigation::update(float dt) {
    ensureBaked();
    NavState& s = nav();
    if (!s.crowd || !(dt > 0) || !std::isfinite(dt)) return;
    // The loops walk a copy, so that a change to the shared list cannot upset the iteration.
    const std::vector<NavAgent*> agents = s.agents;
    for (NavAgent* a : agents) {
        if (!placed(a->index_, a->builtFor_)) {
            // One try per spot and mesh: an agent left off the mesh waits until it is moved.
            const glm::vec3 objectAt = a->transform().position() - offsetOf(*a);
            // Without this an agent standing off the mesh would repeat the same failing search
            // every step. Moving by more than 0.001 units or a new mesh allows another try.
            if (a->triedFor_ == s.generation && glm::distance(objectAt, a->triedAt_) <= 1e-3f) continue;
            a->triedFor_ = s.generation;
            a->triedAt_ = objectAt;
            if (!placeAgent(*a, a->index_, a->builtFor_, a->placedAt_, a->warnedOffMesh_)) continue;
            if (a->hasDestination_) a->setDestination(a->destination_);
        }
        // Moved from outside since the last step: start from there, still bound where it was.
        const glm::vec3 objectAt = a->transform().position() - offsetOf(*a);
        // placedAt_ is where this code last left the object, so a difference means something else
        // moved it. With updatePosition off the two are meant to drift apart, and the test is
        // skipped.
        if (a->updatePosition && glm::distance(objectAt, a->placedAt_) > 1e-3f) {
            const bool going = a->hasDestination_;
            const glm::vec3 target = a->destination_;
            s.crowd->removeAgent(a->index_);
            a->index_ = -1;
            if (!placeAgent(*a, a->index_, a->builtFor_, a->placedAt_, a->warnedOffMesh_)) continue;
            // The new slot starts without a path, so the destination has to be requested again.
            if (going) a->setDestination(target);
        }
        // A destination asked for again this step is still pending: its straight distance counts.
        bool halt = a->isStopped;
        if (a->stoppingDistance > 0 && a->hasDestination_ && a->remainingDistance() <= a->stoppingDistance) halt = true;
        // Sent every step, so changes to speed, radius or isStopped take effect at the next one.
        const dtCrowdAgentParams params = paramsFor(*a, halt);
        s.crowd->updateAgentParameters(a->index_, &params);
        if (halt) {
            dtCrowdAgent* ag = s.crowd->getEditableAgent(a->index_);
            // A top speed of 0 alone would let the agent brake at its acceleration: from 3.5 units
            // per second at 20, it would slide about 0.3 units further.
            dtVset(ag->vel, 0, 0, 0);
            dtVset(ag->dvel, 0, 0, 0);
            dtVset(ag->nvel, 0, 0, 0);
        }
    }
    s.crowd->update(dt, nullptr);
    for (NavAgent* a : agents) {
        // Agents that could not be placed above have no slot to read.
        if (!a->isActiveAndEnabled() || !placed(a->index_, a->builtFor_)) continue;
        const dtCrowdAgent* ag = s.crowd->getAgent(a->index_);
        const glm::vec3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
        if (a->updatePosition) {
            a->transform().setPosition(at + offsetOf(*a));
            // Must go along with the line above. Otherwise the next step would take the agent's
            // own movement for a push from outside, and place it and request its path anew each
            // time.
            a->placedAt_ = at;
        }
        if (a->updateRotation) turnTowards(*a, glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]), dt);
    }
}

int Navigation::agentCount() {
    int n = 0;
    // Counts agents that hold a slot in the current crowd; enabled ones still waiting for a mesh
    // are left out.
    for (const NavAgent* a : nav().agents) n += placed(a->index_, a->builtFor_) ? 1 : 0;
    return n;
}

} // namespace platform
