#pragma once
// A hand that stays on screen and jumps to a new place after every tap.
#include "game/tutorials/TutorialShowingInRectangle.h"

namespace rollway {

class TutorialShowing : public TutorialShowingInRectangle {
    ROLLWAY_COMPONENT(TutorialShowing)
    template <class V> void Reflect(V& v) { TutorialShowingInRectangle::Reflect(v); }

    void StartShowing() override;
    void StopShowing() override;
    void OnAnimationComplete() override { ChangePosition(); }
};

}  // namespace rollway
