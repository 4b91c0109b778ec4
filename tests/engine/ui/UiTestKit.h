/*
 * Gives UI tests a world and an input state that belong to the test, and helpers that build
 * elements and play fingers. SetUp publishes the input state through InputState::Current() and
 * sets a 1080 by 1920 screen, the size at which a canvas has a scale of 1. Press, Move, Lift and
 * Cancel only queue raw events; nothing reaches the elements until Frame() takes them in.
 */
#pragma once
// A world with an input state of a chosen screen size, and quick builders of canvases and
// rectangles. Frame() is one program frame: input, pointer events, then the world.
#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystemDispatch.h"
#include "engine/ui/ScreenSettings.h"
#include "platform/UI.h"

namespace rollway::testing_support {

// The defaults give a 100 by 100 rectangle centred in its parent. Tests fill it by position, so
// the order of the fields matters.
struct RectPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100, 100};
};

class UiWorld : public ::testing::Test {
protected:
    World world;
    input::InputState input;

    void SetUp() override {
        input::InputState::Current() = &input;
        SetScreen(1080, 1920);
    }
    void TearDown() override {
        // The input state dies with the test, so the global pointer to it must not outlive it. The
        // safe area is global too and would leak into the next test.
        input::InputState::Current() = nullptr;
        ui::ClearSafeArea();
    }
    void SetScreen(int w, int h) { input.SetScreenSize(w, h); }

    Canvas& MakeCanvas(const char* name = "Canvas", int sortOrder = 0) {
        SceneObject& o = CreateObject(name);
        o.AddComponent<RectTransform>();
        Canvas& c = o.AddComponent<Canvas>();
        c._sortOrder = sortOrder;
        return c;
    }
    // Any component can be the parent, because only its transform is used; canvases, rectangles
    // and images nest alike.
    RectTransform& MakeRect(Component& parent, const char* name, const RectPlacement& s) {
        SceneObject& o = CreateObject(name, &parent.GetTransform());
        RectTransform& r = o.AddComponent<RectTransform>();
        r._anchorMin = s.anchorMin;
        r._anchorMax = s.anchorMax;
        r._pivot = s.pivot;
        r._anchoredPosition = s.position;
        r._sizeDelta = s.size;
        return r;
    }
    // A rectangle with an image that catches pointers.
    Image& MakeImage(Component& parent, const char* name, const RectPlacement& s) {
        return MakeRect(parent, name, s).Object().AddComponent<Image>();
    }

    void Press(Vector2 p, int finger = 0) { input.Push({input::RawEvent::Kind::FingerDown, finger, p}); }
    void Move(Vector2 p, int finger = 0) { input.Push({input::RawEvent::Kind::FingerMove, finger, p}); }
    void Lift(Vector2 p, int finger = 0) { input.Push({input::RawEvent::Kind::FingerUp, finger, p}); }
    void Cancel(int finger = 0) { input.Push({input::RawEvent::Kind::FingerCancel, finger, {}}); }
    void Frame(float dt = 1.0f / 60.0f) {
        // The queued events must become touches before the dispatch reads them, and the world runs
        // last so that components see the handlers' effects in the same frame.
        input.BeginFrame();
        ui::DispatchPointerEvents();
        world.Frame(dt);
    }
    // Press and release go into separate frames, so a tap always takes two.
    void Tap(Vector2 p, int finger = 0) {
        Press(p, finger);
        Frame();
        Lift(p, finger);
        Frame();
    }
};

// The tolerance is in pixels and absorbs the rounding of scaled layouts.
inline void ExpectRect(const ScreenRect& r, float x, float y, float w, float h, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

}  // namespace rollway::testing_support
