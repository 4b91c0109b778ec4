/*
 * Checks the screen rectangles that canvases and nested rectangles resolve to, in pixels. Each
 * test sets a screen size, builds rectangles from anchors, pivot, position and size, and compares
 * the outcome with hand-worked numbers. Rectangles are asked for straight after a change, with no
 * frame run in between, so layout must follow the current screen, scale and canvas settings at the
 * time of the call. The last test covers the safe area, which needs no canvas.
 */
#include <cmath>

#include "UiTestKit.h"

using namespace rollway;
using testing_support::ExpectRect;
using testing_support::RectPlacement;

namespace {

class CanvasLayoutTest : public testing_support::UiWorld {
protected:
    // Four rectangles that cover the usual anchor cases.
    void Build(Canvas& canvas) {
        topLeft = &MakeRect(canvas, "TopLeft", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
        bottomRight = &MakeRect(canvas, "BottomRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}});
        // With the anchors spread over the whole parent, the size is added to the parent's size,
        // so -100 and -200 leave margins of 50 and 100 on each side.
        stretched = &MakeRect(canvas, "Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}});
        // Its parent is the stretched rectangle and not the canvas, so a mistake in the parent's
        // rectangle shows up here too.
        centred = &MakeRect(*stretched, "Centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    }
    RectTransform* topLeft = nullptr;
    RectTransform* bottomRight = nullptr;
    RectTransform* stretched = nullptr;
    RectTransform* centred = nullptr;
};

TEST_F(CanvasLayoutTest, ReferenceScreenLaysOutOneUnitPerPixel) {
    Canvas& canvas = MakeCanvas();
    Build(canvas);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    ExpectRect(canvas.GetComponent<RectTransform>()->ScreenRectangle(), 0, 0, 1080, 1920);
    ExpectRect(topLeft->ScreenRectangle(), 10, 20, 100, 50);
    // The pivot is the far corner, placed 10 and 20 in from the screen's: 1080 - 10 - 100 = 970
    // and 1920 - 20 - 50 = 1850.
    ExpectRect(bottomRight->ScreenRectangle(), 970, 1850, 100, 50);
    ExpectRect(stretched->ScreenRectangle(), 50, 100, 980, 1720);
    // The parent's centre is 50 + 980 / 2 = 540 and 100 + 1720 / 2 = 960; half of 200 by 100 is
    // taken off it.
    ExpectRect(centred->ScreenRectangle(), 440, 910, 200, 100);
    EXPECT_EQ(centred->GetCanvas(), &canvas);
}

TEST_F(CanvasLayoutTest, WiderScreenScalesByTheMatchBlendAndKeepsCornersAnchored) {
    SetScreen(1440, 1920);
    Canvas& canvas = MakeCanvas();
    Build(canvas);
    // Halfway between matching the width (4/3) and the height (1), in log space.
    const float s = std::sqrt(1440.0f / 1080.0f);
    EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-5f);
    ExpectRect(topLeft->ScreenRectangle(), 10 * s, 20 * s, 100 * s, 50 * s);
    // The far edges are compared instead of x and y, because the margin to the screen's corner is
    // what must scale by s.
    const ScreenRect br = bottomRight->ScreenRectangle();
    EXPECT_NEAR(br.x + br.width, 1440 - 10 * s, 1e-3f);
    EXPECT_NEAR(br.y + br.height, 1920 - 20 * s, 1e-3f);
    EXPECT_NEAR(br.width, 100 * s, 1e-3f);
    ExpectRect(stretched->ScreenRectangle(), 50 * s, 100 * s, 1440 - 100 * s, 1920 - 200 * s);
    const ScreenRect c = centred->ScreenRectangle();
    EXPECT_NEAR(c.Center().x, 720.0f, 1e-3f);
    EXPECT_NEAR(c.Center().y, 960.0f, 1e-3f);
    EXPECT_NEAR(c.width, 200 * s, 1e-3f);

    // At 0 only the width counts (1440 / 1080), at 1 only the height (1920 / 1920). The canvas
    // already exists, so the factor must react to the changed field.
    canvas._matchWidthOrHeight = 0.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1440.0f / 1080.0f, 1e-5f);
    canvas._matchWidthOrHeight = 1.0f;
    EXPECT_NEAR(canvas.ScaleFactor(), 1.0f, 1e-6f);
}

TEST_F(CanvasLayoutTest, TransformScaleScalesAboutThePivotAndCarriesChildren) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas, "Panel", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100}});
    RectTransform& child = MakeRect(panel, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
    panel.GetTransform().SetLocalScale({2, 3, 1});
    ExpectRect(panel.ScreenRectangle(), 100, 100, 400, 300);
    // Unscaled, the child starts 150 and 50 from the panel's pivot. Scaled by 2 and 3 that becomes
    // 300 and 150, added to the pivot at 100, 100; its size of 50 by 50 becomes 100 by 150.
    ExpectRect(child.ScreenRectangle(), 400, 250, 100, 150);
    panel.GetTransform().SetLocalScale({0, 0, 0});
    // A zero scale collapses everything onto the pivot, and the result must still be a finite,
    // empty rectangle.
    ExpectRect(child.ScreenRectangle(), 100, 100, 0, 0);
}

TEST_F(CanvasLayoutTest, ScreenPointToLocalPointIsRelativeToThePivotInCanvasUnits) {
    SetScreen(2160, 3840);  // exactly twice the reference: 2 pixels per unit
    Canvas& canvas = MakeCanvas();
    RectTransform& r = MakeRect(canvas, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}});
    Vector2 local;
    // The pivot sits at the screen's centre, 1080, 1920. The point is 40 and -60 pixels from it,
    // which is 20 and -30 units at 2 pixels per unit.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {1080 + 40, 1920 - 60}, local));
    EXPECT_NEAR(local.x, 20.0f, 1e-4f);
    EXPECT_NEAR(local.y, -30.0f, 1e-4f);
    // The element's own scale is taken out too.
    r.GetTransform().SetLocalScale({2, 2, 1});
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {1080 + 40, 1920 - 60}, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-4f);
    EXPECT_NEAR(local.y, -15.0f, 1e-4f);

    SceneObject& loose = CreateObject("Loose");
    // A rectangle outside any canvas has no units to convert to, so the call reports failure.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(loose.AddComponent<RectTransform>(),
                                                                          {10, 10}, local));
    EXPECT_EQ(loose.GetComponent<RectTransform>()->GetCanvas(), nullptr);
}

TEST_F(CanvasLayoutTest, SafeAreaIsTheWholeScreenUntilReportedAndStaysOnScreen) {
    ExpectRect(Screen::SafeArea(), 0, 0, 1080, 1920);
    ui::SetSafeArea({0, 90, 1080, 1760});
    ExpectRect(Screen::SafeArea(), 0, 90, 1080, 1760);
    ui::SetSafeArea({-20, 90, 1200, 2000});
    // The reported area is cut to the screen: x from -20..1180 to 0..1080, and y from 90..2090 to
    // 90..1920, which leaves a height of 1830.
    ExpectRect(Screen::SafeArea(), 0, 90, 1080, 1830);
    ui::ClearSafeArea();
    ExpectRect(Screen::SafeArea(), 0, 0, 1080, 1920);
    EXPECT_EQ(Screen::Width(), 1080);
    SetScreen(720, 1280);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
}

}  // namespace
