// The victory menu's unlock panel, built in code over a small tower list, at the level
// numbers a victory leaves behind. The game is paused throughout: the panel runs in real
// time.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/LevelManager.h"
#include "game/ui/menus/TowerUnlockMenu.h"
#include "game/ui/presentation/ScaleController.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so sums of frame times are exact

// One tower kind of the small list. Build uses card both as the tower's name and as the picture
// the panel must show, so a failing test names the kind directly.
struct Kind {
    int unlockLevel;
    const char* card;
};

// A test calls AtLevel, Build, ShowPanel and then Frames, in that order. Leaving out AtLevel gives
// a world with no level manager.
class TowerUnlockMenuTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    World world;

    void SetUp() override {
        // Ten scenes whose loader adds nothing and reports success, so the level manager can load
        // a level without any data. The highest level asked for here is 9.
        world.SetBuild(10, [](World&, int, Scene&) { return true; });
    }
    // The time scale is global and ShowPanel sets it to zero, so without this the next test would
    // start paused.
    void TearDown() override { Time::SetTimeScale(1.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    // The level number as the victory left it; the level manager loads that level's
    // (empty) scene first, and the panel is built in it.
    void AtLevel(int level) {
        // The stored level has to be in place before the manager's first frame, because the
        // manager picks its scene from it.
        Prefs::SetInt(LevelManager::SAVE_LEVEL_KEY, level);
        SceneObject& o = CreateObject("levels");
        // The manager itself triggers a scene load, and without this mark it would be destroyed
        // along with the scene it was created in.
        DontDestroyOnLoad(o);
        o.AddComponent<LevelManager>();
        // This frame carries out the load. Objects built before it would go away with the replaced
        // scene, which is why Build comes after AtLevel.
        Frames(1);
    }

    // Wires the panel by hand as a designer would. The world owns the objects, and the fixture
    // keeps plain pointers to those the tests read.
    void Build(const std::vector<Kind>& kinds) {
        auto preset = std::make_shared<TowersDatasPreset>();
        for (const Kind& k : kinds) {
            TowerData d;
            d.Name = k.card;
            d.UnlockCard = k.card;
            d.UnlockLevel = k.unlockLevel;
            preset->Towers.push_back(d);
        }
        panel = &CreateObject("unlock panel");
        // Switched off before the menu is added, so the menu wakes in ShowPanel with the
        // references below already set.
        panel->SetActive(false);
        menu = &panel->AddComponent<TowerUnlockMenu>();
        menu->_towersPreset = Asset<TowersDatasPreset>(preset);
        SceneObject& card = CreateObject("card", &panel->GetTransform());
        // The card, its breathing, the blocker and the caption all begin off, so a test that finds
        // one of them on knows the menu turned it on.
        card.SetActive(false);
        menu->_towerCard = &card.AddComponent<Image>();
        menu->_cardIdleScaler = &card.AddComponent<IdleScaler>();
        menu->_cardIdleScaler->SetEnabled(false);
        blocker = &CreateObject("blocker", &card.GetTransform());
        blocker->SetActive(false);
        menu->_towerCardBlocker = blocker;
        caption = &CreateObject("caption", &panel->GetTransform());
        caption->SetActive(false);
        menu->_unlockText = caption;
        row = &CreateObject("row", &panel->GetTransform()).AddComponent<UnlockProgress>();
        row->_unlockedSprite = "passed";
        // Half a second is four frames of kDt, the gap between one step appearing and the next.
        row->_unlockDelay = 0.5f;
        menu->_unlockProgress = row;
        SceneObject& step = CreateObject("step", &row->GetTransform());
        // The template stays hidden and is not among the row's elements; the steps are made from
        // it and start hidden too.
        step.SetActive(false);
        TowerUnlockProgressElement& element = step.AddComponent<TowerUnlockProgressElement>();
        element._icon = &step.AddComponent<Image>();
        // The picture of a step still ahead. The row replaces it with its unlocked sprite on the
        // steps already passed.
        element._icon->SetPicture("to play");
        ScaleController& appearer = step.AddComponent<ScaleController>();
        // Two frames of kDt, shorter than the gap between steps, so a step is at full size before
        // its neighbour starts.
        appearer._appearingDuration = 0.25f;
        element._appearer = &appearer;
        row->_template = &element;
    }

    // The victory menu brings the panel in.
    void ShowPanel() {
        // Paused before the panel wakes, so an animation or wait that used game time would never
        // advance and the tests would catch it.
        Time::SetTimeScale(0.0f);
        panel->SetActive(true);
    }

    int ShownSteps() const {
        int n = 0;
        for (const auto& e : row->Elements()) n += e && e->Object().ActiveSelf() ? 1 : 0;
        return n;
    }
    std::vector<std::string> StepPictures() const {
        std::vector<std::string> pictures;
        for (const auto& e : row->Elements()) pictures.push_back(e->_icon->_picture);
        return pictures;
    }

    SceneObject* panel = nullptr;
    TowerUnlockMenu* menu = nullptr;
    SceneObject* blocker = nullptr;
    SceneObject* caption = nullptr;
    UnlockProgress* row = nullptr;
};

// One row of the table: a tower list, the level reached, and what the panel must then show. An
// empty steps list means no row at all.
struct UnlockCase {
    const char* name;
    std::vector<Kind> kinds;
    int level;
    std::string card;  // "" when no card shows
    bool breathing;    // the kind unlocks at this level
    std::vector<std::string> steps;
};

// GoogleTest finds this by its argument type and prints the case name on a failure instead of the
// struct's raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockPanelTest : public TowerUnlockMenuTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockPanelTest, ShowsTheWayToTheNextKind) {
    const UnlockCase& c = GetParam();
    AtLevel(c.level);
    Build(c.kinds);
    ShowPanel();
    Frames(1);
    // A hidden card may still hold some picture, so the picture is compared only when the card is
    // on.
    const bool cardShown = menu->_towerCard->Object().ActiveSelf();
    EXPECT_EQ(cardShown ? menu->_towerCard->_picture : "", c.card);
    EXPECT_EQ(menu->_cardIdleScaler->Enabled(), c.breathing);
    EXPECT_EQ(caption->ActiveSelf(), c.breathing);
    EXPECT_EQ(blocker->ActiveSelf(), !c.steps.empty());
    // The row is built after the filling delay, then every step pops in.
    Frames(8 + 4 * static_cast<int>(c.steps.size()) + 2);
    EXPECT_EQ(StepPictures(), c.steps);
    EXPECT_EQ(ShownSteps(), static_cast<int>(c.steps.size()));
    // Build puts no RectTransform on the row, so nothing is shrunk and the steps must end at
    // exactly full size.
    for (const auto& e : row->Elements()) EXPECT_EQ(e->GetTransform().LocalScale(), (Vector3{1, 1, 1}));
}

const std::vector<Kind> kOneFourEight{{1, "first"}, {4, "fourth"}, {8, "eighth"}};
// These must match the pictures that Build gives to the row and to the step template.
const std::string P = "passed", T = "to play";
// Level 3 is two past the unlock at level 1, so the first two steps are passed and the remainder,
// up to the limit, is still to play.
std::vector<std::string> FarRow() {
    std::vector<std::string> row(UnlockProgress::kMaxElements, T);
    row[0] = row[1] = P;
    return row;
}

// A row has as many steps as there are levels between the previous unlock and the next, and those
// up to the current level are passed. At level 6, between unlocks at 4 and 8, that gives four
// steps with two passed.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnlockPanelTest,
    ::testing::Values(UnlockCase{"StepsToTheFourth", kOneFourEight, 2, "fourth", false, {P, T, T}},
                      UnlockCase{"FourthUnlocks", kOneFourEight, 4, "fourth", true, {}},
                      UnlockCase{"HalfwayToTheEighth", kOneFourEight, 6, "eighth", false, {P, P, T, T}},
                      UnlockCase{"LastStepToTheEighth", kOneFourEight, 7, "eighth", false, {P, P, P, T}},
                      UnlockCase{"EighthUnlocks", kOneFourEight, 8, "eighth", true, {}},
                      UnlockCase{"EverythingUnlocked", kOneFourEight, 9, "", false, {}},
                      // Listed out of order, two kinds at once: sorted, and the pair of
                      // equals is no step.
                      UnlockCase{"UnsortedWithTies", {{5, "fifth"}, {2, "second a"}, {2, "second b"}}, 3, "fifth",
                                 false, {P, T, T}},
                      UnlockCase{"TieUnlocksTheFirstListed", {{1, "first"}, {3, "third a"}, {3, "third b"}}, 3,
                                 "third a", true, {}},
                      // A designer's far-off unlock: the row is cut at its most steps.
                      UnlockCase{"FarOffUnlockIsCut", {{1, "first"}, {1000, "far"}}, 3, "far", false, FarRow()}),
    [](const ::testing::TestParamInfo<UnlockCase>& p) { return std::string(p.param.name); });

TEST_F(TowerUnlockMenuTest, StepsPopInOneAfterAnotherWhilePaused) {
    AtLevel(6);
    Build(kOneFourEight);
    ShowPanel();
    // The filling delay ends on the eighth frame, 8 x 0.125 = 1 second, so after seven the row
    // must still be empty.
    Frames(7);
    EXPECT_TRUE(row->Elements().empty()) << "the row waits for the filling delay";
    Frames(1);
    ASSERT_EQ(row->Elements().size(), 4u);
    EXPECT_EQ(ShownSteps(), 1);
    // Three frames are 0.375 seconds, short of the 0.5 second gap; the fourth reaches it exactly.
    // This pins the step to one frame.
    for (int shown = 2; shown <= 4; ++shown) {
        Frames(3);
        EXPECT_EQ(ShownSteps(), shown - 1);
        Frames(1);
        EXPECT_EQ(ShownSteps(), shown);
    }
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// Unlocks at 1 and 5 give four steps. At a spacing of 150 they need 600 but the row is 300 wide,
// so scale and spacing are halved: centres 75 apart, from -112.5 to 112.5.
TEST_F(TowerUnlockMenuTest, ALongRowMovesCloserAndShrinksToFitItsWidth) {
    AtLevel(2);
    Build({{1, "first"}, {5, "fifth"}});
    RectTransform& rect = row->Object().AddComponent<RectTransform>();
    rect._sizeDelta = {300, 100};
    row->_spacing = 150.0f;
    // The steps copy the template, so it needs a RectTransform for them to have an anchored
    // position to read.
    row->_template->Object().AddComponent<RectTransform>();
    ShowPanel();
    Frames(8 + 16 + 2);
    ASSERT_EQ(row->Elements().size(), 4u);
    std::vector<float> xs;
    for (const auto& e : row->Elements()) {
        xs.push_back(e->GetComponent<RectTransform>()->_anchoredPosition.x);
        EXPECT_EQ(e->GetTransform().LocalScale(), (Vector3{0.5f, 0.5f, 1}));
    }
    EXPECT_EQ(xs, (std::vector<float>{-112.5f, -37.5f, 37.5f, 112.5f}));
}

TEST_F(TowerUnlockMenuTest, WithoutALevelManagerThePanelStaysAsDesigned) {
    Build(kOneFourEight);
    ShowPanel();
    // As long as a full row of four would take, so an empty row here means it was not built, not
    // that it is late.
    Frames(8 + 16 + 2);
    EXPECT_FALSE(menu->_towerCard->Object().ActiveSelf());
    EXPECT_TRUE(row->Elements().empty());
}

}  // namespace
