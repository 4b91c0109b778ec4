/*
 * Checks how scene elements are shown and hidden by scaling, sliding and fading. A table of three
 * kinds feeds one parameterised suite: each entry builds its controller on a fresh object and
 * reads its state back as a number from 0 (disappeared) to 1 (appeared), so one set of
 * expectations fits all three. Tests start a show or hide, step frames of fixed length and compare
 * that number, the object's active flag and the count of running routines. A second suite covers
 * curves, opacity shares, repeated initialisation and an element that drives several controllers
 * at once.
 */
#include <cmath>
#include <ostream>
#include <string>

#include "GameUiTestKit.h"
#include "game/ui/presentation/GraphicAlphaController.h"
#include "game/ui/presentation/ScaleController.h"
#include "game/ui/presentation/SlideController.h"
#include "game/ui/presentation/UIElement.h"

using namespace rollway;

namespace {

// Frames are 1/8 s and full animations 1 s, so every sum of frame times is exact.
constexpr float kDt = 0.125f;

// One kind of controller, set up so that its appeared value reads 1 and its disappeared
// value 0 through `progress`.
struct Kind {
    std::string name;
    // Plain function pointers, so the lambdas stored in them cannot capture anything.
    AppearController& (*make)(SceneObject&);
    float (*progress)(const SceneObject&);
    int reversedHideFrames;  // frames of a hide started half way through a show
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

// Each maker calls this last, so that Initialize runs with the durations and the kind's own fields
// in place.
AppearController& Prepare(AppearController& c) {
    c._appearingDuration = 1.0f;
    c._disappearingDuration = 1.0f;
    c.Initialize();
    return c;
}

const Kind kScale{
    "Scale",
    [](SceneObject& o) -> AppearController& { return Prepare(o.AddComponent<ScaleController>()); },
    [](const SceneObject& o) { return o.GetTransform().LocalScale().x; },
    3};  // a quarter of the time: 2 moving frames, then the exact end
const Kind kSlide{
    "Slide",
    [](SceneObject& o) -> AppearController& {
        // Starts at the appeared position, so progress reads 100 / 100 = 1 before anything moves.
        o.AddComponent<RectTransform>()._anchoredPosition = {100, 0};
        SlideController& s = o.AddComponent<SlideController>();
        s._appearedPosition = {100, 0};
        s._disappearedPosition = {0, 0};
        return Prepare(s);
    },
    [](const SceneObject& o) { return o.GetComponent<RectTransform>()->_anchoredPosition.x / 100.0f; },
    3};
const Kind kAlpha{
    "Alpha",
    [](SceneObject& o) -> AppearController& {
        Image& image = o.AddComponent<Image>();
        GraphicAlphaController& g = o.AddComponent<GraphicAlphaController>();
        g._graphics = {&image};
        return Prepare(g);
    },
    [](const SceneObject& o) { return o.GetComponent<Image>()->_color.a; },
    5};  // half the time: 4 moving frames, then the exact end

class AppearKindTest : public testing_support::GameUiWorld, public ::testing::WithParamInterface<Kind> {
protected:
    SceneObject& object = CreateObject("Element");
    // Declared after object because members are initialised in that order and make needs the
    // finished object. googletest sets the parameter before it constructs the fixture, so
    // GetParam() works here.
    AppearController& controller = GetParam().make(object);
    float Progress() const { return GetParam().progress(object); }
    // Frames until the object is switched off (at most `limit`).
    int FramesUntilOff(int limit = 20) {
        // The frame that switches the object off is counted too. An object still on after the
        // limit gives -1, which matches no expected count.
        for (int n = 1; n <= limit; ++n) {
            Frame(kDt);
            if (!object.ActiveSelf()) return n;
        }
        return -1;
    }
};

TEST_P(AppearKindTest, ShowFromInactiveRunsInRealTimeAlsoWhilePaused) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Time::SetTimeScale(paused ? 0.0f : 1.0f);
        // The paused pass reuses the controller that the running pass left fully appeared;
        // switching the object off makes Enable start again from 0.
        object.SetActive(false);
        controller.Enable(0.0f);
        EXPECT_TRUE(object.ActiveSelf());
        EXPECT_FLOAT_EQ(Progress(), 0.0f);
        for (int k = 1; k <= 8; ++k) {
            Frame(kDt);
            EXPECT_NEAR(Progress(), k / 8.0f, 1e-6f) << "frame " << k;
        }
        // The eighth frame is compared with a tolerance; the ninth writes the exact target and
        // ends the routine.
        Frame(kDt);
        EXPECT_EQ(Progress(), 1.0f);
        EXPECT_EQ(RunningRoutines(), 0u);
    }
}

// Four frames bring the show to 0.5 and the hide goes on from there. How long it then takes
// depends on the kind, so the expected count comes from the table.
TEST_P(AppearKindTest, HideReversingAHalfDoneShowTakesTheShareLeft) {
    object.SetActive(false);
    controller.Enable(0.0f);
    Frames(4, kDt);
    ASSERT_NEAR(Progress(), 0.5f, 1e-6f);
    controller.Disable(0.0f);
    EXPECT_EQ(FramesUntilOff(), GetParam().reversedHideFrames);
    EXPECT_EQ(Progress(), 0.0f);

    // A full hide takes the full second.
    controller.SetManualAppearStep(1.0f);
    // The manual step has to come first: it switches the object back on, and a hide started on an
    // inactive object does nothing.
    controller.Disable(0.0f);
    // Eight moving frames of 1/8 s, then the one that ends on the exact value.
    EXPECT_EQ(FramesUntilOff(), 9);
}

TEST_P(AppearKindTest, ShowOnAnAppearedElementWaitsItsDelayAndChangesNothing) {
    controller.Enable(0.25f);
    // Two frames cover the delay and the third ends the routine. If the one-second show were
    // played from here, it would still be running.
    Frames(3, kDt);
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_P(AppearKindTest, HideDoesNothingOnAnInactiveElementAndKeepsADisappearedOneOn) {
    object.SetActive(false);
    controller.Disable(0.0f);
    Frames(10, kDt);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_EQ(RunningRoutines(), 0u);

    controller.SetManualAppearStep(0.0f);  // switches it on, at the disappeared value
    EXPECT_TRUE(object.ActiveSelf());
    controller.Disable(0.0f);
    // Ten frames outlast a full hide of nine, so a hide that had started would have switched the
    // object off by now.
    Frames(10, kDt);
    EXPECT_TRUE(object.ActiveSelf());
}

// The durations are overwritten after Initialize and still take effect. With zero, the first frame
// goes straight to the target, and for a hide it also switches the object off.
TEST_P(AppearKindTest, ZeroDurationEndsOnItsFirstFrameWithTheExactTarget) {
    Pause();
    controller._appearingDuration = 0.0f;
    controller._disappearingDuration = 0.0f;
    controller.Disable(0.0f);
    Frame(kDt);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(Progress(), 0.0f);
    controller.Enable(0.0f);
    Frame(kDt);
    EXPECT_EQ(Progress(), 1.0f);
    EXPECT_EQ(RunningRoutines(), 0u);
}

TEST_P(AppearKindTest, DelayIsRealTimeAndManualStepStopsTheAnimation) {
    Pause();
    object.SetActive(false);
    controller.Enable(0.25f);
    Frame(kDt);
    EXPECT_EQ(Progress(), 0.0f);
    // The second frame completes the 0.25 s wait and already makes the first step, 0.125 s of 1 s.
    Frame(kDt);
    EXPECT_NEAR(Progress(), 0.125f, 1e-6f);
    controller.SetManualAppearStep(2.0f);  // clamped to fully appeared
    EXPECT_EQ(Progress(), 1.0f);
    controller.SetManualAppearStep(0.25f);
    // A show still running would have moved the value on during these three frames.
    Frames(3, kDt);
    EXPECT_NEAR(Progress(), 0.25f, 1e-6f);
    EXPECT_EQ(RunningRoutines(), 0u);
}

// The kind's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, AppearKindTest, ::testing::Values(kScale, kSlide, kAlpha),
                         [](const ::testing::TestParamInfo<Kind>& p) { return p.param.name; });

class AppearDetailTest : public testing_support::GameUiWorld {};

TEST_F(AppearDetailTest, OvershootingCurveOvershootsAndEndsOnTheTarget) {
    SceneObject& o = CreateObject("Pop");
    ScaleController& s = o.AddComponent<ScaleController>();
    s._appearingCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
    s._appearingDuration = 1.0f;
    o.SetActive(false);
    s.Enable(0.0f);
    // Four frames are 0.5 s of 1 s, exactly on the middle key, so the scale is 1.5 times the
    // appeared 1: the curve's value is not clamped.
    Frames(4, kDt);
    EXPECT_NEAR(o.GetTransform().LocalScale().y, 1.5f, 1e-6f);
    Frames(5, kDt);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3(1, 1, 1));
}

TEST_F(AppearDetailTest, OpacityFadesToAShareOfEachGraphicsOwnOpacityAndKeepsItsColour) {
    SceneObject& o = CreateObject("Panel");
    Image& a = o.AddComponent<Image>();
    a._color = {0.2f, 0.4f, 0.6f, 0.5f};
    Image& b = CreateObject("Label", &o.GetTransform()).AddComponent<Image>();
    GraphicAlphaController& g = o.AddComponent<GraphicAlphaController>();
    g._graphics = {&a, &b};
    // A share from 0 to 1 in spite of the name: 0.5 takes the panel from 0.5 to 0.25 and the label
    // from 1 to 0.5.
    g._minimumAlphaInPercents = 0.5f;
    g._disappearingDuration = 1.0f;
    g.Initialize();
    g.Disable(0.0f);
    // The first graphic goes from 0.5 to 0.25: half of its own opacity, so half the
    // duration (4 moving frames and the exact end).
    int frames = 0;
    // The cap keeps a hide that never ends from hanging the test.
    while (o.ActiveSelf() && frames < 20) {
        Frame(kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(a._color.a, 0.25f);
    EXPECT_EQ(b._color.a, 0.5f);
    EXPECT_EQ(a._color.r, 0.2f);
    EXPECT_EQ(a._color.b, 0.6f);
}

// Initialize sees an opacity of 0, so the appeared and disappeared values coincide and give no
// range to measure the remaining share against. The hide then runs for the full second: 0.5 after
// four frames, off after nine.
TEST_F(AppearDetailTest, FirstGraphicStartingTransparentFadesInTheFullDuration) {
    SceneObject& o = CreateObject("Ghost");
    Image& a = o.AddComponent<Image>();
    a._color.a = 0.0f;
    GraphicAlphaController& g = o.AddComponent<GraphicAlphaController>();
    g._graphics = {&a};
    g._disappearingDuration = 1.0f;
    g.Initialize();
    a._color.a = 1.0f;  // shown by hand since
    g.Disable(0.0f);
    Frames(4, kDt);
    EXPECT_NEAR(a._color.a, 0.5f, 1e-6f);
    Frames(5, kDt);
    EXPECT_FALSE(o.ActiveSelf());
    EXPECT_EQ(a._color.a, 0.0f);

    // Nothing to fade: the hide still ends and switches the object off.
    SceneObject& empty = CreateObject("Empty");
    GraphicAlphaController& none = empty.AddComponent<GraphicAlphaController>();
    none.Disable(0.0f);
    Frame(kDt);
    EXPECT_FALSE(empty.ActiveSelf());
}

TEST_F(AppearDetailTest, SecondInitializeTakesTheCurrentValueAsAppeared) {
    SceneObject& o = CreateObject("Grow");
    ScaleController& s = o.AddComponent<ScaleController>();
    o.GetTransform().SetLocalScale({2, 2, 2});
    // Adding the component has already recorded a scale of 1; this call replaces it with 2, which
    // the show below must return to.
    s.Initialize();
    s._disappearingDuration = 0.0f;
    s._appearingDuration = 0.0f;
    s.Disable(0.0f);
    Frame(kDt);
    s.Enable(0.0f);
    Frame(kDt);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(AppearDetailTest, StartingInactiveTakesTheDisappearedStateAtInitialise) {
    SceneObject& o = CreateObject("Hidden");
    o.SetActive(false);
    ScaleController& s = o.AddComponent<ScaleController>();  // created asleep
    EXPECT_FALSE(s.Initialized());
    // The scale of 1 has to be recorded before it is set to 0, or a later show would have nothing
    // to grow to.
    s.Initialize();
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3(0, 0, 0));
    EXPECT_EQ(s._defaultScale, Vector3(1, 1, 1));
}

TEST_F(AppearDetailTest, ElementDrivesAllItsAppearersTogether) {
    SceneObject& o = CreateObject("Menu");
    o.AddComponent<RectTransform>();
    ScaleController& scale = o.AddComponent<ScaleController>();
    SlideController& slide = o.AddComponent<SlideController>();
    slide._appearedPosition = {0, 0};
    slide._disappearedPosition = {0, 300};
    UIElement& element = o.AddComponent<UIElement>();
    element._appearers = {&scale, &slide};
    element.Initialize();
    // Half way for both: scale 0.5, and a position midway between y = 300 and y = 0.
    element.SetManualAppearStep(0.5f);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(o.GetComponent<RectTransform>()->_anchoredPosition, Vector2(0, 150));
    element.Disappear(0.0f);
    // The controllers keep their default durations here, so ten frames (1.25 s) must be enough for
    // each animation.
    Frames(10, kDt);
    EXPECT_FALSE(o.ActiveSelf());
    element.Appear(0.0f);
    EXPECT_TRUE(o.ActiveSelf());
    Frames(10, kDt);
    EXPECT_EQ(o.GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_EQ(o.GetComponent<RectTransform>()->_anchoredPosition, Vector2(0, 0));
}

}  // namespace
