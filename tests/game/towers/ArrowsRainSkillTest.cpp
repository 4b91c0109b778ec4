/*
 * Checks where a rain of arrows is centred, how its arrows are timed and fall, how a new rain
 * replaces a running one and how a bought grade raises damage. The fixture builds a ground, a pool
 * of arrows that log their own spawn and launch, and a tower whose detecter is filled by hand.
 * Tests launch the rain at a transform, step frames and read the shared log. The tower must be
 * made before a unit can be shown to it, and the log is emptied before each test.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoughtDamageGrade.h"
#include "TowerTestKit.h"
#include "game/core/PoolManager.h"
#include "game/towers/ArrowProjectile.h"
#include "game/towers/ArrowsRainSkill.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

// Every arrow the pools hand out, as it is spawned and launched.
struct ArrowRecord {
    ArrowProjectile* arrow;
    int64_t frame;
    Vector3 from;
    Quaternion rotation;
    int damage;
    Tower* owner;
    Vector3 velocity;
};
std::vector<ArrowRecord>& Arrows() {
    static std::vector<ArrowRecord> arrows;
    return arrows;
}

class RecordingArrow : public ArrowProjectile {
    ROLLWAY_COMPONENT(RecordingArrow)
    void Spawn(Tower* owner, const Vector3& at, const Quaternion& rotation, int damage) override {
        ArrowProjectile::Spawn(owner, at, rotation, damage);
        Arrows().push_back({this, Time::FrameCount(), at, rotation, damage, CurrentOwner(), {}});
    }
    void Launch(const Vector3& force, float torque) override {
        // Fills in the velocity left at zero by Spawn, and only when the newest record is this
        // arrow's, so it relies on each launch directly following its spawn.
        if (!Arrows().empty() && Arrows().back().arrow == this) Arrows().back().velocity = force;
        ArrowProjectile::Launch(force, torque);
    }
};

class ArrowsRainSkillTest : public TowerWorldTest {
protected:
    void SetUp() override {
        TowerWorldTest::SetUp();
        Arrows().clear();
        // A fixed seed makes the scatter of the arrows the same on every run.
        Random::Seed(7);
        SceneObject& ground = CreateObject("Ground");
        // A slab 0.1 thick centred at -0.05 puts its upper face at height 0.
        ground.GetTransform().SetPosition({0, -0.05f, 0});
        ground.AddComponent<BoxCollider>()._size = {60, 0.1f, 60};
        PoolManager& pools = CreateObject("Pools").AddComponent<PoolManager>();
        SceneObject& tpl = world.CreateObject("Arrow", nullptr, &world.TemplateScene());
        tpl.SetActive(false);
        tpl.SetLayer(Layer("PiercingProjectiles"));
        tpl.AddComponent<SphereCollider>()._radius = 0.06f;
        Rigidbody& body = tpl.AddComponent<Rigidbody>();
        body._isKinematic = true;
        body._continuous = true;
        RecordingArrow& arrow = tpl.AddComponent<RecordingArrow>();
        arrow._rigidbody = &body;
        arrow._collidableLayers = 1 << Layer("Default");
        TowerProjectilePool& pool = CreateObject("Arrows", &pools.GetTransform()).AddComponent<TowerProjectilePool>();
        pool._template = &arrow;
        pools._arrowProjectilesPool = &pool;
    }

    // The rain on a plain test tower whose sensor sees the units given to See().
    ArrowsRainSkill& MakeRain() {
        // Kept in the fixture because See() enters units into this rig's detecter; a second call
        // replaces the rig.
        rig = MakeTower({0, 0, -6});
        ArrowsRainSkill& rain = CreateObject("Rain").AddComponent<ArrowsRainSkill>();
        rain._enemyDetecter = rig.detecter;
        return rain;
    }
    Unit& See(const std::string& name, const Vector3& at) {
        Unit& u = MakeUnit(name, at);
        Enter(*rig.detecter, u);
        return u;
    }
    static float Horizontal(const Vector3& a, const Vector3& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
    }

    Rig rig{};
};

TEST_F(ArrowsRainSkillTest, RainCentresOnTheTargetOrHalfwayToItsNearestDetectedCompanion) {
    // Arrows start within 3 units of the centre, so 0.8 of the radius is 2.4: a companion 2.5 away
    // is ignored, one 2.3 away moves the centre to x 2 + 2.3 / 2 = 3.15. The aim point row ends at
    // half the hips' height because the unit's own spot straight below counts as the companion.
    struct Case {
        const char* name;
        std::vector<Vector3> seen;   // detected units; the first is the target
        std::vector<Vector3> unseen;  // units the sensor does not list
        bool fromAimPoint;            // given the target's aim point, as the ballista does
        Vector3 centre;
    } cases[] = {
        {"alone", {{2, 0, 3}}, {}, false, {2, 0, 3}},
        {"the only companion beyond 0.8 of the radius", {{2, 0, 3}, {4.5f, 0, 3}}, {}, false, {2, 0, 3}},
        {"a companion within 0.8 of the radius", {{2, 0, 3}, {4.3f, 0, 3}}, {}, false, {3.15f, 0, 3}},
        {"the nearer of two companions", {{2, 0, 3}, {2, 0, 5}, {2, 0, 2}}, {}, false, {2, 0, 2.5f}},
        {"an undetected unit near counts for nothing", {{2, 0, 3}}, {{2, 0, 3.5f}}, false, {2, 0, 3}},
        {"given the aim point: the target itself is the nearest companion",
         {{2, 0, 3}, {2, 0, 4}}, {}, true, {2, 0.25f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrowsRainSkill& rain = MakeRain();
        std::vector<Unit*> units;
        for (const Vector3& p : c.seen) units.push_back(&See("Seen", p));
        for (const Vector3& p : c.unseen) units.push_back(&MakeUnit("Unseen", p));
        Frames(1);
        Unit& target = *units[0];
        rain.Launch(c.fromAimPoint ? &target.AimPoints()->Hips->GetTransform() : &target.GetTransform());
        EXPECT_NEAR(rain.LastCentre().x, c.centre.x, 1e-5f);
        EXPECT_NEAR(rain.LastCentre().y, c.centre.y, 1e-5f);
        EXPECT_NEAR(rain.LastCentre().z, c.centre.z, 1e-5f);
        // Rain, tower and units go before the next row, so that no unit of this one can be taken
        // for a companion there.
        Destroy(rain.Object());
        Destroy(rig.tower->Object());
        for (Unit* u : units) Destroy(u->Object());
        Frames(1);
    }
}

TEST_F(ArrowsRainSkillTest, ArrowsFallStraightDownFromTheRainHeightOverTheLaunchingDuration) {
    ArrowsRainSkill& rain = MakeRain();
    SceneObject& block = CreateObject("Raised ground");  // the target stands high up
    // Half the thickness above 1.95 gives a top face at 2, the height of the target's feet.
    block.GetTransform().SetPosition({1, 1.95f, 2});
    block.AddComponent<BoxCollider>()._size = {10, 0.1f, 10};
    Unit& target = See("Target", {1, 2, 2});
    Frames(1);
    const int64_t tap = Time::FrameCount();
    rain.Launch(&target.GetTransform());
    ASSERT_EQ(Arrows().size(), 1u) << "the first arrow leaves at once";
    EXPECT_EQ(Arrows()[0].frame, tap);
    // Twice the duration in frames, as each wait may overrun by up to a frame and the overruns add
    // up.
    Frames(static_cast<int>(rain._launchingDuration / kFrame) * 2);
    ASSERT_EQ(static_cast<int>(Arrows().size()), rain._arrowsAmount);
    EXPECT_FALSE(rain.IsRaining());

    // Each wait ends in the first frame at or after its time.
    const float delay = rain._launchingDuration / static_cast<float>(rain._arrowsAmount);
    const Vector3 centre = rain.LastCentre();
    for (size_t i = 0; i < Arrows().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "arrow " << i);
        const ArrowRecord& a = Arrows()[i];
        if (i > 0) {
            const float gap = static_cast<float>(a.frame - Arrows()[i - 1].frame) * kFrame;
            EXPECT_GE(gap, delay - 1e-4f);
            EXPECT_LE(gap, delay + kFrame + 1e-4f);
        }
        // The height is absolute: a target standing at 2 does not raise the starting point.
        EXPECT_EQ(a.from.y, rain._height);
        EXPECT_LE(Horizontal(a.from, centre), rain._areaRadius);
        const Vector3 forward = a.rotation * Vector3::Forward();
        EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
        EXPECT_EQ(a.velocity, (Vector3{0, -rain._throwForce, 0}));
        EXPECT_EQ(a.owner, nullptr) << "rain arrows charge no tower";
        EXPECT_EQ(a.damage, 10);
    }
    Frames(30);  // the last one has landed too
    for (const ArrowRecord& a : Arrows()) {
        EXPECT_TRUE(a.arrow->HitObstacle());
        const Vector3 landed = a.arrow->GetTransform().Position();
        EXPECT_NEAR(landed.y, 2.0f, 0.2f);
        EXPECT_NEAR(Horizontal(landed, a.from), 0.0f, 0.01f);
    }
}

TEST_F(ArrowsRainSkillTest, NewLaunchReplacesARainStillFalling) {
    ArrowsRainSkill& rain = MakeRain();
    Unit& first = See("First", {-3, 0, 0});
    Frames(1);
    rain.Launch(&first.GetTransform());
    Frames(20);  // part of the rain
    // Both bounds matter: the first rain must have begun and must still owe arrows, or stopping it
    // would prove nothing.
    const size_t before = Arrows().size();
    ASSERT_GT(before, 2u);
    ASSERT_LT(before, 10u);
    Transform& second = CreateObject("Somewhere else").GetTransform();
    // About 9.4 units from the first unit, too far for it to be a companion, so the centre is this
    // very spot.
    second.SetPosition({5, 0, 5});
    rain.Launch(&second);
    Frames(150);
    ASSERT_EQ(Arrows().size(), before + 10u) << "the first rain stopped";
    for (size_t i = before; i < Arrows().size(); ++i) EXPECT_LE(Horizontal(Arrows()[i].from, {5, 0, 5}), 3.0f);
}

TEST_F(ArrowsRainSkillTest, BoughtDamageGradeScalesTheArrows) {
    // Created before the rain and raising the base 10 to 15, so a unit with 100 points is left
    // with 85.
    BoughtDamageGrade bought(world);
    ArrowsRainSkill& rain = MakeRain();
    Unit& target = See("Target", {0, 0, 0});
    Frames(1);
    EXPECT_EQ(rain.ArrowDamage(), 15);
    rain.Launch(&target.GetTransform());
    ASSERT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(Arrows()[0].damage, 15);
    // Stands about 11.3 units from the target, outside the rain, so the direct DealDamage call is
    // its only loss.
    Unit& hit = MakeUnit("Hit", {8, 0, 8});
    Arrows()[0].arrow->DealDamage(&hit);
    EXPECT_EQ(hit.CurrentHitPoints(), 85);
}

}  // namespace
