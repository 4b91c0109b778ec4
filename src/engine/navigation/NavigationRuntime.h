#pragma once
// What binds the navigation components to the backend: each surface's mesh and crowd, the
// surface in use, and the table of enabled agents.
//
// An agent is registered from OnEnable to OnDisable. It walks in the crowd of the active
// surface; with no active surface it waits unplaced and is added to the crowd of the next
// surface that builds. When another surface becomes active, agents move over to its crowd
// where they stand and keep their destination.
//
// Transforms: whenever the crowd moves an agent (walking, pushed aside, placed again by a
// rebuild) its position plus the base offset is written to the object. When game code moved
// the object instead, the agent follows it: it is teleported there (onto the mesh), a walking
// agent plans again from there to its destination, and the object stays where the game put
// it. Turning an object is not a move.
//
// Crowd room: ReserveAgents sets how many agents the game expects at once (from its level
// data); every crowd makes that room when it becomes active, and a crowd grows on its own
// when more come. An agent the crowd still cannot take waits unplaced where its object
// stands and joins at a later navigation update.
#include <cstdint>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "platform/Navigation.h"

namespace rollway::nav {

class SurfaceState {
public:
    SurfaceState();
    SurfaceState(const SurfaceState&) = delete;
    SurfaceState& operator=(const SurfaceState&) = delete;

    const uint32_t serial;  // never 0, never reused
    NavMesh mesh;
    NavCrowd crowd{mesh};  // declared after the mesh it walks, so it goes first
    // The collected soup, kept so a rebuild reuses the memory.
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
};

struct AgentSlot {
    Ref<NavMeshAgent> agent;
    AgentId crowdId = kNoAgent;
    uint32_t surfaceSerial = 0;     // the surface whose crowd holds crowdId; 0: none
    uint32_t transformVersion = 0;  // the object's transform version when last synced
    Vector3 objectPosition{};       // the object's position when last synced
    Vector3 crowdPosition{};        // the crowd's position of the agent when last synced
    bool used = false;
    bool refused = false;           // the crowd could not take it (told once)
};

class NavigationRuntime {
public:
    static NavigationRuntime& Get();

    NavMeshSurface* ActiveSurface() const { return m_active.Get(); }
    // The active surface's state; null without an active surface.
    SurfaceState* ActiveState() const;
    // Makes the surface the active one: agents of the previous surface move over, unplaced
    // agents are added. Call after its mesh was built.
    void Activate(NavMeshSurface& surface);
    // The surface is going away: its agents wait unplaced for the next surface.
    void Forget(NavMeshSurface& surface);

    // Adds the agent (its _agentId becomes its slot) and places it when there is a surface.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // The agent's slot; null when it is not registered.
    AgentSlot* SlotOf(const NavMeshAgent& agent);
    // The crowd holding the slot's agent; null when it is not placed in the active crowd.
    NavCrowd* CrowdOf(const AgentSlot& slot) const;
    // Where the agent stands: the crowd's position, or the object's position less the base
    // offset when it is not in the crowd or game code moved the object since the last sync.
    Vector3 AgentPosition(const AgentSlot& slot) const;
    // Takes over a move of the agent's object by game code (see the top of this file).
    void FollowMovedObject(AgentSlot& slot);
    // Writes the crowd's position to the object and records it as synced.
    void WriteObject(AgentSlot& slot);
    // Agents (placed in the active crowd) for diagnostics and tests.
    int PlacedAgentCount() const;
    // Room for this many agents at once (at most kMaxReservedAgents, so a wild count in the
    // data cannot take the memory) in the active crowd and in every crowd activated later.
    static constexpr int kMaxReservedAgents = 2048;
    void ReserveAgents(int count);
    int ReservedAgents() const { return m_reservedAgents; }

    // One navigation update: hand-made moves, the crowd step by dt, positions written back.
    void Step(float dt);
    // Frees slots whose agent was deleted without being disabled (a world torn down).
    void ReleaseDeadSlots();

private:
    // Puts the slot's agent into the state's crowd at position (a log line when it is full).
    void Add(AgentSlot& slot, SurfaceState& state, Vector3 position);
    void Release(uint32_t index);

    Ref<NavMeshSurface> m_active;
    std::vector<AgentSlot> m_slots;
    std::vector<uint32_t> m_free;  // indexes of unused slots
    int m_reservedAgents = 0;
};

}  // namespace rollway::nav
