/*
 * Holds the parts every kind shares: the target, the range test, the attack flag and the skill
 * charge. Start scales the damage and then calls the kind's Initialize; after that the per-frame
 * tracking calls BeginAttack, which starts the kind's shooting routine. Hits reported through
 * IcreaseSkillProgress fill the charge, and EnableSkill spends it. The unit and its aim point are
 * stored separately but set together in SetCurrentTarget, so changing one without the other would
 * split aiming from damage.
 */
#include "game/towers/Tower.h"

#include "game/economy/TowerDamage.h"
#include "game/progress/GameProgressManager.h"
#include "game/services/HapticManager.h"
#include "game/tutorials/TutorialsManager.h"
#include "platform/Math.h"
#include "platform/RunReport.h"
#include "platform/StateHasher.h"

namespace rollway {

namespace {
constexpr float kRangeCircleHeight = 0.1f;

void PlayHaptic(VibroImpact impact) {
    if (HapticManager* haptics = HapticManager::Instance.Get()) haptics->Play(impact);
}
}  // namespace

bool Tower::FirstTowerSkillPassed() {
    const GameProgressManager* progress = GameProgressManager::Instance.Get();
    return !progress || progress->TutorialData().FirstTowerSkillPassed;
}

void Tower::HashState(StateHasher& hasher) const {
    hasher.Add(std::string_view("Tower"));
    hasher.Add(Object().ActiveInHierarchy());
    hasher.Add(_index);
    hasher.Add(GetTransform().Position());
    hasher.Add(_damage);
    hasher.Add(_currentSkillProgress);
    hasher.Add(_skillInProcess);
    hasher.Add(_ableToAttack);
    // Only the presence of a target is hashed, so a different choice of unit does not show here.
    hasher.Add(_currentTarget.Get() != nullptr);
}

void Tower::Awake() {
    _shooting.emplace(this, [this]() { return Shooting(); });
    _showingTutorial.emplace(this, [this]() { return ShowingTutorial(); });
}

void Tower::Start() {
    if (RadiusVisualizer* circle = _radiusVisualizer.Get()) {
        Transform& t = circle->GetTransform();
        Vector3 p = t.Position();
        t.SetPosition({p.x, kRangeCircleHeight, p.z});
    }
    // Scaling must precede Initialize, because a kind may hand the damage on to its helpers there,
    // as the tesla does.
    _damage = ScaledTowerDamage(_damage, TowerDamageFactor());
    Initialize();
}

void Tower::SetCurrentTarget(Unit* unit) {
    _currentTarget = unit;
    if (!unit) {
        _target = nullptr;
        return;
    }
    const AimPoints* points = unit->AimPoints();
    _target = points ? &points->GetAimPoint(_aimPointType).Object() : &unit->Object();
}

void Tower::InitSwappedAttackRadius(float currentAttackRadius) {
    if (RadiusVisualizer* circle = _radiusVisualizer.Get())
        circle->InitSwappedRadius(_maxAttackRadius, currentAttackRadius);
}

bool Tower::TargetInRange() const {
    const SceneObject* target = _target.Get();
    if (!target) return false;
    const Vector3 a = GetTransform().Position();
    const Vector3 b = target->GetTransform().Position();
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    const float d2 = dx * dx + dz * dz;
    // Squared distances avoid a root. With radii 1 and 4, a target 3 away gives 1 < 9 < 16 and is
    // in range, while one exactly 1 or 4 away is not.
    return _minAttackRadius * _minAttackRadius < d2 && d2 < _maxAttackRadius * _maxAttackRadius;
}

float Tower::DistanceRatio(const Vector3& point) const {
    const Vector3 a = GetTransform().Position();
    const float dx = point.x - a.x;
    const float dz = point.z - a.z;
    const float h = std::sqrt(dx * dx + dz * dz);
    // With radii 1 and 4, a point 2.5 away gives 1.5 / 3 = 0.5; a point closer than 1 gives a
    // negative ratio.
    return SafeFraction(h - _minAttackRadius, _maxAttackRadius - _minAttackRadius);
}

void Tower::BeginAttack() {
    if (_ableToAttack) return;
    _ableToAttack = true;
    // The flag can drop and rise again while the routine still waits out a reload. Starting only
    // when it is idle keeps that wait intact.
    if (_shooting && !_shooting->IsProcessing()) _shooting->Start();
}

void Tower::IcreaseSkillProgress(UnitType unitType) {
    (void)unitType;  // every unit counts the same
    // A full charge ignores further hits, so the code below that announces it runs once per
    // charge. At the default impact of 0.01 filling takes about a hundred hits.
    if (_currentSkillProgress >= 1.0f || _skillInProcess) return;
    _currentSkillProgress = Clamp(_currentSkillProgress + _unitHitImpact, 0.0f, 1.0f);
    if (TowerSkillProgressBar* bar = _progressBar.Get()) bar->SetValue(_currentSkillProgress);
    if (_currentSkillProgress < 1.0f) return;

    PlayHaptic(VibroImpact::TowerSkillCharged);
    if (EffectController* effect = _chargedEffect.Get()) effect->Play();
    if (FirstTowerSkillPassed()) {
        if (_showingTutorial) _showingTutorial->Start();
    } else if (TutorialsManager* tutorials = TutorialsManager::Instance.Get()) {
        tutorials->ShowTowerSkillTutorial(GetTransform().Position());
    }
}

Routine Tower::ShowingTutorial() {
    const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
    if (!tutorials) co_return;
    co_await WaitSeconds(tutorials->CommonSkillHintDelay());
    // The manager is fetched again because it may have gone during the delay.
    if (TutorialsManager* later = TutorialsManager::Instance.Get())
        _currentSkillHint = later->GetSkillHint(GetTransform().Position());
}

void Tower::EnableSkill() {
    if (_currentSkillProgress < 1.0f || _skillInProcess || !_target) return;
    // Set before SkillLogic, which is the one to clear it: a kind may do so at once or when a
    // longer skill ends.
    _skillInProcess = true;
    RunReport::AddLevelArrayInt("skills", _index, 1);
    SkillLogic();
    if (TowerSkillProgressBar* bar = _progressBar.Get()) bar->Deactivate(_skillDuration);
    // Emptied after SkillLogic, so hits the skill lands during that call meet a full charge and do
    // not count towards the next one.
    _currentSkillProgress = 0.0f;
    if (EffectController* effect = _chargedEffect.Get()) effect->Stop();
    // Cancels a hint still waiting for its delay, which would otherwise point at a skill already
    // used.
    if (_showingTutorial) _showingTutorial->Stop();
    PlayHaptic(VibroImpact::TowerSkillActivation);
    if (!FirstTowerSkillPassed()) {
        if (TutorialsManager* tutorials = TutorialsManager::Instance.Get()) tutorials->CompleteTowerSkillTutorial();
    } else if (SkillHintPointer* hint = _currentSkillHint.Get()) {
        hint->Deactivate();
    }
}

}  // namespace rollway
