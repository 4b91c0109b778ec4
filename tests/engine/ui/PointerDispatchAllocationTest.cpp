// Pointer events run every frame: the dispatch and the "over the interface" question
// must not allocate. Every operator new is counted while they run.
#include <cstdlib>
#include <new>

#include "UiTestKit.h"

// Counting allocations replaces the global allocator; the sanitizer build keeps its own
// (libraries that allocate through it would be freed through ours).
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

namespace {

using namespace rollway;

class Clicks : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    ROLLWAY_COMPONENT(Clicks)
    int events = 0;
    void OnPointerDown(const PointerEventData&) override { ++events; }
    void OnPointerUp(const PointerEventData&) override { ++events; }
    void OnPointerClick(const PointerEventData&) override { ++events; }
};

class PointerDispatchAllocationTest : public testing_support::UiWorld {};

TEST_F(PointerDispatchAllocationTest, TapsAndHoverQuestionsAllocateNothing) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}});
    Clicks& clicks = MakeImage(panel, "Button", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300}})
                         .Object()
                         .AddComponent<Clicks>();
    MakeCanvas("Overlay", 3);
    const Vector2 p{200, 200};
    Tap(p);  // warm up: the input state sizes its lists
    Tap(p, 1);

    long allocations = 0;
    for (int i = 0; i < 20; ++i) {
        Press(p, i % 2);
        input.BeginFrame();
        g_counting = true;
        g_allocations = 0;
        ui::DispatchPointerEvents();
        const bool over = EventSystem::IsPointerOverGameObject(i % 2);
        g_counting = false;
        allocations += g_allocations;
        EXPECT_TRUE(over);
        world.Frame(1.0f / 60.0f);
        Lift(p, i % 2);
        input.BeginFrame();
        g_counting = true;
        g_allocations = 0;
        ui::DispatchPointerEvents();
        g_counting = false;
        allocations += g_allocations;
        world.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(clicks.events, 3 * 22);
}

}  // namespace

#endif  // !__SANITIZE_ADDRESS__
