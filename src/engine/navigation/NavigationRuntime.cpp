/*
 * Keeps a table of agent slots and ties each to a crowd through its crowd id and surface serial;
 * CrowdOf honours the pair only while the serial is the active surface's. Register, Activate and
 * Step place agents through Add, while Forget and Release take them out. Step runs in a fixed
 * order: object moves made by game code go into the crowd, the crowd advances, then its moves go
 * back to the objects. Both directions compare against positions stored in the slot at the last
 * sync, so a write one way is not mistaken for a move the other way.
 */
#include "engine/navigation/NavigationRuntime.h"

#include <string>

#include "platform/Log.h"

namespace rollway::nav {
namespace {

uint32_t NextSurfaceSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

AgentParams ParamsOf(const NavMeshAgent& agent) {
    AgentParams p;
    p.radius = agent._radius;
    p.height = agent._height;
    p.speed = agent._speed;
    p.acceleration = agent._acceleration;
    p.priority = agent._avoidancePriority;
    return p;
}

// The object sits above the agent's ground point by this much: an object at y 1.5 with a base
// offset of 0.5 joins the crowd at y 1.0, and WriteObject adds the 0.5 back.
Vector3 Offset(const NavMeshAgent& agent) { return {0.0f, agent._baseOffset, 0.0f}; }

// Records the object's pose as seen, so only later moves by game code count as moves.
void RecordObject(AgentSlot& slot, const Transform& t) {
    slot.objectPosition = t.Position();
    slot.transformVersion = t.WorldVersion();
}

}  // namespace

SurfaceState::SurfaceState() : serial(NextSurfaceSerial()) {}

NavigationRuntime& NavigationRuntime::Get() {
    static NavigationRuntime runtime;
    return runtime;
}

SurfaceState* NavigationRuntime::ActiveState() const {
    NavMeshSurface* surface = m_active.Get();
    return surface ? surface->_state.get() : nullptr;
}

void NavigationRuntime::Add(AgentSlot& slot, SurfaceState& state, Vector3 position) {
    NavMeshAgent& agent = *slot.agent;
    slot.crowdId = state.crowd.AddAgent(position, ParamsOf(agent));
    // Serial 0 marks the slot as unplaced, so CrowdOf answers null for a refused agent.
    slot.surfaceSerial = slot.crowdId != kNoAgent ? state.serial : 0;
    if (slot.crowdId == kNoAgent) {
        // Step retries a refused agent on each update while a surface is active, so the flag keeps
        // this to one log line until an add succeeds.
        if (!slot.refused)
            LogError("NavMeshAgent on '" + agent.Name() +
                     "' could not join the crowd (radius, height, speed or acceleration is unusable, or there is "
                     "no room): it waits where it stands");
        slot.refused = true;
    } else {
        slot.refused = false;
        // Read back from the crowd rather than copied from the argument: Step writes the object
        // only when the crowd's position differs from this one, so joining alone does not move the
        // object.
        slot.crowdPosition = state.crowd.GetPosition(slot.crowdId);
    }
    RecordObject(slot, agent.GetTransform());
}

void NavigationRuntime::Activate(NavMeshSurface& surface) {
    SurfaceState* next = surface._state.get();
    if (!next) return;
    NavMeshSurface* previousSurface = m_active.Get();
    // Stays null when the active surface is built again, since its agents are already in the right
    // crowd.
    SurfaceState* previous = previousSurface && previousSurface != &surface ? previousSurface->_state.get() : nullptr;
    m_active = &surface;
    next->crowd.Reserve(m_reservedAgents);
    for (AgentSlot& slot : m_slots) {
        NavMeshAgent* agent = slot.agent.Get();
        if (!slot.used || !agent) continue;
        // Adding an agent this crowd already holds would give it a second entry there.
        if (slot.surfaceSerial == next->serial && next->crowd.Contains(slot.crowdId)) continue;
        if (previous && slot.surfaceSerial == previous->serial && previous->crowd.Contains(slot.crowdId)) {
            // Moves over where it stands and keeps walking.
            const Vector3 at = previous->crowd.GetPosition(slot.crowdId);
            // Position and walking state are read first, because RemoveAgent drops the old entry
            // and Add overwrites crowdId.
            const bool walking = previous->crowd.HasPath(slot.crowdId);
            previous->crowd.RemoveAgent(slot.crowdId);
            Add(slot, *next, at);
            if (walking && slot.crowdId != kNoAgent) next->crowd.SetDestination(slot.crowdId, agent->_destination);
        } else {
            Add(slot, *next, agent->GetTransform().Position() - Offset(*agent));
        }
    }
}

void NavigationRuntime::Forget(NavMeshSurface& surface) {
    SurfaceState* state = surface._state.get();
    if (m_active.Get() == &surface) m_active = nullptr;
    if (!state) return;
    for (AgentSlot& slot : m_slots) {
        // Matches by serial instead of asking CrowdOf, which would answer null now that m_active
        // may be cleared.
        if (!slot.used || slot.surfaceSerial != state->serial) continue;
        state->crowd.RemoveAgent(slot.crowdId);
        slot.crowdId = kNoAgent;
        slot.surfaceSerial = 0;
    }
}

void NavigationRuntime::Register(NavMeshAgent& agent) {
    if (SlotOf(agent)) return;
    // Slots of deleted agents are reclaimed only when the free list runs out, before the table has
    // to grow.
    if (m_free.empty()) ReleaseDeadSlots();
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
        // Releasing a slot during a frame then never allocates.
        m_free.reserve(m_slots.capacity());
    }
    // Taken after emplace_back, which may move the whole table and would leave an earlier
    // reference dangling.
    AgentSlot& slot = m_slots[index];
    slot = AgentSlot{};
    slot.used = true;
    slot.agent = &agent;
    // Ids are the index plus one, so the first slot gives id 1 and 0 means not registered.
    agent._agentId = index + 1;
    if (SurfaceState* state = ActiveState()) Add(slot, *state, agent.GetTransform().Position() - Offset(agent));
    else RecordObject(slot, agent.GetTransform());
}

void NavigationRuntime::Unregister(NavMeshAgent& agent) {
    if (SlotOf(agent)) Release(agent._agentId - 1);
    agent._agentId = 0;
}

void NavigationRuntime::Release(uint32_t index) {
    AgentSlot& slot = m_slots[index];
    // CrowdOf reads only the ids in the slot, so this also works when the agent itself is already
    // deleted.
    if (NavCrowd* crowd = CrowdOf(slot)) crowd->RemoveAgent(slot.crowdId);
    slot = AgentSlot{};
    m_free.push_back(index);
}

void NavigationRuntime::ReleaseDeadSlots() {
    for (uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].used && !m_slots[i].agent) Release(i);
}

AgentSlot* NavigationRuntime::SlotOf(const NavMeshAgent& agent) {
    // An id of 0 wraps round to the largest uint32_t here; the next line rejects it before the
    // index is used.
    const uint32_t index = agent._agentId - 1;
    if (agent._agentId == 0 || index >= m_slots.size()) return nullptr;
    AgentSlot& slot = m_slots[index];
    // An old id may lead to a slot since given to another agent, so the slot must also refer to
    // this very object.
    return slot.used && slot.agent.Get() == &agent ? &slot : nullptr;
}

NavCrowd* NavigationRuntime::CrowdOf(const AgentSlot& slot) const {
    SurfaceState* state = ActiveState();
    return state && slot.crowdId != kNoAgent && slot.surfaceSerial == state->serial ? &state->crowd : nullptr;
}

Vector3 NavigationRuntime::AgentPosition(const AgentSlot& slot) const {
    const NavMeshAgent& agent = *slot.agent;
    const Transform& t = agent.GetTransform();
    NavCrowd* crowd = CrowdOf(slot);
    // The version also changes when the object is turned or scaled, so the position must differ
    // too.
    const bool moved = t.WorldVersion() != slot.transformVersion && !(t.Position() == slot.objectPosition);
    return crowd && !moved ? crowd->GetPosition(slot.crowdId) : t.Position() - Offset(agent);
}

void NavigationRuntime::FollowMovedObject(AgentSlot& slot) {
    const NavMeshAgent& agent = *slot.agent;
    const Transform& t = agent.GetTransform();
    if (t.WorldVersion() == slot.transformVersion) return;
    slot.transformVersion = t.WorldVersion();
    const Vector3 at = t.Position();
    if (at == slot.objectPosition) return;  // turned or scaled only
    slot.objectPosition = at;
    NavCrowd* crowd = CrowdOf(slot);
    if (!crowd) return;
    const bool walking = crowd->HasPath(slot.crowdId);
    crowd->Teleport(slot.crowdId, at - Offset(agent));
    if (walking) crowd->SetDestination(slot.crowdId, agent._destination);
    // Taken after the teleport, so Step sees no crowd move and leaves the object where the game
    // put it, even if the crowd placed the agent slightly elsewhere.
    slot.crowdPosition = crowd->GetPosition(slot.crowdId);
}

void NavigationRuntime::WriteObject(AgentSlot& slot) {
    NavCrowd* crowd = CrowdOf(slot);
    if (!crowd) return;
    NavMeshAgent& agent = *slot.agent;
    slot.crowdPosition = crowd->GetPosition(slot.crowdId);
    Transform& t = agent.GetTransform();
    t.SetPosition(slot.crowdPosition + Offset(agent));
    // Without this, the next Step would take this write for a move by game code and teleport the
    // agent.
    RecordObject(slot, t);
}

int NavigationRuntime::PlacedAgentCount() const {
    int count = 0;
    for (const AgentSlot& slot : m_slots)
        if (slot.used && slot.agent && CrowdOf(slot)) ++count;
    return count;
}

void NavigationRuntime::ReserveAgents(int count) {
    // Clamps to the allowed range: -5 becomes 0 and 5000 becomes 2048. The value is kept for
    // crowds that Activate brings in later.
    m_reservedAgents = count < 0 ? 0 : (count > kMaxReservedAgents ? kMaxReservedAgents : count);
    if (SurfaceState* state = ActiveState()) state->crowd.Reserve(m_reservedAgents);
}

void NavigationRuntime::Step(float dt) {
    SurfaceState* state = ActiveState();
    for (uint32_t i = 0; i < m_slots.size(); ++i) {
        AgentSlot& slot = m_slots[i];
        if (!slot.used) continue;
        if (!slot.agent) Release(i);
        else if (slot.refused && state) Add(slot, *state, slot.agent->GetTransform().Position() - Offset(*slot.agent));
        else FollowMovedObject(slot);
    }
    // Comes after the loop, so dead slots are freed and object moves recorded even with no active
    // surface.
    if (!state) return;
    state->crowd.Update(dt);
    for (AgentSlot& slot : m_slots) {
        if (!slot.used || !CrowdOf(slot)) continue;
        // Only the crowd's own moves are written, so an object placed by hand stays put
        // until the agent walks or is pushed.
        if (state->crowd.GetPosition(slot.crowdId) == slot.crowdPosition) continue;
        WriteObject(slot);
    }
}

}  // namespace rollway::nav
