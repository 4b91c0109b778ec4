/*
 * Builds a centred row of step copies under this object and pops them in one by one. Initialize
 * removes the earlier row, copies, places and marks the new steps, then starts Filling, which
 * activates them in list order with a real-time wait after each.
 */
#include "game/ui/menus/UnlockProgress.h"

#include <algorithm>
#include <string>

#include "game/dice/TowerKindPictures.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace rollway {

// The step pictures are made in code.
void UnlockProgress::Awake() { TowerKindPictures::EnsureRegistered(); }

void UnlockProgress::Initialize(int elementsCount, int unlockedElements) {
    // Filling keeps its place in _elements across its waits, so it must stop before the list is
    // cleared and refilled.
    if (_filling.IsSet()) StopRoutine(_filling);
    for (const Ref<TowerUnlockProgressElement>& old : _elements)
        if (TowerUnlockProgressElement* e = old.Get()) Destroy(e->Object());
    _elements.clear();

    const TowerUnlockProgressElement* original = _template.Get();
    if (!original) {
        Log("UnlockProgress on " + Object().Path() + " has no step template");
        return;
    }
    if (elementsCount > kMaxElements) {
        Log("UnlockProgress on " + Object().Path() + ": " + std::to_string(elementsCount) +
            " steps to the next unlock, showing " + std::to_string(kMaxElements));
        elementsCount = kMaxElements;
    }
    const int count = std::max(elementsCount, 0);
    // Keeps the marked steps within the row, also after it was cut: 5 passed of 3 steps marks 3.
    const int marked = std::clamp(unlockedElements, 0, count);
    _elements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        TowerUnlockProgressElement& copy = Instantiate(*original, &GetTransform());
        Place(copy, i, count);
        if (i < marked)
            if (Image* icon = copy._icon.Get()) icon->SetPicture(_unlockedSprite);
        _elements.emplace_back(&copy);
    }
    if (count > 0) StartRoutine(Filling(), &_filling);
}

Routine UnlockProgress::Filling() {
    for (const Ref<TowerUnlockProgressElement>& element : _elements) {
        if (TowerUnlockProgressElement* e = element.Get()) e->Activate();
        co_await WaitRealSeconds(_unlockDelay);
    }
    // Forgets the finished routine, so the next Initialize does not try to stop it.
    _filling = {};
}

float UnlockProgress::FittedSpacing(int count) const {
    const RectTransform* row = GetComponent<RectTransform>();
    // Only a row of fixed width (both x anchors together) says how much room there is.
    if (!row || row->_anchorMin.x != row->_anchorMax.x || count <= 0) return _spacing;
    // A fixed row 600 wide with 5 steps gives 120 instead of a wished 150, and Place then scales
    // each step by 0.8.
    return std::min(_spacing, row->_sizeDelta.x / static_cast<float>(count));
}

void UnlockProgress::Place(TowerUnlockProgressElement& element, int index, int count) const {
    RectTransform* rect = element.GetComponent<RectTransform>();
    if (!rect) return;
    const float spacing = FittedSpacing(count);
    // The middle of the row as an index, which may fall between two steps: 4 steps at spacing 150
    // have their centre at 1.5 and sit at -225, -75, 75 and 225.
    const float centre = (static_cast<float>(count) - 1.0f) * 0.5f;
    rect->_anchoredPosition.x = (static_cast<float>(index) - centre) * spacing;
    if (spacing < _spacing && _spacing > 0.0f) {
        // The step's appear controller takes this as its shown size.
        const float shrink = spacing / _spacing;
        const Vector3 s = element.GetTransform().LocalScale();
        element.GetTransform().SetLocalScale({s.x * shrink, s.y * shrink, s.z});
    }
}

}  // namespace rollway
