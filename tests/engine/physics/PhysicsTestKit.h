/*
 * Builds body descriptions and ground meshes for tests that drive PhysicsWorld directly, and
 * reduces a step's contact events to values gtest can compare and print. The static description is
 * the base, and the kinematic and dynamic ones add a rigid body to it. A test sets remaining
 * fields such as the layer before it creates the body, then steps the world and reads the events
 * before the next step.
 */
#pragma once
// Small builders shared by the physics tests.
#include <ostream>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace rollway::physics::testkit {

inline constexpr float kStep = 0.02f;

// A flat grid of quads over x, z in [-halfSize, halfSize] at height y, fronts facing up.
struct GridMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    GridMesh(int quads, float halfSize, float y) {
        for (int i = 0; i <= quads; ++i)
            for (int j = 0; j <= quads; ++j)
                vertices.push_back({-halfSize + 2 * halfSize * i / quads, y, -halfSize + 2 * halfSize * j / quads});
        auto at = [&](int i, int j) { return static_cast<uint32_t>(i * (quads + 1) + j); };
        for (int i = 0; i < quads; ++i)
            for (int j = 0; j < quads; ++j) {
                // From v00, v01 lies along +z and v10 along +x, and z cross x is +y, so the first
                // triangle faces up; the second keeps the same winding. Reversing it would turn
                // the ground's front down, and rays from above would miss it.
                uint32_t v00 = at(i, j), v01 = at(i, j + 1), v10 = at(i + 1, j), v11 = at(i + 1, j + 1);
                indices.insert(indices.end(), {v00, v01, v10, v10, v01, v11});
            }
    }
    BodyDesc Desc() const {
        BodyDesc d;
        d.shape = ShapeDesc::Mesh(vertices, indices);
        d.friction = 0.8f;
        d.restitution = 0.2f;
        return d;
    }
};

inline BodyDesc StaticDesc(ShapeDesc shape, Vector3 position, bool trigger = false) {
    BodyDesc d;
    d.shape = shape;
    d.position = position;
    d.isTrigger = trigger;
    return d;
}

inline BodyDesc KinematicDesc(ShapeDesc shape, Vector3 position, bool trigger = false) {
    BodyDesc d = StaticDesc(shape, position, trigger);
    d.hasRigidBody = true;
    d.isKinematic = true;
    return d;
}

inline BodyDesc DynamicDesc(ShapeDesc shape, Vector3 position, float mass = 1.0f) {
    BodyDesc d = StaticDesc(shape, position);
    d.hasRigidBody = true;
    d.mass = mass;
    return d;
}

// Events of the last step, reduced to what most tests compare.
struct SeenEvent {
    ContactEventType type;
    BodyId a, b;
    // Compares a and b in order, so {z, w} and {w, z} are different events.
    bool operator==(const SeenEvent&) const = default;
};

// gtest finds this by argument-dependent lookup, so it must stay in SeenEvent's namespace.
inline void PrintTo(const SeenEvent& e, std::ostream* os) {
    // Indexed by the enum's value, so the names must keep the order of the enumerators.
    static const char* names[] = {"TriggerEnter", "TriggerExit", "CollisionEnter", "CollisionExit"};
    *os << "{" << names[static_cast<int>(e.type)] << ", " << e.a << ", " << e.b << "}";
}

inline std::vector<SeenEvent> Seen(const PhysicsWorld& world) {
    std::vector<SeenEvent> out;
    for (const ContactEvent& e : world.Events()) out.push_back({e.type, e.bodyA, e.bodyB});
    return out;
}

inline int CountEvents(const PhysicsWorld& world, ContactEventType type) {
    int n = 0;
    for (const ContactEvent& e : world.Events()) n += e.type == type;
    return n;
}

}  // namespace rollway::physics::testkit
