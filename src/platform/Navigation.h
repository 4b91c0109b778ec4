#pragma once
// Navigation meshes and agents as the game sees them. A NavMeshSurface collects the
// meshes (MeshFilter) of objects on chosen layers and builds the navigation mesh at run
// time; NavMeshAgents walk it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace rollway {

namespace nav {
class SurfaceState;
}

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;  // start and end included
};

class NavMeshSurface : public Component {
    ROLLWAY_COMPONENT(NavMeshSurface)
    template <class V> void Reflect(V& v) {
        v("_layerMask", _layerMask);
        v("_agentRadius", _agentRadius);
        v("_agentHeight", _agentHeight);
        v("_agentClimb", _agentClimb);
        v("_agentSlope", _agentSlope);
        v("_buildOnStart", _buildOnStart);
    }
    // The surface that navigation queries and agents use (the last one built).
    static NavMeshSurface* Active();

    // Collects the meshes of active objects on the chosen layers and rebuilds. False (with
    // a log line) when nothing walkable could be built.
    bool BuildNavMesh();
    // Collects the meshes as BuildNavMesh would and starts building from them off the
    // frame: a BuildNavMesh that collects the very same ground takes that build instead of
    // making its own. Call it where the ground has just changed and a rebuild will follow.
    void PrebuildNavMesh();

    void Start() override;
    void OnDestroy() override;

    int _layerMask = -1;        // bit i set: objects on layer i are collected
    float _agentRadius = 0.3f;
    float _agentHeight = 2.0f;
    float _agentClimb = 0.3f;   // step height
    float _agentSlope = 45.0f;  // degrees
    bool _buildOnStart = true;

    // Engine bookkeeping: this surface's mesh, its crowd and its build buffers.
    std::shared_ptr<nav::SurfaceState> _state;
};

// Leaves its object and everything under it out of every navigation build: meshes that
// turn or swing (a tower's barrel, a catapult's arm) must not shape the walkable ground,
// or a road would pass or fail its check by the pose a model happens to be in.
class NavMeshModifier : public Component {
    ROLLWAY_COMPONENT(NavMeshModifier)
    template <class V> void Reflect(V& v) { v("_ignoreFromBuild", _ignoreFromBuild); }
    bool _ignoreFromBuild = true;
};

namespace NavMesh {
// Path between two points on the active surface's mesh.
bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
// Nearest point on the mesh within maxDistance.
bool SamplePosition(const Vector3& point, Vector3& hit, float maxDistance);
// How many agents may walk at once: the crowds make room for them when they are built
// (a crowd still grows past it, at the cost of moving its agents over mid-game).
void ReserveAgents(int count);
}  // namespace NavMesh

// Walks the active surface's mesh while enabled. When the agent moves, its position plus
// _baseOffset in y is written to the object; when game code moves the object instead, the
// agent is teleported there (a walking agent keeps its destination).
class NavMeshAgent : public Component {
    ROLLWAY_COMPONENT(NavMeshAgent)
    template <class V> void Reflect(V& v) {
        v("_speed", _speed);
        v("_acceleration", _acceleration);
        v("_radius", _radius);
        v("_height", _height);
        v("_avoidancePriority", _avoidancePriority);
        v("_baseOffset", _baseOffset);
    }

    // Moves the agent (and its object) to a point, snapped onto the mesh.
    bool Warp(const Vector3& position);
    // Plans the path at once; the agent starts moving in this frame's agent update.
    bool SetDestination(const Vector3& target);
    // Stops the agent where it is.
    void ResetPath();
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    bool HasPath() const;
    bool IsOnNavMesh() const;
    float RemainingDistance() const;
    Vector3 Velocity() const;
    Vector3 Destination() const { return _destination; }
    void SetSpeed(float speed);
    float Speed() const { return _speed; }
    void SetAvoidancePriority(int priority);
    int AvoidancePriority() const { return _avoidancePriority; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _radius = 0.3f;
    float _height = 2.0f;
    int _avoidancePriority = 50;  // 0 = most important, 99 = least
    float _baseOffset = 0.0f;     // the object's pivot above the mesh surface

    // Engine bookkeeping.
    uint32_t _agentId = 0;
    Vector3 _destination{};
};

}  // namespace rollway
