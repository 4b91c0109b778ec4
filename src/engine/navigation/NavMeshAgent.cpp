/*
 * Forwards the component's calls to the crowd agent that stands for it. The calls look up the slot
 * and then its crowd; either may be null, and queries then answer false, zero or a zero vector.
 * Speed and priority are stored in the component before the crowd is told, so they hold even while
 * there is no crowd agent.
 */
#include <cmath>
#include <string>

#include "engine/navigation/NavigationRuntime.h"
#include "platform/Log.h"
#include "platform/Navigation.h"

namespace rollway {
namespace {

nav::NavigationRuntime& Runtime() { return nav::NavigationRuntime::Get(); }

}  // namespace

// position lies on the walked surface, while the object sits _baseOffset above it: a surface at
// −0.65 with an offset of 0.5 puts the object at −0.15. False can also mean that the agent has no
// crowd yet, although the object has moved.
bool NavMeshAgent::Warp(const Vector3& position) {
    nav::AgentSlot* slot = Runtime().SlotOf(*this);
    if (!slot) return false;
    nav::NavCrowd* crowd = Runtime().CrowdOf(*slot);
    if (!crowd) {
        // Not placed yet: the object waits there and the agent is placed there later.
        GetTransform().SetPosition(position + Vector3{0.0f, _baseOffset, 0.0f});
        Runtime().FollowMovedObject(*slot);
        return false;
    }
    const bool onMesh = crowd->Teleport(slot->crowdId, position);
    // Written even when Teleport fails, since the crowd agent then waits off the mesh at that
    // position.
    Runtime().WriteObject(*slot);
    return onMesh;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    nav::AgentSlot* slot = Runtime().SlotOf(*this);
    nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr;
    if (!crowd) return false;
    // Plan from where game code may have just put the object.
    Runtime().FollowMovedObject(*slot);
    if (!crowd->SetDestination(slot->crowdId, target)) return false;
    // Reached only once the crowd has accepted the target, so a refused one leaves the earlier
    // destination in place.
    _destination = target;
    return true;
}

void NavMeshAgent::ResetPath() {
    nav::AgentSlot* slot = Runtime().SlotOf(*this);
    if (nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr) crowd->ClearPath(slot->crowdId);
}

// Only computes a path; the agent's own path stays as it is. Without a slot the start is the
// object's position lowered by _baseOffset to the surface.
bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    const Vector3 from = slot ? Runtime().AgentPosition(*slot)
                              : GetTransform().Position() - Vector3{0.0f, _baseOffset, 0.0f};
    return NavMesh::CalculatePath(from, target, path);
}

bool NavMeshAgent::HasPath() const {
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr;
    return crowd && crowd->HasPath(slot->crowdId);
}

bool NavMeshAgent::IsOnNavMesh() const {
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr;
    return crowd && crowd->IsOnMesh(slot->crowdId);
}

// Zero also stands for no crowd or no path, so it does not prove arrival by itself.
float NavMeshAgent::RemainingDistance() const {
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr;
    return crowd ? crowd->RemainingDistance(slot->crowdId) : 0.0f;
}

Vector3 NavMeshAgent::Velocity() const {
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr;
    return crowd ? crowd->GetVelocity(slot->crowdId) : Vector3{};
}

void NavMeshAgent::SetSpeed(float speed) {
    // Written as a negation so that NaN fails too. A rejected value leaves the previous speed in
    // force.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        LogError("NavMeshAgent on '" + Name() + "': speed must be a finite number >= 0, not " + std::to_string(speed));
        return;
    }
    _speed = speed;
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    if (nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr) crowd->SetSpeed(slot->crowdId, speed);
}

void NavMeshAgent::SetAvoidancePriority(int priority) {
    // Clamped to the crowd's 0..99 range, so 120 becomes 99 and −5 becomes 0.
    _avoidancePriority = priority < 0 ? 0 : (priority > 99 ? 99 : priority);
    const nav::AgentSlot* slot = Runtime().SlotOf(*this);
    if (nav::NavCrowd* crowd = slot ? Runtime().CrowdOf(*slot) : nullptr)
        crowd->SetPriority(slot->crowdId, _avoidancePriority);
}

void NavMeshAgent::OnEnable() { Runtime().Register(*this); }
void NavMeshAgent::OnDisable() { Runtime().Unregister(*this); }
// When OnDisable has run before, this unregisters the same agent a second time.
void NavMeshAgent::OnDestroy() { Runtime().Unregister(*this); }

}  // namespace rollway
