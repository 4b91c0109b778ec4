#pragma once
// Which body pairs touch after each step, and the enter/exit notifications that follow.
// Exits come first, then enters, each sorted by the creation order of both bodies, so the
// order never depends on Bullet's internal pair order.
#include <cstdint>
#include <vector>

#include "engine/physics/BulletWorldParts.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/TriggerSensors.h"

namespace rollway::physics {

class ContactTracker {
public:
    ContactTracker();
    // Reads the manifolds and trigger sensors left by the step that just ran and appends
    // its notifications.
    void Update(btCollisionDispatcher& dispatcher, const SteppedDynamicsWorld& world, TriggerSensors& sensors,
                std::vector<ContactEvent>& events);
    // Drops a body's pairs without an exit (the body was disabled or destroyed), so that
    // a body that comes back inside a trigger is entered again.
    void Forget(const Body* body, TriggerSensors& sensors);

private:
    struct Pair {
        Body* a;        // created first
        Body* b;
        // The bodies' creation order, kept here so that sorting reads no body.
        uint64_t serialA;
        uint64_t serialB;
        const btPersistentManifold* manifold;  // valid only within Update; none for a sensor
        bool swapped;   // manifold body 0 is b
        bool trigger;
    };
    static bool Before(const Pair& x, const Pair& y);
    static void FillContacts(const Pair& pair, ContactEvent& event);
    // Removes the pairs found in both sorted lists.
    static void DropCommon(std::vector<Pair>& x, std::vector<Pair>& y);
    static bool MakePair(const btCollisionObject* o0, const btCollisionObject* o1, const btPersistentManifold* manifold,
                         bool trigger, Pair& out);

    // Pairs with manifolds, sorted, as of the last step and this one.
    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    // This step's changes from both sources, sorted before they are told.
    std::vector<Pair> exits_;
    std::vector<Pair> enters_;
    std::vector<TriggerSensors::BodyPair> sensorEnters_;
    std::vector<TriggerSensors::BodyPair> sensorExits_;
};

}  // namespace rollway::physics
