#pragma once
// The ballista's animation controller: a "Shoot" trigger starts one shot, and a "Load
// Speed" parameter sets how fast the bow is drawn again. A shot snaps the string forward
// (the volley leaves at its start), then draws the string back over the loading part,
// which lasts _loadLength / "Load Speed" seconds; new model arrows appear early in the
// loading and the bow reports itself loaded at its end. The three moments are the
// animation's events, handed to the ArrowAnimatorEventLauncher on the same object.
#include <string_view>

#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class ArrowAnimatorEventLauncher;

class BowAnimator : public Component {
    ROLLWAY_COMPONENT(BowAnimator)
    template <class V> void Reflect(V& v) {
        v("_string", _string);
        v("_leftLimb", _leftLimb);
        v("_rightLimb", _rightLimb);
        v("_loadLength", _loadLength);
        v("_snapLength", _snapLength);
        v("_modelArrowsTime", _modelArrowsTime);
        v("_stringPull", _stringPull);
        v("_limbBend", _limbBend);
    }
    static constexpr std::string_view SHOOT = "Shoot";
    static constexpr std::string_view LOAD_SPEED = "Load Speed";

    // A trigger stays set until a shot consumes it (a shot under way finishes first).
    void SetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool TriggerSet() const { return _shootTrigger; }
    bool Playing() const { return _state != State::Idle; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

    Ref<SceneObject> _string;     // moves back along -z while the bow is drawn
    Ref<SceneObject> _leftLimb;   // bend about y while drawn
    Ref<SceneObject> _rightLimb;
    float _loadLength = 0.375f;       // the loading part at speed 1, seconds
    float _snapLength = 0.06f;        // the string's snap forward, part of the loading
    float _modelArrowsTime = 0.25f;   // where in the loading (0..1) new arrows appear
    float _stringPull = 0.18f;        // how far the string is drawn back
    float _limbBend = 14.0f;          // degrees

private:
    enum class State { Idle, Loading };
    void BeginShot();
    // 0 = released, 1 = fully drawn.
    void Pose(float drawn);

    Ref<ArrowAnimatorEventLauncher> _eventLauncher;  // found on this object at start
    State _state = State::Idle;
    bool _shootTrigger = false;
    float _loadSpeed = 1.0f;
    float _time = 0.0f;  // seconds into the loading part at speed 1
    bool _arrowsShown = false;
    Vector3 _stringRest{};
    Quaternion _leftRest{};
    Quaternion _rightRest{};
    bool _restTaken = false;
};

}  // namespace rollway
