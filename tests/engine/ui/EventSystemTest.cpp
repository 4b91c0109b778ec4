/*
 * Checks which element a pointer hits and which handlers then hear about it. The tests lay out
 * images on a 1080 by 1920 screen, feed finger events through the fixture's input and run frames.
 * Listeners append to one shared list, so a single comparison proves both who was called and in
 * what order. The hit tests call EventSystem::ElementAt directly and need no frame, while presses,
 * moves and lifts take effect only once Frame() has run.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"

using namespace rollway;
using testing_support::RectPlacement;

namespace {

// Writes "<name> down|up|click" for every pointer event it receives.
class PointerLog : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    ROLLWAY_COMPONENT(PointerLog)
    std::vector<std::string>* lines = nullptr;
    std::string name;
    void OnPointerDown(const PointerEventData&) override { lines->push_back(name + " down"); }
    void OnPointerUp(const PointerEventData&) override { lines->push_back(name + " up"); }
    void OnPointerClick(const PointerEventData&) override { lines->push_back(name + " click"); }
};

// The gap between 400 and 600 is used by the tests as a place where neither the left nor the right
// rectangle is hit.
const RectPlacement kLeft{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}};    // 100..400
const RectPlacement kRight{{0, 0}, {0, 0}, {0, 0}, {600, 100}, {300, 300}};   // 600..900
const RectPlacement kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

class EventSystemTest : public testing_support::UiWorld {
protected:
    std::vector<std::string> lines;
    // The list pointer has to be set before the first event, since the handlers write through it
    // unchecked. It can be called several times for one object, which then carries several
    // listeners.
    PointerLog& Listen(Component& on, const char* name) {
        PointerLog& l = on.Object().AddComponent<PointerLog>();
        l.lines = &lines;
        l.name = name;
        return l;
    }
};

TEST_F(EventSystemTest, TopmostCatcherIsTheLastDrawn) {
    Canvas& canvas = MakeCanvas();
    Image& back = MakeImage(canvas, "Back", kFull);
    Image& panel = MakeImage(back, "Panel", kLeft);
    Image& over = MakeImage(canvas, "Over", kLeft);
    const Vector2 p{200, 200};
    // A later sibling lies over everything of an earlier one, children over their parent.
    EXPECT_EQ(EventSystem::ElementAt(p), &over);
    // From here each step takes away the current topmost catcher, so the hit falls through to the
    // next one below.
    over._raycastTarget = false;
    EXPECT_EQ(EventSystem::ElementAt(p), &panel);
    // Only the image component is switched off here; its object stays active.
    panel.SetEnabled(false);
    EXPECT_EQ(EventSystem::ElementAt(p), &back);
    back.Object().SetActive(false);  // takes its children with it
    EXPECT_EQ(EventSystem::ElementAt(p), nullptr);
    back.Object().SetActive(true);
    // A rectangle scaled to nothing covers no point, although its object and image are both active
    // again.
    back.GetTransform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(EventSystem::ElementAt(p), nullptr);
    // x = 2000 lies beyond the 1080 wide screen, where not even a full-size image reaches.
    EXPECT_EQ(EventSystem::ElementAt({2000, 200}), nullptr);
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
    // The popup is made first, so going by creation order alone would put the later full-screen
    // bar above it.
    Canvas& popup = MakeCanvas("Popup", 5);
    Image& dialog = MakeImage(popup, "Dialog", kLeft);
    Canvas& hud = MakeCanvas("Hud", 0);
    Image& bar = MakeImage(hud, "Bar", kFull);
    EXPECT_EQ(EventSystem::ElementAt({200, 200}), &dialog);
    // x = 500 is outside the dialog (100..400), so the lower canvas gets its turn there.
    EXPECT_EQ(EventSystem::ElementAt({500, 200}), &bar);
    popup.SetEnabled(false);
    EXPECT_EQ(EventSystem::ElementAt({200, 200}), &bar);
}

TEST_F(EventSystemTest, TapSendsDownUpAndClickToEveryHandlerOnTheHitObject) {
    Canvas& canvas = MakeCanvas();
    Image& left = MakeImage(canvas, "Left", kLeft);
    Listen(left, "a");
    PointerLog& muted = Listen(left, "muted");
    Listen(left, "b");
    muted.SetEnabled(false);
    Listen(canvas, "canvas");  // the parent gets nothing: events go to the hit object only
    Tap({200, 200});
    // Every handler gets one kind of event before the next kind starts, in the order the
    // components were added.
    EXPECT_EQ(lines, (std::vector<std::string>{"a down", "b down", "a up", "b up", "a click", "b click"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElement) {
    Canvas& canvas = MakeCanvas();
    Listen(MakeImage(canvas, "Left", kLeft), "left");
    Listen(MakeImage(canvas, "Right", kRight), "right");

    Press({200, 200});
    Frame();
    Move({700, 200});
    Frame();
    Lift({700, 200});
    Frame();
    // Up goes where the press went; nobody clicks.
    EXPECT_EQ(lines, (std::vector<std::string>{"left down", "left up"}));

    lines.clear();
    Press({200, 200});
    Frame();
    // The finger stops in the gap for a whole frame. Leaving the element must not end the press
    // for good, as only the place of the release decides about the click.
    Move({500, 200});  // off and back on again
    Frame();
    Lift({250, 250});
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{"left down", "left up", "left click"}));

    lines.clear();
    Press({200, 200});
    Frame();
    // A cancelled finger still sends up, so a pressed element can let go, but it never counts as a
    // click even though it is over the element.
    Cancel();
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{"left down", "left up"}));

    lines.clear();
    // The press hit nothing, so the later release over the left image has no pressed element to
    // match and sends neither up nor click.
    Press({500, 200});  // between the two
    Frame();
    Lift({200, 200});
    Frame();
    EXPECT_TRUE(lines.empty());
}

TEST_F(EventSystemTest, TwoFingersAreTrackedApart) {
    Canvas& canvas = MakeCanvas();
    Listen(MakeImage(canvas, "Left", kLeft), "left");
    Listen(MakeImage(canvas, "Right", kRight), "right");
    // The fingers are lifted in the opposite order to their presses, so each lift has to find the
    // element its own finger pressed.
    Press({200, 200}, 1);
    Press({700, 200}, 2);
    Frame();
    Lift({700, 200}, 2);
    Frame();
    Lift({200, 200}, 1);
    Frame();
    EXPECT_EQ(lines, (std::vector<std::string>{"left down", "right down", "right up", "right click", "left up",
                                               "left click"}));
}

TEST_F(EventSystemTest, PointerOverInterfaceFollowsTheFingersPosition) {
    Canvas& canvas = MakeCanvas();
    Image& button = MakeImage(canvas, "Button", kLeft);
    MakeImage(canvas, "Label", kRight)._raycastTarget = false;
    Press({200, 200}, 3);
    Press({700, 200}, 4);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(4));  // over a label that lets touches through
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(9));  // no such finger
    Move({450, 200}, 3);
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
    Move({200, 200}, 3);
    Frame();
    button.Object().SetActive(false);
    // No frame runs after the object is switched off, so the answer must reflect the scene as it
    // is now and not the last dispatch.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(3));
}

// Switches its own object off in the middle of the click dispatch.
class Closer : public Component, public IPointerClickHandler {
public:
    ROLLWAY_COMPONENT(Closer)
    void OnPointerClick(const PointerEventData&) override { Object().SetActive(false); }
};

TEST_F(EventSystemTest, HandlerThatSwitchesItsObjectOffStopsTheRest) {
    Canvas& canvas = MakeCanvas();
    Image& left = MakeImage(canvas, "Left", kLeft);
    // Added before the listener so that it gets the click first; in the other order the listener
    // would log its click before the object went off.
    left.Object().AddComponent<Closer>();
    Listen(left, "after");
    Tap({200, 200});
    EXPECT_EQ(lines, (std::vector<std::string>{"after down", "after up"}));
    EXPECT_FALSE(left.Object().ActiveSelf());
}

}  // namespace
