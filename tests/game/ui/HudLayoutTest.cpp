// The heads-up display and the menus of the level templates laid out on phone screens of
// several shapes, some with notches: everything stays inside the safe area, the pieces
// that show together do not cover one another, the HUD keeps to the top of the screen (the
// bottom centre belongs to the dice-stage controls), and texts keep a readable size.
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "GameUiTestKit.h"
#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "game/GameComponents.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

struct PhoneScreen {
    const char* name;
    int width, height;
    ScreenRect safe;  // pixels; zero size: the whole screen
};

void PrintTo(const PhoneScreen& s, std::ostream* os) { *os << s.name; }

class HudLayoutTest : public testing_support::GameUiWorld, public ::testing::WithParamInterface<PhoneScreen> {
protected:
    void SetUp() override {
        const PhoneScreen& s = GetParam();
        input.SetScreenSize(s.width, s.height);
        safe = s.safe.width > 0 ? s.safe : ScreenRect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        ui::SetSafeArea(safe);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        std::string buildError;
        ASSERT_TRUE(loader.LoadBuild("build.json", buildError)) << buildError;  // layer names
        // Laid out as the level loads them, before anything animates.
        for (const char* file : {"templates/level_common.template.json", "templates/level_economy.template.json",
                                 "templates/level_menus.template.json"}) {
            std::string error;
            SceneObject* t = loader.LoadTemplate(file, error);
            ASSERT_NE(t, nullptr) << error;
            roots.push_back(&Instantiate(*t));
        }
    }

    const RectTransform* Element(const std::string& path) {
        for (SceneObject* root : roots)
            if (root->Name() == path.substr(0, path.find('/')))
                if (Transform* t = root->GetTransform().Find(path.substr(path.find('/') + 1)))
                    if (const RectTransform* r = t->Object().GetComponent<RectTransform>()) return r;
        ADD_FAILURE() << "no element " << path;
        return nullptr;
    }
    ScreenRect Rect(const std::string& path) {
        const RectTransform* r = Element(path);
        return r ? r->ScreenRectangle() : ScreenRect{};
    }
    bool Inside(const ScreenRect& r) const {
        constexpr float e = 0.5f;
        return r.x >= safe.x - e && r.y >= safe.y - e && r.x + r.width <= safe.x + safe.width + e &&
               r.y + r.height <= safe.y + safe.height + e;
    }
    static bool Overlap(const ScreenRect& a, const ScreenRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    // Pieces shown at the same moment must not cover one another.
    void ExpectApart(const std::vector<std::string>& paths) {
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j)
                EXPECT_FALSE(Overlap(Rect(paths[i]), Rect(paths[j]))) << paths[i] << " covers " << paths[j];
    }

    testing_support::TempDataFolder folder;
    data::SceneLoader loader{world};
    std::vector<SceneObject*> roots;
    ScreenRect safe;
};

const std::string kWallet = "Level Economy/Stats Interface/Safe Area/Wallet";
const std::string kTitle = "Level Economy/Stats Interface/Safe Area/Level Title";
const std::string kBar = "Level Economy/Stats Interface/Safe Area/Hit Points Bar";
const std::string kHaptics = "Level Common/Interface/Safe Area/Haptic Button";
const std::string kPause = "Level Menus/Menus Interface/Safe Area/Pause Button";
const std::string kSpeed = "Level Menus/Menus Interface/Safe Area/Speed Button";
const std::string kVictory = "Level Menus/Menus Interface/Victory Menu/Content";
const std::string kDefeat = "Level Menus/Menus Interface/Defeat Menu/Content";
const std::string kPauseMenu = "Level Menus/Menus Interface/Pause Menu/Content";
const std::string kUpgradeRow = "Level Economy/Upgrades Interface/Safe Area/Upgrade Row/";
const std::string kUpgrades[] = {kUpgradeRow + "Health Upgrade", kUpgradeRow + "Road Upgrade", kUpgradeRow + "Damage Upgrade"};

TEST_P(HudLayoutTest, EverythingDrawnLiesInsideTheSafeArea) {
    for (SceneObject* root : roots)
        for (const Graphic* g : root->GetComponentsInChildren<Graphic>(true)) {
            const std::string name = g->Object().Name();
            // Full-screen layers: the first-tap catcher and the menus' dimmed backdrops.
            if (name == "First Tap" || name == "Backdrop") continue;
            const RectTransform* r = g->GetComponent<RectTransform>();
            ASSERT_NE(r, nullptr) << g->Object().Path();
            EXPECT_TRUE(Inside(r->ScreenRectangle())) << g->Object().Path();
        }
}

TEST_P(HudLayoutTest, PiecesShownTogetherStayApartAndTheHudKeepsToTheTop) {
    ExpectApart({kWallet, kTitle, kHaptics});  // level start
    ExpectApart({kBar, kPause, kHaptics});     // the wave, and its pause
    ExpectApart({kBar, kPause, kSpeed});
    ExpectApart({kSpeed, kWallet});  // clear of the wallet even while it hides
    ExpectApart({kVictory + "/Panel", kVictory + "/Unlock Panel", kVictory + "/Button"});
    ExpectApart({kDefeat + "/Panel", kDefeat + "/Button"});
    ExpectApart({kPauseMenu + "/Panel", kPauseMenu + "/Button"});
    ExpectApart({kVictory + "/Unlock Panel/Caption", kVictory + "/Unlock Panel/Card",
                 kVictory + "/Unlock Panel/Progress Row"});
    for (const std::string& piece : {kWallet, kTitle, kBar, kHaptics, kPause, kSpeed}) {
        const ScreenRect r = Rect(piece);
        EXPECT_LE(r.y + r.height, safe.y + safe.height * 0.25f) << piece;
    }
}

// The upgrades show at level start with the wallet and the title, before the first tap,
// which may land anywhere else; the dice-stage controls come after they have gone.
TEST_P(HudLayoutTest, TheUpgradeRowKeepsToTheBottomWithFingerSizedButtons) {
    std::vector<std::string> atLevelStart{kWallet, kTitle, kHaptics};
    atLevelStart.insert(atLevelStart.end(), std::begin(kUpgrades), std::end(kUpgrades));
    ExpectApart(atLevelStart);
    for (const std::string& upgrade : kUpgrades) {
        const RectTransform* element = Element(upgrade);
        ASSERT_TRUE(element && element->GetCanvas()) << upgrade;
        const float canvasUnits = element->GetCanvas()->ScaleFactor();
        const ScreenRect card = Rect(upgrade);
        EXPECT_GE(card.y, safe.y + safe.height * 0.7f) << upgrade;
        for (const char* part : {"/Button", "/Block Image"}) {
            const ScreenRect button = Rect(upgrade + part);
            EXPECT_GE(button.width, 140.0f * canvasUnits) << upgrade << part;
            EXPECT_GE(button.height, 140.0f * canvasUnits) << upgrade << part;
        }
    }
}

TEST_P(HudLayoutTest, TextsKeepAReadableSize) {
    for (SceneObject* root : roots)
        for (const Text* t : root->GetComponentsInChildren<Text>(true)) {
            const Canvas* canvas = t->GetComponent<RectTransform>()->GetCanvas();
            ASSERT_NE(canvas, nullptr) << t->Object().Path();
            // 48 canvas units: 48 pixels on the 1080-pixel-wide reference screen.
            EXPECT_GE(t->_fontSize, 48.0f) << t->Object().Path();
            EXPECT_GE(t->_fontSize * canvas->ScaleFactor(), 30.0f) << t->Object().Path();
        }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, HudLayoutTest,
    ::testing::Values(PhoneScreen{"Reference9x16", 1080, 1920, {}}, PhoneScreen{"Small9x16", 720, 1280, {}},
                      PhoneScreen{"TallWithNotch", 1080, 2340, {0, 110, 1080, 2160}},
                      PhoneScreen{"TallerWithIsland", 1170, 2532, {0, 141, 1170, 2289}},
                      PhoneScreen{"Tablet3x4", 1536, 2048, {}},
                      PhoneScreen{"RoundedCorners", 1080, 1920, {40, 60, 1000, 1800}}),
    [](const ::testing::TestParamInfo<PhoneScreen>& p) { return std::string(p.param.name); });

}  // namespace
