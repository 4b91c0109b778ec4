/*
 * Keeps the parent and child links of the scene tree and computes world poses from local ones on
 * demand. A change marks a transform and its descendants dirty; the next read rebuilds the matrix
 * and rotation, cleaning the ancestors first. World-space setters convert to the parent's space
 * and store local values. Reparenting goes through World, since it can also change scene and
 * active state.
 */
#include <algorithm>

#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"

namespace rollway {

// Does nothing for a root. The scene's root list is not touched, so the caller has to add the
// detached object there or delete it.
void detail::SceneAccess::DetachFromParent(Transform& child) {
    if (!child.parent_) return;
    auto& siblings = child.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    child.parent_ = nullptr;
    child.Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (World* w = World::Current()) w->SetParent(*this, parent, worldPositionStays);
}

// Roots are counted in their scene's root list, other transforms among their parent's children. A
// root without a scene gives 0.
size_t Transform::SiblingIndex() const {
    if (!parent_) {
        Scene* s = owner_->GetScene();
        if (!s) return 0;
        const auto& roots = s->Roots();
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), owner_) - roots.begin());
    }
    const auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index refers to the list without this transform. In A, B,
    // C, moving A to 1 gives B, A, C; an index of 9 becomes 2 and puts it last.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Follows names separated by slashes, starting below this transform. Empty parts are skipped, so
// "a//b" and "a/b/" both find b under a, and an empty path returns this transform. Where siblings
// share a name the first is taken, with no return to the others if the rest of the path fails
// there.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Transform* next = nullptr;
            for (Transform* c : cur->children_)
                if (c->owner_->Name() == part) { next = c; break; }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::Invalidate() {
    // A dirty transform's descendants are all dirty already (reading any of them cleans
    // the whole chain), so the walk stops there.
    ++version_;
    // Set before the early return, because the inverse has its own flag and has to be rebuilt
    // whenever the matrix is.
    inverseDirty_ = true;
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->Invalidate();
}

uint32_t Transform::WorldVersion() const { return version_; }

const Matrix4& Transform::LocalToWorld() const {
    if (dirty_) {
        Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // This call also cleans the parent, so the Rotation() call on the next line finds its
            // value ready. Rotation is carried separately as a quaternion because the matrix has
            // scale mixed into it.
            world_ = parent_->LocalToWorld() * local;
            worldRotation_ = (parent_->Rotation() * localRotation_).Normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

const Matrix4& Transform::WorldToLocal() const {
    if (inverseDirty_) {
        worldInverse_ = LocalToWorld().Inverse();
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::Position() const {
    const Matrix4& m = LocalToWorld();
    // Elements 12 to 14 hold the translation.
    return {m.m[12], m.m[13], m.m[14]};
}

Quaternion Transform::Rotation() const {
    // Called for its side effect: it refreshes worldRotation_ if the transform is dirty.
    LocalToWorld();
    return worldRotation_;
}

// Multiplies the scales per axis and ignores rotations, so it is only approximate below a rotated
// parent with uneven scale.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    if (parent_) SetLocalPosition(parent_->InverseTransformPoint(p));
    else SetLocalPosition(p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left. With the
    // parent at 90 degrees about y and a target of 120 about y, the local rotation is 30.
    if (parent_) SetLocalRotation((parent_->Rotation().Inverse() * q).Normalized());
    else SetLocalRotation(q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetForward(const Vector3& f) {
    // A zero vector has no direction to face, so the rotation is left alone.
    if (f.Normalized().SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(f));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up) {
    Vector3 d = worldPoint - Position();
    // Leaves the rotation unchanged when the point coincides with this position.
    if (d.Normalized().SqrMagnitude() == 0.0f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

}  // namespace rollway
