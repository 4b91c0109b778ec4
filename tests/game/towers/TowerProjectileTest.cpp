/*
 * Tests the behaviour shared by tower projectiles: reuse from a pool, damage and the charge it
 * earns, launching, and the filter on collisions. A probe stands in for a real projectile and
 * records its set-ups and hits. Its life follows the pool's order: built inactive, switched on by
 * Spawn, set moving by Launch, and switched off by Disable until the next Spawn. Spawn replaces
 * owner and damage each time, and a null owner marks a shot fired by a skill.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LobbingKit.h"
#include "game/towers/TowerProjectile.h"

using namespace rollway;
using namespace rollway::towerkit;

namespace {

// Counts its set-ups and the collisions it is told about.
class ProbeProjectile : public TowerProjectile {
    ROLLWAY_COMPONENT(ProbeProjectile)
    void Initialize() override { ++initializations; }
    // Keeps the name and not the object, so the record stays readable whatever becomes of the body
    // that was hit.
    void CollisionLogic(const Collision& c) override { hits.push_back(c.Object().Name()); }
    int initializations = 0;
    std::vector<std::string> hits;
};

class TowerProjectileTest : public LobbingTest {
protected:
    ProbeProjectile& MakeProbe(int collidableLayers) {
        SceneObject& o = CreateObject("Probe");
        // Inactive until Spawn, so the body and the layers are in place before the probe first
        // wakes.
        o.SetActive(false);
        o.SetLayer(Layer("Projectiles"));
        o.AddComponent<SphereCollider>()._radius = 0.1f;
        Rigidbody& body = o.AddComponent<Rigidbody>();
        body._isKinematic = true;
        ProbeProjectile& p = o.AddComponent<ProbeProjectile>();
        p._rigidbody = &body;
        // A bit mask with one bit for each layer; zero makes nothing count as a hit.
        p._collidableLayers = collidableLayers;
        return p;
    }
};

TEST_F(TowerProjectileTest, SetUpRunsAtTheFirstSpawnOnlyAndEachSpawnTakesItsOwnerAndDamage) {
    ProbeProjectile& p = MakeProbe(0);
    Rig rig = MakeTower({0, 0, 0});
    EXPECT_EQ(p.initializations, 0);
    p.Spawn(rig.tower, {1, 2, 3}, Quaternion::Euler(0, 90, 0), 12);
    EXPECT_EQ(p.initializations, 1);
    EXPECT_TRUE(p.Object().ActiveSelf());
    EXPECT_EQ(p.GetTransform().Position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(p.CurrentOwner(), rig.tower);
    EXPECT_EQ(p.CurrentDamage(), 12);
    p.Disable();
    EXPECT_FALSE(p.Object().ActiveSelf());
    p.Spawn(nullptr, {0, 0, 0}, {}, 4);  // taken from the pool again, by a skill
    EXPECT_EQ(p.initializations, 1);
    EXPECT_EQ(p.CurrentOwner(), nullptr);
    EXPECT_EQ(p.CurrentDamage(), 4);
}

TEST_F(TowerProjectileTest, EveryUnitHitChargesTheOwnerAndOnlyALiveOwner) {
    ProbeProjectile& p = MakeProbe(0);
    Rig rig = MakeTower({0, 0, 0});
    Unit& a = MakeUnit("A", {2, 0, 0});
    Unit& b = MakeUnit("B", {3, 0, 0});
    p.Spawn(rig.tower, {}, {}, 5);
    p.DealDamage(&a);
    p.DealDamage(&b);
    EXPECT_EQ(a.CurrentHitPoints(), 95);
    EXPECT_EQ(b.CurrentHitPoints(), 95);
    // Two units hit at 0.01 each.
    EXPECT_FLOAT_EQ(rig.tower->CurrentSkillProgress(), 0.02f);

    p.Spawn(nullptr, {}, {}, 5);  // a skill projectile
    p.DealDamage(&a);
    EXPECT_EQ(a.CurrentHitPoints(), 90);
    // The damage went through, but with no owner there is nobody to charge, so the earlier tower
    // keeps its 0.02.
    EXPECT_FLOAT_EQ(rig.tower->CurrentSkillProgress(), 0.02f);

    p.Spawn(rig.tower, {}, {}, 5);
    Destroy(rig.tower->Object());  // the tower was switched while its shot was flying
    Frames(1);
    p.DealDamage(&b);
    // A shot outlives its tower: it still takes 5 from the 95 left, while its owner reads as null.
    EXPECT_EQ(b.CurrentHitPoints(), 90);
    EXPECT_EQ(p.CurrentOwner(), nullptr);
}

TEST_F(TowerProjectileTest, LaunchIsAnExactVelocityWithSpinOnlyWhenAsked) {
    ProbeProjectile& p = MakeProbe(0);
    p.Spawn(nullptr, {0, 5, 0}, {}, 1);
    p.Launch({1, 4, -2}, 0.0f);
    Rigidbody& body = *p._rigidbody;
    EXPECT_FALSE(body.IsKinematic());
    // Read before any frame runs, so neither gravity nor a collision has changed it yet.
    EXPECT_EQ(body.Velocity(), (Vector3{1, 4, -2}));
    EXPECT_EQ(body.AngularVelocity(), Vector3::Zero());

    p.Disable();
    // Made kinematic again by hand, so the second launch has to free the body as the first one
    // did.
    body.SetKinematic(true);
    p.Spawn(nullptr, {0, 5, 0}, {}, 1);
    p.Launch({0, 1, 0}, 3.0f);
    const Vector3 w = body.AngularVelocity();
    EXPECT_NE(w, Vector3::Zero());
    // The limit holds for each axis on its own, so the spin as a whole may be faster than 3.
    for (int i = 0; i < 3; ++i) EXPECT_LE(std::fabs(w[i]), 3.0f + 1e-5f);
}

TEST_F(TowerProjectileTest, OnlyBodiesOnTheCollidableLayersCountAsHits) {
    SceneObject& shelf = CreateObject("Obstacle Shelf");
    shelf.SetLayer(Layer("Obstacle"));
    shelf.GetTransform().SetPosition({0, 1.0f, 0});
    shelf.AddComponent<BoxCollider>()._size = {2, 0.1f, 2};
    ProbeProjectile& p = MakeProbe(1 << Layer("Default"));
    p.Spawn(nullptr, {0, 2.0f, 0}, {}, 1);
    p.Launch({0, -1, 0}, 0.0f);
    Frames(30);
    EXPECT_TRUE(p.hits.empty()) << "the shelf is not collidable";

    p.GetTransform().SetPosition({5, 2.0f, 0});  // beside the shelf, over the ground
    // Set again, so the second fall does not depend on what the shelf did to the first.
    p._rigidbody->SetVelocity({0, -1, 0});
    Frames(60);
    // Reading the front of an empty list is undefined, so the test ends here if nothing was hit.
    ASSERT_FALSE(p.hits.empty());
    EXPECT_EQ(p.hits.front(), "Ground");
}

}  // namespace
