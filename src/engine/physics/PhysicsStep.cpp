// One world step as the frame runs it: scene into the world, the step, dynamic poses back
// into the scene, then the notifications.
#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/SceneAccess.h"
#include "platform/Log.h"

namespace rollway::physics {

namespace {

bool SamePose(const Pose& a, const Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

bool IsExit(ContactEventType type) {
    return type == ContactEventType::TriggerExit || type == ContactEventType::CollisionExit;
}

Collider& ColliderOf(uintptr_t user) { return *reinterpret_cast<Collider*>(user); }

}  // namespace

void PhysicsRuntime::Step(float dt) {
    if (dispatching_) {
        LogError("Physics: a step asked for while physics notifications are delivered is skipped");
        return;
    }
    RefreshLayerTable();
    SyncFromScene();
    backend_.Step(dt);
    PullPoses();
    Deliver();
}

void PhysicsRuntime::PullPoses() {
    for (ColliderEntry& e : entries_) {
        if (e.id == kNoBody || !e.Dynamic()) continue;
        Pose pose = backend_.GetPose(e.id);
        if (SamePose(pose, e.written)) continue;  // asleep, or held in place
        e.written = pose;
        Transform& t = *e.transform;
        const int frozen = e.settings.constraints;
        // Frozen values stay exactly what the transform holds (they only move when dragged).
        if (frozen & FreezePosition) {
            Vector3 current = t.Position();
            if (frozen & FreezePositionX) pose.position.x = current.x;
            if (frozen & FreezePositionY) pose.position.y = current.y;
            if (frozen & FreezePositionZ) pose.position.z = current.z;
        }
        if ((frozen & FreezeRotation) == FreezeRotation) pose.rotation = t.Rotation();
        t.SetPositionAndRotation(pose.position, pose.rotation);
        // Read back once, so that a later move of a parent reaches this transform's version.
        t.LocalToWorld();
        e.version = t.WorldVersion();
    }
}

void PhysicsRuntime::Deliver() {
    std::span<const ContactEvent> events = backend_.Events();
    if (events.empty()) return;
    // Handlers may step, query or change bodies; work from a copy in a fixed order.
    pending_.assign(events.begin(), events.end());
    queue_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        const ContactEvent& ev = pending_[i];
        uint64_t a = detail::SceneAccess::CreationIndex(ColliderOf(ev.userA));
        uint64_t b = detail::SceneAccess::CreationIndex(ColliderOf(ev.userB));
        queue_.push_back({static_cast<uint8_t>(IsExit(ev.type) ? 0 : 1), std::min(a, b), std::max(a, b),
                          static_cast<uint8_t>(ev.type), static_cast<uint32_t>(i)});
    }
    std::sort(queue_.begin(), queue_.end(), [](const QueuedEvent& x, const QueuedEvent& y) {
        if (x.phase != y.phase) return x.phase < y.phase;
        if (x.first != y.first) return x.first < y.first;
        if (x.second != y.second) return x.second < y.second;
        return x.type < y.type;
    });
    dispatching_ = true;
    for (const QueuedEvent& q : queue_) DeliverOne(pending_[q.index]);
    dispatching_ = false;
}

bool PhysicsRuntime::Alive(const ContactEvent& event) const {
    // A collider disabled, deactivated or rebuilt by an earlier handler left its body.
    return backend_.IsEnabled(event.bodyA) && backend_.IsEnabled(event.bodyB);
}

void PhysicsRuntime::DeliverOne(const ContactEvent& event) {
    if (!Alive(event)) return;
    // The collider created first hears first.
    Collider* a = &ColliderOf(event.userA);
    Collider* b = &ColliderOf(event.userB);
    const bool swapped = detail::SceneAccess::CreationIndex(*b) < detail::SceneAccess::CreationIndex(*a);
    if (swapped) std::swap(a, b);
    Rigidbody* bodyA = AttachedOf(*a);
    Rigidbody* bodyB = AttachedOf(*b);
    if (bodyA && bodyA == bodyB) return;  // parts of one body do not meet each other

    Collision forA;
    Collision forB;
    forA.collider = b;
    forA.rigidbody = bodyB;
    forB.collider = a;
    forB.rigidbody = bodyA;
    if (event.type == ContactEventType::CollisionEnter) {
        // The world's normals point from its body B to its body A; each side gets them
        // pointing towards itself, and the other's velocity minus its own.
        const float towardsA = swapped ? -1.0f : 1.0f;
        int n = std::min(event.contactCount, Collision::kMaxContacts);
        for (int i = 0; i < n; ++i) {
            forA.contacts[i] = {event.contacts[i].point, event.contacts[i].normal * towardsA};
            forB.contacts[i] = {event.contacts[i].point, event.contacts[i].normal * -towardsA};
        }
        forA.contactCount = n;
        forB.contactCount = n;
        forA.relativeVelocity = event.relativeVelocity * -towardsA;
        forB.relativeVelocity = event.relativeVelocity * towardsA;
    }

    if (!Notify(a->Object(), event, *b, forA)) return;
    if (bodyA && &bodyA->Object() != &a->Object() && !Notify(bodyA->Object(), event, *b, forA)) return;
    if (!Notify(b->Object(), event, *a, forB)) return;
    if (bodyB && &bodyB->Object() != &b->Object()) Notify(bodyB->Object(), event, *a, forB);
}

bool PhysicsRuntime::Notify(SceneObject& receiver, const ContactEvent& event, Collider& other,
                            const Collision& collision) {
    const auto& components = receiver.Components();
    const size_t count = components.size();  // components added by a handler wait for the next one
    for (size_t i = 0; i < count; ++i) {
        if (!Alive(event)) return false;
        if (!receiver.ActiveInHierarchy()) return true;
        Component& c = *components[i];
        if (c.IsDestroyed() || !c.IsActiveAndEnabled()) continue;
        switch (event.type) {
        case ContactEventType::TriggerEnter: c.OnTriggerEnter(other); break;
        case ContactEventType::TriggerExit: c.OnTriggerExit(other); break;
        case ContactEventType::CollisionEnter: c.OnCollisionEnter(collision); break;
        case ContactEventType::CollisionExit: c.OnCollisionExit(collision); break;
        }
    }
    return Alive(event);
}

}  // namespace rollway::physics
