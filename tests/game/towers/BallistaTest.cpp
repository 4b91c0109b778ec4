/*
 * Fires a ballista and lone arrows in a small test world and checks the bow's loading and aim, the
 * velocity of its arrows, and what an arrow does to units, triggers and walls until it returns to
 * its pool. Launches are read from a shared log, which the tests that count launches over several
 * cases clear before each one. Some tests let frames run so that the tower finds its target and
 * shoots by itself; one holds the bow still and fires by direct call. Cases destroy their objects
 * and run one more frame before the next begins.
 */
#include <gtest/gtest.h>

#include "DirectFireKit.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

class BallistaTest : public DirectFireTest {
protected:
    static Vector3 HipsOf(const Unit& u) { return u.AimPoints()->Hips->GetTransform().Position(); }

    // The launch the ballista's rule gives from a launch point towards tp with aim height h.
    static Vector3 ExpectedVolley(const Ballista& b, const Transform& lp, const Vector3& tp, float h) {
        // Only the y part comes from the aim; x and z follow the launch point's forward, so a bow
        // that has not finished turning shoots past its target.
        const Vector3 a = (Vector3{tp.x, h, tp.z} - lp.Position()).Normalized();
        const Vector3 f = lp.Forward();
        return {f.x * b._shootForce, a.y * b._shootForce, f.z * b._shootForce};
    }

    // A lone arrow from the pool, fired by nobody.
    ArrowProjectile& Fire(const Vector3& from, const Vector3& velocity) {
        auto& arrow = *dynamic_cast<ArrowProjectile*>(pools->GetArrowProjectile());
        arrow.Spawn(nullptr, from, {}, 10);
        arrow.Launch(velocity, 0.0f);
        return arrow;
    }

    SceneObject& Wall(const Vector3& at) {
        SceneObject& wall = CreateObject("Wall");
        wall.SetLayer(Layer("Obstacle"));
        wall.GetTransform().SetPosition(at);
        // Thin along x, so its near face lies 0.1 before its centre, at 3.9 for a wall at 4.
        wall.AddComponent<BoxCollider>()._size = {0.2f, 3, 3};
        return wall;
    }
};

TEST_F(BallistaTest, LoadSpeedMakesTheBowLoadInOneReloadAndAZeroReloadPlaysTheClipAsMade) {
    // Load speed is the clip's 0.375 s divided by the reload: 0.375 / 2 = 0.1875. A reload of 0
    // cannot be divided by, so the speed stays 1 and the clip's length alone spaces the volleys.
    struct Case {
        float reload;
        float loadSpeed;
        float volleyEvery;  // seconds
    } cases[] = {{2.0f, 0.1875f, 2.0f}, {0.375f, 1.0f, 0.375f}, {0.0f, 1.0f, 0.375f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "reload " << k.reload);
        Launches().clear();
        Ballista& b = MakeBallista({0, kGround, 0});
        b._reloadingTime = k.reload;
        Unit& unit = MakeUnit("Unit", {0, kGround, 3}, 10000);
        Frames(1);
        EXPECT_FLOAT_EQ(b._animator->GetFloat(Ballista::ANIMATOR_LOAD_SPEED), k.loadSpeed);

        // Two volleys a reload apart; in between, the model arrow comes back and the bow
        // reports itself loaded.
        ASSERT_TRUE(FramesUntilLaunches(0, 100));
        const SceneObject& modelArrow = *b._launchPoints[0];
        // Watched on every frame, because the next launch hides the model arrow again and the
        // state at the end would not show that it had returned.
        bool arrowBack = false;
        bool loaded = false;
        int frames = 0;
        for (; frames < 200 && Launches().size() < 2; ++frames) {
            Frames(1);
            arrowBack = arrowBack || modelArrow.ActiveSelf();
            loaded = loaded || b.Loaded();
        }
        ASSERT_EQ(Launches().size(), 2u) << "the bow stood still";
        EXPECT_NEAR(frames * kFrame, k.volleyEvery, 2.5f * kFrame);
        EXPECT_TRUE(arrowBack);
        EXPECT_TRUE(loaded);
        Destroy(b.Object());
        Destroy(unit.Object());
        Frames(1);
    }
}

TEST_F(BallistaTest, BowAimsAtAFixedHeightUnderTheTargetWhateverItsHeight) {
    struct Case {
        float feet;  // the target's spot
        float tilt;  // the bow model's own pitch at start
    } cases[] = {{kGround, 0}, {kGround + 1.0f, 0}, {kGround + 2.0f, 0}, {kGround + 1.0f, 12.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "feet " << k.feet << ", tilt " << k.tilt);
        Ballista& b = MakeBallista({0, kGround, 0});
        b._axis->GetTransform().SetLocalEulerAngles({k.tilt, 0, 0});
        Unit& unit = MakeUnit("Unit", {1.2f, k.feet, 1.6f}, 10000);
        // Long enough for the bow to finish turning; the 10000 hit points keep the unit alive
        // under fire meanwhile.
        Frames(150);
        ASSERT_EQ(b.CurrentTarget(), &unit);
        EXPECT_TRUE(b.AbleToAttack());

        const Transform& axis = b._axis->GetTransform();
        const Vector3 tp = HipsOf(unit);
        const float y0 = b._launchPoints[0]->GetTransform().Position().y;
        // The goal direction takes x and z from the target but its rise from kAimHeight, so
        // raising the target's feet by 2 must not change the pitch.
        const Vector3 d = Vector3{tp.x - axis.Position().x, Ballista::kAimHeight - y0, tp.z - axis.Position().z}.Normalized();
        Vector3 goal = Quaternion::LookRotation(d).EulerAngles();
        // The model's starting pitch is added on top, so a tilt of 12 shifts the goal by 12
        // degrees.
        goal.x += k.tilt;
        EXPECT_LT(Quaternion::Angle(axis.Rotation(), Quaternion::Euler(goal)), 0.2f);
        Destroy(b.Object());
        Destroy(unit.Object());
        Frames(1);
    }
}

TEST_F(BallistaTest, VolleyWhoseTriggerFiredLeavesForTheLastKnownPositionWhenTheTargetIsGone) {
    Ballista& b = MakeBallista({0, kGround, 0});
    b._reloadingTime = 0.5f;
    b._animator->_loadLength = 0.75f;  // a clip twice the default: each shot outlasts a reload
    Unit& unit = MakeUnit("Unit", {1.0f, kGround, 2.5f}, 10000);
    ASSERT_TRUE(FramesUntilLaunches(0, 100));
    const Vector3 seen = HipsOf(unit);
    ASSERT_EQ(b.LastTargetPosition(), seen);
    // At 0.6 s the reload of 0.5 s is over but the clip of 0.75 s is not: the second shot is
    // ordered and has not left.
    Frames(static_cast<int>(0.6f / kFrame));
    ASSERT_EQ(Launches().size(), 1u);
    ASSERT_TRUE(b._animator->TriggerSet()) << "the second shot waits for the bow";

    Disable(unit);
    ASSERT_EQ(b.CurrentTarget(), nullptr);
    ASSERT_TRUE(FramesUntilLaunches(1, 50)) << "the fired shot still leaves";
    const LaunchRecord& volley = Launches()[1];
    EXPECT_EQ(volley.owner, &b);
    const Vector3 expected = ExpectedVolley(b, b._launchPoints[0]->GetTransform(), seen, seen.y);
    EXPECT_NEAR((volley.velocity - expected).Magnitude(), 0.0f, 1e-4f);
    Frames(100);
    EXPECT_EQ(Launches().size(), 2u) << "no shot after the target is gone";
}

TEST_F(BallistaTest, ArrowsTakeTheirCourseFromTheLaunchPointsAndTheirRiseFromTheAim) {
    struct Case {
        AimPointTypes aim;
        bool ground;  // the rise aims at height 0 rather than at the target
    } cases[] = {{AimPointTypes::Hips, false}, {AimPointTypes::TerrainLevel, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.aim));
        Launches().clear();
        Ballista& b = MakeBallista({0, kGround, 0}, 2);
        b._aimPointType = k.aim;
        Transform& bow = b._axis->GetTransform();
        // The transform is taken first, since without its axis the ballista no longer turns and
        // the test needs another way to the bow.
        b._axis = nullptr;  // holds still: the test turns the bow
        Frames(1);
        // Yaw 30 while the unit lies at yaw 45, so a course taken from the target instead of the
        // launch point would fail the comparison.
        bow.SetRotation(Quaternion::Euler(-20, 30, 0));
        Unit& unit = MakeUnit("Unit", {2.0f, kGround + 1.0f, 2.0f}, 10000);  // on a raised spot
        b.SetCurrentTarget(&unit);
        const Vector3 tp = HipsOf(unit);

        b.LauchArrows();
        ASSERT_EQ(Launches().size(), 2u);
        EXPECT_EQ(b.LastTargetPosition(), tp);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const Transform& lp = b._launchPoints[i]->GetTransform();
            const LaunchRecord& arrow = Launches()[i];
            EXPECT_EQ(arrow.from, lp.Position());
            EXPECT_EQ(arrow.owner, &b);
            EXPECT_EQ(arrow.projectile->CurrentDamage(), b.Damage());
            const Vector3 expected = ExpectedVolley(b, lp, tp, k.ground ? 0.0f : tp.y);
            EXPECT_NEAR((arrow.velocity - expected).Magnitude(), 0.0f, 1e-4f);
            EXPECT_FALSE(lp.Object().ActiveSelf()) << "the model arrow has left";
        }
        EXPECT_NE(Launches()[0].projectile, Launches()[1].projectile);

        b.AppearModelArrows();
        for (const Ref<SceneObject>& lp : b._launchPoints) EXPECT_TRUE(lp->ActiveSelf());
        Destroy(b.Object());
        Destroy(unit.Object());
        Frames(1);
    }
}

// Whatever trigger an arrow enters first uses up its one hit.
TEST_F(BallistaTest, ArrowWhoseFirstTriggerIsNotACatcherCannotHurtAUnit) {
    // Zone at 1.5, unit at 3 and wall at 5 lie in a row along the flight, so the zone is met first
    // when active. The second case proves that the same shot does hurt the unit otherwise.
    struct Case {
        const char* name;
        bool triggerOnTheWay;
        int hitPoints;
    } cases[] = {{"a plain trigger on the way", true, 100}, {"nothing on the way", false, 90}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Unit& unit = MakeCatchingUnit("Unit", {3.0f, kGround, 0});
        SceneObject& wall = Wall({5.0f, kGround + 1.0f, 0});
        SceneObject& zone = CreateObject("Zone");
        zone.GetTransform().SetPosition({1.5f, kGround + 0.6f, 0});
        auto& box = zone.AddComponent<BoxCollider>();
        box._isTrigger = true;
        box._size = {0.3f, 2, 2};
        zone.SetActive(k.triggerOnTheWay);
        Frames(1);

        ArrowProjectile& arrow = Fire({0, kGround + 0.7f, 0}, {15, 0, 0});
        Frames(30);
        EXPECT_EQ(unit.CurrentHitPoints(), k.hitPoints);
        // True in both cases: the flag says the hit is spent, not that a unit lost points.
        EXPECT_TRUE(arrow.HitEnemy());
        EXPECT_TRUE(arrow.HitObstacle()) << "it flew on into the wall";
        Destroy(unit.Object());
        Destroy(wall);
        Destroy(zone);
        arrow.Disable();
        Frames(1);
    }
}

TEST_F(BallistaTest, ArrowFliesOnThroughAUnitSticksInAWallAndEveryArrowFadesBackToItsPool) {
    Unit& unit = MakeCatchingUnit("Unit", {2.0f, kGround, 0});
    Wall({4.0f, kGround + 1.0f, 0});
    Frames(1);
    ArrowProjectile& striking = Fire({0, kGround + 0.7f, 0}, {15, 0, 0});
    ArrowProjectile& soaring = Fire({0, kGround + 0.7f, -3}, {0, 20, 0});  // still in the air when its time is up
    const MeshRenderer& picture = *striking._renderer;
    int frame = 0;
    // Times count from the launch and frame keeps running between calls, so until(0.5f) after
    // until(0.16f) adds only the rest. The small slack stops rounding from adding a frame.
    auto until = [&](float seconds) {
        for (; frame * kFrame < seconds - 1e-4f; ++frame) Frames(1);
    };

    // At speed 15, 0.16 s covers 2.4 units, past the unit at 2 and short of the wall's face at
    // 3.9.
    until(0.16f);  // just through the unit, not yet at the wall
    EXPECT_EQ(unit.CurrentHitPoints(), 90);
    EXPECT_TRUE(striking.HitEnemy());
    EXPECT_FALSE(striking.HitObstacle());
    EXPECT_GT(striking.GetTransform().Position().x, 2.3f) << "a hit does not stop it";
    EXPECT_GT(striking._rigidbody->Velocity().x, 10.0f);

    until(0.5f);
    ASSERT_TRUE(striking.HitObstacle());
    EXPECT_TRUE(striking._rigidbody->IsKinematic());
    const Vector3 stuck = striking.GetTransform().Position();
    EXPECT_NEAR(stuck.x, 3.9f, 0.1f) << "at the wall's face";

    until(2.0f);  // halfway through the fade
    EXPECT_EQ(striking.GetTransform().Position(), stuck);
    EXPECT_NEAR(picture._color.a, kPictureColor.a * 0.5f, 0.05f);
    EXPECT_EQ(unit.CurrentHitPoints(), 90);

    until(2.9f);
    EXPECT_TRUE(striking.Object().ActiveSelf());
    EXPECT_TRUE(soaring.Object().ActiveSelf());
    EXPECT_LT(picture._color.a, 0.1f);

    // Both arrows go back between 2.9 and 3.1 s although one is stuck and one still flies, so the
    // lifetime counts from the launch and not from the hit.
    until(3.1f);
    EXPECT_EQ(ActiveCount(pools->_arrowProjectilesPool), 0);
    for (const ArrowProjectile* a : {&striking, &soaring}) {
        EXPECT_FALSE(a->HitEnemy());
        EXPECT_FALSE(a->HitObstacle());
        EXPECT_TRUE(a->_rigidbody->IsKinematic());
    }
    EXPECT_EQ(picture._color, kPictureColor) << "the colour is back for the next flight";
}

TEST_F(BallistaTest, BoughtDamageGradeMakesEachArrowHurtMore) {
    BoughtDamageGrade grade{world};
    Ballista& b = MakeBallista({0, kGround, 0});
    ASSERT_EQ(b._damage, 10);
    Unit& unit = MakeCatchingUnit("Unit", {0.5f, kGround, 2.5f});
    // Stops at the first loss, so that a second arrow cannot blur the result; 100 - 15 = 85.
    for (int i = 0; i < 100 && unit.CurrentHitPoints() == 100; ++i) Frames(1);
    EXPECT_EQ(b.Damage(), 15);
    EXPECT_EQ(unit.CurrentHitPoints(), 85);
    // One hit adds exactly one impact to the skill's charge.
    EXPECT_FLOAT_EQ(b.CurrentSkillProgress(), b._unitHitImpact);
}

}  // namespace
