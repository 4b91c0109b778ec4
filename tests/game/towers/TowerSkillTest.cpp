/*
 * Drives a tower's skill from its first hit to the fired skill, then checks how bought damage
 * grades scale what a tower deals. The skill tests build one tower with a target in its ring, feed
 * it hits through IcreaseSkillProgress and tap it with EnableSkill, reading the effect on the
 * charge, the ring, the glow and the tutorials. Order matters: a tap does nothing until the charge
 * is full and a target has entered. The damage tests call the scaling functions directly, then
 * follow one scaled value through a started tower and its projectile.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "BoughtDamageGrade.h"
#include "TowerTestKit.h"
#include "game/economy/TowerDamage.h"
#include "game/economy/UpgradeManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/towers/TowerProjectile.h"
#include "game/tutorials/TutorialsManager.h"
#include "support/TempDataFolder.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

// Records the calls a tower makes into the tutorials.
class RecordingTutorials : public TutorialsManager {
    ROLLWAY_COMPONENT(RecordingTutorials)
    void ShowTowerSkillTutorial(const Vector3& p) override { shown.push_back(p); }
    void CompleteTowerSkillTutorial() override { ++completed; }
    // Hands back whatever the test put in hint, null unless set, and notes the position asked for,
    // so the size of hintsAskedAt tells whether the reminder has come.
    SkillHintPointer* GetSkillHint(const Vector3& p) override {
        hintsAskedAt.push_back(p);
        return hint;
    }
    std::vector<Vector3> shown;
    std::vector<Vector3> hintsAskedAt;
    int completed = 0;
    SkillHintPointer* hint = nullptr;
};

// Adds the skill displays to the bare tower of the base fixture, whose MakeTower leaves
// _progressBar and _chargedEffect unset.
class TowerSkillTest : public TowerWorldTest {
protected:
    // A tower with its charge ring and charged glow, aiming at a unit in its ring.
    struct Charged {
        TestTower* tower;
        TowerSkillProgressBar* bar;
        EffectController* glow;
        Unit* target;
    };
    Charged MakeChargeableTower() {
        Rig rig = MakeTower({0, 0, 0});
        SceneObject& ring = CreateObject("Charge Ring", &rig.tower->GetTransform());
        // The ring stays inactive while its bar is added and _value is set, so the bar first
        // becomes active with its image in place.
        ring.SetActive(false);
        SceneObject& ringImage = CreateObject("Ring", &ring.GetTransform());
        Image& image = ringImage.AddComponent<Image>();
        image._fillMethod = FillMethod::Radial360;
        auto& bar = ring.AddComponent<TowerSkillProgressBar>();
        bar._value = &image;
        ring.SetActive(true);
        SceneObject& glowObject = CreateObject("Charged Effect", &rig.tower->GetTransform());
        auto& ps = glowObject.AddComponent<ParticleSystem>();
        ps._looping = true;
        auto& glow = glowObject.AddComponent<EffectController>();
        glow._ps = &ps;
        rig.tower->_progressBar = &bar;
        rig.tower->_chargedEffect = &glow;
        Unit& unit = MakeUnit("Target", {2, 0, 0});
        Enter(*rig.detecter, unit);
        // One frame lets EnemyTracking see the entered unit; without it the tower would have a
        // target but not yet be attacking.
        Frames(1);
        return {rig.tower, &bar, &glow, &unit};
    }
    // Each hit is worth 0.01 of charge in these tests. The calls go straight to the tower, so
    // neither a projectile nor a frame is involved.
    static void Hits(Tower& tower, int n) {
        for (int i = 0; i < n; ++i) tower.IcreaseSkillProgress(UnitType::Small);
    }
};

// Adding 0.01f a hundred times in single precision ends at 0.99999934f, not 1, so the skill is not
// ready yet. One more hit would overshoot, and the charge is held at exactly 1.0f; readiness, glow
// and spinning ring come with that hit.
TEST_F(TowerSkillTest, SingleFloatChargeIsReadyOnTheHundredAndFirstHit) {
    Charged c = MakeChargeableTower();
    Hits(*c.tower, 100);
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 0.99999934f);
    EXPECT_FALSE(c.tower->SkillIsReady());
    EXPECT_FALSE(c.glow->_ps->IsPlaying());

    c.tower->IcreaseSkillProgress(UnitType::Big);
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 1.0f);
    EXPECT_TRUE(c.tower->SkillIsReady());
    EXPECT_TRUE(c.glow->_ps->IsPlaying());
    EXPECT_EQ(c.bar->FullSegmentsCount(), 20);
    EXPECT_TRUE(c.bar->IsRotating());

    Hits(*c.tower, 5);  // hits while charged count for nothing
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 1.0f);
    EXPECT_EQ(c.bar->FullSegmentsCount(), 20);
}

TEST_F(TowerSkillTest, RingShowsWholeSegmentsOfTheCharge) {
    Charged c = MakeChargeableTower();
    const struct {
        int hits;
        int segments;
    } cases[] = {{5, 0}, {6, 1}, {20, 4}, {25, 5}, {95, 18}, {96, 19}, {100, 19}, {101, 20}};
    int done = 0;
    for (const auto& k : cases) {
        // The table holds running totals, so only the difference to the previous row is added.
        // Rows must stay in rising order: a smaller total gives a negative count, which adds no
        // hits.
        Hits(*c.tower, k.hits - done);
        done = k.hits;
        EXPECT_EQ(c.bar->FullSegmentsCount(), k.segments) << k.hits << " hits";
    }
}

TEST_F(TowerSkillTest, SkillFiresOnlyWhenChargedIdleAndAiming) {
    Charged c = MakeChargeableTower();
    Hits(*c.tower, 50);
    c.tower->EnableSkill();  // half charged
    EXPECT_EQ(c.tower->skillCalls, 0);
    Hits(*c.tower, 51);
    ASSERT_TRUE(c.tower->SkillIsReady());

    // No frame runs from here to the tap that fires, so losing and gaining a target must take
    // effect within the Disabled event and the sensor's enter call themselves.
    Disable(*c.target);  // the target just left: the tap does nothing and the charge stays
    c.tower->EnableSkill();
    EXPECT_EQ(c.tower->skillCalls, 0);
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 1.0f);

    Unit& next = MakeUnit("Next", {0, 0, 3});
    Enter(*c.tower->Object().GetComponentInChildren<TowerEnemyDetecter>(), next);
    c.tower->EnableSkill();
    EXPECT_EQ(c.tower->skillCalls, 1);
    EXPECT_TRUE(c.tower->SkillInProcess());
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 0.0f);
    EXPECT_FALSE(c.glow->_ps->IsPlaying());

    c.tower->EnableSkill();  // a tap during the skill
    Hits(*c.tower, 30);      // hits during the skill
    EXPECT_EQ(c.tower->skillCalls, 1);
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 0.0f);

    // TestTower leaves _skillInProcess set until this call. The single 0.01 that follows shows
    // that none of the 30 hits made during the skill were stored up.
    c.tower->EndSkill();
    Hits(*c.tower, 1);
    EXPECT_EQ(c.tower->CurrentSkillProgress(), 0.01f);
}

TEST_F(TowerSkillTest, FiredSkillEmptiesTheRingOverTheSkillDuration) {
    Charged c = MakeChargeableTower();
    c.tower->_skillDuration = 0.5f;
    Hits(*c.tower, 101);
    // FullSegmentsCount follows a hit at once, but the drawn fill gets 30 frames of 0.02 s, 0.6 s
    // in all, to reach the full ring.
    Frames(30);
    Image& ring = *c.bar->_value;
    EXPECT_EQ(ring._fillAmount, 1.0f);
    // A rotation other than the identity, so the last check can tell a reset ring from one that
    // never turned.
    ring.GetTransform().SetLocalRotation(Quaternion::Euler(0, 33, 0));  // as spun
    // The skill ends inside EnableSkill here, so the emptying must follow _skillDuration and not
    // the in-process flag. After 10 frames, 0.2 s of the 0.5 s, some fill is left; 40 more make 1
    // s, well past the end.
    c.tower->instantSkill = true;
    c.tower->EnableSkill();
    Frames(10);
    EXPECT_GT(ring._fillAmount, 0.0f);
    Frames(40);
    EXPECT_EQ(ring._fillAmount, 0.0f);
    EXPECT_EQ(c.bar->FullSegmentsCount(), 0);
    EXPECT_FALSE(c.bar->IsRotating());
    EXPECT_EQ(ring.GetTransform().LocalRotation(), Quaternion::Identity());
}

TEST_F(TowerSkillTest, ReminderComesAfterTheDelayAndGoesWhenTheSkillIsFired) {
    RecordingTutorials& tutorials = CreateObject("Tutorials").AddComponent<RecordingTutorials>();
    tutorials._commonSkillHintDelay = 1.0f;
    SkillHintPointer& hint = CreateObject("Hint").AddComponent<SkillHintPointer>();
    tutorials.hint = &hint;
    Charged c = MakeChargeableTower();
    // Moved off the origin so that a default position could not pass for the tower's own. The
    // target is then about 2.24 units away.
    c.tower->GetTransform().SetPosition({1, 0, 2});

    Hits(*c.tower, 101);  // no progress store: the first skill counts as done
    EXPECT_TRUE(tutorials.shown.empty());
    // 45 frames are 0.9 s, just short of the 1 s delay; the next ten bring it to 1.1 s.
    Frames(45);
    EXPECT_TRUE(tutorials.hintsAskedAt.empty());
    Frames(10);
    ASSERT_EQ(tutorials.hintsAskedAt.size(), 1u);
    EXPECT_EQ(tutorials.hintsAskedAt[0], (Vector3{1, 0, 2}));

    c.tower->EnableSkill();
    EXPECT_FALSE(hint.Object().ActiveSelf());
    EXPECT_EQ(tutorials.completed, 0);
}

TEST_F(TowerSkillTest, FirstChargedTowerShowsTheSkillTutorialAndTheFirstTapCompletesIt) {
    testing_support::TempDataFolder folder;
    GameProgressManager& progress = CreateObject("Progress").AddComponent<GameProgressManager>();
    // The towers must find this store, or the first skill would count as done, as in the test
    // above, and no tutorial would show.
    ASSERT_EQ(GameProgressManager::Instance.Get(), &progress);
    RecordingTutorials& tutorials = CreateObject("Tutorials").AddComponent<RecordingTutorials>();
    Charged c = MakeChargeableTower();

    Hits(*c.tower, 101);
    ASSERT_EQ(tutorials.shown.size(), 1u);
    EXPECT_EQ(tutorials.shown[0], c.tower->GetTransform().Position());
    Frames(200);
    EXPECT_TRUE(tutorials.hintsAskedAt.empty()) << "no reminder before the first skill";
    c.tower->EnableSkill();
    EXPECT_EQ(tutorials.completed, 1);
}

TEST(TowerDamageFactorTest, GradeScalesFromTheLadderAndGradeZeroIsOne) {
    const std::vector<int> levels{100, 150, 200};
    const std::vector<int> percents{0, 25, 60};
    const std::vector<int> none;
    const struct {
        const char* name;
        const std::vector<int>* ladder;
        int grade;
        int templateDamage;
        int damage;
    } cases[] = {
        {"grade 0", &levels, 0, 10, 10},
        {"grade 1 of damage levels", &levels, 1, 10, 15},
        {"grade 2 of damage levels", &levels, 2, 7, 14},
        {"a saved grade past the ladder takes its top", &levels, 9, 10, 20},
        {"a negative grade", &levels, -3, 10, 10},
        {"grade 0 of percent bonuses", &percents, 0, 10, 10},
        {"grade 1 of percent bonuses", &percents, 1, 10, 12},
        {"no ladder", &none, 2, 10, 10},
        {"small damage stays at least 1", &levels, 1, 1, 1},
        {"zero damage stays zero", &levels, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScaledTowerDamage(c.templateDamage, TowerDamageFactor(*c.ladder, c.grade)), c.damage);
    }
}

// Ladder [100, 150]: with grade 1 bought, a tower of template damage 10 hurts 15 a hit;
// without a purchase it stays at 10. The factor is taken once, when the tower starts.
struct BoughtGradeCase {
    int grades;
    int damage;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoughtGradeCase; otherwise failures print the parameter as raw bytes.
void PrintTo(const BoughtGradeCase& c, std::ostream* os) { *os << c.grades << " bought"; }
class BoughtGradeTest : public TowerSkillTest, public ::testing::WithParamInterface<BoughtGradeCase> {};

TEST_P(BoughtGradeTest, ScalesTheTowersHitsOnceAtStart) {
    // The purchase has to be in place before the tower's first frame, because a later one would
    // miss the start.
    BoughtDamageGrade bought(world, GetParam().grades);
    Rig rig = MakeTower({0, 0, 0});
    ASSERT_EQ(rig.tower->_damage, 10);
    // Several frames, so that scaling repeated per frame would show: 10 would grow to 15, 22 and
    // 33 instead of staying at 15.
    Frames(3);
    EXPECT_EQ(rig.tower->Damage(), GetParam().damage);

    Unit& unit = MakeUnit("Unit", {2, 0, 0}, 100);
    SceneObject& shot = CreateObject("Shot");
    TowerProjectile& projectile = shot.AddComponent<TowerProjectile>();
    // The projectile receives damage that is already scaled and must not scale it again. With
    // grade 1, two hits of 15 leave 70 of 100 hit points.
    projectile.Spawn(rig.tower, {}, {}, rig.tower->Damage());
    projectile.DealDamage(&unit);
    projectile.DealDamage(&unit);
    EXPECT_EQ(unit.CurrentHitPoints(), 100 - 2 * GetParam().damage);
}
INSTANTIATE_TEST_SUITE_P(Grades, BoughtGradeTest, ::testing::Values(BoughtGradeCase{1, 15}, BoughtGradeCase{0, 10}));

TEST(TowerDamageFactorTest, WithoutAnUpgradeManagerTheFactorIsOne) {
    // A manager left behind by another test would supply its own ladder and grade, so its absence
    // is checked first.
    ASSERT_EQ(UpgradeManager::Instance.Get(), nullptr);
    EXPECT_FLOAT_EQ(TowerDamageFactor(), 1.0f);
}

}  // namespace
