#pragma once
// A hand that appears after a short wait, taps once and vanishes, then appears somewhere
// else after the wait, until it is stopped. A tap under way when it is stopped is played
// to its end.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "game/tutorials/TutorialShowingInRectangle.h"

namespace rollway {

class TutorialShowingWithDisappear : public TutorialShowingInRectangle {
    ROLLWAY_COMPONENT(TutorialShowingWithDisappear)
    template <class V> void Reflect(V& v) {
        TutorialShowingInRectangle::Reflect(v);
        v("_animationStartDelay", _animationStartDelay);
    }

    void StartShowing() override;
    void StopShowing() override;
    void Initialize() override;
    void OnAnimationComplete() override;

    bool Stopped() const { return _stopped; }

    float _animationStartDelay = 1.0f;  // seconds of game time before each appearance

private:
    Routine ChangingPosition();

    std::optional<CustomCoroutine<>> _changingPosition;
};

}  // namespace rollway
