#pragma once
// Pointers over towers on an overlay rectangle: the skill hint and the tower switch hint
// each have one. A pointer is placed where the tower was on the screen when it was asked
// for and stays there. Every pointer goes when the level is won or lost.
#include <vector>

#include "game/tutorials/SkillHintPointer.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TowerClickTutorial : public Component {
    ROLLWAY_COMPONENT(TowerClickTutorial)
    template <class V> void Reflect(V& v) { v("_hintPointers", _hintPointers); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the first free pointer (the first one when all are busy) over the tower.
    virtual SkillHintPointer* StartShowing(const Vector3& towerPosition);
    void StopShowing(SkillHintPointer* hintPointer);
    void StopShowingAll();

    const std::vector<Ref<SkillHintPointer>>& HintPointers() const { return _hintPointers; }

    std::vector<Ref<SkillHintPointer>> _hintPointers;

private:
    Ref<RectTransform> _rectangle;
    Ref<Camera> _mainCamera;
    ScopedConnection _victory;
    ScopedConnection _defeat;
};

}  // namespace rollway
