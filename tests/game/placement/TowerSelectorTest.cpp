/*
 * Taps on towers with simulated pointer input and checks the menu that swaps a standing tower for
 * another kind. A press reaches the catcher, which opens, moves or closes the selector; a press on
 * one of the selector's entries ends in the spawner, where the tower is replaced. Whether a tap
 * counts depends on the stage held by the hub, on a pause and on interface lying under the finger.
 * TowerSelector::IsEnabled and TowerClickCatcher::Pressed are static, so their values outlive a
 * single object. The usual order in a test is to start the level, build towers, tap, and let the
 * animations settle before looking at the entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PlacementKit.h"
#include "game/dice/TowerKindPictures.h"
#include "game/tutorials/TutorialsManager.h"

using namespace rollway;
using namespace rollway::placementkit;

namespace {

// Counts what the selector tells the hints.
class RecordingTutorials : public TutorialsManager {
    // The override replaces the real tutorial step and doesn't call the base, so a completion here
    // has no effect beyond the count.
    ROLLWAY_COMPONENT(RecordingTutorials)
    void CompleteTowerSwitchTutorial() override { ++switchTutorialCompletions; }
    int switchTutorialCompletions = 0;
};

// A tower that counts the taps meant to fire its skill.
class SkillCountingTower : public Tower {
    // Tower leaves its behaviour to subclasses. The empty overrides keep this one from aiming or
    // shooting, and the co_return makes Shooting a coroutine that ends without firing, so the
    // skill count depends on taps alone.
    ROLLWAY_COMPONENT(SkillCountingTower)
    void EnableSkill() override { ++skillRequests; }
    int skillRequests = 0;

protected:
    void SkillLogic() override {}
    void Initialize() override {}
    void EnemyTracking() override {}
    Routine Shooting() override { co_return; }
};

// Board positions in world units. The three points lie well apart, so that a tap on one of them
// doesn't also hit a tower standing on another.
constexpr Vector3 kSpotA{2, 0, 4};
constexpr Vector3 kSpotB{7, 0, 11};
constexpr Vector3 kEmptyBoard{4.5f, 0, 9};

class TowerSelectorTest : public PlacementWorld {
protected:
    void SetUp() override {
        PlacementWorld::SetUp();
        // An ASSERT that fails in the base SetUp leaves just that function. Without this check the
        // code below would go on with a world that is half built.
        if (HasFatalFailure()) return;
        tutorials = &CreateObject("Tutorials").AddComponent<RecordingTutorials>();
    }
    // An interface panel of its own canvas over a screen point: it catches pointers.
    SceneObject& Panel(Vector2 at) {
        SceneObject& canvas = CreateObject("Test Interface");
        canvas.AddComponent<RectTransform>();
        // The raised sort order puts this canvas above interface that is drawn at a lower order,
        // so the panel is the first to meet the pointer.
        canvas.AddComponent<Canvas>()._sortOrder = 5;
        SceneObject& panel = CreateObject("Panel", &canvas.GetTransform());
        RectTransform& rect = panel.AddComponent<RectTransform>();
        // With both anchors in the parent's lower left corner, the anchored position counts from
        // that corner, as screen points do. Centred anchors would shift the panel by half a
        // screen.
        rect._anchorMin = rect._anchorMax = {0, 0};
        rect._anchoredPosition = at;
        rect._sizeDelta = {120, 120};
        panel.AddComponent<Image>();
        return canvas;
    }
    // Projects the free board point through the main camera and drops the depth, since a tap needs
    // just x and y.
    Vector2 EmptyBoard() const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(kEmptyBoard);
        return {s.x, s.y};
    }
    Vector2 MenuPosition() const { return selector->GetComponent<RectTransform>()->_anchoredPosition; }
    // Where the menu stands for a tower: its screen point in the menu parent's frame.
    Vector2 MenuPointOf(const Tower& tower) const {
        // The result is the position before any clamping. It equals MenuPosition for towers near
        // the middle of the screen, and MenuClampTest uses the difference between the two for
        // those far outside.
        const Vector3 s = Camera::Main()->WorldToScreenPoint(tower.GetTransform().Position());
        Vector2 local;
        RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *selector->GetTransform().Parent()->Object().GetComponent<RectTransform>(), {s.x, s.y}, local);
        return local;
    }
    // Not the opposite of EntriesHidden: while some entries are active and others aren't, both
    // return false. A test that expects either one therefore demands that all the entries agree.
    bool EntriesShown() const {
        for (const auto& e : selector->Elements())
            if (!e->Object().ActiveSelf()) return false;
        return true;
    }
    bool EntriesHidden() const {
        for (const auto& e : selector->Elements())
            if (e->Object().ActiveSelf()) return false;
        return true;
    }
    // Counts the clicks an entry's button receives.
    int* CountClicks(int kind) {
        // The listener and the fixture share ownership of the counter, so the returned pointer
        // stays valid until the fixture is destroyed. The connection is stored as well, because a
        // ScopedConnection that went out of scope here would end the counting at once.
        auto counter = std::make_shared<int>(0);
        clickCounters.push_back(counter);
        clickConnections.emplace_back(
            Entry(kind).GetComponent<CustomButton>()->_pointerClick.AddListener([counter] { ++*counter; }));
        return counter.get();
    }

    RecordingTutorials* tutorials = nullptr;
    std::vector<std::shared_ptr<int>> clickCounters;
    std::vector<ScopedConnection> clickConnections;
};

TEST_F(TowerSelectorTest, ATapOnATowerOpensTheMenuAtItWithItsKindMarked) {
    Level(1);
    Tower* tower = Build(kSpotA, kMortar);
    // Pressing is enough to open the menu. The checks that follow run before the finger is lifted,
    // and the release afterwards clears Pressed but leaves the menu open.
    Down(ScreenOf(*tower));
    EXPECT_TRUE(TowerClickCatcher::Pressed);
    EXPECT_TRUE(TowerSelector::IsEnabled);
    EXPECT_EQ(selector->ClickedTower(), tower);
    EXPECT_EQ(catcher->LastSelectedTower(), tower);
    EXPECT_EQ(MenuPosition(), MenuPointOf(*tower));
    EXPECT_EQ(SelectorHaptics(), 1);
    EXPECT_EQ(tutorials->switchTutorialCompletions, 1);
    Up(ScreenOf(*tower));
    EXPECT_FALSE(TowerClickCatcher::Pressed);
    // Entries grow into place, so their scale reaches 1 only after the opening animation has run
    // out.
    Settle();
    EXPECT_TRUE(EntriesShown());
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(Entry(kind).IsSelected(), kind == kMortar) << kind;
        EXPECT_EQ(Entry(kind)._background->_picture, kind == kMortar ? TowerKindPictures::kSelectorEntrySelected
                                                                     : TowerKindPictures::kSelectorEntryDefault)
            << kind;
        EXPECT_EQ(Entry(kind).TowerIcon()->_picture, TowerKindPictures::IconName(kind));
        EXPECT_FLOAT_EQ(EntryScale(Entry(kind)), 1.0f);
    }
}

// One level number with the lock state expected for the six kinds, where the index in the vector
// is the kind itself.
struct UnlockCase {
    int level;
    std::vector<bool> locked;  // by kind
};
class EntryLockTest : public TowerSelectorTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(EntryLockTest, EntriesShowTheLockOfKindsTheLevelHasNotUnlocked) {
    Level(GetParam().level);
    // Opens the menu directly, without a tap, so that the result depends on the level alone. The
    // menu has to be open because ActiveInHierarchy is false for a lock icon under an inactive
    // entry.
    selector->ShowElements(kCatapult, Build(kSpotA, kCatapult));
    Settle();
    for (int kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(Entry(kind).Locked(), GetParam().locked[static_cast<size_t>(kind)]) << kind;
        EXPECT_EQ(Entry(kind)._lockIcon->Object().ActiveInHierarchy(), GetParam().locked[static_cast<size_t>(kind)])
            << kind;
    }
}

// The levels sit around the points where a lock opens. Level 1 offers kinds 0 and 1, level 2 adds
// kind 2, level 7 still withholds kind 5, and level 8 withholds nothing.
INSTANTIATE_TEST_SUITE_P(Levels, EntryLockTest,
                         ::testing::Values(UnlockCase{1, {false, false, true, true, true, true}},
                                           UnlockCase{2, {false, false, false, true, true, true}},
                                           UnlockCase{7, {false, false, false, false, false, true}},
                                           UnlockCase{8, {false, false, false, false, false, false}}),
                         [](const auto& c) { return "Level" + std::to_string(c.param.level); });

TEST_F(TowerSelectorTest, TappingAnotherTowerMovesTheMenuThereWithoutAClosingAnimation) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Tower* b = Build(kSpotB, kMortar);
    Tap(ScreenOf(*a));
    Settle();
    ASSERT_FLOAT_EQ(EntryScale(Entry(kCatapult)), 1.0f);

    // Only the press is sent, not the whole tap, to catch the menu at the start of its new
    // opening. A menu that shrank from full size would still be near scale 1 here, far above the
    // 0.3 allowed.
    Down(ScreenOf(*b));
    // Gone at once and opening again from nothing, rather than shrinking from full size.
    EXPECT_TRUE(TowerSelector::IsEnabled);
    for (int kind = 0; kind < 6; ++kind) EXPECT_LT(EntryScale(Entry(kind)), 0.3f) << kind;
    EXPECT_EQ(MenuPosition(), MenuPointOf(*b));
    EXPECT_EQ(selector->ClickedTower(), b);
    EXPECT_TRUE(Entry(kMortar).IsSelected());
    EXPECT_FALSE(Entry(kCatapult).IsSelected());
    // One haptic for each opening: the first for tower a, the second for tower b.
    EXPECT_EQ(SelectorHaptics(), 2);
    Up(ScreenOf(*b));
    Settle();
    EXPECT_TRUE(EntriesShown());
    EXPECT_FLOAT_EQ(EntryScale(Entry(kMortar)), 1.0f);
}

TEST_F(TowerSelectorTest, ASecondTapOnTheTowerOrATapBesideEveryTowerClosesTheMenu) {
    Level(1);
    Tower* tower = Build(kSpotA, kCatapult);
    Tap(ScreenOf(*tower));
    Settle();
    Tap(ScreenOf(*tower));
    // IsEnabled drops at once while the entries stay active until their animation ends. Code that
    // asks whether the menu is open must therefore use the flag and not the entries.
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_EQ(catcher->LastSelectedTower(), nullptr);
    EXPECT_TRUE(EntriesShown()) << "closing with its animation";
    Settle();
    EXPECT_TRUE(EntriesHidden());

    Tap(ScreenOf(*tower));
    Settle();
    Tap(EmptyBoard());
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_EQ(catcher->LastSelectedTower(), nullptr);
    EXPECT_FALSE(TowerClickCatcher::Pressed);
    Settle();
    EXPECT_TRUE(EntriesHidden());
    Tap(EmptyBoard());  // closed already: nothing
    EXPECT_FALSE(TowerSelector::IsEnabled);
}

TEST_F(TowerSelectorTest, AfterChoosingTheCurrentKindTheNextTapOnTheTowerOnlyForgetsIt) {
    Level(1);
    Tower* tower = Build(kSpotA, kCatapult);
    Tap(ScreenOf(*tower));
    Settle();
    // Choosing the kind the tower already has closes the menu but leaves the catcher remembering
    // the tower. The next tap therefore counts as a repeated tap that clears the memory, and the
    // one after it opens the menu again.
    Tap(ScreenOf(Entry(kCatapult)));
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_EQ(spawner->Towers()[0].Get(), tower) << "no switch to the same kind";
    Settle();

    Tap(ScreenOf(*tower));
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_EQ(catcher->LastSelectedTower(), nullptr);
    Tap(ScreenOf(*tower));
    EXPECT_TRUE(TowerSelector::IsEnabled);
}

TEST_F(TowerSelectorTest, ATouchThatBeginsOverTheInterfaceNeitherOpensNorClosesTheMenu) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Tower* b = Build(kSpotB, kMortar);
    Panel(ScreenOf(*b));  // covers tower b
    Tap(ScreenOf(*b));
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_FALSE(TowerClickCatcher::Pressed);

    Tap(ScreenOf(*a));
    Settle();
    // The menu is open at tower a now. Had this tap passed through the panel, it would have moved
    // the menu to b; had it counted as a tap on the empty board, it would have closed it.
    Tap(ScreenOf(*b));
    EXPECT_TRUE(TowerSelector::IsEnabled);
    EXPECT_EQ(selector->ClickedTower(), a);

    // A touch that began on a tower and ends over the interface keeps the tower pressed.
    Down(ScreenOf(*a));
    EXPECT_TRUE(TowerClickCatcher::Pressed);
    // The finger slides from the tower onto the panel before it lifts. The release is then taken
    // as interface input, so the catcher doesn't clear Pressed.
    Move(ScreenOf(*b));
    Up(ScreenOf(*b));
    EXPECT_TRUE(TowerClickCatcher::Pressed);
}

TEST_F(TowerSelectorTest, WhilePausedANewTouchDoesNothingButAnEndingTouchReleasesTheTower) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Tower* b = Build(kSpotB, kMortar);
    Down(ScreenOf(*a));
    ASSERT_TRUE(TowerClickCatcher::Pressed);
    // The pause falls between press and release. If a pause blocked the release too, Pressed would
    // stay true after the finger had gone.
    timescale->Pause();
    Up(ScreenOf(*a));
    EXPECT_FALSE(TowerClickCatcher::Pressed);

    Down(ScreenOf(*b));
    EXPECT_FALSE(TowerClickCatcher::Pressed);
    EXPECT_EQ(selector->ClickedTower(), a);
    Up(ScreenOf(*b));
    Down(ScreenOf(*a));  // would close it
    Up(ScreenOf(*a));
    EXPECT_TRUE(TowerSelector::IsEnabled);
    // Still the single haptic from the first press, so neither of the touches made during the
    // pause opened anything.
    EXPECT_EQ(SelectorHaptics(), 1);
}

TEST_F(TowerSelectorTest, ChoosingAKindSwitchesTheTowerOnItsPedestal) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Build(kSpotB, kMortar);
    // Remembered by value, because the tower itself is destroyed by the switch and can't be asked
    // afterwards.
    const Vector3 standPoint = a->GetTransform().Position();
    Tap(ScreenOf(*a));
    Settle();
    Tap(ScreenOf(Entry(kMortar)));
    EXPECT_FALSE(TowerSelector::IsEnabled);
    // The replaced tower goes away with the frame, so the live towers are counted after it.
    Frame();
    ASSERT_EQ(LiveTowers(), 2u);
    // The replacement is appended: the list [a, mortar] becomes [mortar, new mortar], which puts
    // the new tower at index 1.
    const Tower* switched = spawner->Towers()[1].Get();
    EXPECT_EQ(switched->Index(), kMortar);
    EXPECT_EQ(switched->GetTransform().Position(), standPoint);
    EXPECT_EQ(LivePedestals(), 2u);
}

TEST_F(TowerSelectorTest, ASecondEntryTappedWhileTheMenuFadesSwitchesNothing) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Build(kSpotB, kMortar);
    // The counter proves that the late tap really reached the button. Without it the test would
    // also pass if the tap had simply missed.
    int* secondClicks = CountClicks(kCatapult);
    Tap(ScreenOf(*a));
    Settle();
    Tap(ScreenOf(Entry(kMortar)));
    // A tenth of a second is short enough that the entries are still fading and can be hit.
    Seconds(0.1f);
    Tap(ScreenOf(Entry(kCatapult)));
    ASSERT_EQ(*secondClicks, 1) << "the fading entry still took the tap";
    Settle();
    EXPECT_EQ(LiveTowers(), 2u);
    EXPECT_EQ(spawner->Towers().size(), spawner->Pedestals().size());
    EXPECT_EQ(spawner->GetTransform().ChildCount(), 2u);
    // A second switch would have appended a catapult, so a mortar in last place shows that only
    // the first choice took effect.
    EXPECT_EQ(spawner->Towers()[1]->Index(), kMortar);
}

TEST_F(TowerSelectorTest, AnEntryTappedWhileTheMenuFadesAfterASecondTapOnTheTowerSwitchesNothing) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    // This time the menu is closed by the tower and not by a choice, so no switch has happened
    // yet. The late tap on the mortar entry must not become the first one.
    int* clicks = CountClicks(kMortar);
    Tap(ScreenOf(*a));
    Settle();
    Tap(ScreenOf(*a));
    Tap(ScreenOf(Entry(kMortar)));
    ASSERT_EQ(*clicks, 1);
    Settle();
    ASSERT_EQ(LiveTowers(), 1u);
    EXPECT_EQ(spawner->Towers()[0].Get(), a);
}

TEST_F(TowerSelectorTest, AnEntryTappedWhileTheMenuFadesAfterARerollSwitchesNothing) {
    // What the dice do on a reroll: clear the towers before throwing again.
    ScopedConnection clear = hub->TowersReroll.Subscribe([this] { spawner->DeleteTowers(); });
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    int* clicks = CountClicks(kMortar);
    Tap(ScreenOf(*a));
    Settle();
    // The tap raises TowersReroll, whose subscriber above deletes the towers, while the entries go
    // on fading. A choice made from then on would refer to a tower that no longer stands, so
    // nothing may be built for it.
    Tap(ScreenOf(*reroll->_button.Get()));
    EXPECT_FALSE(TowerSelector::IsEnabled) << "a reroll closes the menu";
    Tap(ScreenOf(Entry(kMortar)));
    ASSERT_EQ(*clicks, 1);
    Settle();
    EXPECT_TRUE(spawner->Towers().empty());
    EXPECT_TRUE(spawner->Pedestals().empty());
    EXPECT_EQ(spawner->GetTransform().ChildCount(), 0u);
}

TEST_F(TowerSelectorTest, ALockedEntryLeavesTheTowerAndTheMenuOpen) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Tap(ScreenOf(*a));
    Settle();
    // Tesla is among the kinds locked at level 1. The lock has to hold for the pointer and for a
    // direct call alike, so both routes are tried.
    Tap(ScreenOf(Entry(kTesla)));  // on its lock
    Entry(kTesla).OnElementSelected();  // and however else it might be chosen
    Frame();
    EXPECT_TRUE(TowerSelector::IsEnabled);
    ASSERT_EQ(LiveTowers(), 1u);
    EXPECT_EQ(spawner->Towers()[0].Get(), a);
}

TEST_F(TowerSelectorTest, AMenuLeftOpenKeepsWorkingIntoTheWaveWhileTowerTapsFireSkills) {
    Level(1);
    Tower* a = Build(kSpotA, kCatapult);
    Tap(ScreenOf(*a));
    Settle();
    // From the start of the wave the catcher stops opening and closing the menu. The entries keep
    // their own click handling, so a menu that was already open can still switch the tower.
    hub->CallStartSpawnEnemies();
    Tap(EmptyBoard());
    EXPECT_TRUE(TowerSelector::IsEnabled) << "taps no longer close it";
    Tap(ScreenOf(Entry(kMortar)));
    Frame();
    ASSERT_EQ(LiveTowers(), 1u);
    EXPECT_EQ(spawner->Towers()[0]->Index(), kMortar);
}

TEST_F(TowerSelectorTest, InTheWaveEveryFrameOfATouchOnATowerAsksForItsSkillEvenOverTheInterface) {
    // The tower is assembled by hand because the spawner builds from its templates and couldn't
    // supply the counting subclass. What makes it tappable is the TowerClick layer and the
    // collider.
    SceneObject& o = CreateObject("Counting Tower");
    o.SetLayer(Layers::NameToLayer("TowerClick"));
    o.GetTransform().SetPosition({kSpotA.x, 0.1f, kSpotA.z});
    BoxCollider& box = o.AddComponent<BoxCollider>();
    box._isTrigger = true;
    box._size = {1.4f, 1.6f, 1.4f};
    // The box is 1.6 high, so a centre at 0.8 puts its underside at 0.8 - 0.8 = 0, level with the
    // tower's own position.
    box._center = {0, 0.8f, 0};
    SkillCountingTower& tower = o.AddComponent<SkillCountingTower>();
    Level(1);
    hub->CallStartSpawnEnemies();
    Frame();
    // Covers the tower on purpose: before the wave this panel would swallow the touch, during the
    // wave it doesn't.
    Panel(ScreenOf(tower));
    Down(ScreenOf(tower));
    Frames(3);
    Up(ScreenOf(tower));
    EXPECT_EQ(tower.skillRequests, 5);  // began, three resting frames, ended
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_FALSE(TowerClickCatcher::Pressed);
}

// A stage to enter and whether a tap opens the menu there. The plain function pointer accepts
// lambdas without captures, and null means that the hub stays at the stage it starts in.
struct StageCase {
    const char* name;
    void (*enter)(GameStatesManager&);
    bool opens;
};
class TapStageTest : public TowerSelectorTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(TapStageTest, OnlyTheStagesBeforeTheWaveOpenTheMenu) {
    // Prepares the selector without the fixture's Level helper, so that the stage is set by the
    // case alone and the LevelStart case can be tested at all.
    selector->Initialize(1);
    Tower* a = Build(kSpotA, kCatapult);
    if (GetParam().enter) GetParam().enter(*hub);
    Frame();
    Tap(ScreenOf(*a));
    EXPECT_EQ(TowerSelector::IsEnabled, GetParam().opens);
}

// Two of the six stages open the menu: when the towers have spawned and while the path is drawn.
INSTANTIATE_TEST_SUITE_P(
    Stages, TapStageTest,
    ::testing::Values(StageCase{"LevelStart", nullptr, false},
                      StageCase{"TowersRolling", [](GameStatesManager& h) { h.CallTowersRollingStarted(); }, false},
                      StageCase{"TowersSpawned", [](GameStatesManager& h) { h.CallTowersSpawned(); }, true},
                      StageCase{"DrawingPath", [](GameStatesManager& h) { h.CallBeginDrawPath(); }, true},
                      StageCase{"Defense", [](GameStatesManager& h) { h.CallStartSpawnEnemies(); }, false},
                      StageCase{"Endgame", [](GameStatesManager& h) { h.CallVictory(); }, false}),
    [](const auto& c) { return std::string(c.param.name); });

// A spot on or off the board and the border on which each menu coordinate should end.
struct EdgeCase {
    const char* name;
    Vector3 spot;
    // Which of the menu's coordinates end on the border: -1 low, +1 high, 0 free.
    int x, y;
};
class MenuClampTest : public TowerSelectorTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MenuClampTest, TheMenuStaysWithinHalfTheParentsSizeOfTheCentre) {
    Level(1);
    Tower* tower = Build(GetParam().spot, kCatapult);
    selector->ShowElements(kCatapult, tower);
    const Vector2 free = MenuPointOf(*tower);
    const Vector2 at = MenuPosition();
    // The parent is the whole portrait screen, in canvas units.
    const float halfWidth = 540.0f, halfHeight = 960.0f;
    EXPECT_FLOAT_EQ(at.x, GetParam().x == 0 ? free.x : GetParam().x * halfWidth);
    EXPECT_FLOAT_EQ(at.y, GetParam().y == 0 ? free.y : GetParam().y * halfHeight);
    // Makes sure that the spot really projects beyond the border. Otherwise a camera change could
    // bring it inside and the case would no longer test the clamp.
    if (GetParam().x != 0) {
        EXPECT_GT(std::abs(free.x), halfWidth);
    }
    if (GetParam().y != 0) {
        EXPECT_GT(std::abs(free.y), halfHeight);
    }
}

// A far z expects the low border and a near one the high border: z = 200 gives y = -960 and z =
// -4.5 gives y = 960. The last case leaves the screen on both axes and ends at 540, -960.
INSTANTIATE_TEST_SUITE_P(Spots, MenuClampTest,
                         ::testing::Values(EdgeCase{"Inside", kSpotA, 0, 0},
                                           EdgeCase{"FarLeft", {-40, 0, 6}, -1, 0},
                                           EdgeCase{"FarRight", {50, 0, 6}, 1, 0},
                                           EdgeCase{"BeyondTheTop", {4.5f, 0, 200}, 0, -1},
                                           EdgeCase{"BelowTheBottom", {4.5f, 0, -4.5f}, 0, 1},
                                           EdgeCase{"OffACorner", {60, 0, 200}, 1, -1}),
                         [](const auto& c) { return std::string(c.param.name); });

// Both flags are set first, as if the last level had ended with its menu open and a finger down.
// Creating the components has to clear them, or the new level would start with a stale state.
TEST_F(TowerSelectorTest, NewSelectorsAndCatchersStartReleased) {
    TowerSelector::IsEnabled = true;
    TowerClickCatcher::Pressed = true;
    CreateObject("Next Level Interface").AddComponent<TowerSelector>();
    CreateObject("Next Level Towers").AddComponent<TowerClickCatcher>();
    EXPECT_FALSE(TowerSelector::IsEnabled);
    EXPECT_FALSE(TowerClickCatcher::Pressed);
}

}  // namespace
