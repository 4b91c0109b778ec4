/*
 * Alternates a wait with a single tap. ChangingPosition waits, moves the hand and switches it on;
 * when the tap's loop ends, OnAnimationComplete hides the hand and starts the next wait unless
 * _stopped is set.
 */
#include "game/tutorials/TutorialShowingWithDisappear.h"

namespace rollway {

void TutorialShowingWithDisappear::Initialize() {
    TutorialShowingInRectangle::Initialize();
    _changingPosition.emplace(this, [this] { return ChangingPosition(); });
}

void TutorialShowingWithDisappear::StartShowing() {
    if (!_changingPosition) Initialize();
    _stopped = false;
    _changingPosition->Start();
}

void TutorialShowingWithDisappear::StopShowing() {
    _stopped = true;
    // This cancels an appearance still waiting; a visible hand is left for OnAnimationComplete to
    // hide.
    if (_changingPosition) _changingPosition->Stop();
}

void TutorialShowingWithDisappear::OnAnimationComplete() {
    if (SceneObject* hand = HandObject()) hand->SetActive(false);
    if (!_stopped && _changingPosition) _changingPosition->Start();
}

Routine TutorialShowingWithDisappear::ChangingPosition() {
    co_await WaitSeconds(_animationStartDelay);
    ChangePosition();
    if (SceneObject* hand = HandObject()) hand->SetActive(true);
}

}  // namespace rollway
