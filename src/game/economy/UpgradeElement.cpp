/*
 * Tracks which grade of a ladder is owned and keeps button, price and labels in step with it.
 * Initialize sets the grade and the offer, MarkAsBlocked switches the offer as money changes, and
 * Upgrade advances one grade while _active is set. Money is neither checked nor taken here, so the
 * caller must do both.
 */
#include "game/economy/UpgradeElement.h"

#include <algorithm>
#include <string>

#include "game/ui/presentation/InterfacePictures.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

namespace {
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void UpgradeElement::Awake() { InterfacePictures::EnsureRegistered(); }  // the upgrade symbols

void UpgradeElement::Start() {
    _pressing.emplace(this, [this] { return Pressing(); });
    // The resting size is read once here, not at each press, so a press during a bounce still
    // returns to the right size.
    _defaultScale = GetTransform().LocalScale();
    _pressedScale = _defaultScale * _pressDepth;
}

int UpgradeElement::GradeCount() const { return _preset ? static_cast<int>(_preset->Grades.size()) : 0; }

int UpgradeElement::UpgradePrice() const {
    // Also true without a ladder (0 >= -1), so _preset is not dereferenced when it is missing.
    if (UpgradedToFinal()) return 0;
    return _preset->Grades[static_cast<size_t>(_currentIndex + 1)].Price;
}

int UpgradeElement::Value() const {
    if (!HasLadder()) return 0;
    return _preset->Grades[static_cast<size_t>(_currentIndex)].Value;
}

void UpgradeElement::ShowNextGrade() {
    if (Text* price = _priceText.Get()) price->SetText(std::to_string(UpgradePrice()));
    // The label counts from 1: index 2 is shown as 3, beside the price of Grades[3].
    if (Text* level = _levelText.Get()) level->SetText(std::to_string(_currentIndex + 1));
}

void UpgradeElement::Initialize(int startIndex) {
    _maxIndex = GradeCount() - 1;
    // The inner max keeps the clamp's upper bound valid when there is no ladder and _maxIndex is
    // -1. With five grades, a start of 7 becomes 4 and counts as complete.
    _currentIndex = std::clamp(startIndex, 0, std::max(_maxIndex, 0));
    if (_currentIndex < _maxIndex) {
        ShowNextGrade();
        _active = true;
        return;
    }
    // Complete from an earlier level: the max label stands in for the grade number.
    SetActive(_button, false);
    SetActive(_pricePanel, false);
    if (Text* level = _levelText.Get()) level->Object().SetActive(false);
    SetActive(_levelMaxText, true);
    _active = false;
}

void UpgradeElement::MarkAsBlocked(bool blocked) {
    // _active is the opposite of blocked, so equal values mean a change is due. Callers must skip
    // a finished ladder, as unblocking it would bring its button back.
    if (blocked != _active) return;
    _active = !blocked;
    SetActive(_blockImage, blocked);
    SetActive(_button, !blocked);
}

void UpgradeElement::Upgrade() {
    if (!_active) return;
    if (_pressing) _pressing->Start();
    ++_currentIndex;
    if (_currentIndex < _maxIndex) {
        ShowNextGrade();
        return;
    }
    SetActive(_button, false);
    SetActive(_pricePanel, false);
    if (Text* level = _levelText.Get()) level->SetText("MAX");
    _active = false;
}

void UpgradeElement::Hide() {
    _active = false;
    if (AppearController* appear = _appearController.Get()) appear->Disable(0.0f);
}

Routine UpgradeElement::Pressing() {
    float elapsed = 0.0f;
    co_await NextFrame();
    for (;;) {
        elapsed += Time::DeltaTime();
        const float t = Progress(elapsed, _pressDuration);
        if (t >= 1.0f) break;
        const float a = _restoreCurve.Evaluate(t);
        // With a depth of 0.9 and a at 0.5, the scale is 0.95 of the resting size.
        GetTransform().SetLocalScale(_pressedScale + (_defaultScale - _pressedScale) * a);
        co_await NextFrame();
    }
    // Sets the exact resting size, whatever the curve gave on the last frame before t reached 1.
    GetTransform().SetLocalScale(_defaultScale);
}

}  // namespace rollway
