// The upgrade manager and its three elements built in code, with the player's stats and a
// progress store in a fresh data folder: level start from the saved record, buying,
// refusals, the first tap, and the record the next level starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/TowerDamage.h"
#include "game/economy/UpgradeElement.h"
#include "game/economy/UpgradeManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/ui/presentation/ScaleController.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "support/TempDataFolder.h"

using namespace rollway;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kRecordFile = "Saved Player Data.json";

// Wraps a ladder made in memory as an asset, so no content file is read.
Asset<GradesPreset> Ladder(std::vector<Grade> grades) {
    return Asset<GradesPreset>(std::make_shared<const GradesPreset>(GradesPreset{std::move(grades)}));
}

// One element with every part it shows or hides.
struct ElementRig {
    // All of these point into the current level's scene objects and own nothing. They are not
    // valid after EndLevel until the next StartLevel fills them again.
    UpgradeElement* element = nullptr;
    SceneObject* button = nullptr;
    SceneObject* pricePanel = nullptr;
    SceneObject* blockImage = nullptr;
    SceneObject* maxLabel = nullptr;
    Text* price = nullptr;
    Text* grade = nullptr;
};

class UpgradeManagerTest : public ::testing::Test {
protected:
    testing_support::TempDataFolder folder;
    World world;
    // The hub stands outside the level object, so it outlives EndLevel and serves every level of a
    // test.
    GameStatesManager& hub = CreateObject("hub").AddComponent<GameStatesManager>();

    // Grade i is {price, value}; the first price is never paid.
    const Asset<GradesPreset> hitPointsLadder = Ladder({{0, 5}, {100, 6}, {250, 8}});
    const Asset<GradesPreset> drawingLadder = Ladder({{0, 100}, {50, 130}, {80, 160}});
    // Damage values are percentages: 100 is a factor of 1.0 and 150 a factor of 1.5.
    const Asset<GradesPreset> damageLadder = Ladder({{0, 100}, {60, 150}, {90, 200}});

    // A record as an earlier level left it; before the first level start.
    void SaveRecord(JsonPlayerData record) {
        ASSERT_TRUE(ReplaceFileAtomically(folder.File(kRecordFile), ToJsonText(record)));
    }
    JsonPlayerData SavedRecord() {
        JsonPlayerData record;
        // A missing or unreadable file fails the test but returns a default record, so the
        // caller's own checks still run.
        const auto text = ReadWholeFile(folder.File(kRecordFile));
        EXPECT_TRUE(text.has_value()) << "the record was not saved";
        if (text) {
            EXPECT_TRUE(FromJsonText(*text, record));
        }
        return record;
    }

    // A level's objects, started by one frame. The progress store outlives levels, as the
    // game keeps it across scene loads.
    void StartLevel(Vector3 elementScale = {1, 1, 1}) {
        // Made once, on the first level start, and not under the level object, so EndLevel leaves
        // it alone. A test that wants a saved record writes the file before this point.
        if (!progress) progress = &CreateObject("progress").AddComponent<GameProgressManager>();
        level = &CreateObject("level");
        // The stats, the elements and the manager all hang below the level object, so destroying
        // that one object ends the whole level.
        SceneObject& stats = CreateObject("stats", &level->GetTransform());
        money = &stats.AddComponent<PlayerMoney>();
        money->_rewardGrades = Asset<MoneyRewardGrades>(std::make_shared<const MoneyRewardGrades>(MoneyRewardGrades{{200, 50}}));
        hitPoints = &stats.AddComponent<PlayerHitPoints>();
        budget = &stats.AddComponent<ClipCostHandler>();
        health = MakeElement("health", hitPointsLadder);
        pathLength = MakeElement("path length", drawingLadder);
        towerDamage = MakeElement("tower damage", damageLadder);
        // Set before the frame that starts the elements, because a purchase brings an element back
        // to the scale it started with.
        for (const ElementRig* r : {&health, &pathLength, &towerDamage}) r->element->GetTransform().SetLocalScale(elementScale);
        manager = &stats.AddComponent<UpgradeManager>();
        // The elements are wired before the frame below, since the manager gives them their saved
        // grades when it starts.
        manager->_health = health.element;
        manager->_pathLength = pathLength.element;
        manager->_towerDamage = towerDamage.element;
        // This frame starts the components. After it the money, hit points, budget and grades hold
        // the values from the record, or the first entries for a new player.
        world.Frame(kFrame);
    }
    void EndLevel() {
        Destroy(*level);
        // The frame lets the destruction finish before a test builds the next level.
        world.Frame(kFrame);
    }

    // Builds an element with a part for each thing it can show and returns pointers to them, so
    // tests can check what is visible without going through the element.
    ElementRig MakeElement(const char* name, const Asset<GradesPreset>& ladder) {
        SceneObject& o = CreateObject(name, &level->GetTransform());
        auto part = [&o](const char* partName) -> SceneObject& { return CreateObject(partName, &o.GetTransform()); };
        ScaleController& appear = o.AddComponent<ScaleController>();
        // A quarter of a second is 15 frames here; tests that wait for an element to disappear
        // must run more than that.
        appear._disappearingDuration = 0.25f;
        ElementRig r;
        r.element = &o.AddComponent<UpgradeElement>();
        r.button = &part("button");
        r.pricePanel = &part("price panel");
        // The price text sits below the price panel and so vanishes with it; the other parts are
        // direct children of the element.
        r.price = &CreateObject("price", &r.pricePanel->GetTransform()).AddComponent<Text>();
        r.grade = &part("grade").AddComponent<Text>();
        r.blockImage = &part("block image");
        // The block image and the max label start hidden and the button starts shown. A test that
        // finds them otherwise knows the element changed them.
        r.blockImage->SetActive(false);
        r.maxLabel = &part("max label");
        r.maxLabel->SetActive(false);
        UpgradeElement& e = *r.element;
        e._preset = ladder;
        e._button = r.button;
        e._pricePanel = r.pricePanel;
        e._priceText = r.price;
        e._levelText = r.grade;
        e._blockImage = r.blockImage;
        e._levelMaxText = r.maxLabel;
        e._appearController = &appear;
        return r;
    }

    // Null until the first StartLevel. Each later call replaces them all except the progress
    // store, which is kept.
    GameProgressManager* progress = nullptr;
    SceneObject* level = nullptr;
    PlayerMoney* money = nullptr;
    PlayerHitPoints* hitPoints = nullptr;
    ClipCostHandler* budget = nullptr;
    UpgradeManager* manager = nullptr;
    ElementRig health, pathLength, towerDamage;
};

TEST_F(UpgradeManagerTest, NewPlayerStartsWithTheStartMoneyAtGradeZeroAndGetsAFile) {
    StartLevel();
    EXPECT_EQ(money->Value(), 200);
    EXPECT_EQ(hitPoints->Value(), 5);
    EXPECT_EQ(budget->MaxPoints(), 100);
    for (const ElementRig* r : {&health, &pathLength, &towerDamage}) EXPECT_EQ(r->element->Level(), 0);
    EXPECT_FLOAT_EQ(TowerDamageFactor(), 1.0f);
    // Nothing has been bought, so the file comes from the level start itself.
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 200);
    EXPECT_EQ(saved.LastMoney, 200);
    EXPECT_TRUE(saved.MoneyAccrued);
    EXPECT_EQ(saved.HitPointsGradeLevel, 0);
    EXPECT_EQ(saved.DrawPointsGradeLevel, 0);
    EXPECT_EQ(saved.TowerDamageGradeLevel, 0);
}

// Ladder 5, 6, 8 priced 0, 100, 250 with 120 money: the grade bought leaves 20, which
// does not cover the next grade.
TEST_F(UpgradeManagerTest, BuyingAGradePaysShowsTheNextAndBlocksWhatCannotBePaid) {
    // The arguments are the money, then the grades of hit points, path length and tower damage.
    // The same order holds for every record built in these tests.
    SaveRecord(JsonPlayerData(120, 0, 0, 0));
    StartLevel();
    // The price shown is that of the next grade, while the label counts from 1, so grade 0 reads
    // "1".
    EXPECT_EQ(health.price->GetText(), "100");
    EXPECT_EQ(health.grade->GetText(), "1");
    EXPECT_TRUE(health.element->Active());
    EXPECT_EQ(hitPoints->Value(), 5);

    manager->UpgradeHealth();
    EXPECT_EQ(money->Value(), 20);
    EXPECT_EQ(hitPoints->Value(), 6);
    EXPECT_EQ(health.price->GetText(), "250");
    EXPECT_EQ(health.grade->GetText(), "2");
    // Being unable to pay turns the element inactive: the block image takes the place of the
    // button, although the ladder still has a grade to sell.
    EXPECT_FALSE(health.element->Active());
    EXPECT_TRUE(health.blockImage->ActiveSelf());
    EXPECT_FALSE(health.button->ActiveSelf());
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 20);
    EXPECT_EQ(saved.HitPointsGradeLevel, 1);
}

TEST_F(UpgradeManagerTest, TheLastGradeShowsMaxAndTheNextLevelStartsAtIt) {
    SaveRecord(JsonPlayerData(1000, 0, 0, 0));
    StartLevel();
    manager->UpgradeHealth();
    manager->UpgradeHealth();
    EXPECT_EQ(health.grade->GetText(), "MAX");
    // When the last grade is bought during a level, the grade text itself turns to "MAX" and the
    // separate label stays hidden. A level that starts at the last grade does the reverse, as
    // checked further down.
    EXPECT_TRUE(health.grade->Object().ActiveSelf());
    EXPECT_FALSE(health.button->ActiveSelf());
    EXPECT_FALSE(health.pricePanel->ActiveSelf());
    EXPECT_FALSE(health.maxLabel->ActiveSelf());
    EXPECT_EQ(hitPoints->Value(), 8);
    // Both grades are paid: 1000 - 100 - 250 = 650.
    EXPECT_EQ(money->Value(), 650);
    manager->UpgradeHealth();  // nothing past the ladder
    EXPECT_EQ(money->Value(), 650);
    EXPECT_EQ(health.element->Level(), 2);

    EndLevel();
    StartLevel();
    EXPECT_EQ(health.element->Level(), 2);
    EXPECT_TRUE(health.element->UpgradedToFinal());
    // On a level start at the last grade the separate label is shown and the grade text hidden.
    // The grade comes from the record and costs nothing again, so the money stays at 650.
    EXPECT_TRUE(health.maxLabel->ActiveSelf());
    EXPECT_FALSE(health.grade->Object().ActiveSelf());
    EXPECT_FALSE(health.button->ActiveSelf());
    EXPECT_FALSE(health.pricePanel->ActiveSelf());
    EXPECT_EQ(hitPoints->Value(), 8);
    EXPECT_EQ(money->Value(), 650);
}

// What the record holds and what the level must start with. A saved 99 is brought down to 2, the
// last grade, worth 8 hit points; a saved -4 is brought up to 0, worth 5.
struct SavedGradeCase {
    const char* name;
    int saved;
    int grade;
    int hitPoints;
    bool final;
};
// GoogleTest finds this overload by argument type and prints the case's name in messages instead
// of its bytes.
void PrintTo(const SavedGradeCase& c, std::ostream* os) { *os << c.name; }
class SavedGradeTest : public UpgradeManagerTest, public ::testing::WithParamInterface<SavedGradeCase> {};

// An edited file or a ladder shortened since the save must not stop the level.
TEST_P(SavedGradeTest, StartsAtTheNearestGradeOfTheLadder) {
    const SavedGradeCase c = GetParam();
    SaveRecord(JsonPlayerData(450, c.saved, 0, 0));
    StartLevel();
    // Bringing the grade into range is not a purchase, so the money is untouched.
    EXPECT_EQ(money->Value(), 450);
    EXPECT_EQ(health.element->Level(), c.grade);
    EXPECT_EQ(hitPoints->Value(), c.hitPoints);
    EXPECT_EQ(health.maxLabel->ActiveSelf(), c.final);
    EXPECT_EQ(health.button->ActiveSelf(), !c.final);
    // At the last grade the label is shown instead of a number, so the text is checked for the
    // lower grades alone: grade 1 reads "2".
    if (!c.final) {
        EXPECT_EQ(health.grade->GetText(), std::to_string(c.grade + 1));
    }
}
INSTANTIATE_TEST_SUITE_P(Grades, SavedGradeTest,
                         ::testing::Values(SavedGradeCase{"Past", 99, 2, 8, true}, SavedGradeCase{"Last", 2, 2, 8, true},
                                           SavedGradeCase{"Middle", 1, 1, 6, false},
                                           SavedGradeCase{"Negative", -4, 0, 5, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// One of the three buy operations and the grade it writes to the saved record.
// (Plain functions rather than member-function pointers: the sanitizer build misreads
// calls through those.)
struct Upgrade {
    const char* name;
    void (*buy)(UpgradeManager&);
    // A pointer to a data member, used as saved.*savedGrade, lets one test body read whichever
    // grade field the upgrade writes.
    int JsonPlayerData::*savedGrade;
};
// The lambdas capture nothing, so they convert to plain function pointers. These constants stand
// above the suites that copy them because globals in one source file are initialised from top to
// bottom.
const Upgrade kHealth{"Health", [](UpgradeManager& m) { m.UpgradeHealth(); }, &JsonPlayerData::HitPointsGradeLevel};
const Upgrade kPathLength{"PathLength", [](UpgradeManager& m) { m.UpgradePathLength(); },
                          &JsonPlayerData::DrawPointsGradeLevel};
const Upgrade kTowerDamage{"TowerDamage", [](UpgradeManager& m) { m.UpgradeTowerDamage(); },
                           &JsonPlayerData::TowerDamageGradeLevel};
void PrintTo(const Upgrade& u, std::ostream* os) { *os << u.name; }

// Each buy resizes its own stat (or, for tower damage, only the towers' factor) and
// writes its own grade to the saved record.
struct BuyCase {
    // The numbers after the upgrade are all three stats as they must be once it is bought: its own
    // at grade 1, the other two still at grade 0, which is 5, 100 and 1.0.
    Upgrade upgrade;
    int hitPoints;
    int budget;
    float damageFactor;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.upgrade.name; }
class BuyTest : public UpgradeManagerTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, SetsItsStatAndSavesItsGrade) {
    const BuyCase c = GetParam();
    SaveRecord(JsonPlayerData(1000, 0, 0, 0));
    StartLevel();
    c.upgrade.buy(*manager);
    EXPECT_EQ(hitPoints->Value(), c.hitPoints);
    EXPECT_EQ(budget->MaxPoints(), c.budget);
    EXPECT_FLOAT_EQ(budget->CurrentPoints(), static_cast<float>(c.budget)) << "a new budget starts full";
    // The factor is asked for twice, from the manager directly and through the free function, so
    // that the two cannot drift apart.
    EXPECT_FLOAT_EQ(manager->TowerDamageFactor(), c.damageFactor);
    EXPECT_FLOAT_EQ(TowerDamageFactor(), c.damageFactor) << "the towers read the scene's manager";
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.*c.upgrade.savedGrade, 1);
    // With the bought grade at 1, a sum of 1 shows that the other two grades stayed at 0.
    EXPECT_EQ(saved.HitPointsGradeLevel + saved.DrawPointsGradeLevel + saved.TowerDamageGradeLevel, 1);
    // The upgrades cost 100, 50 and 60, so the shared check only asks that something was paid.
    EXPECT_LT(saved.CurrentMoney, 1000);
}
INSTANTIATE_TEST_SUITE_P(Upgrades, BuyTest,
                         ::testing::Values(BuyCase{kHealth, 6, 100, 1.0f}, BuyCase{kPathLength, 5, 130, 1.0f},
                                           BuyCase{kTowerDamage, 5, 100, 1.5f}),
                         [](const auto& param) { return std::string(param.param.upgrade.name); });

class HiddenBuyTest : public UpgradeManagerTest, public ::testing::WithParamInterface<Upgrade> {};

// After the first tap the buttons can still be hit while the elements slide away: such a
// click takes no money and gives no grade (the grade owned is still written and saved).
TEST_P(HiddenBuyTest, TheFirstTapHidesEveryElementAndNothingIsSoldAfterIt) {
    const Upgrade u = GetParam();
    SaveRecord(JsonPlayerData(1000, 0, 0, 0));
    StartLevel();
    // No frame runs between the event and the click, so the sale must stop at the event itself and
    // not when the element has disappeared.
    hub.CallTowersRollingStarted();
    u.buy(*manager);
    EXPECT_EQ(money->Value(), 1000);
    EXPECT_EQ(hitPoints->Value(), 5);
    EXPECT_EQ(budget->MaxPoints(), 100);
    EXPECT_FLOAT_EQ(TowerDamageFactor(), 1.0f);
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 1000);
    // The record is written even though nothing was sold, and it holds the old grade.
    EXPECT_EQ(saved.*u.savedGrade, 0);

    // Thirty frames are half a second, twice the time the elements take to disappear.
    for (int i = 0; i < 30; ++i) world.Frame(kFrame);
    for (const ElementRig* r : {&health, &pathLength, &towerDamage}) {
        EXPECT_FALSE(r->element->Active());
        EXPECT_FALSE(r->element->Object().ActiveSelf()) << r->element->Object().Name() << " is still shown";
    }
}
INSTANTIATE_TEST_SUITE_P(Upgrades, HiddenBuyTest, ::testing::Values(kHealth, kPathLength, kTowerDamage),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(UpgradeManagerTest, HideAloneStopsTheSaleOfItsElement) {
    SaveRecord(JsonPlayerData(1000, 0, 0, 0));
    StartLevel();
    // Hides one element directly, without the event that hides all three, to show that the refusal
    // belongs to the element.
    health.element->Hide();
    manager->UpgradeHealth();
    EXPECT_EQ(money->Value(), 1000);
    EXPECT_EQ(health.element->Level(), 0);
    EXPECT_EQ(SavedRecord().HitPointsGradeLevel, 0);
}

TEST_F(UpgradeManagerTest, ARefusedPurchaseChangesNothingButIsStillSaved) {
    // 30 is less than every next price: 100 for hit points, 80 for path length, which is already
    // at grade 1, and 60 for tower damage. All three elements therefore start blocked.
    SaveRecord(JsonPlayerData(30, 0, 1, 0));
    StartLevel();
    for (const ElementRig* r : {&health, &pathLength, &towerDamage}) {
        EXPECT_TRUE(r->blockImage->ActiveSelf()) << r->element->Object().Name();
        EXPECT_FALSE(r->button->ActiveSelf()) << r->element->Object().Name();
    }
    // The level start has already written the file, so it is removed here. Finding it again
    // afterwards proves that the refused purchase saved it.
    std::filesystem::remove(folder.File(kRecordFile));
    manager->UpgradePathLength();
    EXPECT_EQ(money->Value(), 30);
    // 130 is the value of the grade already owned: the refusal neither raises the budget to 160
    // nor drops it to 100.
    EXPECT_EQ(budget->MaxPoints(), 130);
    const JsonPlayerData saved = SavedRecord();
    EXPECT_EQ(saved.CurrentMoney, 30);
    EXPECT_EQ(saved.DrawPointsGradeLevel, 1);
}

// A purchase sinks the element to 0.9 of its own scale and lets it grow back over half a
// second; it ends exactly at the scale it started with.
TEST_F(UpgradeManagerTest, APurchasePressesTheElementAndRestoresItsScale) {
    SaveRecord(JsonPlayerData(1000, 0, 0, 0));
    // A scale other than 1 tells a press relative to the element's own scale from one to a fixed
    // 0.9: here x sinks to 2 * 0.9 = 1.8.
    StartLevel({2, 2, 1});
    manager->UpgradeTowerDamage();
    ASSERT_EQ(towerDamage.element->Level(), 1);
    Transform& scaled = towerDamage.element->GetTransform();
    world.Frame(kFrame);
    world.Frame(kFrame);
    // Two frames into the half second x has left 1.8 but is not yet halfway back to 2. The press
    // also covers z, which is still below its own 1.
    EXPECT_GT(scaled.LocalScale().x, 1.8f);
    EXPECT_LT(scaled.LocalScale().x, 1.9f);
    EXPECT_LT(scaled.LocalScale().z, 1.0f);
    // With the two frames above this makes 37, about 0.62 s, so the growth has ended. The
    // comparison is exact, so the final step has to set the starting scale itself and leave no
    // rounding error.
    for (int i = 0; i < 35; ++i) world.Frame(kFrame);
    EXPECT_EQ(scaled.LocalScale(), (Vector3{2, 2, 1}));
}

}  // namespace
