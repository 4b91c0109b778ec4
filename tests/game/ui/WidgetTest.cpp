/*
 * Runs the small presentation widgets in a bare world, each built by hand with its fields set
 * directly. Most tests step frames of a chosen length and read the resulting transform, label or
 * enabled state; the safe area and outlined text take effect without a frame. Frame lengths such
 * as 0.125 s are exact in binary, so timers can be checked right at their limits. Warnings are
 * read through a log capture that must exist before the widget logs.
 */
#include <cmath>
#include <tuple>

#include "GameUiTestKit.h"
#include "game/ui/presentation/AdaptiveScreen.h"
#include "game/ui/presentation/FPS_Counter.h"
#include "game/ui/presentation/IdleScaler.h"
#include "game/ui/presentation/OutlinedText.h"
#include "game/ui/presentation/RotateToCamera.h"
#include "game/ui/presentation/SafeArea.h"
#include "game/ui/presentation/UIRotator.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

using namespace rollway;

namespace {

class WidgetTest : public testing_support::GameUiWorld {
protected:
    // The widgets are never handed this camera; the reference is returned so that a test can aim
    // it or move it between frames.
    Camera& MakeCamera(Vector3 position) {
        SceneObject& o = CreateObject("Main Camera");
        o.GetTransform().SetPosition(position);
        return o.AddComponent<Camera>();
    }
};

// The scale runs from 1 to 2 over one second, and the first frame shows the start. Frame 3 is thus
// at 0.25 s (1.25) and frame 9 at 1 s (2.0). Restarting takes a frame of its own, so frame 11
// shows 1.125; carrying the remainder over would give 1.25. Time scale is zero throughout.
TEST_F(WidgetTest, IdleScalerBreathesInRealTimeAndLoops) {
    SceneObject& o = CreateObject("Badge");
    IdleScaler& s = o.AddComponent<IdleScaler>();
    s._cycleDuration = 1.0f;
    s._maxScale = {2, 2, 2};
    s._curve = AnimationCurve::Linear01();
    Pause();
    Frames(3);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.25f, 1e-6f);
    Frames(6);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f, 1e-6f);
    Frames(2);  // past the end of the cycle: it starts again
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.125f, 1e-6f);
}

// The step is minus one degree a frame whatever the frame's length: 30 frames end at 330, 60 at
// 300.
TEST_F(WidgetTest, RotatorTurnsAFixedStepPerFrame) {
    SceneObject& slow = CreateObject("Slow");
    slow.AddComponent<UIRotator>();
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 30.0f);
    EXPECT_NEAR(slow.GetTransform().LocalEulerAngles().z, 330.0f, 1e-2f);
    SceneObject& fast = CreateObject("Fast");
    fast.AddComponent<UIRotator>();
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);  // the same second at twice the rate
    EXPECT_NEAR(fast.GetTransform().LocalEulerAngles().z, 300.0f, 1e-2f);
}

// Angles above 180 count as negative: 200 means -160, is held at -30 and comes back as 330.
// Exactly 180 is returned unchanged.
TEST_F(WidgetTest, ClampAngleKeepsAnglesWithinTheLimitOfZero) {
    const std::tuple<float, int, float> cases[] = {
        {10, 30, 10}, {45, 30, 30}, {179, 30, 30}, {180, 30, 180}, {200, 30, 330},
        {329, 30, 330}, {340, 30, 340}, {0, 30, 0}, {100, 360, 100}, {350, 360, 350},
    };
    for (const auto& [angle, limit, expected] : cases)
        EXPECT_EQ(RotateToCamera::ClampAngle(angle, limit), expected) << angle << " within " << limit;
}

TEST_F(WidgetTest, BillboardFacesTheCameraWithItsPitchLimited) {
    Camera& camera = MakeCamera({0, 10, 10});
    SceneObject& o = CreateObject("Sign");
    RotateToCamera& r = o.AddComponent<RotateToCamera>();
    r._xClamp = 30;
    Frame();
    // A positive x angle tips the view down, so looking up 45° reads as 315 and the limit holds it
    // at 330.
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 330.0f, 1e-2f);  // 45° up, held at 30°
    camera.GetTransform().SetPosition({0, -10, 10});
    Frame();
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 30.0f, 1e-2f);
    camera.GetTransform().SetPosition({0, 1, 10});
    Frame();
    // Only about 5.7° up, inside the limit, so the angle passes through unclamped.
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 360.0f - std::atan(0.1f) * kRad2Deg, 1e-2f);
    EXPECT_NEAR(o.GetTransform().Forward().z, 0.995f, 1e-3f);
}

TEST_F(WidgetTest, BillboardAtStartTurnsAwayOnceAndStops) {
    Camera& camera = MakeCamera({10, 0, 0});
    SceneObject& o = CreateObject("Arrow");
    RotateToCamera& r = o.AddComponent<RotateToCamera>();
    r._frequencyMode = RotateFrequencyMode::AtStart;
    r._directionMode = RotateDirectionMode::FromCamera;
    Frame();
    EXPECT_NEAR(o.GetTransform().Forward().x, -1.0f, 1e-5f);
    // Having turned once, the component disables itself, which is why moving the camera afterwards
    // changes nothing.
    EXPECT_FALSE(r.Enabled());
    camera.GetTransform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_NEAR(o.GetTransform().Forward().x, -1.0f, 1e-5f);
}

TEST_F(WidgetTest, SafeAreaSetsTheAnchorsOnceFromTheReportedArea) {
    // The area leaves 96 pixels at top and bottom: 96 / 1920 = 0.05 and (96 + 1728) / 1920 = 0.95.
    ui::SetSafeArea({0, 96, 1080, 1728});
    SceneObject& o = CreateObject("Safe");
    RectTransform& rect = o.AddComponent<RectTransform>();
    // Added after the RectTransform, because the anchors are set as the component is added.
    o.AddComponent<SafeArea>();
    EXPECT_EQ(rect._anchorMin, Vector2(0.0f, 0.05f));
    EXPECT_EQ(rect._anchorMax, Vector2(1.0f, 0.95f));
    ui::ClearSafeArea();
    EXPECT_EQ(rect._anchorMin, Vector2(0.0f, 0.05f));

    ScopedLogCapture log;
    CreateObject("Bare").AddComponent<SafeArea>();
    EXPECT_TRUE(log.Contains("has no RectTransform"));
}

TEST_F(WidgetTest, AdaptiveScreenFindsThePortraitProportion) {
    Camera& camera = MakeCamera({0, 10, -10});
    camera.GetTransform().LookAt({0, 0, 0});
    ScopedLogCapture log;
    auto& probe = CreateObject("Screen").AddComponent<Inputs::AdaptiveScreen>();
    Frame();
    EXPECT_EQ(Inputs::AdaptiveScreen::Instance.Get(), &probe);
    EXPECT_TRUE(log.Contains("Screen has 7:4"));
    // Half the visible height at the camera's distance from the origin: 14.14 * tan 30° is about
    // 8.16. The full height of 16.33 over 1920 pixels gives y; x takes its width from the 7:4
    // proportion, not the exact screen shape, giving 9.33 over 1080.
    const float h = std::sqrt(200.0f) * std::tan(30.0f * kDeg2Rad);
    EXPECT_NEAR(probe.Normailize().x, 2.0f * h / 7.0f * 4.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(probe.Normailize().y, 2.0f * h / 1920.0f, 1e-6f);
    EXPECT_EQ(probe.Normailize().z, 0.0f);

    input.SetScreenSize(1, 1000);
    probe.UpdateScreen();
    EXPECT_TRUE(log.Contains("Screen proportions not recognized"));
    // An unmatched shape falls back to a factor of one on x and y.
    EXPECT_EQ(probe.Normailize(), Vector3(1, 1, 0));
}

TEST_F(WidgetTest, FrameRateShowsEveryRefreshAndNothingForAFrameOfNoTime) {
    SceneObject& o = CreateObject("FPS");
    Text& label = CreateObject("Label", &o.GetTransform()).AddComponent<Text>();
    FPS_Counter& fps = o.AddComponent<FPS_Counter>();
    fps._frameRateText = &label;
    Frame(0.25f);
    EXPECT_EQ(label.GetText(), "4");
    Frames(4, 0.125f);  // up to 0.75 s exactly: not past the refresh time yet
    EXPECT_EQ(label.GetText(), "4");
    Frame(0.125f);
    EXPECT_EQ(label.GetText(), "8");
    label.SetText("-");
    // Makes a refresh due at once; otherwise an untouched label would not show that the
    // zero-length frame was skipped.
    fps._timer = -1.0f;
    Frame(0.0f);
    EXPECT_EQ(label.GetText(), "-");
    Frame(0.5f);
    EXPECT_EQ(label.GetText(), "2");
    EXPECT_EQ(world.Time().targetFrameRate, 0);
}

TEST_F(WidgetTest, FrameRateSwitchesOffWithoutAnActiveLabelAndAppliesTheLimit) {
    SceneObject& o = CreateObject("FPS");
    SceneObject& labelObject = CreateObject("Label", &o.GetTransform());
    FPS_Counter& fps = o.AddComponent<FPS_Counter>();
    fps._frameRateText = &labelObject.AddComponent<Text>();
    fps._useFrameLimit = true;
    fps._frameLimit = 30;
    // The frame limit must still be applied although the counter switches itself off for want of a
    // visible label.
    labelObject.SetActive(false);
    Frame();
    EXPECT_FALSE(fps.Enabled());
    EXPECT_EQ(world.Time().targetFrameRate, 30);
}

TEST_F(WidgetTest, OutlinedTextStylesBothLabelsAndColoursTheFaceOnly) {
    SceneObject& o = CreateObject("Title");
    // Kept inactive while the fields are filled in, so that activation styles both labels from
    // complete values.
    o.SetActive(false);
    Text& outline = CreateObject("Outline", &o.GetTransform()).AddComponent<Text>();
    Text& face = CreateObject("Face", &o.GetTransform()).AddComponent<Text>();
    outline._color = {0, 0, 0, 1};
    OutlinedText& t = o.AddComponent<OutlinedText>();
    t._outline = &outline;
    t._text = &face;
    t._value = "WAVE 3";
    t._fontSize = 90;
    t._textColor = {1, 0.8f, 0, 1};
    o.SetActive(true);
    EXPECT_EQ(outline._fontSize, 90.0f);
    EXPECT_EQ(face._fontSize, 90.0f);
    EXPECT_EQ(face._color, Color(1, 0.8f, 0, 1));
    EXPECT_EQ(outline._color, Color(0, 0, 0, 1));
    EXPECT_EQ(outline.GetText(), "WAVE 3");
    // A later change reaches the stored value and both labels at once, with no frame between.
    t.SetText("WAVE 4");
    EXPECT_EQ(t.Value(), "WAVE 4");
    EXPECT_EQ(face.GetText(), "WAVE 4");
    EXPECT_EQ(outline.GetText(), "WAVE 4");
}

}  // namespace
