/*
 * Measures a rectangle and scatters the tapping hand over it. Initialize links the hand's
 * LoopCompleted to OnAnimationComplete, which each kind answers in its own way, and stores the
 * size that ChangePosition draws from. Before Initialize has run, ChangePosition has no hand and
 * does nothing.
 */
#include "game/tutorials/TutorialShowingInRectangle.h"

#include <cmath>

#include "platform/Random.h"

namespace rollway {

void TutorialShowingInRectangle::Initialize() {
    HandTapAnimation* animation = _animation.Get();
    if (animation) {
        _loopCompleted = animation->LoopCompleted.Subscribe([this] { OnAnimationComplete(); });
        _animationRT = animation->GetComponent<RectTransform>();
    }
    if (const RectTransform* rectangle = _rectangle.Get()) {
        // The size in the rectangle's own units, however its anchors stretch it.
        const ScreenRect r = rectangle->ScreenRectangle();
        Vector2 a, b;
        // Opposite corners are converted and their distance taken, so the direction of the axes
        // does not matter. If either conversion fails, the earlier size stays.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectangle, {r.x, r.y}, a) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectangle, {r.x + r.width, r.y + r.height}, b)) {
            _width = std::fabs(b.x - a.x);
            _height = std::fabs(b.y - a.y);
        }
    }
}

void TutorialShowingInRectangle::OnDestroy() { _loopCompleted.Disconnect(); }

void TutorialShowingInRectangle::ChangePosition() {
    RectTransform* hand = _animationRT.Get();
    if (!hand) return;
    // A width of 600 gives x from -300 to 300, counted from the hand's anchor.
    const float x = Random::Range(-_width * 0.5f, _width * 0.5f);
    const float y = Random::Range(-_height * 0.5f, _height * 0.5f);
    hand->_anchoredPosition = {x, y};
}

SceneObject* TutorialShowingInRectangle::HandObject() const {
    HandTapAnimation* animation = _animation.Get();
    return animation ? &animation->Object() : nullptr;
}

}  // namespace rollway
