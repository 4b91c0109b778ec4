// The wave's speed button keeps a thumb-sized touch target, at least 48 dp a side, on
// screens of every size and density, including ones that report no density.
#include <ostream>
#include <string>

#include "GameUiTestKit.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/ScreenSettings.h"
#include "game/GameComponents.h"
#include "game/ui/presentation/TouchTargetSize.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

struct Screen {
    const char* name;
    int width, height;
    float dpi;           // 0: the device does not say
    float expectedSide;  // pixels a side of the speed button
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class TouchTargetSizeTest : public testing_support::GameUiWorld, public ::testing::WithParamInterface<Screen> {
protected:
    void TearDown() override { ui::SetScreenDpi(0.0f); }
    testing_support::TempDataFolder folder;
    data::SceneLoader loader{world};
};

// The rule: 48 dp = 48 * dpi / 160 pixels, in canvas units at the canvas scale; with no
// dpi, the screen's narrow side is taken as a typical phone's 1080 pixels at 420 dpi.
TEST(TouchTargetRuleTest, DpBecomeCanvasUnits) {
    EXPECT_FLOAT_EQ(CanvasUnitsForDp(48, 420, 1.0f, 1080), 126.0f);
    EXPECT_FLOAT_EQ(CanvasUnitsForDp(48, 640, 1.0f, 1080), 192.0f);
    EXPECT_FLOAT_EQ(CanvasUnitsForDp(48, 420, 2.0f, 2160), 63.0f);
    EXPECT_FLOAT_EQ(CanvasUnitsForDp(48, 0, 1.0f, 1080), 126.0f);
    EXPECT_FLOAT_EQ(CanvasUnitsForDp(48, 0, 0.5f, 540), 126.0f) << "a half-size window is the same phone";
}

TEST_P(TouchTargetSizeTest, TheSpeedButtonIsAtLeast48DpASide) {
    const Screen& s = GetParam();
    input.SetScreenSize(s.width, s.height);
    ui::SetScreenDpi(s.dpi);
    app::RegisterEngineComponents();
    RegisterGameComponents();
    std::string error;
    ASSERT_TRUE(loader.LoadBuild("build.json", error)) << error;
    SceneObject* menus = loader.LoadTemplate("templates/level_menus.template.json", error);
    ASSERT_NE(menus, nullptr) << error;
    Transform* button = Instantiate(*menus).GetTransform().Find("Menus Interface/Safe Area/Speed Button");
    ASSERT_NE(button, nullptr);
    button->Object().SetActive(true);  // as the wave shows it
    const ScreenRect r = button->Object().GetComponent<RectTransform>()->ScreenRectangle();
    EXPECT_NEAR(r.width, s.expectedSide, 0.5f);
    EXPECT_NEAR(r.height, s.expectedSide, 0.5f);
}

// The design size is 150 canvas units; 48 dp takes over where that is smaller.
INSTANTIATE_TEST_SUITE_P(
    Screens, TouchTargetSizeTest,
    ::testing::Values(Screen{"Reference420Dpi", 1080, 1920, 420, 150}, Screen{"Small320Dpi", 720, 1280, 320, 100},
                      Screen{"SmallDense560Dpi", 720, 1280, 560, 168}, Screen{"Dense640Dpi", 1080, 1920, 640, 192},
                      Screen{"UnknownDpiHalfWindow", 540, 960, 0, 75}),
    [](const ::testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

}  // namespace
