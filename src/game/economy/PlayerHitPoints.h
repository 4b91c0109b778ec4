#pragma once
// The player's hit points in a level. Units that reach the destination take them away;
// reaching 0 is the defeat, fired once.
#include "game/economy/PlayerStat.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace rollway {

class PlayerHitPointsBar;

class PlayerHitPoints : public PlayerStat {
    ROLLWAY_COMPONENT(PlayerHitPoints)
    template <class V> void Reflect(V& v) { PlayerStat::Reflect(v); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The level's hit points, full (level start, hit-point upgrade).
    void InitValue(int hp) override;
    void OnPlayerAttacked(int damage);

private:
    Ref<PlayerHitPointsBar> _HPBar;
    ScopedConnection _attacked;
};

}  // namespace rollway
