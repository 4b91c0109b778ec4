#pragma once
// Agents walking a NavMesh together (DetourCrowd): destinations, speeds, avoidance priority,
// teleports. Positions are world positions of the walked surface, like NavMesh's.
//
// Detour knows no avoidance priority. A priority p in 0..99 (lower = more important) is
// emulated by how much an agent gives way: its separation weight grows from 0.15 (p = 0) to
// 0.9 (p = 99) times its speed, and the four priority quarters use avoidance settings whose
// desired-velocity weight falls from 3 to 1.5, so important agents hold their course and the
// others step aside. Staying below the agent's speed, separation never cancels its walk.
// Avoidance runs only for agents that had neighbours in the last step (see Update).
//
// Capacity: the crowd starts with room for the agents its user expects (Reserve) and grows
// when an agent finds it full, moving every agent over with its path and motion, so no
// agent is ever turned away for want of room; ids stay valid across a growth.
#include <DetourCrowd.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "platform/Math.h"

namespace rollway::nav {

struct AgentParams {
    float radius = 0.3f;
    float height = 2.0f;
    float speed = 1.0f;         // world units per second of scaled time
    float acceleration = 8.0f;  // world units per second²
    int priority = 50;          // 0..99, lower = more important
};

// 0 is never a valid agent; a removed agent's id stays invalid when its slot is reused.
using AgentId = uint32_t;
inline constexpr AgentId kNoAgent = 0;

class NavCrowd {
public:
    static constexpr int kDefaultCapacity = 128;
    // Agent ids keep the slot in 16 bits.
    static constexpr int kMaxCapacity = (1 << 16) - 1;

    // The mesh must outlive the crowd. It may be rebuilt at any time: the crowd notices on its
    // next call, places every agent again where it stood and replans its destination.
    explicit NavCrowd(NavMesh& mesh, int capacity = kDefaultCapacity, float maxAgentRadius = 1.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // kNoAgent when the parameters are unusable, or the crowd is full at kMaxCapacity (or
    // cannot get the memory to grow). An agent whose position
    // has no mesh within the placement tolerance waits off the mesh until a teleport or a
    // rebuild finds it one.
    AgentId AddAgent(Vector3 position, const AgentParams& params);
    bool RemoveAgent(AgentId id);
    bool Contains(AgentId id) const;
    int AgentCount() const { return m_count; }
    int Capacity() const { return static_cast<int>(m_slots.size()); }
    // Makes room for this many agents at once now (it never shrinks). False when the room
    // could not be made (the crowd keeps what it had).
    bool Reserve(int capacity);

    // Moves the agent to the mesh point nearest to position and drops its path. False when no
    // mesh lies within the placement tolerance (the agent then waits off the mesh there).
    bool Teleport(AgentId id, Vector3 position);
    bool IsOnMesh(AgentId id) const;
    // Plans the whole path now; the agent starts moving in the next Update. False when the
    // agent is off the mesh or the point has no mesh within the placement tolerance. An
    // unreachable point is walked towards as far as the mesh allows.
    bool SetDestination(AgentId id, Vector3 point);
    // Stops the agent where it is.
    bool ClearPath(AgentId id);
    bool SetSpeed(AgentId id, float speed);
    bool SetPriority(AgentId id, int priority);

    Vector3 GetPosition(AgentId id) const;
    Vector3 GetVelocity(AgentId id) const;
    bool HasPath(AgentId id);
    // Length of the straight path left to the destination; 0 without a path.
    float RemainingDistance(AgentId id);

    // Steps every agent by dt seconds of scaled time; dt ≤ 0 changes nothing.
    void Update(float dt);

private:
    struct Slot {
        bool used = false;
        bool onMesh = false;
        bool hasDestination = false;
        uint16_t generation = 0;
        int priority = 50;    // kept, as the separation weight also follows the speed
        Vector3 position;     // where an agent off the mesh waits
        Vector3 destination;  // replanned after a rebuild
    };

    int Index(AgentId id) const;
    dtCrowd* MakeCrowd(int capacity) const;
    // Moves every agent into a new crowd with room for capacity agents.
    bool Grow(int capacity);
    void SyncWithMesh();
    bool Place(int index, Vector3 position);
    bool Plan(int index, Vector3 destination);

    NavMesh& m_mesh;
    float m_maxAgentRadius = 1.0f;
    dtCrowd* m_crowd = nullptr;
    std::vector<Slot> m_slots;
    int m_count = 0;
    uint32_t m_meshVersion = 0;
    std::array<dtPolyRef, NavMesh::kMaxPathPolys> m_path{};
    std::array<float, NavMesh::kMaxPathPolys * 3> m_straight{};
};

}  // namespace rollway::nav
