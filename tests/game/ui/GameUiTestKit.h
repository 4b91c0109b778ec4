#pragma once
// A world whose frames run like the program's: input first, then pointer events, then
// the world's frame. The screen is the portrait reference (1080 × 1920) unless changed.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystemDispatch.h"
#include "engine/ui/ScreenSettings.h"
#include "platform/Time.h"

namespace rollway::testing_support {

class GameUiWorld : public ::testing::Test {
protected:
    World world;
    input::InputState input;

    GameUiWorld() {
        input::InputState::Current() = &input;
        input.SetScreenSize(1080, 1920);
    }
    ~GameUiWorld() override {
        input::InputState::Current() = nullptr;
        ui::ClearSafeArea();
    }

    void Frame(float dt = 0.125f) {
        input.BeginFrame();
        ui::DispatchPointerEvents();
        world.Frame(dt);
    }
    void Frames(int n, float dt = 0.125f) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    void Pause() { Time::SetTimeScale(0.0f); }
    void Tap(Vector2 p, int finger = 0) {
        input.Push({input::RawEvent::Kind::FingerDown, finger, p});
        Frame();
        input.Push({input::RawEvent::Kind::FingerUp, finger, p});
        Frame();
    }
    size_t RunningRoutines() { return world.Routines().ActiveCount(); }
};

}  // namespace rollway::testing_support
