#pragma once
// The tesla's skill: several strikes from the sky in one frame, each on the next nearest
// detected unit that is far enough from the last and not struck yet in this use. Around
// every strike the lightning forks: each other unit body near it starts a fork that jumps
// on from unit to unit with short delays. The forks of one strike share its list of
// struck units and its query buffer, so within a strike no unit is hurt twice by forks.
#include <array>
#include <memory>
#include <vector>

#include "game/towers/TowerEnemyDetecter.h"
#include "game/units/AimPoints.h"
#include "platform/Physics.h"

namespace rollway {

class LightningSkill : public Component {
    ROLLWAY_COMPONENT(LightningSkill)
    template <class V> void Reflect(V& v) {
        v("_enemyLayer", _enemyLayer);
        v("_lightningsAmount", _lightningsAmount);
        v("_lightningDamage", _lightningDamage);
        v("_lightningRadius", _lightningRadius);
        v("_minRangeToNextTarget", _minRangeToNextTarget);
        v("_chainDamage", _chainDamage);
        v("_chainLength", _chainLength);
        v("_chainRadius", _chainRadius);
        v("_chainDelay", _chainDelay);
        v("_enemyDetecter", _enemyDetecter);
    }
    static constexpr int kStrikeBodies = 8;
    // The strike's flash stands this far above the struck unit.
    static constexpr float kStrikeEffectHeight = 0.2f;

    void EnableSkill(Unit* firstTarget, AimPointTypes aimPointType);
    // The next unit to strike after enemy (see the rules in the source).
    Unit* GetClosestDetectedEnemyWithinRange(Unit* enemy) const;
    const std::vector<Ref<Unit>>& SkillTargets() const { return _skillTargets; }
    int LightningDamage() const { return _lightningDamage; }
    int ChainDamage() const { return _chainDamage; }
    // Forks still jumping, over every strike.
    int RunningForks() const;

    void Start() override;

    int _enemyLayer = 0;
    int _lightningsAmount = 3;
    int _lightningDamage = 20;
    float _lightningRadius = 4.0f;
    float _minRangeToNextTarget = 4.0f;
    int _chainDamage = 10;
    int _chainLength = 2;
    float _chainRadius = 3.0f;
    float _chainDelay = 0.1f;
    Ref<TowerEnemyDetecter> _enemyDetecter;

private:
    // What one strike's forks share: the units they have struck and the query buffer.
    // Kept between uses and reused once its forks are over, so a use allocates nothing
    // in steady state.
    struct StrikeState {
        std::vector<Ref<SceneObject>> hitted;
        std::array<Collider*, kStrikeBodies> results{};
        std::array<RoutineHandle, kStrikeBodies> forks{};
        int forkCount = 0;
    };

    void Strike(Unit* target);
    StrikeState& FreeStrikeState();
    bool Busy(const StrikeState& strike) const;
    Routine ChainReaction(Ref<Unit> start, StrikeState* strike);
    Transform* AimPointOf(Unit& unit) const;

    std::vector<Ref<Unit>> _skillTargets;
    AimPointTypes _aimPointType = AimPointTypes::Hips;
    std::vector<std::unique_ptr<StrikeState>> _strikes;
};

}  // namespace rollway
