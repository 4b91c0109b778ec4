#pragma once
// An enemy unit walking the road to the player's base; spawned from the units pools.
// It heads for a random walkable spot around a waypoint a little ahead, moves on when it
// gets there or stops moving, and past the last waypoint makes for the destination line.
// Towers, skills and taps hurt it through DealDamage only.
//
// A unit that gets no further along its road for a while (UnitStallWatch) must not hold
// up the wave. A unit with another close by and nearer to where it is heading waits in a
// queue (a big wave at the mouth of a narrow road): up to kMostQueuedStalls times per walk
// it is only placed again where it stands and sent on, without a word, never moved ahead
// through the queue. The front of a jam has no one ahead of it, so the rule below reaches
// it first. The first kStallReplacements times it is placed again on the navigation
// mesh where it stands and sent on afresh, which clears a stale corridor or a standstill
// against the mesh's edge. After that each stall moves it ahead to the next waypoint of its
// road past the one nearest to it, so the towers further on still get their turn; a unit
// that stalls with no waypoint left ahead counts as arrived. Each step is logged, and as a
// road has finitely many waypoints a unit stalls at most kStallReplacements + waypoints + 1
// times before it leaves the field.
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/CustomCoroutine.h"
#include "game/units/AimPoints.h"
#include "game/units/MoveAndAnimSpeedRatio.h"
#include "game/units/UnitAnimator.h"
#include "game/units/UnitHitPointsBar.h"
#include "game/units/UnitStallWatch.h"
#include "game/units/UnitTypes.h"
#include "platform/Event.h"
#include "platform/Navigation.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnitWaypointsHandler;

// A weapon on the unit's model that falls to the ground when the unit dies.
struct DroppableItem {
    Ref<SceneObject> Item;  // where on the model the weapon sits
    WeaponType Type = WeaponType::Sword;
    template <class V> void Reflect(V& v) {
        v("Item", Item);
        v("Type", Type);
    }
};

class Unit : public Component {
    ROLLWAY_COMPONENT(Unit)
    template <class V> void Reflect(V& v) {
        v("_aimPoints", _aimPoints);
        v("_agent", _agent);
        v("_animator", _animator);
        v("_speedRatio", _speedRatio);
        v("_HPBar", _HPBar);
        v("_type", _type);
        v("_armored", _armored);
        v("_blotchScaleMult", _blotchScaleMult);
        v("_hitPoints", _hitPoints);
        v("_damage", _damage);
        v("_speed", _speed);
        v("_drops", _drops);
        v("_waypointThreshold", _waypointThreshold);
    }

    static constexpr std::string_view ANIMATOR_SPEED = UnitAnimator::SPEED;
    // Below this squared distance over one frame the unit counts as not moving.
    static constexpr float kStuckSqrDistance = 1e-10f;
    // Stalls answered by placing the unit again where it stands, before it is moved ahead.
    static constexpr int kStallReplacements = 2;
    // Stalls per walk answered as waiting behind another (about 3 minutes).
    static constexpr int kMostQueuedStalls = 6;
    // How near another unit must be to count as the one this unit waits behind.
    static constexpr float kQueueReach = 1.5f;
    static constexpr int kQueueNeighbours = 16;
    // How far from the unit (or the waypoint it is moved to) a mesh point is looked for.
    static constexpr float kReplaceSearchDistance = 2.0f;
    // Listeners of Disabled at once that subscribing serves without taking memory.
    static constexpr size_t kExpectedListeners = 16;

    // Fired whenever the unit leaves the field: killed (true) or arrived (false).
    Event<Unit*, bool> Disabled;

    // At the entrance with full hit points, facing -z, active.
    void Spawn(const Vector3& position);
    // Starts (again) the walk along this road.
    void MoveToDestination(UnitWaypointsHandler* waypointsHandler);
    // Damage to a unit that is already dead changes nothing.
    void DealDamage(int damage);
    void AttackPlayer();
    // Leaves the field (back to its pool); tells Disabled's listeners why.
    void Disable(bool disabledByDeath);
    void Die();
    void EnableDeathEffect();
    void EnableBlotch();
    void DropItems();
    // Once per unit object, at its first spawn.
    void Initialize();
    void MoveToNextDestination();
    bool ReachedWaypoint(const Vector3& destination) const;

    UnitType Type() const { return _type; }
    bool IsArmored() const { return _armored; }
    rollway::AimPoints* AimPoints() const { return _aimPoints.Get(); }
    bool IsDead() const { return _currentHitPoints <= 0; }
    int CurrentHitPoints() const { return _currentHitPoints; }
    int CurrentWaypointIndex() const { return _currentWaypointIndex; }
    // Stalls met since the unit last started walking its road.
    int StallRecoveries() const { return _stallRecoveries; }
    const Vector3& CurrentDestination() const { return _currentDestination; }
    int Damage() const { return _damage; }
    UnitWaypointsHandler* WaypointsHandler() const;

    // On the field or not, where, how hurt and how far along its road.
    void HashState(StateHasher& hasher) const override;

    Ref<rollway::AimPoints> _aimPoints;
    Ref<NavMeshAgent> _agent;
    Ref<UnitAnimator> _animator;
    Ref<MoveAndAnimSpeedRatio> _speedRatio;
    Ref<UnitHitPointsBar> _HPBar;
    UnitType _type = UnitType::Small;
    bool _armored = false;
    float _blotchScaleMult = 1.0f;
    int _hitPoints = 10;
    int _damage = 10;
    float _speed = 1.0f;
    std::vector<DroppableItem> _drops;
    float _waypointThreshold = 0.3f;

private:
    Routine Moving();
    void RecoverFromStall();
    // Whether another unit close by is nearer to this unit's destination.
    bool WaitsBehindAnother() const;
    void WaitInQueue();
    // Puts the agent back on the nearest mesh point and asks for its path again.
    void PlaceAgainWhereItStands();
    // How far along its road the unit is (for the stall watch).
    float RoadProgress() const;
    int NearestWaypointIndex(const UnitWaypointsHandler& road) const;

    int _currentHitPoints = 10;
    int _currentWaypointIndex = 0;
    bool _initialized = false;
    Vector3 _currentDestination{};
    Ref<UnitWaypointsHandler> _waypointsHandler;
    std::optional<CustomCoroutine<>> _moving;
    UnitStallWatch _stallWatch;
    int _stallRecoveries = 0;
    int _queuedStalls = 0;
    int _lastHopIndex = -1;  // the waypoint a stall last moved the unit to
};

}  // namespace rollway
