/*
 * Drives a mortar from leaning and first shot to blast, charge and salvo, reading the outcome from
 * the launch list, hit points and skill progress. Normal shells carry their tower as owner, and
 * hits by their blasts charge it; salvo shells have no owner, which both tells them apart in the
 * list and keeps them from charging. Blast tests skip the flight: Burst takes a projectile from
 * its pool and explodes it on the spot. Timing tests count single frames and allow one frame of
 * rounding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LobbingKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class MortarTest : public LobbingTest {
protected:
    // Pass null to count salvo shells, or the tower to count its normal ones.
    static int OwnedBy(const Tower* owner) {
        int n = 0;
        for (const LaunchRecord& l : Launches()) n += l.owner == owner ? 1 : 0;
        return n;
    }
    // A hit adds 0.01, so 100 calls reach 1; the extra one keeps float rounding from leaving the
    // sum just short.
    static void Charge(Tower& t) {
        for (int i = 0; i < 101; ++i) t.IcreaseSkillProgress(UnitType::Small);
    }
    // A projectile of the kind bursting at a point, fired by owner.
    template <class P>
    P& Burst(Tower* owner, const Vector3& at, float radius, int damage) {
        // P selects the pool. Any P other than RecordingShell gets a catapult stone, so a type
        // that pool does not hold would make the cast below null.
        TowerProjectile* taken = std::is_same_v<P, RecordingShell> ? pools->GetMortarProjectile()
                                                                   : pools->GetCatapultProjectile();
        P& p = *dynamic_cast<P*>(taken);
        p._explosionRadius = radius;
        p.Spawn(owner, at, {}, damage);
        p.Explode();
        return p;
    }
};

TEST_F(MortarTest, LeansTowardsTheTargetAndFiresTheFirstShellTheMomentItIsAligned) {
    Mortar& mortar = MakeMortar({0, 0, 0});
    MakeUnit("Unit", {2.0f, -0.5f, -1.5f});
    int frames = 0;
    // Ends in the very frame the barrel is aligned, so the count of one right after the loop shows
    // that the first shell does not wait for a reload.
    while (!mortar.AbleToAttack() && frames < 100) {
        EXPECT_TRUE(Launches().empty());
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(mortar.AbleToAttack());
    EXPECT_GT(frames, 2) << "the barrel needs a few frames to lean";
    EXPECT_EQ(Launches().size(), 1u) << "the first shell leaves at once";
    const Vector3 up = mortar._barrel->GetTransform().Up();
    EXPECT_GT(up.x, 0.0f);
    EXPECT_LT(up.z, 0.0f);
    // Two frames short of a reload there is no second shell; three frames on, one past the reload,
    // it must have left.
    Frames(static_cast<int>(mortar._reloadingTime / kFrame) - 2);
    EXPECT_EQ(Launches().size(), 1u);
    Frames(3);
    EXPECT_EQ(Launches().size(), 2u);
}

TEST_F(MortarTest, CloseAngleAboveTheLimitIsClampedToEightyFive) {
    Mortar& mortar = MakeMortar({0, 0, 0});
    // The configured angle has to lie above 85, or the clamp would not come into play and the
    // result would prove nothing.
    EXPECT_EQ(mortar._closeShotAngle, 87.0f);
    const ShotForce shot = mortar.CalculateShotForce({0, -0.5f, 1.0f}, 0.0f);
    EXPECT_FLOAT_EQ(shot.angle, 85.0f);
}

TEST_F(MortarTest, ExplosionHurtsEveryUnitInTheBlastAndChargesOncePerUnit) {
    // About 14 units from the crowd at the origin, so the charge comes from the burst and not from
    // the tower's own fire.
    Mortar& mortar = MakeMortar({10, 0, 10});
    std::vector<Unit*> inside;
    for (int i = 0; i < 3; ++i) inside.push_back(&MakeUnit("In", {static_cast<float>(i) * 1.2f - 1.2f, -0.65f, 0}));
    Unit& outside = MakeUnit("Out", {0, -0.65f, 3.5f});
    SceneObject& crate = CreateObject("Crate on the units' layer");  // no unit: skipped
    crate.SetLayer(Layer("Units"));
    crate.AddComponent<BoxCollider>();
    Frames(1);

    Burst<RecordingShell>(&mortar, {0, -0.6f, 0}, 2.0f, 4);
    for (Unit* u : inside) EXPECT_EQ(u->CurrentHitPoints(), 96);
    EXPECT_EQ(outside.CurrentHitPoints(), 100);
    EXPECT_FLOAT_EQ(mortar.CurrentSkillProgress(), 0.03f);

    Burst<RecordingStone>(nullptr, {0, -0.6f, 0}, 0.7f, 4);  // a salvo-like shot: no tower
    // A radius of 0.7 reaches the middle unit at x = 0 but not its neighbours 1.2 to either side:
    // 96 - 4 = 92 against 96.
    EXPECT_EQ(inside[1]->CurrentHitPoints(), 92);
    EXPECT_EQ(inside[0]->CurrentHitPoints(), 96);
    EXPECT_FLOAT_EQ(mortar.CurrentSkillProgress(), 0.03f);
}

TEST_F(MortarTest, ExplosionConsidersAtMostTenBodies) {
    std::vector<Unit*> units;
    for (int i = 0; i < 12; ++i)
        units.push_back(&MakeUnit("Crowd", {0.15f * static_cast<float>(i % 4), -0.65f, 0.15f * static_cast<float>(i / 4)}));
    Frames(1);
    // The twelve stand within 0.45 by 0.3, well inside the radius of 2, so the limit on bodies and
    // not the distance spares two of them. Which two is left open.
    Burst<RecordingShell>(nullptr, {0.2f, -0.6f, 0.2f}, 2.0f, 1);
    int hurt = 0;
    for (Unit* u : units) hurt += u->CurrentHitPoints() < 100 ? 1 : 0;
    EXPECT_EQ(hurt, 10);
}

TEST_F(MortarTest, ShellLandsOnTheTargetAndItsBlastCharges) {
    Mortar& mortar = MakeMortar({0, 0, 0});
    Unit& unit = MakeUnit("Unit", {0.5f, -0.65f, 3.0f});
    // Stops at the first loss, so one shell's damage and one hit's charge are expected.
    for (int i = 0; i < 200 && unit.CurrentHitPoints() == 100; ++i) Frames(1);
    EXPECT_EQ(unit.CurrentHitPoints(), 100 - mortar.Damage());
    EXPECT_FLOAT_EQ(mortar.CurrentSkillProgress(), mortar._unitHitImpact);
    EXPECT_FALSE(pools->_mortarProjectileHitEffectsPool->_objects.empty());
}

// The salvo's aims: the target's aim point first, then by the detected units.
TEST_F(MortarTest, SalvoPicksItsAimsAmongTheDetectedUnits) {
    // Distance runs from the previous aim. In the third case U2 at 0.3 is too near the target, so
    // U1 at 1 comes first; from U1, U2 is 0.7 away and nearer than U3 at 3; from U2, the one not
    // yet aimed at is U3. With two units the hips are not the same object as U0, so the second aim
    // is U0 itself, and the alternation starts there.
    struct Case {
        const char* name;
        std::vector<Vector3> units;   // feet positions, the first is the target
        std::vector<std::string> aims;  // "hips" of the target, or a unit's name
    } cases[] = {
        {"one unit: the same aim again", {{0, -0.5f, 2.5f}}, {"hips", "hips", "hips", "hips"}},
        {"two units: alternates by the identity test", {{0, -0.5f, 2.5f}, {2, -0.5f, 0}},
         {"hips", "U0", "U1", "U0"}},
        {"several: the nearest far enough and not aimed at yet",
         {{0, -0.5f, 2.5f}, {1, -0.5f, 2.5f}, {0.3f, -0.5f, 2.5f}, {-2, -0.5f, 2.5f}}, {"hips", "U1", "U2", "U3"}},
        {"several, none far enough: the aim repeats",
         {{0, -0.5f, 2.5f}, {0.1f, -0.5f, 2.5f}, {0.2f, -0.5f, 2.5f}}, {"hips", "hips", "hips", "hips"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launches().clear();
        Mortar& mortar = MakeMortar({0, 0, 0});
        mortar._shotsAmount = 4;
        std::vector<Unit*> units;
        for (size_t i = 0; i < c.units.size(); ++i) units.push_back(&MakeUnit("U" + std::to_string(i), c.units[i]));
        Frames(2);
        ASSERT_EQ(mortar.CurrentTarget(), units[0]);
        ASSERT_EQ(mortar._enemyDetecter->DetectedUnits().size(), c.units.size());
        Charge(mortar);
        mortar.EnableSkill();
        for (int i = 0; i < 300 && mortar.SkillInProcess(); ++i) Frames(1);
        ASSERT_FALSE(mortar.SkillInProcess());

        const std::vector<Ref<SceneObject>>& aims = mortar.SkillTargets();
        ASSERT_EQ(aims.size(), c.aims.size());
        for (size_t i = 0; i < aims.size(); ++i) {
            // Names other than "hips" carry the unit's index after the U, so "U2" stands for
            // units[2].
            const SceneObject* expected = c.aims[i] == "hips" ? units[0]->AimPoints()->Hips.Get()
                                                             : &units[std::stoul(c.aims[i].substr(1))]->Object();
            EXPECT_EQ(aims[i].Get(), expected) << "aim " << i;
        }
        Destroy(mortar.Object());
        for (Unit* u : units) Destroy(u->Object());
        Frames(1);
    }
}

TEST_F(MortarTest, SalvoStopsTheNormalFireAndRestartsItAfterAReload) {
    Mortar& mortar = MakeMortar({0, 0, 0});
    mortar._shotsDelay = 0.4f;
    mortar._reloadingTime = 1.0f;
    MakeUnit("Unit", {0, -0.5f, 2.5f});
    for (int i = 0; i < 100 && Launches().empty(); ++i) Frames(1);
    ASSERT_EQ(OwnedBy(&mortar), 1);
    Charge(mortar);
    mortar.EnableSkill();

    // Frames (since the tap) at which the salvo shells and the next normal shell leave.
    std::vector<int> salvo;
    int restart = -1;
    for (int frame = 1; frame <= 200 && restart < 0; ++frame) {
        const int before = OwnedBy(nullptr);
        Frames(1);
        if (OwnedBy(nullptr) > before) salvo.push_back(frame);
        // One normal shell left before the tap, so a second one marks the restart.
        if (OwnedBy(&mortar) > 1) restart = frame;
        if (restart < 0 && OwnedBy(nullptr) < 3) {
            EXPECT_TRUE(mortar.SkillInProcess());
        }
    }
    ASSERT_EQ(salvo.size(), 3u);
    // With these settings the salvo leaves about 0.4, 0.8 and 1.2 seconds after the tap, and the
    // next normal shell at about 2.2.
    const int delay = static_cast<int>(0.4f / kFrame);
    EXPECT_NEAR(salvo[0], delay, 1) << "the first shell waits the delay too";
    EXPECT_NEAR(salvo[1] - salvo[0], delay, 1);
    EXPECT_NEAR(salvo[2] - salvo[1], delay, 1);
    EXPECT_NEAR(restart - salvo[2], static_cast<int>(1.0f / kFrame), 1) << "a reload, then normal fire at once";
    EXPECT_FALSE(mortar.SkillInProcess());
    EXPECT_EQ(mortar.CurrentSkillProgress(), 0.0f) << "salvo shells charge nothing";
}

}  // namespace
