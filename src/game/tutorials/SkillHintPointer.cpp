#include "game/tutorials/SkillHintPointer.h"

#include "game/ui/presentation/InterfacePictures.h"

namespace rollway {

void SkillHintPointer::Awake() { InterfacePictures::EnsureRegistered(); }  // the hint pictures

void SkillHintPointer::Activate(Vector2 activatePosition) {
    if (!_initialized) {
        _initialized = true;
        _rectTransform = GetComponent<RectTransform>();
    }
    if (RectTransform* rect = _rectTransform.Get()) rect->_anchoredPosition = activatePosition;
    if (ScaleController* look = _animationAppearer.Get()) look->Enable();
    else Object().SetActive(true);  // a pointer without an animated look simply switches on
}

void SkillHintPointer::Deactivate() {
    ScaleController* look = _animationAppearer.Get();
    if (!look) {
        Object().SetActive(false);
        return;
    }
    // Hidden in the frame it was shown, the look has not begun to grow: the controller
    // would find it already hidden and leave it on, and the pointer would stay busy.
    if (look->Object().ActiveSelf() && look->GetTransform().LocalScale() == look->_disappearedScale)
        look->Object().SetActive(false);
    else
        look->Disable();
}

bool SkillHintPointer::Activated() const {
    // Its own switch, not its parents': a pointer still fading out counts as busy.
    if (const ScaleController* look = _animationAppearer.Get()) return look->Object().ActiveSelf();
    return Object().ActiveSelf();
}

}  // namespace rollway
