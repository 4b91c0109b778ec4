/*
 * Lends hint pointers from a list and places them over towers. StartShowing picks a pointer,
 * projects the tower's world position to the screen and then into the rectangle, and returns the
 * pointer so that the caller can pass it to StopShowing. Victory and defeat reach StopShowingAll
 * through the subscriptions made in Start.
 */
#include "game/tutorials/TowerClickTutorial.h"

#include "game/core/GameStatesManager.h"

namespace rollway {

void TowerClickTutorial::Awake() {
    _rectangle = GetComponent<RectTransform>();
    _mainCamera = Camera::Main();
}

void TowerClickTutorial::Start() {
    if (GameStatesManager* hub = GameStatesManager::Instance.Get()) {
        _victory = hub->Victory.Subscribe([this] { StopShowingAll(); });
        _defeat = hub->Defeat.Subscribe([this] { StopShowingAll(); });
    }
}

void TowerClickTutorial::OnDestroy() {
    _victory.Disconnect();
    _defeat.Disconnect();
}

SkillHintPointer* TowerClickTutorial::StartShowing(const Vector3& towerPosition) {
    SkillHintPointer* pointer = nullptr;
    for (const Ref<SkillHintPointer>& p : _hintPointers)
        if (SkillHintPointer* candidate = p.Get(); candidate && !candidate->Activated()) {
            pointer = candidate;
            break;
        }
    // When all are busy the first is moved, so two callers can hold the same pointer and either
    // one's StopShowing hides it for both.
    if (!pointer && !_hintPointers.empty()) pointer = _hintPointers.front().Get();
    if (!pointer) return nullptr;

    if (!_mainCamera) _mainCamera = Camera::Main();
    // Stays at zero when there is no camera or rectangle; the pointer is still shown, at that
    // point.
    Vector2 local{};
    const Camera* camera = _mainCamera.Get();
    const RectTransform* rectangle = _rectangle.Get();
    if (camera && rectangle) {
        const Vector3 screen = camera->WorldToScreenPoint(towerPosition);
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectangle, {screen.x, screen.y}, local);
    }
    pointer->Activate(local);
    return pointer;
}

void TowerClickTutorial::StopShowing(SkillHintPointer* hintPointer) {
    if (hintPointer) hintPointer->Deactivate();
}

void TowerClickTutorial::StopShowingAll() {
    for (const Ref<SkillHintPointer>& p : _hintPointers)
        if (SkillHintPointer* pointer = p.Get()) pointer->Deactivate();
}

}  // namespace rollway
