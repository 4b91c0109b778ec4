#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourPathQueue.h>

#include <cmath>
#include <cstring>

namespace rollway::nav {
namespace {

constexpr int kMaxIndexBits = 16;
static_assert(NavCrowd::kMaxCapacity == (1 << kMaxIndexBits) - 1);
constexpr int kPriorityBands = 4;
// The crowd gives every corridor room for 256 polygons and needs one spare.
constexpr int kMaxCorridorPolys = 255;

int ClampPriority(int priority) { return priority < 0 ? 0 : (priority > 99 ? 99 : priority); }

// Detour adds the separation push (up to the weight, in world units per second) to the
// velocity towards the next corner. A push as strong as the agent's own speed can cancel
// that velocity: next to a wall, a neighbour standing still (which never moves away) then
// holds the agent against the wall for good. So the weight is a fraction of the agent's
// speed, below 1: neighbours slow and bend a walk but cannot stop it.
constexpr float kLeastSeparation = 0.15f;  // of the speed, at priority 0
constexpr float kMostSeparation = 0.9f;    // of the speed, at priority 99

// Uses p.maxSpeed: call again when the speed changes.
void ApplyPriority(dtCrowdAgentParams& p, int priority) {
    priority = ClampPriority(priority);
    const float share = kLeastSeparation + (kMostSeparation - kLeastSeparation) * static_cast<float>(priority) / 99.0f;
    p.separationWeight = share * p.maxSpeed;
    p.obstacleAvoidanceType = static_cast<unsigned char>(priority * kPriorityBands / 100);
}

bool Usable(const AgentParams& a) {
    return a.radius > 0.0f && std::isfinite(a.radius) && a.height > 0.0f && std::isfinite(a.height) &&
           a.speed >= 0.0f && std::isfinite(a.speed) && a.acceleration >= 0.0f && std::isfinite(a.acceleration);
}

dtCrowdAgentParams MakeParams(const AgentParams& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12.0f;
    p.pathOptimizationRange = a.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.queryFilterType = 0;
    ApplyPriority(p, a.priority);
    return p;
}

void Stop(dtCrowdAgent& ag) {
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.disp, 0, 0, 0);
    ag.desiredSpeed = 0.0f;
    ag.ncorners = 0;
}

void DropTarget(dtCrowdAgent& ag) {
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    ag.targetRef = 0;
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0.0f;
    ag.partial = false;
}

// Everything an agent walks with, into a fresh agent of another crowd with the same index.
// The local boundary is gathered again at the next update; a path request waiting in the
// old crowd's queue is asked for again.
void CopyMotion(const dtCrowdAgent& from, dtCrowdAgent& to) {
    to.state = from.state;
    to.partial = from.partial;
    to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
    if (from.corridor.getPathCount() > 0)
        to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
    to.boundary.reset();
    to.topologyOptTime = from.topologyOptTime;
    std::memcpy(to.neis, from.neis, sizeof to.neis);
    to.nneis = from.nneis;
    to.desiredSpeed = from.desiredSpeed;
    dtVcopy(to.npos, from.npos);
    dtVcopy(to.disp, from.disp);
    dtVcopy(to.dvel, from.dvel);
    dtVcopy(to.nvel, from.nvel);
    dtVcopy(to.vel, from.vel);
    std::memcpy(to.cornerVerts, from.cornerVerts, sizeof to.cornerVerts);
    std::memcpy(to.cornerFlags, from.cornerFlags, sizeof to.cornerFlags);
    std::memcpy(to.cornerPolys, from.cornerPolys, sizeof to.cornerPolys);
    to.ncorners = from.ncorners;
    to.targetState = from.targetState;
    if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
        to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    to.targetRef = from.targetRef;
    dtVcopy(to.targetPos, from.targetPos);
    to.targetPathqRef = DT_PATHQ_INVALID;
    to.targetReplan = from.targetReplan;
    to.targetReplanTime = from.targetReplanTime;
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius)
    : m_mesh(mesh), m_maxAgentRadius(maxAgentRadius) {
    if (capacity < 1) capacity = 1;
    if (capacity > kMaxCapacity) capacity = kMaxCapacity;
    m_meshVersion = mesh.Version();
    m_crowd = MakeCrowd(capacity);
    if (m_crowd) m_slots.resize(static_cast<size_t>(capacity));
}

dtCrowd* NavCrowd::MakeCrowd(int capacity) const {
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !m_mesh.DetourMesh() || !crowd->init(capacity, m_maxAgentRadius, m_mesh.DetourMesh())) {
        dtFreeCrowd(crowd);
        return nullptr;
    }
    for (int band = 0; band < kPriorityBands; ++band) {
        dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(band);
        // One pass of 11 sampled velocities (5 directions, 2 rings). A second, refining pass
        // cost about a tenth of a 300-unit frame and changed little in how a queue walks.
        p.velBias = 0.5f;
        p.adaptiveDivs = 5;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 1;
        p.weightDesVel = 3.0f - 0.5f * static_cast<float>(band);
        crowd->setObstacleAvoidanceParams(band, &p);
    }
    return crowd;
}

bool NavCrowd::Reserve(int capacity) { return capacity <= Capacity() || Grow(capacity); }

bool NavCrowd::Grow(int capacity) {
    if (!m_crowd) return false;
    if (capacity > kMaxCapacity) capacity = kMaxCapacity;
    const int old = Capacity();
    if (capacity <= old) return false;
    dtCrowd* next = MakeCrowd(capacity);
    if (!next) return false;
    // Detour hands out the lowest free index, so filling the new crowd in order gives every
    // agent its old index (and id); free slots are filled too, then emptied again.
    const dtCrowdAgentParams spare = MakeParams(AgentParams{});
    for (int i = 0; i < old; ++i) {
        const dtCrowdAgent& from = *m_crowd->getAgent(i);
        const bool used = m_slots[static_cast<size_t>(i)].used;
        if (next->addAgent(from.npos, used ? &from.params : &spare) != i) {
            dtFreeCrowd(next);
            return false;
        }
        if (used) CopyMotion(from, *next->getEditableAgent(i));
    }
    for (int i = 0; i < old; ++i)
        if (!m_slots[static_cast<size_t>(i)].used) next->removeAgent(i);
    dtFreeCrowd(m_crowd);
    m_crowd = next;
    m_slots.resize(static_cast<size_t>(capacity));
    return true;
}

NavCrowd::~NavCrowd() { dtFreeCrowd(m_crowd); }

int NavCrowd::Index(AgentId id) const {
    const int index = static_cast<int>(id & 0xffffu) - 1;
    if (index < 0 || index >= static_cast<int>(m_slots.size())) return -1;
    const Slot& slot = m_slots[static_cast<size_t>(index)];
    return slot.used && slot.generation == (id >> kMaxIndexBits) ? index : -1;
}

bool NavCrowd::Contains(AgentId id) const { return Index(id) >= 0; }

AgentId NavCrowd::AddAgent(Vector3 position, const AgentParams& params) {
    if (!m_crowd || !Usable(params)) return kNoAgent;
    SyncWithMesh();
    if (m_count >= Capacity() && !Grow(2 * Capacity())) return kNoAgent;
    float p[3];
    m_mesh.ToMesh(position, p);
    const dtCrowdAgentParams crowdParams = MakeParams(params);
    const int index = m_crowd->addAgent(p, &crowdParams);
    if (index < 0) return kNoAgent;
    Slot& slot = m_slots[static_cast<size_t>(index)];
    slot.used = true;
    slot.priority = ClampPriority(params.priority);
    ++m_count;
    Place(index, position);
    return (static_cast<AgentId>(slot.generation) << kMaxIndexBits) | static_cast<AgentId>(index + 1);
}

bool NavCrowd::RemoveAgent(AgentId id) {
    const int index = Index(id);
    if (index < 0) return false;
    m_crowd->removeAgent(index);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    const uint16_t generation = static_cast<uint16_t>(slot.generation + 1);
    slot = Slot{};
    slot.generation = generation;
    --m_count;
    return true;
}

bool NavCrowd::Place(int index, Vector3 position) {
    Slot& slot = m_slots[static_cast<size_t>(index)];
    dtCrowdAgent& ag = *m_crowd->getEditableAgent(index);
    slot.position = position;
    slot.hasDestination = false;
    const float tolerance = m_mesh.Settings().agentPlacementTolerance;
    const float extents[3] = {tolerance, tolerance, tolerance};
    float p[3], nearest[3];
    m_mesh.ToMesh(position, p);
    dtPolyRef ref = 0;
    if (m_mesh.Project(p, extents, ref, nearest) && dtVdistSqr(nearest, p) > tolerance * tolerance) ref = 0;
    if (ref == 0) dtVcopy(nearest, p);
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    ag.topologyOptTime = 0.0f;
    ag.nneis = 0;
    dtVcopy(ag.npos, nearest);
    Stop(ag);
    DropTarget(ag);
    ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    slot.onMesh = ref != 0;
    return slot.onMesh;
}

bool NavCrowd::Plan(int index, Vector3 destination) {
    Slot& slot = m_slots[static_cast<size_t>(index)];
    dtCrowdAgent& ag = *m_crowd->getEditableAgent(index);
    if (!slot.onMesh) return false;
    const float tolerance = m_mesh.Settings().agentPlacementTolerance;
    const float extents[3] = {tolerance, tolerance, tolerance};
    float target[3], endPt[3];
    m_mesh.ToMesh(destination, target);
    dtPolyRef endRef = 0;
    if (!m_mesh.Project(target, extents, endRef, endPt) || dtVdistSqr(endPt, target) > tolerance * tolerance)
        return false;

    dtNavMeshQuery& query = *m_mesh.DetourQuery();
    int count = 0;
    dtStatus status = query.findPath(ag.corridor.getFirstPoly(), endRef, ag.npos, endPt, &m_mesh.Filter(),
                                     m_path.data(), &count, kMaxCorridorPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    const dtPolyRef last = m_path[static_cast<size_t>(count - 1)];
    // An unreachable end is replaced by the nearest point of the last polygon reached; the
    // target is then that polygon, so the crowd does not keep replanning towards the old one.
    float reached[3];
    dtVcopy(reached, endPt);
    if (last != endRef) query.closestPointOnPoly(last, endPt, reached, nullptr);
    ag.corridor.setCorridor(reached, m_path.data(), count);
    ag.boundary.reset();
    DropTarget(ag);
    ag.partial = last != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    ag.targetRef = last;
    dtVcopy(ag.targetPos, reached);
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    slot.hasDestination = true;
    slot.destination = destination;
    return true;
}

void NavCrowd::SyncWithMesh() {
    if (!m_crowd || m_meshVersion == m_mesh.Version()) return;
    m_meshVersion = m_mesh.Version();
    for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        if (!slot.used) continue;
        const dtCrowdAgent& ag = *m_crowd->getAgent(i);
        const Vector3 at = slot.onMesh ? m_mesh.FromMesh(ag.npos) : slot.position;
        const bool replan = slot.hasDestination;
        const Vector3 destination = slot.destination;
        if (Place(i, at) && replan) Plan(i, destination);
    }
}

bool NavCrowd::Teleport(AgentId id, Vector3 position) {
    const int index = Index(id);
    if (index < 0) return false;
    SyncWithMesh();
    return Place(index, position);
}

bool NavCrowd::IsOnMesh(AgentId id) const {
    const int index = Index(id);
    return index >= 0 && m_slots[static_cast<size_t>(index)].onMesh;
}

bool NavCrowd::SetDestination(AgentId id, Vector3 point) {
    const int index = Index(id);
    if (index < 0) return false;
    SyncWithMesh();
    return Plan(index, point);
}

bool NavCrowd::ClearPath(AgentId id) {
    const int index = Index(id);
    if (index < 0) return false;
    SyncWithMesh();
    Slot& slot = m_slots[static_cast<size_t>(index)];
    dtCrowdAgent& ag = *m_crowd->getEditableAgent(index);
    slot.hasDestination = false;
    if (slot.onMesh) ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
    Stop(ag);
    DropTarget(ag);
    return true;
}

bool NavCrowd::SetSpeed(AgentId id, float speed) {
    const int index = Index(id);
    if (index < 0 || !(speed >= 0.0f) || !std::isfinite(speed)) return false;
    dtCrowdAgentParams p = m_crowd->getAgent(index)->params;
    p.maxSpeed = speed;
    ApplyPriority(p, m_slots[static_cast<size_t>(index)].priority);
    m_crowd->updateAgentParameters(index, &p);
    return true;
}

bool NavCrowd::SetPriority(AgentId id, int priority) {
    const int index = Index(id);
    if (index < 0) return false;
    dtCrowdAgentParams p = m_crowd->getAgent(index)->params;
    m_slots[static_cast<size_t>(index)].priority = ClampPriority(priority);
    ApplyPriority(p, priority);
    m_crowd->updateAgentParameters(index, &p);
    return true;
}

Vector3 NavCrowd::GetPosition(AgentId id) const {
    const int index = Index(id);
    if (index < 0) return {};
    const Slot& slot = m_slots[static_cast<size_t>(index)];
    return slot.onMesh ? m_mesh.FromMesh(m_crowd->getAgent(index)->npos) : slot.position;
}

Vector3 NavCrowd::GetVelocity(AgentId id) const {
    const int index = Index(id);
    if (index < 0) return {};
    const float* v = m_crowd->getAgent(index)->vel;
    return {v[0], v[1], v[2]};
}

bool NavCrowd::HasPath(AgentId id) {
    const int index = Index(id);
    if (index < 0) return false;
    SyncWithMesh();
    return m_slots[static_cast<size_t>(index)].onMesh &&
           m_crowd->getAgent(index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavCrowd::RemainingDistance(AgentId id) {
    if (!HasPath(id)) return 0.0f;
    const dtCrowdAgent& ag = *m_crowd->getAgent(Index(id));
    int count = 0;
    const dtStatus status = m_mesh.DetourQuery()->findStraightPath(
        ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(), ag.corridor.getPathCount(), m_straight.data(),
        nullptr, nullptr, &count, NavMesh::kMaxPathPolys, 0);
    if (dtStatusFailed(status)) return 0.0f;
    float length = 0.0f;
    for (int i = 1; i < count; ++i)
        length += dtVdist(&m_straight[static_cast<size_t>(i - 1) * 3], &m_straight[static_cast<size_t>(i) * 3]);
    return length;
}

void NavCrowd::Update(float dt) {
    if (!m_crowd) return;
    SyncWithMesh();
    // The crowd also pushes overlapping agents apart, which must not happen while time stands still.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // Avoidance also treats the mesh border as a wall one radius out, on a mesh already shrunk
    // by the radius: a lone agent then stalls and jitters short of a target near the border.
    // It only matters with other agents near (last step's neighbours), so it is on just then.
    for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
        if (!m_slots[static_cast<size_t>(i)].onMesh) continue;
        dtCrowdAgent& ag = *m_crowd->getEditableAgent(i);
        if (ag.nneis > 0) ag.params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else ag.params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    }
    m_crowd->update(dt, nullptr);
}

}  // namespace rollway::nav
