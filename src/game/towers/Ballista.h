#pragma once
// The ballista turns its bow towards a point near the ground under its target and, driven
// by its shooting animation, looses a volley: one arrow from each launch point. Each arrow
// hurts the first unit it touches and sticks where it lands. Its skill is a rain of arrows.
#include <string_view>
#include <vector>

#include "game/towers/ArrowsRainSkill.h"
#include "game/towers/BowAnimator.h"
#include "game/towers/Tower.h"
#include "game/ui/presentation/ScaleController.h"

namespace rollway {

class Ballista : public Tower {
    ROLLWAY_COMPONENT(Ballista)
    template <class V> void Reflect(V& v) {
        Tower::Reflect(v);
        v("_shootForce", _shootForce);
        v("_defaultLoadAnimationLength", _defaultLoadAnimationLength);
        v("_animator", _animator);
        v("_launchPoints", _launchPoints);
        v("_enemyTrackingSpeed", _enemyTrackingSpeed);
        v("_angleDifferenceToShoot", _angleDifferenceToShoot);
        v("_axis", _axis);
        v("_skill", _skill);
    }
    static constexpr std::string_view ANIMATOR_SHOOT = BowAnimator::SHOOT;
    static constexpr std::string_view ANIMATOR_LOAD_SPEED = BowAnimator::LOAD_SPEED;
    // The bow aims at this world height under its target, whatever the target's height.
    static constexpr float kAimHeight = 0.15f;

    // The animation's events (through ArrowAnimatorEventLauncher).
    void LauchArrows();
    void MarkAsLoaded() { _loaded = true; }
    void AppearModelArrows();

    bool Loaded() const { return _loaded; }
    const Vector3& LastTargetPosition() const { return _lastTargetPosition; }
    // The animation speed that makes the loading last one reload time.
    float LoadSpeed() const;

    float _shootForce = 15.0f;
    float _defaultLoadAnimationLength = 0.375f;
    Ref<BowAnimator> _animator;
    std::vector<Ref<SceneObject>> _launchPoints;
    float _enemyTrackingSpeed = 5.0f;
    float _angleDifferenceToShoot = 5.0f;
    Ref<SceneObject> _axis;
    Ref<ArrowsRainSkill> _skill;

protected:
    void SkillLogic() override;
    void Initialize() override;
    void EnemyTracking() override;
    Routine Shooting() override;

private:
    std::vector<Ref<ScaleController>> _arrowScalers;
    float _defaultAxisTilt = 0.0f;
    bool _loaded = true;
    Vector3 _lastTargetPosition{};
};

}  // namespace rollway
