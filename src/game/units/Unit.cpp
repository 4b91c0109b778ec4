/*
 * Carries a unit from Spawn through its walk to Disable. MoveToDestination stores the road and
 * starts Moving, which checks every frame whether to head for the next point and whether progress
 * along the road has stalled. A stall is met by waiting in the queue, then by replacing the unit,
 * then by hopping ahead, and at last by counting it as arrived. DealDamage leads to Die when the
 * hit points run out. Death and that last resort both end in Disable, whose event tells listeners
 * which of the two it was.
 */
#include "game/units/Unit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "game/core/GameStatesManager.h"
#include "game/core/PoolManager.h"
#include "game/units/UnitWaypointsHandler.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/StateHasher.h"
#include "platform/Time.h"

namespace rollway {

UnitWaypointsHandler* Unit::WaypointsHandler() const { return _waypointsHandler.Get(); }

// Covers place, health and route; the stall counters are left out, so runs that differ only in
// those hash alike.
void Unit::HashState(StateHasher& hasher) const {
    hasher.Add(std::string_view("Unit"));
    hasher.Add(Object().ActiveInHierarchy());
    hasher.Add(GetTransform().Position());
    hasher.Add(_currentHitPoints);
    hasher.Add(_currentWaypointIndex);
    hasher.Add(_currentDestination);
}

void Unit::Initialize() {
    _initialized = true;
    // The registry and every tower range the unit walks through listen to it.
    Disabled.Reserve(kExpectedListeners);
    // Created once and started anew for each walk; MoveToDestination takes an empty _moving as a
    // sign that Initialize has not run.
    _moving.emplace(this, [this] { return Moving(); });
    // Bigger units push their way through smaller ones (lower is more important).
    int priority = 50;
    // Drawn once per object, so a reused unit keeps its priority; the draw lets units of one type
    // differ.
    switch (_type) {
        case UnitType::Big: priority = Random::Range(0, 33); break;
        case UnitType::Medium: priority = Random::Range(33, 66); break;
        case UnitType::Small: priority = Random::Range(66, 100); break;
    }
    if (NavMeshAgent* agent = _agent.Get()) {
        agent->SetAvoidancePriority(priority);
        agent->SetSpeed(_speed);
    } else {
        LogError("Unit on '" + Name() + "' has no _agent");
    }
    // DealDamage returns at once when the hit points are 0 or less, so such a unit could not die
    // from damage.
    if (_hitPoints <= 0) LogError("Unit on '" + Name() + "' has no hit points to spawn with and cannot be hurt");
    if (UnitHitPointsBar* bar = _HPBar.Get()) bar->Prepare();
}

void Unit::Spawn(const Vector3& position) {
    // Only the first spawn sets the unit up; later ones just reset what a previous life has
    // changed.
    if (!_initialized) Initialize();
    _currentHitPoints = _hitPoints;
    _currentWaypointIndex = 0;
    Transform& t = GetTransform();
    // Placed while still inactive: the agent joins the crowd where the object stands.
    t.SetPosition(position);
    if (NavMeshAgent* agent = _agent.Get()) agent->Warp(position);
    t.SetRotation(Quaternion::LookRotation(Vector3::Back()));
    Object().SetActive(true);
}

void Unit::MoveToDestination(UnitWaypointsHandler* waypointsHandler) {
    _waypointsHandler = waypointsHandler;
    // Covers a unit sent walking without having been spawned. The road is stored before the start
    // because the first step of Moving asks it for a destination.
    if (!_moving) Initialize();
    _moving->Start();
    // Without a ratio component the animator gets the movement speed itself.
    if (UnitAnimator* animator = _animator.Get())
        animator->SetFloat(ANIMATOR_SPEED, _speedRatio ? _speedRatio->GetAnimationSpeed(_speed) : _speed);
}

Routine Unit::Moving() {
    MoveToNextDestination();
    Vector3 previous = GetTransform().Position();
    // The stall state belongs to one walk, so a reused unit starts with its full number of tries.
    _stallWatch.Reset(RoadProgress());
    _stallRecoveries = 0;
    _queuedStalls = 0;
    _lastHopIndex = -1;
    // Agents move by the scaled time of the frame in which the position was taken: after a
    // paused frame standing still is no sign of being stuck.
    float previousDeltaTime = Time::DeltaTime();
    co_await NextFrame();
    while (true) {
        const Vector3 position = GetTransform().Position();
        // Standing still is treated like arriving: a unit blocked just short of its point asks for
        // the next one instead of pushing on.
        const bool stuck = previousDeltaTime > 0.0f && (position - previous).SqrMagnitude() < kStuckSqrDistance;
        if (ReachedWaypoint(_currentDestination) || stuck) MoveToNextDestination();
        // A unit given no road stands by design (its entrance said so when the level began).
        if (_waypointsHandler && _stallWatch.Stalled(RoadProgress(), previousDeltaTime)) {
            // The queue count is not reset during a walk, so a unit that keeps stalling behind
            // others ends up in RecoverFromStall.
            if (_queuedStalls < kMostQueuedStalls && WaitsBehindAnother()) WaitInQueue();
            else RecoverFromStall();
        }
        // Read again instead of reusing position: a recovery may have warped the unit, and the
        // jump would pass for walking in the next frame.
        previous = GetTransform().Position();
        previousDeltaTime = Time::DeltaTime();
        co_await NextFrame();
    }
}

float Unit::RoadProgress() const {
    const UnitWaypointsHandler* road = _waypointsHandler.Get();
    return road ? road->DistanceAlongRoad(GetTransform().Position()) : 0.0f;
}

// Compares squared straight-line distances. The first of two equally near waypoints wins, and a
// road without waypoints gives -1.
int Unit::NearestWaypointIndex(const UnitWaypointsHandler& road) const {
    const Vector3 at = GetTransform().Position();
    int nearest = -1;
    float best = 0.0f;
    const std::vector<Vector3>& waypoints = road.Waypoints();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const float d = (waypoints[i] - at).SqrMagnitude();
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest;
}

// True when a living unit close by is nearer to this unit's destination, whatever its own
// destination is. With this unit 4 away and the other 3, 9 < 16 makes it a queue.
bool Unit::WaitsBehindAnother() const {
    std::array<Collider*, kQueueNeighbours> near{};
    const Vector3 at = GetTransform().Position();
    // Searches only the unit's own layer and takes at most kQueueNeighbours hits, this unit's own
    // collider possibly among them.
    const int found =
        Physics::OverlapSphereNonAlloc(at, kQueueReach, near.data(), kQueueNeighbours, 1 << Object().Layer());
    const float mine = (_currentDestination - at).SqrMagnitude();
    for (int i = 0; i < found; ++i) {
        const Unit* other = near[static_cast<size_t>(i)] ? near[static_cast<size_t>(i)]->Object().GetComponent<Unit>() : nullptr;
        if (!other || other == this || other->IsDead()) continue;
        if ((_currentDestination - other->GetTransform().Position()).SqrMagnitude() < mine) return true;
    }
    return false;
}

void Unit::PlaceAgainWhereItStands() {
    Vector3 onMesh = GetTransform().Position();
    NavMesh::SamplePosition(onMesh, onMesh, kReplaceSearchDistance);
    if (NavMeshAgent* agent = _agent.Get()) {
        // Warped before the destination is set, so that the route is asked for from the new place.
        agent->Warp(onMesh);
        agent->SetDestination(_currentDestination);
    }
}

void Unit::WaitInQueue() {
    // Sent on afresh where it stands, which frees a unit the crowd has pressed into a
    // corner; it keeps its place in the queue.
    ++_queuedStalls;
    PlaceAgainWhereItStands();
}

// Each call goes one step further: the first kStallReplacements stalls replace the unit where it
// stands, and later ones move it past a waypoint. If that limit were 2, the third stall would be
// the first to hop.
void Unit::RecoverFromStall() {
    ++_stallRecoveries;
    const Vector3 at = GetTransform().Position();
    char where[96];
    std::snprintf(where, sizeof where, "at (%.2f, %.2f, %.2f)", static_cast<double>(at.x), static_cast<double>(at.y),
                  static_cast<double>(at.z));
    const std::string stalled = "Unit '" + Name() + "' got nowhere for " +
                                std::to_string(static_cast<int>(UnitStallWatch::kStallSeconds)) + " s " + where;
    NavMeshAgent* agent = _agent.Get();
    if (_stallRecoveries <= kStallReplacements) {
        PlaceAgainWhereItStands();
        Log(stalled + "; placed again on the navigation mesh and sent on (" + std::to_string(_stallRecoveries) +
            " of " + std::to_string(kStallReplacements) + ")");
        return;
    }
    UnitWaypointsHandler* road = _waypointsHandler.Get();
    // Taking the larger index keeps hops going forward: after a hop to 3, a unit nearest to 1 goes
    // to 4, and one nearest to 5 goes to 6. On an empty road this gives 0, which the size check
    // below turns down.
    const int ahead = road ? std::max(_lastHopIndex, NearestWaypointIndex(*road)) + 1 : 0;
    if (road && static_cast<size_t>(ahead) < road->Waypoints().size()) {
        _lastHopIndex = ahead;
        const Vector3 waypoint = road->Waypoints()[static_cast<size_t>(ahead)];
        Vector3 target = waypoint;
        NavMesh::SamplePosition(waypoint, target, kReplaceSearchDistance);
        if (agent) agent->Warp(target);
        else GetTransform().SetPosition(target);
        // Set before asking for the next point, so the route continues from the hop and not from
        // where the unit was stuck.
        _currentWaypointIndex = ahead;
        MoveToNextDestination();
        Log(stalled + "; moved ahead to waypoint " + std::to_string(ahead + 1) + " of " +
            std::to_string(road->Waypoints().size()));
        return;
    }
    Log(stalled + " with no waypoint ahead; it counts as arrived");
    // The player is hit as by a unit that got through, and listeners are told it did not die.
    AttackPlayer();
    Disable(false);
}

// Compares squares to spare the root. Height counts too, so a point well above or below is not
// reached.
bool Unit::ReachedWaypoint(const Vector3& destination) const {
    return (GetTransform().Position() - destination).SqrMagnitude() < _waypointThreshold * _waypointThreshold;
}

void Unit::MoveToNextDestination() {
    UnitWaypointsHandler* handler = _waypointsHandler.Get();
    // Without a road the old destination stands and the agent gets no new order.
    if (!handler) return;
    _currentDestination = handler->GetNextMovePoint(_currentWaypointIndex);
    if (NavMeshAgent* agent = _agent.Get()) agent->SetDestination(_currentDestination);
}

void Unit::DealDamage(int damage) {
    // A dead unit takes no more damage, so a second hit cannot run Die and its drops again.
    if (_currentHitPoints <= 0) return;
    // In 64 bits, so a huge or negative damage cannot overflow the hit points.
    const long long left = static_cast<long long>(_currentHitPoints) - damage;
    _currentHitPoints = left < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                        : left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(left);
    // A fatal hit skips the bar update; Disable restores the bar on the way out.
    if (_currentHitPoints <= 0) {
        Die();
        return;
    }
    // With 30 of 40 hit points left the bar shows 0.75.
    if (UnitHitPointsBar* bar = _HPBar.Get())
        bar->SetValue(SafeFraction(static_cast<float>(_currentHitPoints), static_cast<float>(_hitPoints)));
}

void Unit::AttackPlayer() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) hub->CallPlayerAttacked(_damage);
}

// Disable comes last: the effect, the blotch and the weapons all take their places from the unit
// while it is still active.
void Unit::Die() {
    EnableDeathEffect();
    EnableBlotch();
    DropItems();
    Disable(true);
}

void Unit::EnableDeathEffect() {
    PoolManager* pools = PoolManager::Instance.Get();
    EffectController* effect = pools ? pools->GetUnitDieEffect(_type) : nullptr;
    if (!effect) return;
    effect->GetTransform().SetPosition(GetTransform().Position());
    // Switched on after it is placed, so it does not begin where it was last used.
    effect->Object().SetActive(true);
}

void Unit::EnableBlotch() {
    PoolManager* pools = PoolManager::Instance.Get();
    if (UnitBlotchController* blotch = pools ? pools->GetUnitBlotch() : nullptr)
        blotch->Enable(_blotchScaleMult, GetTransform().Position());
}

void Unit::DropItems() {
    PoolManager* pools = PoolManager::Instance.Get();
    if (!pools) return;
    for (const DroppableItem& drop : _drops) {
        SceneObject* item = drop.Item.Get();
        DisappearingWeapon* weapon = pools->GetWeaponByType(drop.Type);
        // A drop with an empty slot or no weapon to be had is passed over, and the rest still
        // fall.
        if (!item || !weapon) continue;
        const Transform& slot = item->GetTransform();
        // World pose and world scale, so the loose weapon matches the held one whatever the scales
        // of the unit's parents.
        weapon->Drop(slot.Position(), slot.Rotation(), slot.LossyScale());
    }
}

// Shuts the unit down in order: the coroutine stops before the path is cleared, so it cannot set a
// new destination. The event is fired last, when listeners find the unit already inactive and may
// reuse it.
void Unit::Disable(bool disabledByDeath) {
    if (_moving) _moving->Stop();
    if (NavMeshAgent* agent = _agent.Get()) agent->ResetPath();
    if (UnitHitPointsBar* bar = _HPBar.Get()) bar->Restore();
    Object().SetActive(false);
    if (Disabled.HasSubscribers()) Disabled.Fire(this, disabledByDeath);
}

}  // namespace rollway
