/*
 * Checks a press button and a haptics switch by calling their operations directly and reading back
 * picture, position, events and stored settings. The button tests follow a press through down, up
 * and click, with the button enabled, disabled or disabled in between, and run calls wired to
 * other components by name. The haptics tests follow one choice through the switch, its icon, the
 * stored preference and the library. A stored choice has to be written before the switch is made,
 * because it is read when the component starts.
 */
#include <string>
#include <vector>

#include "GameUiTestKit.h"
#include "game/core/CallbackList.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/HapticButton.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

// A target for wired calls.
class Counter : public Component {
public:
    ROLLWAY_COMPONENT(Counter)
    void Bump() { ++bumps; }
    int bumps = 0;
};

class CustomButtonTest : public testing_support::GameUiWorld {
protected:
    CustomButtonTest() {
        SceneObject& o = CreateObject("Button");
        rect = &o.AddComponent<RectTransform>();
        // Position and picture are set before the button is added, since it takes them as the
        // resting state to return to on release.
        rect->_anchoredPosition = {10, 20};
        o.AddComponent<Image>()._picture = "plain";
        button = &o.AddComponent<CustomButton>();  // takes image, picture and rectangle now
        // Looked at when a press happens, so a test can still clear it after this setup.
        button->_clickedSprite = "pressed";
        button->_pointerDown.AddListener([this] { events.push_back("down"); });
        button->_pointerUp.AddListener([this] { events.push_back("up"); });
        button->_pointerClick.AddListener([this] { events.push_back("click"); });
    }
    const std::string& Picture() const { return button->Object().GetComponent<Image>()->_picture; }
    // The handlers are called directly, so no hit test or pointer routing takes part.
    void Down() { button->OnPointerDown({}); }
    void Up() { button->OnPointerUp({}); }
    void Click() { button->OnPointerClick({}); }

    RectTransform* rect = nullptr;
    CustomButton* button = nullptr;
    std::vector<std::string> events;
};

TEST_F(CustomButtonTest, PressSinksAndShowsThePressedPictureUntilReleased) {
    Down();
    EXPECT_EQ(rect->_anchoredPosition, Vector2(10, 26));  // 6 units down the screen
    EXPECT_EQ(Picture(), "pressed");
    Up();
    Click();
    EXPECT_EQ(rect->_anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(Picture(), "plain");
    // The test itself sets this order; what it shows is that each handler raises its own event,
    // once.
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(CustomButtonTest, WithoutAPressedPictureThePictureStays) {
    button->_clickedSprite.clear();
    Down();
    EXPECT_EQ(Picture(), "plain");
    Up();
    EXPECT_EQ(Picture(), "plain");
}

TEST_F(CustomButtonTest, DisabledButtonIgnoresEverything) {
    button->IsEnabled = false;
    Down();
    Up();
    Click();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(rect->_anchoredPosition, Vector2(10, 20));
    EXPECT_EQ(Picture(), "plain");
}

// A disabled button ignores the release as a whole, including the return to rest. Code that
// disables a button during a press therefore leaves it sunk with the pressed picture.
TEST_F(CustomButtonTest, DisabledBetweenPressAndReleaseStaysPressed) {
    Down();
    button->IsEnabled = false;
    Up();
    Click();
    EXPECT_EQ(rect->_anchoredPosition, Vector2(10, 26));
    EXPECT_EQ(Picture(), "pressed");
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(CustomButtonTest, ClickRunsTheCallsWiredByName) {
    // Wired calls look their operation up by this registered name, so it must be registered before
    // the click.
    RegisterCallbackMethod<Counter, &Counter::Bump>("Bump");
    Counter& counter = CreateObject("Target").AddComponent<Counter>();
    button->_pointerClick._calls.push_back({&counter, "Bump"});
    // Pointing at another component of the object finds the one with the operation.
    button->_pointerClick._calls.push_back({&counter.Object().AddComponent<RectTransform>(), "Bump"});
    button->_pointerClick._calls.push_back({&counter, "Missing"});
    ScopedLogCapture log;
    Click();
    // One bump comes from the call on the counter itself and one from the call through its sibling
    // rectangle. The unknown name adds only a log line.
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_TRUE(log.Contains("No operation \"Missing\" on Counter"));
    // A destroyed target is skipped quietly.
    Destroy(counter.Object());
    Frame();
    // Drops the call to the unknown operation, leaving two whose targets are gone.
    button->_pointerClick._calls.pop_back();
    Click();
    // The listener added in code ran on both clicks, so neither the unknown name nor the destroyed
    // targets cut a click short.
    EXPECT_EQ(events, (std::vector<std::string>{"click", "click"}));
}

class HapticButtonTest : public testing_support::GameUiWorld {
protected:
    // The library's state is static and outlives a test, so it is reset on both sides.
    HapticButtonTest() { Haptics::Reset(); }
    ~HapticButtonTest() override { Haptics::Reset(); }
    HapticButton& MakeButton() {
        SceneObject& o = CreateObject("Haptics");
        Image& icon = CreateObject("Icon", &o.GetTransform()).AddComponent<Image>();
        icon._picture = "on";
        HapticButton& b = o.AddComponent<HapticButton>();
        b._buttonImage = &icon;
        b._activatedSprite = "on";
        b._deactivatedSprite = "off";
        // The component starts on this frame, after its icon and pictures have been set.
        Frame();  // starts it
        return b;
    }
    std::string Icon(HapticButton& b) { return b._buttonImage->_picture; }
    float Tilt(HapticButton& b) { return b._buttonImage->GetTransform().LocalEulerAngles().z; }
    testing_support::TempDataFolder folder;
};

TEST_F(HapticButtonTest, StoredChoiceSetsTheSwitchAndTheLibrary) {
    Prefs::SetInt(HapticButton::PREFS_KEY_NAME, 0);
    HapticButton& b = MakeButton();
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(Icon(b), "off");
    EXPECT_FALSE(Haptics::IsEnabled());
}

// With nothing stored the switch shows on even though the library is off, and starting writes no
// choice of its own.
TEST_F(HapticButtonTest, WithoutAStoredChoiceTheLibraryKeepsItsState) {
    Haptics::SetEnabled(false);
    HapticButton& b = MakeButton();
    EXPECT_TRUE(b.IsActive());
    EXPECT_EQ(Icon(b), "on");
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_FALSE(Prefs::HasKey("HapticActivity"));
}

TEST_F(HapticButtonTest, SwitchStoresTheChoiceAndIsFeltOnlyWhenTurningOn) {
    HapticButton& b = MakeButton();
    b.SwitchHapticActivity();
    EXPECT_FALSE(b.IsActive());
    // The key is spelled out, so a renamed key, which would lose stored choices, fails here. The
    // default of -1 tells a missing value from a stored 0.
    EXPECT_EQ(Prefs::GetInt("HapticActivity", -1), 0);
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_TRUE(Haptics::PlayedPresets().empty());
    // No frame has passed since the first switch: choice, preference and library change at once,
    // without waiting for the icon's animation.
    b.SwitchHapticActivity();
    EXPECT_EQ(Prefs::GetInt("HapticActivity", -1), 1);
    EXPECT_TRUE(Haptics::IsEnabled());
    ASSERT_EQ(Haptics::PlayedPresets().size(), 1u);
    EXPECT_EQ(Haptics::PlayedPresets()[0], *Haptics::StandardPreset("Selection"));
}

// Each half of the 0.5 s turn takes 0.25 s, or two frames. With a linear curve the tilt goes 7.5,
// 15, then back to 0 after two more frames, and the picture changes at the 15 degree peak. Time is
// paused, so only real time can move it.
TEST_F(HapticButtonTest, IconTiltsOutAndBackInRealTimeAndSwapsHalfway) {
    HapticButton& b = MakeButton();
    b._rotatingDuration = 0.5f;
    b._rotatingCurve = AnimationCurve::Linear01();
    Pause();
    b.SwitchHapticActivity();
    // The switch has already changed, but its picture waits for the peak of the tilt.
    EXPECT_EQ(Icon(b), "on");
    Frame(0.125f);
    EXPECT_NEAR(Tilt(b), 7.5f, 1e-3f);
    EXPECT_EQ(Icon(b), "on");
    Frame(0.125f);
    EXPECT_NEAR(Tilt(b), 15.0f, 1e-3f);
    EXPECT_EQ(Icon(b), "off");
    Frames(2, 0.125f);
    EXPECT_NEAR(Tilt(b), 0.0f, 1e-4f);
    EXPECT_EQ(RunningRoutines(), 0u);
}

}  // namespace
