#pragma once
// Notices a unit that has stopped getting anywhere: its progress along its road has not
// gone kProgressDistance beyond the best it reached within kStallSeconds of scaled game
// time. Standing still, jostling on the spot and wandering about a cut-off road's end are
// all no progress; a paused game (no scaled time) does not count towards a stall.
namespace rollway {

class UnitStallWatch {
public:
    static constexpr float kProgressDistance = 0.5f;
    // The slowest unit covers kProgressDistance in under a second, but a big wave crowding
    // the entrance holds units back far longer: neighbours press them into the platform's
    // corners and edges, where they wait for many seconds. 30 s keeps the rule for units
    // that are really stuck, and placing a crowded unit again costs it only a moment.
    static constexpr float kStallSeconds = 30.0f;

    // Starts watching from this progress, as if the unit had just made it.
    void Reset(float progress);
    // Takes the unit's progress after a frame of dt scaled seconds. True once per stall,
    // when kStallSeconds without progress are up; the watch then starts again from there.
    bool Stalled(float progress, float dt);

private:
    float _best = 0.0f;
    float _seconds = 0.0f;
};

}  // namespace rollway
