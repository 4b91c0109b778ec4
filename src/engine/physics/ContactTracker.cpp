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

ContactTracker::ContactTracker() {
    // Room for a step of a busy wave, so steps rarely grow these.
    constexpr size_t kChangesPerStep = 64;
    for (auto* list : {&exits_, &enters_}) list->reserve(kChangesPerStep);
    for (auto* list : {&sensorEnters_, &sensorExits_}) list->reserve(kChangesPerStep);
}

bool ContactTracker::Before(const Pair& x, const Pair& y) {
    if (x.serialA != y.serialA) return x.serialA < y.serialA;
    return x.serialB < y.serialB;
}

void ContactTracker::DropCommon(std::vector<Pair>& x, std::vector<Pair>& y) {
    size_t i = 0, j = 0, keptX = 0, keptY = 0;
    while (i < x.size() || j < y.size()) {
        if (j == y.size() || (i < x.size() && Before(x[i], y[j]))) {
            x[keptX++] = x[i++];
        } else if (i == x.size() || Before(y[j], x[i])) {
            y[keptY++] = y[j++];
        } else {
            ++i;
            ++j;
        }
    }
    x.resize(keptX);
    y.resize(keptY);
}

bool ContactTracker::MakePair(const btCollisionObject* o0, const btCollisionObject* o1,
                              const btPersistentManifold* manifold, bool trigger, Pair& out) {
    Body* b0 = BodyOf(o0);
    Body* b1 = BodyOf(o1);
    if (!b0 || !b1) return false;
    const bool swapped = b1->serial < b0->serial;
    Body* a = swapped ? b1 : b0;
    Body* b = swapped ? b0 : b1;
    out = {a, b, a->serial, b->serial, manifold, swapped, trigger || a->trigger || b->trigger};
    return true;
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher, const SteppedDynamicsWorld& world,
                            TriggerSensors& sensors, std::vector<ContactEvent>& events) {
    current_.clear();
    exits_.clear();
    enters_.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0 || world.IsPredictive(m)) continue;
        Pair p;
        if (!MakePair(m->getBody0(), m->getBody1(), m, false, p)) continue;
        bool touching = p.trigger ? TriggerTouches(*m) : dispatcher.needsResponse(m->getBody0(), m->getBody1());
        if (touching) current_.push_back(p);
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
        if (!still) exits_.push_back(p);
    }
    // Enters: pairs that touch now and did not before.
    j = 0;
    for (const Pair& p : current_) {
        while (j < previous_.size() && Before(previous_[j], p)) ++j;
        bool before = j < previous_.size() && previous_[j].a == p.a && previous_[j].b == p.b;
        if (!before) enters_.push_back(p);
    }
    // The sensors know their own changes.
    sensorEnters_.clear();
    sensorExits_.clear();
    sensors.TakeChanges(sensorEnters_, sensorExits_);
    Pair p;
    for (const TriggerSensors::BodyPair& s : sensorExits_)
        if (MakePair(s.body0, s.body1, nullptr, true, p)) exits_.push_back(p);
    for (const TriggerSensors::BodyPair& s : sensorEnters_)
        if (MakePair(s.body0, s.body1, nullptr, true, p)) enters_.push_back(p);

    std::sort(exits_.begin(), exits_.end(), Before);
    std::sort(enters_.begin(), enters_.end(), Before);
    // A pair that left and came back within the step (its body went out of the world and
    // in again, and so maybe from one source to the other) never stopped touching.
    DropCommon(exits_, enters_);
    for (const Pair& x : exits_)
        events.push_back(MakeEvent(x.trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit,
                                   *x.a, *x.b));
    for (const Pair& x : enters_) {
        ContactEvent e = MakeEvent(x.trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                                   *x.a, *x.b);
        if (!x.trigger) FillContacts(x, e);
        events.push_back(e);
    }
    previous_.swap(current_);
    for (Pair& x : previous_) x.manifold = nullptr;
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

void ContactTracker::Forget(const Body* body, TriggerSensors& sensors) {
    previous_.erase(std::remove_if(previous_.begin(), previous_.end(),
                                   [body](const Pair& p) { return p.a == body || p.b == body; }),
                    previous_.end());
    sensors.Forget(body->rigid.get());
}

}  // namespace rollway::physics
