// Collider and Rigidbody components over the current world's physics system.
#include <string>

#include "engine/physics/PhysicsRuntime.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace rollway {

using physics::ColliderEntry;
using physics::PhysicsRuntime;

namespace {

// This lookup stays quiet: For returns null for a null world or one with no system, while
// PhysicsRuntime::Current would also log an error the first time.
PhysicsRuntime* Installed() { return PhysicsRuntime::For(World::Current()); }

// The body a rigid body drives, synced with its transform and fields; null (and a log
// line for writes) when it has none.
struct BodyAccess {
    PhysicsRuntime* runtime = nullptr;
    physics::BodyId id = physics::kNoBody;
    // The id alone decides. It is set only from an entry of a non-null runtime, so a true access
    // also means that World() may be called; a runtime without a built body still gives false.
    explicit operator bool() const { return id != physics::kNoBody; }
    physics::PhysicsWorld& World() const { return runtime->Backend(); }
};

// Syncing first means that reads and writes reach the body after pending transform and field
// changes have been applied. A null operation marks a call that may fail without a log line.
BodyAccess Access(const Rigidbody& body, const char* operation) {
    BodyAccess a;
    a.runtime = Installed();
    ColliderEntry* e = a.runtime ? a.runtime->EntryOf(body) : nullptr;
    if (e) {
        a.runtime->SyncEntry(*e);
        // The id is taken after the sync, because a rebuild in there destroys the old body and can
        // leave a new id, or kNoBody when no shape can be built.
        a.id = e->id;
    }
    if (!a && operation)
        LogError(std::string("Physics: Rigidbody.") + operation + " on \"" + body.Object().Path() +
                 "\" is ignored: it has no body (inactive, no collider, or no physics system)");
    return a;
}

}  // namespace

// Colliders ---------------------------------------------------------------------------

Rigidbody* Collider::AttachedRigidbody() const {
    // A registered collider answers from its entry; for the rest the parents are searched, so a
    // collider without an entry still gets an answer.
    if (PhysicsRuntime* runtime = Installed())
        if (ColliderEntry* e = runtime->EntryOf(*this)) return e->attached;
    return PhysicsRuntime::FindAttached(*this, nullptr);
}

void Collider::OnEnable() {
    if (PhysicsRuntime* runtime = PhysicsRuntime::Current()) runtime->Register(*this);
}

namespace {
// Both disabling and destroying come here. A second call finds no entry, and Unregister then only
// resets the two handles, as the branch without a system does.
void Leave(Collider& collider) {
    if (PhysicsRuntime* runtime = Installed()) {
        runtime->Unregister(collider);
    } else {
        collider._bodyId = 0;
        collider._entry = -1;
    }
}
}  // namespace

void Collider::OnDisable() { Leave(*this); }
void Collider::OnDestroy() { Leave(*this); }

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    _mesh = std::move(mesh);
    // A registered collider is rebuilt at once; for an unregistered one Refresh does nothing, and
    // Register reads the mesh later.
    if (PhysicsRuntime* runtime = Installed()) runtime->Refresh(*this);
}

// Rigid bodies ------------------------------------------------------------------------

void Rigidbody::OnEnable() {
    // Colliders here and below whose nearest usable body has changed are registered again in their
    // new role. Null means that no body is skipped in that search.
    if (PhysicsRuntime* runtime = PhysicsRuntime::Current()) runtime->Reattach(Object(), nullptr);
}

void Rigidbody::OnDisable() {
    // When the whole object goes, its colliders leave by themselves.
    PhysicsRuntime* runtime = Installed();
    // Passing this body as the leaving one keeps the search from finding it again, so its
    // colliders go to a body further up or become static.
    if (runtime && Object().ActiveInHierarchy()) runtime->Reattach(Object(), this);
}

Vector3 Rigidbody::Velocity() const {
    BodyAccess a = Access(*this, nullptr);
    return a ? a.World().Velocity(a.id) : Vector3{};
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (BodyAccess a = Access(*this, "SetVelocity")) a.World().SetVelocity(a.id, v);
}

Vector3 Rigidbody::AngularVelocity() const {
    BodyAccess a = Access(*this, nullptr);
    return a ? a.World().AngularVelocity(a.id) : Vector3{};
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (BodyAccess a = Access(*this, "SetAngularVelocity")) a.World().SetAngularVelocity(a.id, w);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodyAccess a = Access(*this, "AddForce");
    if (!a) return;
    switch (mode) {
    case ForceMode::Force: a.World().AddForce(a.id, force); break;
    case ForceMode::Acceleration:  // whatever the mass (a body with no valid mass was built with 1)
        // The mass is multiplied in so that the backend's division cancels it: mass 2 and
        // acceleration 3 give a force of 6. The comparison also sends a NaN mass to 1.
        a.World().AddForce(a.id, force * (_mass > 0.0f ? _mass : 1.0f));
        break;
    case ForceMode::Impulse: a.World().AddImpulse(a.id, force); break;
    case ForceMode::VelocityChange: a.World().AddVelocityChange(a.id, force); break;
    }
}

// Acceleration is scaled by the step length and applied as a change of spin: a torque of 5 with a
// step of 0.02 adds 0.1.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodyAccess a = Access(*this, "AddTorque");
    if (!a) return;
    switch (mode) {
    case ForceMode::Force: a.World().AddTorque(a.id, torque); break;
    // Over one step, whatever the inertia: the same as that much spin at once.
    case ForceMode::Acceleration: a.World().AddAngularVelocityChange(a.id, torque * a.runtime->StepLength()); break;
    case ForceMode::Impulse: a.World().AddTorqueImpulse(a.id, torque); break;
    case ForceMode::VelocityChange: a.World().AddAngularVelocityChange(a.id, torque); break;
    }
}

void Rigidbody::SetConstantAcceleration(const Vector3& acceleration) {
    if (BodyAccess a = Access(*this, "SetConstantAcceleration")) a.World().SetConstantAcceleration(a.id, acceleration);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // The field is written before the sync, which compares it with the settings last applied.
    // Without a body it waits until the collider is next synced or registered.
    _isKinematic = kinematic;
    Access(*this, nullptr);  // the sync switches the body where its transform stands
}

void Rigidbody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    Access(*this, nullptr);
}

void Rigidbody::SetConstraints(int constraints) {
    _constraints = constraints;
    Access(*this, nullptr);
}

bool Rigidbody::IsSleeping() const {
    BodyAccess a = Access(*this, nullptr);
    return a && a.World().IsSleeping(a.id);
}

void Rigidbody::WakeUp() {
    if (BodyAccess a = Access(*this, "WakeUp")) a.World().WakeUp(a.id);
}

void Rigidbody::Sleep() {
    if (BodyAccess a = Access(*this, "Sleep")) a.World().Sleep(a.id);
}

}  // namespace rollway
