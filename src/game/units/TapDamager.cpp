#include "game/units/TapDamager.h"

#include "game/core/TouchUtility.h"
#include "game/services/HapticManager.h"
#include "game/units/Unit.h"
#include "platform/Physics.h"
#include "platform/RunReport.h"

namespace rollway {

void TapDamager::Awake() { _mainCamera = Camera::Main(); }

// The run report counts the units hurt by taps in each level, none until one is.
void TapDamager::Start() { RunReport::SetLevelInt("taps", 0); }

void TapDamager::Update() {
    if (TouchUtility::TouchCount() == 0) return;
    const Touch touch = TouchUtility::GetTouch(0);
    if (touch.phase != TouchPhase::Began) return;
    if (!_mainCamera) _mainCamera = Camera::Main();
    const Camera* camera = _mainCamera.Get();
    if (!camera) return;

    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(touch.position), hit, kRayLength, _unitsLayer)) return;
    Unit* unit = hit.collider ? hit.collider->GetComponent<Unit>() : nullptr;
    if (!unit) return;
    // A unit that is already dying ignores the damage; the finger still feels the hit.
    if (!unit->IsDead()) RunReport::AddLevelInt("taps", 1);
    unit->DealDamage(_damage);
    if (HapticManager* haptics = HapticManager::Instance.Get()) haptics->Play(VibroImpact::TapOnEnemy);
}

}  // namespace rollway
