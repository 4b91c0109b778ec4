#pragma once
// The row of steps between the last tower unlock and the next one: one step per level,
// the levels already played marked, popping in one after another in real time.
#include <string>
#include <vector>

#include "game/ui/menus/TowerUnlockProgressElement.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class UnlockProgress : public Component {
    ROLLWAY_COMPONENT(UnlockProgress)
    template <class V> void Reflect(V& v) {
        v("_unlockedSprite", _unlockedSprite);
        v("_template", _template);
        v("_unlockDelay", _unlockDelay);
        v("_spacing", _spacing);
    }

    // Builds elementsCount steps (the first unlockedElements marked as passed) and shows
    // them one by one. A second call replaces the row.
    void Initialize(int elementsCount, int unlockedElements);
    void Awake() override;

    const std::vector<Ref<TowerUnlockProgressElement>>& Elements() const { return _elements; }

    // More steps than this are a data error; the row is cut there.
    static constexpr int kMaxElements = 30;

    std::string _unlockedSprite;              // picture of a passed step
    Ref<TowerUnlockProgressElement> _template; // an inactive step to copy
    float _unlockDelay = 0.4f;                // real seconds between two steps popping in
    float _spacing = 150.0f;                  // canvas units from one step's centre to the next

private:
    Routine Filling();
    // Centres the row; when the row's own width is fixed and too small, steps move closer
    // and shrink together so the row still fits.
    void Place(TowerUnlockProgressElement& element, int index, int count) const;
    float FittedSpacing(int count) const;

    std::vector<Ref<TowerUnlockProgressElement>> _elements;
    RoutineHandle _filling;
};

}  // namespace rollway
