/*
 * Gives component tests a fixture whose world already has physics installed, builders that attach
 * colliders and bodies to scene objects, and a component that records the notifications it
 * receives. A test builds its objects, moves them through their transforms, runs frames of one
 * fixed step and compares the recorded strings. The world belongs to the fixture, but the layer
 * table is reached through a static accessor and outlives it, so the fixture resets that table
 * around each test.
 */
#pragma once
// A world with the physics system installed, and small builders for the component tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace rollway::physics::componentkit {

inline constexpr float kStep = 0.02f;

// Writes every notification it receives as "<kind> <other object>".
class ContactLog : public Component {
public:
    ROLLWAY_COMPONENT(ContactLog)
    void OnTriggerEnter(Collider& other) override { Add("trigger enter", other); }
    void OnTriggerExit(Collider& other) override { Add("trigger exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Add("collision enter", *c.collider);
        // Keeps a copy so a test can read the contact details after the callback has returned.
        // Trigger notifications leave only their text.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Add("collision exit", *c.collider); }
    // Reads the name at the time of the call. Objects sharing a name give equal entries, so tests
    // that must tell them apart need distinct names.
    void Add(const char* kind, Collider& other) { seen.push_back(std::string(kind) + " " + other.Object().Name()); }

    std::vector<std::string> seen;
    std::vector<Collision> collisions;
};

// A flat grid of quads over x, z in [-halfSize, halfSize] at height 0, fronts facing up.
inline std::shared_ptr<MeshData> GridMesh(int quads, float halfSize) {
    auto mesh = std::make_shared<MeshData>();
    // Each side has quads + 1 points: quads = 2 and halfSize = 5 give 9 vertices at -5, 0 and 5.
    // The product is a float before the division, so nothing truncates. quads must be at least 1,
    // as 0 would divide zero by zero.
    for (int i = 0; i <= quads; ++i)
        for (int j = 0; j <= quads; ++j)
            mesh->vertices.push_back({-halfSize + 2 * halfSize * i / quads, 0.0f, -halfSize + 2 * halfSize * j / quads});
    // Matches the push order above, with j running fastest: for quads = 2, at(1, 0) is 3.
    auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (quads + 1) + j); };
    for (int i = 0; i < quads; ++i)
        for (int j = 0; j < quads; ++j)
            mesh->triangles.insert(mesh->triangles.end(),
                                   {at(i, j), at(i, j + 1), at(i + 1, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
    return mesh;
}

class PhysicsComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::LayerTable::InForce() = data::LayerTable{};
        InstallPhysicsSystem(world);
    }
    // gtest runs this even after a fatal assertion in the test body, so pairs a test chose to
    // ignore do not reach the next test.
    void TearDown() override { data::LayerTable::InForce() = data::LayerTable{}; }

    // One frame of exactly one fixed step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }

    SceneObject& Object(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        SceneObject& o = CreateObject(name, parent);
        o.GetTransform().SetPosition(at);
        return o;
    }

    // A ground of mesh triangles taken from the object's mesh filter.
    SceneObject& MeshGround() {
        SceneObject& ground = Object("Ground", {});
        // The filter gets its mesh before the collider is added. 20 quads over 20 units make cells
        // of 1 unit, 800 triangles in all.
        ground.AddComponent<MeshFilter>().SetMesh(GridMesh(20, 10.0f));
        auto& collider = ground.AddComponent<MeshCollider>();
        collider._friction = 0.8f;
        collider._bounciness = 0.2f;
        return ground;
    }

    static Rigidbody& Body(SceneObject& o, bool kinematic, bool gravity = true) {
        auto& body = o.AddComponent<Rigidbody>();
        body._isKinematic = kinematic;
        body._useGravity = gravity;
        return body;
    }

    static SphereCollider& Sphere(SceneObject& o, float radius, bool trigger) {
        auto& s = o.AddComponent<SphereCollider>();
        s._radius = radius;
        s._isTrigger = trigger;
        return s;
    }

    // The height includes both caps, so the defaults leave a core segment of 2 - 2 * 0.3 = 1.4.
    static CapsuleCollider& Capsule(SceneObject& o, float radius = 0.3f, float height = 2.0f) {
        auto& c = o.AddComponent<CapsuleCollider>();
        c._radius = radius;
        c._height = height;
        return c;
    }

    static BoxCollider& Box(SceneObject& o, Vector3 size) {
        auto& b = o.AddComponent<BoxCollider>();
        b._size = size;
        return b;
    }

    World world;
};

}  // namespace rollway::physics::componentkit
