// Queries and layers through the Physics functions: masks, fixed buffers, creation order,
// and the layer pairs that never meet.
#include <gtest/gtest.h>

#include "ComponentTestKit.h"

namespace rollway::physics {
namespace {

using namespace componentkit;

// Checks what the static Physics queries return for scene colliders, and which layer pairs produce
// notifications. Most tests place solid balls along z, so expected distances follow from centre
// and radius, then query with a mask or a buffer too small for everything. Some switch objects off
// and on first, to separate the order of colliders from that of their bodies. The last group walks
// a unit through a trigger and shows that ignoring a layer pair silences events but not queries.
constexpr int kGround = 3;
constexpr int kUnits = 5;

class ComponentQueries : public PhysicsComponentTest {
protected:
    SceneObject& Ball(const std::string& name, Vector3 at, int layer, float radius = 0.5f) {
        SceneObject& o = Object(name, at);
        // The layer is set before the collider is added, so the collider starts out on the right
        // one. No Rigidbody follows, so the ball stays fixed.
        o.SetLayer(layer);
        Sphere(o, radius, false);
        return o;
    }
};

struct MaskCase {
    const char* name;
    int mask;
    const char* rayHit;   // nullptr: no hit
    int overlaps;
};

class LayerMasks : public ComponentQueries, public ::testing::WithParamInterface<MaskCase> {};

// Each mask must filter both kinds of query alike. With only the units layer allowed, the ray has
// to pass through Near and report Far behind it.
TEST_P(LayerMasks, FilterRaysAndOverlaps) {
    Ball("Near", {0, 0, 2}, kGround);
    Ball("Far", {0, 0, 4}, kUnits);
    Frames(1);
    RaycastHit hit;
    bool found = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 10.0f, GetParam().mask);
    if (GetParam().rayHit) {
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->Object().Name(), GetParam().rayHit);
        // Surface distances, centre minus radius: 2 - 0.5 = 1.5 and 4 - 0.5 = 3.5.
        EXPECT_NEAR(hit.distance, hit.collider->Object().Name() == std::string("Near") ? 1.5f : 3.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    } else {
        EXPECT_FALSE(found);
    }
    Collider* buffer[4] = {};
    // The sphere covers z 1.8 to 4.2, while Near ends at 2.5 and Far begins at 3.5, so both
    // overlap it unless masked out.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 3}, 1.2f, buffer, 4, GetParam().mask), GetParam().overlaps);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, LayerMasks,
    ::testing::Values(MaskCase{"all", Physics::kAllLayers, "Near", 2}, MaskCase{"ground", 1 << kGround, "Near", 1},
                      MaskCase{"units", 1 << kUnits, "Far", 1}, MaskCase{"neither", 1 << 7, nullptr, 0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ComponentQueries, FullOverlapBufferHoldsTheFirstCollidersByCreation) {
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 6; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), {0.1f * i, 0, 0}, kUnits, 0.2f));
    Frames(1);
    // The first two come back with new bodies; the order stays the colliders'.
    for (int i = 0; i < 2; ++i) balls[static_cast<size_t>(i)]->SetActive(false);
    // These two now own the newest bodies. Results in body order would start with Ball2, and the
    // slots below would not match.
    for (int i = 0; i < 2; ++i) balls[static_cast<size_t>(i)]->SetActive(true);
    Collider* buffer[4] = {};
    // Six balls overlap, but the return value counts the slots filled, so the caller may loop up
    // to it without passing the end of the buffer.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer, 4), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buffer[i], balls[static_cast<size_t>(i)]->GetComponent<Collider>()) << "slot " << i;
    Collider* roomy[10] = {};
    // With room to spare the count is the true number, which shows that the four above came from
    // the buffer's size.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, roomy, 10), 6);
}

TEST_F(ComponentQueries, SphereCastFillsItsBufferInCreationOrder) {
    SceneObject& first = Ball("First", {0, 0, 3}, kUnits);
    SceneObject& second = Ball("Second", {0, 0, 6}, kUnits);
    Ball("Third", {0, 0, 9}, kUnits);
    // First comes back with the newest body.
    first.SetActive(false);
    // In body order the two slots would now go to Second and Third, leaving First out.
    first.SetActive(true);
    RaycastHit hits[2];
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.25f, {0, 0, 1}, hits, 2, 20.0f), 2);
    EXPECT_EQ(hits[0].collider, first.GetComponent<Collider>());
    EXPECT_EQ(hits[1].collider, second.GetComponent<Collider>());
    // The distance the cast sphere travels until it touches: 3 - 0.5 - 0.25 = 2.25.
    EXPECT_NEAR(hits[0].distance, 2.25f, 1e-3f);
}

TEST_F(ComponentQueries, QueriesSeeTransformsMovedSinceTheLastStep) {
    SceneObject& ball = Ball("Ball", {0, 0, 5}, kUnits);
    Frames(1);
    ball.GetTransform().SetPosition({0, 0, 2});
    RaycastHit hit;
    // No frame runs after the move, so the query must pick up changed transforms itself. The old
    // position would give 4.5 instead of 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(ComponentQueries, HitReportsTheBodyTheColliderMovesWith) {
    SceneObject& unit = Object("Unit", {0, 0, 3});
    Body(unit, true);
    SceneObject& part = Object("Part", {0, 0, 3}, &unit.GetTransform());
    Box(part, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider, part.GetComponent<Collider>());
    // The body sits on the parent and the collider on the child, so a hit names both objects; game
    // code must not assume they are the same.
    EXPECT_EQ(hit.rigidbody, unit.GetComponent<Rigidbody>());
}

// A trigger range on the ground layer and a unit walking into it.
class IgnoredLayers : public PhysicsComponentTest {
protected:
    // Walks a kinematic unit from z = -3 to 3 in 0.2 m steps through the range at the origin, one
    // frame per position. Layer rules must be set before the call, as all events arrive within it.
    void Walk() {
        range = &Object("Range", {0, 0, 0});
        range->SetLayer(kGround);
        Sphere(*range, 1.0f, true);
        log = &range->AddComponent<ContactLog>();
        SceneObject& unit = Object("Unit", {0, 0, -3});
        unit.SetLayer(kUnits);
        Capsule(unit);
        Body(unit, true);
        for (int i = 0; i <= 30; ++i) {
            unit.GetTransform().SetPosition({0, 0, -3.0f + 0.2f * i});
            Frames(1);
        }
    }
    SceneObject* range = nullptr;
    ContactLog* log = nullptr;
};

TEST_F(IgnoredLayers, WalkingThroughReportsWhenThePairCollides) {
    Walk();
    EXPECT_EQ(log->seen, (std::vector<std::string>{"trigger enter Unit", "trigger exit Unit"}));
}

TEST_F(IgnoredLayers, PairFromTheLayerTableLoadedAfterInstallGivesNothing) {
    // The table is changed after the physics was set up, so its pairs must be looked up later than
    // that. The pair is written units first and asked for ground first, since order does not
    // matter.
    data::LayerTable::InForce().ignoredPairs = {{kUnits, kGround}};
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kUnits));
    Walk();
    EXPECT_TRUE(log->seen.empty());
}

TEST_F(IgnoredLayers, PairIgnoredByTheGameGivesNothing) {
    Physics::IgnoreLayerCollision(kGround, kUnits);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kUnits, kGround));
    // Ignoring a pair of layers must not affect either layer's contacts with itself.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kUnits, kUnits));
    Walk();
    EXPECT_TRUE(log->seen.empty());
    // Queries still see the layer: masks are the caller's choice.
    RaycastHit hit;
    // The unit has walked on to z = 3, so what this ray meets is the range; being a trigger does
    // not hide it from rays.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, 1 << kGround));
}

}  // namespace
}  // namespace rollway::physics
