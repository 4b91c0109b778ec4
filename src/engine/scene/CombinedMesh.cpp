// CombinedMesh: a model's plain-coloured parts merged into shared meshes at its first wake,
// or once per template for all the template's copies.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/SceneAccess.h"
#include "platform/Log.h"
#include "platform/Rendering.h"

namespace rollway {

using detail::SceneAccess;

namespace {

// One renderer's share of a combined mesh. lit and doubleSided choose which mesh it goes into; the
// other fields shape that mesh and so make up its cache key.
struct Source {
    std::shared_ptr<MeshData> mesh;
    Matrix4 toRoot;   // part space to the combiner's space
    Color color;
    uint8_t joint;    // 0: still
    bool lit;
    bool doubleSided;
};

// Product of the local transforms from below `root` down to `t`: the same numbers for
// every copy of a model wherever it stands, so copies find each other's mesh.
Matrix4 ChainMatrix(const Transform& t, const Transform& root) {
    Matrix4 m = Matrix4::Identity();
    // Climbs from the part and puts each parent on the left, so a part T under P gives P * T. The
    // root's own transform stays out.
    for (const Transform* x = &t; x && x != &root; x = x->Parent())
        m = Matrix4::TRS(x->LocalPosition(), x->LocalRotation(), x->LocalScale()) * m;
    return m;
}

bool ChainRotation(const Transform& t, const Transform& root, Quaternion* out) {
    Quaternion q = Quaternion::Identity();
    const Transform* x = &t;
    for (; x && x != &root; x = x->Parent()) q = x->LocalRotation() * q;
    *out = q;
    // False when the climb ran out of parents without meeting the root; out then holds the product
    // up to the topmost transform.
    return x == &root;
}

// Normals follow the inverse transpose of the part's matrix (its parts are stretched).
Vector3 TransformNormal(const Matrix4& m, Vector3 n) {
    Vector3 c0{m.At(0, 0), m.At(1, 0), m.At(2, 0)};
    Vector3 c1{m.At(0, 1), m.At(1, 1), m.At(2, 1)};
    Vector3 c2{m.At(0, 2), m.At(1, 2), m.At(2, 2)};
    // Cross products of the columns give the inverse transpose times the determinant, without a
    // division; normalizing removes the size. A stretch of (2, 1, 1) turns a normal along (1, 1,
    // 0) into one along (1, 2, 0).
    Vector3 r0 = Vector3::Cross(c1, c2), r1 = Vector3::Cross(c2, c0), r2 = Vector3::Cross(c0, c1);
    // This dot product is the determinant. It is negative for a mirrored part, where the cross
    // products point the normal the wrong way.
    float sign = Vector3::Dot(c0, r0) < 0.0f ? -1.0f : 1.0f;
    return (r0 * n.x + r1 * n.y + r2 * n.z).Normalized() * sign;
}

// Gathers the parts to merge depth first, parents before children. That order matters, since it
// fixes the order of the bytes in the cache key. The root and joint list are held by reference and
// must outlive the collector.
class Collector {
public:
    Collector(const Transform& root, const std::vector<Ref<SceneObject>>& joints) : root_(root), joints_(joints) {}

    void Walk(const SceneObject& object, uint8_t joint) {
        // Returning here drops the children too, so nothing under an inactive object is merged.
        if (!object.ActiveSelf() || object.IsDestroyed()) return;
        // A CombinedMesh further down merges its own parts, so its whole subtree is left to it.
        // The root carries the component itself and has to be let through.
        if (&object.GetTransform() != &root_ && object.GetComponent<CombinedMesh>()) return;
        // Joint numbers start at 1 because 0 means still: joints_[2] gives 3. Children inherit the
        // number through the recursion until a joint further down replaces it.
        for (size_t j = 0; j < joints_.size() && j < kMaxMeshJoints; ++j)
            if (joints_[j].Get() == &object) joint = static_cast<uint8_t>(j + 1);
        MeshFilter* filter = object.GetComponent<MeshFilter>();
        MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
        // Parts that are transparent, textured or switched off are not merged and keep their own
        // renderer, but their children are still walked.
        if (filter && renderer && renderer->Enabled() && !renderer->_transparent && renderer->_texture.empty()) {
            const std::shared_ptr<MeshData>& mesh = filter->Mesh();
            if (mesh && !mesh->Empty()) {
                sources.push_back({mesh, ChainMatrix(object.GetTransform(), root_), renderer->_color, joint,
                                   renderer->_lit, renderer->_doubleSided});
                // Added together with its source, so a renderer whose mesh was empty is not
                // switched off later.
                renderers.push_back(renderer);
            }
        }
        for (const Transform* child : object.GetTransform().Children()) Walk(child->Object(), joint);
    }

    std::vector<Source> sources;
    std::vector<MeshRenderer*> renderers;

private:
    const Transform& root_;
    const std::vector<Ref<SceneObject>>& joints_;
};

template <class T>
void AppendBytes(std::string& key, const T& value) {
    // Copies raw bytes, so T must have no padding, whose content could differ between equal
    // values. Values that compare equal but differ in bytes, such as 0.0 and -0.0, cost an extra
    // mesh but give no wrong match.
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// What a combined mesh is made of, byte for byte.
std::string KeyOf(const std::vector<const Source*>& group, const std::vector<Vector3>& pivots) {
    // Lighting and sidedness are absent because they do not change the mesh data; they are kept
    // beside the mesh in the model's part.
    std::string key;
    for (const Source* s : group) {
        // The address stands for the mesh's content and the version tells apart states of one mesh
        // that was changed.
        AppendBytes(key, s->mesh.get());
        AppendBytes(key, s->mesh->version);
        AppendBytes(key, s->toRoot.m);
        AppendBytes(key, s->color);
        AppendBytes(key, s->joint);
    }
    for (const Vector3& p : pivots) AppendBytes(key, p);
    return key;
}

std::shared_ptr<const MeshData> Build(const std::vector<const Source*>& group, const std::vector<Vector3>& pivots) {
    auto out = std::make_shared<MeshData>();
    bool anyJoint = false;
    // Joint numbers are written for all vertices or for none, so a mesh of still parts carries no
    // joint data.
    for (const Source* s : group) anyJoint |= s->joint != 0;
    for (const Source* s : group) {
        const MeshData& part = *s->mesh;
        // Indices of a part count from its own first vertex: after a part of 24 vertices, the next
        // part's triangle 0, 1, 2 becomes 24, 25, 26.
        uint32_t base = static_cast<uint32_t>(out->vertices.size());
        bool hasNormals = part.normals.size() == part.vertices.size();
        bool hasColors = part.colors.size() == part.vertices.size();
        for (size_t i = 0; i < part.vertices.size(); ++i) {
            out->vertices.push_back(s->toRoot.MultiplyPoint(part.vertices[i]));
            // A zero normal fills in for a part without normals, keeping the array in step with
            // the vertices.
            out->normals.push_back(hasNormals ? TransformNormal(s->toRoot, part.normals[i]) : Vector3{});
            Color c = s->color;
            if (hasColors) c = {c.r * part.colors[i].r, c.g * part.colors[i].g, c.b * part.colors[i].b, c.a * part.colors[i].a};
            out->colors.push_back(c);
            if (anyJoint) out->joints.push_back(s->joint);
        }
        // Mirroring reverses the winding as seen from the front, so b and c are swapped below to
        // turn it back.
        bool mirrored = s->toRoot.Determinant3x3() < 0.0f;
        for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
            uint32_t a = part.triangles[t], b = part.triangles[t + 1], c = part.triangles[t + 2];
            if (a == b || b == c || a == c) continue;   // nothing to see
            out->triangles.insert(out->triangles.end(), {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
        }
    }
    if (anyJoint) out->jointPivots = pivots;
    return out;
}

// Combined meshes alive, by what they are made of; the sources are held so that their
// addresses in the keys stay theirs.
struct CacheEntry {
    // Weak, so the cache itself does not keep a mesh alive; the models using it and the Kept list
    // do.
    std::weak_ptr<const MeshData> mesh;
    std::vector<std::shared_ptr<MeshData>> sources;
};
std::unordered_map<std::string, CacheEntry>& Cache() {
    static std::unordered_map<std::string, CacheEntry> cache;
    return cache;
}

// The meshes built last stay alive after their last model goes: a level's units all die
// with it, and the next level's first units would build the same meshes again (and a
// renderer upload them again).
constexpr size_t kMostKeptMeshes = 32;
std::deque<std::shared_ptr<const MeshData>>& Kept() {
    static std::deque<std::shared_ptr<const MeshData>> kept;
    return kept;
}

std::shared_ptr<const MeshData> Shared(const std::vector<const Source*>& group, const std::vector<Vector3>& pivots) {
    auto& cache = Cache();
    std::string key = KeyOf(group, pivots);
    auto it = cache.find(key);
    // An entry can outlast its mesh, so a matching key is not enough: when the lock fails the mesh
    // is built again.
    if (it != cache.end())
        if (auto mesh = it->second.mesh.lock()) return mesh;
    // Runs on a miss, and also lets go of the source meshes held by expired entries. It may erase
    // the entry that it points at, so that iterator must not be used afterwards.
    for (auto e = cache.begin(); e != cache.end();) e = e->second.mesh.expired() ? cache.erase(e) : std::next(e);
    std::shared_ptr<const MeshData> mesh = Build(group, pivots);
    CacheEntry& entry = cache[key];
    entry.mesh = mesh;
    entry.sources.clear();
    for (const Source* s : group) entry.sources.push_back(s->mesh);
    Kept().push_back(mesh);
    // The 33rd mesh pushes out the one built first, which then lives on only while something else
    // holds it. Finding a mesh in the cache does not renew its place here.
    if (Kept().size() > kMostKeptMeshes) Kept().pop_front();
    return mesh;
}

// What combining a model gives: its meshes, the joints' rest rotations, and the renderers
// it took. Reads the model only.
struct Combination {
    std::vector<CombinedMesh::Part> parts;
    Quaternion restRotations[kMaxMeshJoints];
    std::vector<MeshRenderer*> renderers;
};

Combination Combine(const CombinedMesh& model) {
    Combination out;
    const Transform& root = model.GetTransform();
    const std::vector<Ref<SceneObject>>& joints = model._joints;
    if (joints.size() > static_cast<size_t>(kMaxMeshJoints))
        LogError("CombinedMesh on '" + model.Name() + "' has " + std::to_string(joints.size()) + " joints; only the first " +
                 std::to_string(kMaxMeshJoints) + " turn");
    std::vector<Vector3> pivots;
    for (size_t j = 0; j < joints.size() && j < kMaxMeshJoints; ++j) {
        Vector3 pivot{};
        Quaternion rest = Quaternion::Identity();
        if (const SceneObject* joint = joints[j].Get()) {
            if (!ChainRotation(joint->GetTransform(), root, &rest))
                LogError("CombinedMesh on '" + model.Name() + "': joint '" + joint->Name() + "' is not under it");
            Matrix4 m = ChainMatrix(joint->GetTransform(), root);
            // The translation column is the joint's origin in the root's space, the point its
            // parts turn about.
            pivot = {m.At(0, 3), m.At(1, 3), m.At(2, 3)};
        }
        // Pushed for a missing joint as well, at the origin, so that pivots[j] keeps belonging to
        // joint number j + 1.
        pivots.push_back(pivot);
        out.restRotations[j] = rest;
    }

    Collector collector(root, joints);
    collector.Walk(model.Object(), 0);
    // One mesh per lighting and sidedness, in the order first met.
    std::vector<bool> taken(collector.sources.size(), false);
    // Each round takes the first free source and all later ones with the same two flags, so there
    // are at most four meshes. Lit, unlit, lit with equal sidedness gives two: sources 0 and 2,
    // then 1. The groups point into collector.sources, which must not grow from here on.
    for (size_t i = 0; i < collector.sources.size(); ++i) {
        if (taken[i]) continue;
        const Source& first = collector.sources[i];
        std::vector<const Source*> group;
        for (size_t k = i; k < collector.sources.size(); ++k) {
            const Source& s = collector.sources[k];
            if (taken[k] || s.lit != first.lit || s.doubleSided != first.doubleSided) continue;
            taken[k] = true;
            group.push_back(&s);
        }
        out.parts.push_back({Shared(group, pivots), first.lit, first.doubleSided});
    }
    out.renderers = std::move(collector.renderers);
    return out;
}

// A part's object that a copy can do without: a leaf holding only the part's mesh and
// renderer, with nothing pointing at it or them.
bool OnlyFeedsTheMesh(const MeshRenderer& renderer) {
    const SceneObject& o = renderer.Object();
    // Compares the exact type, so an object whose renderer is of a derived class is kept in
    // copies.
    if (typeid(renderer) != typeid(MeshRenderer)) return false;
    if (o.GetTransform().ChildCount() != 0 || SceneAccess::EverPointedAt(o)) return false;
    int parts = 0;
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        if (SceneAccess::EverPointedAt(*c)) return false;
        const Component& part = *c;
        if (&part != &renderer && typeid(part) != typeid(MeshFilter)) return false;
        ++parts;
    }
    // Exactly the renderer and one MeshFilter, destroyed components aside.
    return parts == 2;
}

}  // namespace

bool CombinedMesh::Baked::LeavesOut(const SceneObject& o) const {
    // Needs the list sorted by address, which BakeForCopies does before it publishes the result.
    return std::binary_search(leftOut.begin(), leftOut.end(), &o);
}

bool CombinedMesh::Baked::SwitchesOff(const Component& c) const {
    return std::binary_search(switchedOff.begin(), switchedOff.end(), &c);
}

void CombinedMesh::Awake() { Combine(); }

void CombinedMesh::Combine() {
    // A second run would find the merged renderers switched off, gather nothing from them and lose
    // the parts. The flag is also set by TakeBaked, so a copy that received baked data does no
    // merging when it wakes.
    if (_combined) return;
    _combined = true;
    Combination c = rollway::Combine(*this);
    _parts = std::move(c.parts);
    std::copy(std::begin(c.restRotations), std::end(c.restRotations), _restRotations);
    // The merged mesh now draws these parts; left on, they would be drawn twice.
    for (MeshRenderer* r : c.renderers) r->SetEnabled(false);
    _combinedRenderers = static_cast<int>(c.renderers.size());
}

const CombinedMesh::Baked& CombinedMesh::BakeForCopies() const {
    // Computed once and kept, so changes made to the template after the first call do not reach
    // later copies.
    if (_baked) return *_baked;
    Combination c = rollway::Combine(*this);
    auto baked = std::make_unique<Baked>();
    baked->parts = std::move(c.parts);
    std::copy(std::begin(c.restRotations), std::end(c.restRotations), baked->restRotations);
    baked->combinedRenderers = static_cast<int>(c.renderers.size());
    // Unlike Combine, this leaves the template's renderers as they are and sorts them into two
    // lists: objects a copy can omit entirely, and renderers that stay because their object has
    // another use.
    for (const MeshRenderer* r : c.renderers) {
        if (OnlyFeedsTheMesh(*r)) baked->leftOut.push_back(&r->Object());
        else baked->switchedOff.push_back(r);
    }
    std::sort(baked->leftOut.begin(), baked->leftOut.end());
    std::sort(baked->switchedOff.begin(), baked->switchedOff.end());
    _baked = std::move(baked);
    return *_baked;
}

// Has to come before Awake to spare the copy its own merge.
void CombinedMesh::TakeBaked(const Baked& baked) {
    _combined = true;
    _parts = baked.parts;
    std::copy(std::begin(baked.restRotations), std::end(baked.restRotations), _restRotations);
    _combinedRenderers = baked.combinedRenderers;
}

void CombinedMesh::JointRotations(Quaternion out[kMaxMeshJoints]) const {
    const Transform& root = GetTransform();
    for (int j = 0; j < kMaxMeshJoints; ++j) {
        // Identity is the result for unused slots, empty references and joints outside the root,
        // so their parts keep the rest pose.
        out[j] = Quaternion::Identity();
        if (static_cast<size_t>(j) >= _joints.size()) continue;
        const SceneObject* joint = _joints[j].Get();
        Quaternion now;
        // The vertices already contain the rest pose, so only the turn since then is returned: a
        // rest of 30 degrees about y and 50 now give 20, and an unmoved joint gives identity.
        if (joint && ChainRotation(joint->GetTransform(), root, &now)) out[j] = now * _restRotations[j].Inverse();
    }
}

}  // namespace rollway
