#pragma once
// A tapping hand shown at random places inside a screen rectangle. The kinds differ in
// how the hand comes and goes between taps.
#include "game/tutorials/HandTapAnimation.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TutorialShowingInRectangle : public Component {
    ROLLWAY_COMPONENT(TutorialShowingInRectangle)
    template <class V> void Reflect(V& v) {
        v("_animation", _animation);
        v("_rectangle", _rectangle);
    }

    virtual void StartShowing() = 0;
    virtual void StopShowing() = 0;
    // Listens to the hand's loops and measures the rectangle; call before StartShowing.
    virtual void Initialize();
    // One tap of the hand has been played to its end.
    virtual void OnAnimationComplete() = 0;

    void OnDestroy() override;

    Ref<HandTapAnimation> _animation;
    Ref<RectTransform> _rectangle;

protected:
    // Moves the hand to a random point of the rectangle.
    void ChangePosition();
    // The hand's object, or null when no hand is set.
    SceneObject* HandObject() const;

    Ref<RectTransform> _animationRT;
    float _width = 0.0f;
    float _height = 0.0f;
    bool _stopped = false;

private:
    ScopedConnection _loopCompleted;
};

}  // namespace rollway
