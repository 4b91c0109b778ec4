/*
 * Plays one bow shot as a small state machine. SetTrigger only records the wish; the next Update
 * in Idle turns it into BeginShot, which reports the launch at once. Later Updates advance a clock
 * scaled by the load speed, pose the bow, and report first the model arrows, then the loaded bow.
 * Poses are offsets from the rest values that Start takes.
 */
#include "game/towers/BowAnimator.h"

#include <string>

#include "game/towers/ArrowAnimatorEventLauncher.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace rollway {

void BowAnimator::SetTrigger(std::string_view name) {
    if (name == SHOOT) _shootTrigger = true;
    else Log("BowAnimator on '" + Name() + "' has no trigger " + std::string(name));
}

void BowAnimator::SetFloat(std::string_view name, float value) {
    if (name == LOAD_SPEED) _loadSpeed = value;
    else Log("BowAnimator on '" + Name() + "' has no parameter " + std::string(name));
}

float BowAnimator::GetFloat(std::string_view name) const { return name == LOAD_SPEED ? _loadSpeed : 0.0f; }

void BowAnimator::Start() {
    _eventLauncher = GetComponent<ArrowAnimatorEventLauncher>();
    if (!_eventLauncher) LogError("BowAnimator on '" + Name() + "' has no ArrowAnimatorEventLauncher beside it");
    if (SceneObject* s = _string.Get()) _stringRest = s->GetTransform().LocalPosition();
    if (SceneObject* l = _leftLimb.Get()) _leftRest = l->GetTransform().LocalRotation();
    if (SceneObject* r = _rightLimb.Get()) _rightRest = r->GetTransform().LocalRotation();
    _restTaken = true;
    Pose(1.0f);  // a ballista stands loaded
}

void BowAnimator::OnDisable() {
    // A switched-off bow forgets the shot it was in: it comes back loaded and idle.
    _state = State::Idle;
    _shootTrigger = false;
}

void BowAnimator::BeginShot() {
    // Cleared before the launch event goes out, so a trigger set while it is handled is kept for
    // the next shot.
    _shootTrigger = false;
    _state = State::Loading;
    _time = 0.0f;
    _arrowsShown = false;
    if (ArrowAnimatorEventLauncher* events = _eventLauncher.Get()) events->LaunchArrows();
}

void BowAnimator::Update() {
    if (_state == State::Idle) {
        if (_shootTrigger) BeginShot();
        else return;
    }
    // A speed of 0 or less would hold the bow for ever; the clip then plays as made.
    const float speed = _loadSpeed > 0.0f ? _loadSpeed : 1.0f;
    _time += Time::DeltaTime() * speed;
    const float t = Progress(_time, _loadLength);

    if (!_arrowsShown && t >= _modelArrowsTime) {
        _arrowsShown = true;
        if (ArrowAnimatorEventLauncher* events = _eventLauncher.Get()) events->EnableModelArrows();
    }
    const float snap = Progress(_time, _snapLength);
    // With the defaults the snap ends at 0.06 and the arrows appear at 0.25 * 0.375, about 0.094;
    // in between, the second value is negative and clamps to 0, so the string stays released. At t
    // = 0.625 the bow is half drawn: (0.625 - 0.25) / 0.75.
    Pose(snap < 1.0f ? 1.0f - snap : Clamp01(Progress(t - _modelArrowsTime, 1.0f - _modelArrowsTime)));
    if (t < 1.0f) return;

    _state = State::Idle;
    // Reached when _modelArrowsTime is above 1: the arrows still appear before the bow reports
    // itself loaded.
    if (!_arrowsShown) {
        _arrowsShown = true;
        if (ArrowAnimatorEventLauncher* events = _eventLauncher.Get()) events->EnableModelArrows();
    }
    if (ArrowAnimatorEventLauncher* events = _eventLauncher.Get()) events->MarkAsLoaded();
}

void BowAnimator::Pose(float drawn) {
    // Until Start has read the rest values, posing would move the parts to a wrong place.
    if (!_restTaken) return;
    const float d = Clamp01(drawn);
    if (SceneObject* s = _string.Get()) s->GetTransform().SetLocalPosition(_stringRest + Vector3{0, 0, -_stringPull * d});
    if (SceneObject* l = _leftLimb.Get())
        l->GetTransform().SetLocalRotation(_leftRest * Quaternion::AngleAxis(-_limbBend * d, Vector3::Up()));
    if (SceneObject* r = _rightLimb.Get())
        r->GetTransform().SetLocalRotation(_rightRest * Quaternion::AngleAxis(_limbBend * d, Vector3::Up()));
}

}  // namespace rollway
