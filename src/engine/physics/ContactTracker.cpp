#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"

namespace rollway::physics {

namespace {

// Trigger points are fresh every tested step, so any overlap counts.
bool TriggerTouches(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= 0.0f) return true;
    return false;
}

// Kinematic velocities are derived at the start of the step, so the current one is the
// one the step used; dynamic ones have been changed by the contact since.
Vector3 MeetingVelocity(const Body& body) {
    if (body.IsDynamic()) return body.velocityBeforeStep;
    return body.kinematic ? FromBt(body.rigid->getLinearVelocity()) : Vector3{};
}

ContactEvent MakeEvent(ContactEventType type, const Body& a, const Body& b) {
    ContactEvent e;
    e.type = type;
    e.bodyA = a.id;
    e.bodyB = b.id;
    e.userA = a.user;
    e.userB = b.user;
    return e;
}

}  // namespace

bool ContactTracker::Before(const Pair& x, const Pair& y) {
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, const SteppedDynamicsWorld& world,
                            std::vector<ContactEvent>& events) {
    current_.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0 || world.IsPredictive(m)) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Body* b0 = BodyOf(o0);
        Body* b1 = BodyOf(o1);
        if (!b0 || !b1) continue;
        bool trigger = b0->trigger || b1->trigger;
        bool touching = trigger ? TriggerTouches(*m) : dispatcher.needsResponse(o0, o1);
        if (!touching) continue;
        const bool swapped = b1->serial < b0->serial;
        Body* a = swapped ? b1 : b0;
        Body* b = swapped ? b0 : b1;
        current_.push_back({a, b, a->serial, b->serial, m, swapped, trigger});
    }
    std::sort(current_.begin(), current_.end(), Before);
    // One pair can own several manifolds; it touches once.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }),
                   current_.end());

    // Exits: pairs of the last step that no longer touch.
    size_t j = 0;
    for (const Pair& p : previous_) {
        while (j < current_.size() && Before(current_[j], p)) ++j;
        bool still = j < current_.size() && current_[j].a == p.a && current_[j].b == p.b;
        if (!still)
            events.push_back(MakeEvent(p.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit,
                                       *p.a, *p.b));
    }
    // Enters: pairs that touch now and did not before.
    j = 0;
    for (const Pair& p : current_) {
        while (j < previous_.size() && Before(previous_[j], p)) ++j;
        bool before = j < previous_.size() && previous_[j].a == p.a && previous_[j].b == p.b;
        if (before) continue;
        ContactEvent e = MakeEvent(p.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                                   *p.a, *p.b);
        if (!p.trigger) FillContacts(p, e);
        events.push_back(e);
    }
    previous_.swap(current_);
    for (Pair& p : previous_) p.manifold = nullptr;
}

void ContactTracker::FillContacts(const Pair& pair, ContactEvent& event) {
    const btPersistentManifold& m = *pair.manifold;
    int n = std::min(m.getNumContacts(), kMaxEventContacts);
    for (int i = 0; i < n; ++i) {
        const btManifoldPoint& pt = m.getContactPoint(i);
        // Bullet's normal points from its body 1 to its body 0; ours from B to A.
        ContactPoint c;
        c.point = FromBt(pair.swapped ? pt.m_positionWorldOnA : pt.m_positionWorldOnB);
        c.normal = FromBt(pair.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        c.separation = pt.getDistance();
        // Deepest first: index 0 is the contact that matters most.
        int k = i;
        while (k > 0 && event.contacts[k - 1].separation > c.separation) {
            event.contacts[k] = event.contacts[k - 1];
            --k;
        }
        event.contacts[k] = c;
    }
    event.contactCount = n;
    event.relativeVelocity = MeetingVelocity(*pair.a) - MeetingVelocity(*pair.b);
}

void ContactTracker::Forget(const Body* body) {
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [body](const Pair& p) { return p.a == body || p.b == body; }),
                    previous_.end());
}

void ContactTracker::Clear() {
    previous_.clear();
    current_.clear();
}

}  // namespace rollway::physics
