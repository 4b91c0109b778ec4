/*
 * Each frame it walks the live objects of the persistent and the active scene, sorts their
 * drawable components into per-kind lists, and turns those lists into draws on the Renderer.
 * Render runs the steps in a fixed order: collect, choose camera and lighting, warm new pictures,
 * then submit between BeginFrame and EndFrame. The lists hold plain pointers into the scenes and
 * are refilled at the start of each Render, so they are meant for that one frame. GPU handles
 * outlive frames and are kept apart from the scene's meshes. Collider outlines and the debug
 * surface join the same frame when debug drawing is on.
 */
#include "engine/render/SceneRenderer.h"

#include <cmath>
#include <cstring>

#include "engine/render/ColliderShapes.h"
#include "engine/render/ComponentKind.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "platform/Physics.h"
#include "platform/UI.h"

namespace rollway::render {
namespace {

// GPU copies of meshes nobody holds any more are freed this often.
constexpr uint64_t kMeshSweepInterval = 600;

// Set from the component's type name in CollectCollider and trusted by SubmitDebug to pick the
// matching static_cast, so a new kind needs a case in both.
enum ColliderKind { kBox, kSphere, kCapsule, kMesh };

// Debug colours: solid colliders, triggers, mesh colliders, the navigation surface.
constexpr Color kSolidColour{0.15f, 0.95f, 0.35f, 1.0f};
constexpr Color kTriggerColour{1.0f, 0.8f, 0.15f, 1.0f};
constexpr Color kMeshColour{0.2f, 0.85f, 0.95f, 1.0f};
// The alpha of 0.45 shows only because SurfaceMaterial turns transparency on.
constexpr Color kSurfaceColour{0.2f, 0.45f, 1.0f, 0.45f};
// World units across a collider outline: a few pixels from the level camera.
constexpr float kWireThickness = 0.03f;
// A mesh collider of a whole board could bring tens of thousands of edges.
constexpr size_t kMaxWireSegments = 20000;
// The surface is lifted a little so it does not fight with the floor it lies on.
constexpr float kSurfaceLift = 0.03f;

// Outlines: plain colour (from each instance), drawn with the opaque meshes.
Material WireMaterial() {
    Material m;
    m.lit = false;
    m.vertexColors = false;
    return m;
}

// Two-sided, so the surface shows from below as well and whichever way its triangles wind.
Material SurfaceMaterial() {
    Material m;
    m.color = kSurfaceColour;
    m.lit = false;
    m.vertexColors = false;
    m.transparent = true;
    m.doubleSided = true;
    return m;
}

}  // namespace

// Render clears these lists without giving up their storage, so after the first frames they seldom
// allocate.
SceneRenderer::SceneRenderer(Renderer& renderer) : renderer_(renderer) {
    meshes_.reserve(256);
    combined_.reserve(256);
    sprites_.reserve(64);
    particles_.reserve(32);
    canvases_.reserve(8);
    colliders_.reserve(64);
    segments_.reserve(256);
    wires_.reserve(1024);
}

// Frees GPU copies through the renderer, which must therefore outlive this object.
SceneRenderer::~SceneRenderer() {
    meshHandles_.Clear(renderer_);
    renderer_.ReleaseMesh(debugSurfaceHandle_);
}

// Takes a plain triangle list, three points per triangle with no sharing, and replaces the
// previous surface. An empty list leaves nothing to draw.
void SceneRenderer::SetDebugSurface(const std::vector<Vector3>& triangles) {
    debugSurface_.Clear();
    // Drops a trailing incomplete triangle: 8 points give n = 8 - 2 = 6, so two triangles.
    size_t n = triangles.size() - triangles.size() % 3;
    debugSurface_.vertices.reserve(n);
    debugSurface_.triangles.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        debugSurface_.vertices.push_back(triangles[i] + Vector3{0, kSurfaceLift, 0});
        debugSurface_.triangles.push_back(static_cast<uint32_t>(i));
    }
    // The renderer uploads a mesh again when its version changes; without this the old surface
    // would stay on screen.
    ++debugSurface_.version;
}

// Depth first, an object before its children. Where only one component can count (mesh renderer
// and filter per object, camera and sun per frame), the first one met wins.
void SceneRenderer::Collect(const SceneObject& object) {
    // Returning here also skips the whole subtree below the object.
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    const MeshRenderer* meshRenderer = nullptr;
    MeshFilter* filter = nullptr;
    for (const auto& owned : object.Components()) {
        Component& c = *owned;
        if (c.IsDestroyed()) continue;
        // A mesh filter only holds data; it has no on/off of its own.
        if (IsExactly<MeshFilter>(c)) {
            if (!filter) filter = static_cast<MeshFilter*>(&c);
            continue;
        }
        if (!c.Enabled()) continue;
        if (IsExactly<MeshRenderer>(c)) {
            if (!meshRenderer) meshRenderer = static_cast<const MeshRenderer*>(&c);
        } else if (IsExactly<CombinedMesh>(c)) {
            combined_.push_back(static_cast<const CombinedMesh*>(&c));
        } else if (IsExactly<SpriteRenderer>(c)) {
            sprites_.push_back(static_cast<const SpriteRenderer*>(&c));
        } else if (IsExactly<ParticleSystem>(c)) {
            particles_.push_back(static_cast<const ParticleSystem*>(&c));
        } else if (IsExactly<Canvas>(c)) {
            canvases_.push_back(static_cast<const Canvas*>(&c));
        } else if (IsExactly<Camera>(c)) {
            if (!sceneCamera_) sceneCamera_ = static_cast<const Camera*>(&c);
        } else if (IsExactly<Light>(c)) {
            const auto& light = static_cast<const Light&>(c);
            // Lights that are not directional are passed over, so the search goes on past them.
            if (!sun_ && light._directional) sun_ = &light;
        } else if (debugDraw_) {
            CollectCollider(c);
        }
    }
    // Paired only after the loop, because the filter may come before or after its renderer in the
    // component list. One without the other draws nothing.
    if (meshRenderer && filter) meshes_.push_back({meshRenderer, filter});
    for (const Transform* child : object.GetTransform().Children()) Collect(child->Object());
}

// Reached only for enabled components that matched none of the kinds in Collect, and only with
// debug drawing on. Other type names are ignored.
void SceneRenderer::CollectCollider(const Component& c) {
    // By type name: the overlay reads the colliders' fields without linking the physics backend.
    const char* type = c.TypeName();
    if (std::strcmp(type, "BoxCollider") == 0) colliders_.push_back({&c, kBox});
    else if (std::strcmp(type, "SphereCollider") == 0) colliders_.push_back({&c, kSphere});
    else if (std::strcmp(type, "CapsuleCollider") == 0) colliders_.push_back({&c, kCapsule});
    else if (std::strcmp(type, "MeshCollider") == 0) colliders_.push_back({&c, kMesh});
}

void SceneRenderer::PrepareNewPictures() {
    // New pictures (a level registers its own as it loads) are uploaded and drawn once,
    // so no texture or draw state is first met in the middle of play.
    if (PictureGeneration() == warmedPictures_) return;
    warmTextures_.clear();
    AppendPictureTextures(warmTextures_);
    warmedPictures_ = PictureGeneration();  // after the makers above registered theirs
    interface_.AppendFontTextures(warmTextures_);
    warmTextures_.push_back(&renderer_.SoftCircleTexture());
    // Prewarm has to run outside a frame, which is why Render calls this before BeginFrame; that
    // call then clears what was drawn here.
    renderer_.Prewarm(warmTextures_);
}

// Needs no open frame on the renderer. It ends with EndFrame and leaves reading back and
// presenting to the caller.
void SceneRenderer::Render(World& world) {
    sceneCamera_ = nullptr;
    sun_ = nullptr;
    meshes_.clear();
    combined_.clear();
    sprites_.clear();
    particles_.clear();
    canvases_.clear();
    colliders_.clear();
    // The persistent scene goes first, so its camera and directional light win over those of the
    // active scene.
    for (const Scene* scene : {&world.PersistentScene(), &world.ActiveScene()})
        for (const SceneObject* root : scene->Roots()) Collect(*root);

    hadCamera_ = sceneCamera_ != nullptr;
    camera_ = hadCamera_ ? ToPerspectiveCamera(*sceneCamera_) : FallbackCamera();
    static const Color kDefaultBackground = Camera{}._background;
    Color background = hadCamera_ ? sceneCamera_->_background : kDefaultBackground;

    // With no sun found, the defaults of SceneLighting are set, so a light from an earlier frame
    // does not linger.
    SceneLighting lighting;
    if (sun_) {
        lighting.direction = sun_->GetTransform().Forward();
        lighting.color = sun_->_color;
        lighting.intensity = sun_->_intensity;
    }
    renderer_.SetLighting(lighting);

    PrepareNewPictures();

    renderer_.BeginFrame(camera_, background);
    SubmitMeshes();
    SubmitSprites();
    SubmitParticles();
    if (debugDraw_) SubmitDebug();
    interface_.Draw(canvases_, renderer_.Ui());
    renderer_.EndFrame();

    // Counted up before the test, so the first sweep comes at the end of frame 600, not on the
    // first frame.
    if (++frames_ % kMeshSweepInterval == 0) meshHandles_.ReleaseExpired(renderer_);
}

void SceneRenderer::SubmitMeshes() {
    for (const MeshItem& item : meshes_) {
        const std::shared_ptr<MeshData>& mesh = item.filter->Mesh();
        // Tested before HandleFor, so a missing or empty mesh never asks for a handle.
        if (!mesh || mesh->Empty()) continue;
        const MeshRenderer& r = *item.renderer;
        Material m;
        m.color = r._color;
        const Picture* picture = FindPicture(r._texture);
        m.texture = picture ? &picture->texture : nullptr;
        m.lit = r._lit;
        m.transparent = r._transparent;
        m.doubleSided = r._doubleSided;
        renderer_.DrawMesh(*mesh, meshHandles_.HandleFor(renderer_, mesh), r.GetTransform().LocalToWorld(), m);
    }
    for (const CombinedMesh* combined : combined_) {
        // One instance serves all parts: the transform and joint rotations are worked out once and
        // the parts move together.
        MeshInstance instance(combined->GetTransform().LocalToWorld(), Color{1, 1, 1, 1});
        combined->JointRotations(instance.joints);
        for (const CombinedMesh::Part& part : combined->Parts()) {
            if (!part.mesh || part.mesh->Empty()) continue;
            Material m;   // white: the parts' colours are in the vertices
            m.lit = part.lit;
            m.doubleSided = part.doubleSided;
            renderer_.DrawMesh(*part.mesh, meshHandles_.HandleFor(renderer_, part.mesh), instance, m);
        }
    }
}

void SceneRenderer::SubmitSprites() {
    for (const SpriteRenderer* s : sprites_) {
        const Transform& t = s->GetTransform();
        Vector3 scale = t.LossyScale();
        WorldSprite sprite;
        sprite.position = t.Position();
        sprite.color = s->_color;
        const Picture* picture = FindPicture(s->_picture);
        sprite.texture = picture ? &picture->texture : nullptr;
        // A ground sprite lies flat, so its second side follows the z scale and it turns only by
        // yaw; a billboard uses the y scale. Size 2 x 1 at scale (-3, 5, 2) gives 6 x 2 on the
        // ground and 6 x 5 as a billboard; fabs keeps a mirrored object from giving negative
        // sizes.
        if (s->_onGround) {
            sprite.facing = SpriteFacing::Ground;
            sprite.size = {s->_size.x * std::fabs(scale.x), s->_size.y * std::fabs(scale.z)};
            sprite.rotation = t.EulerAngles().y;
        } else {
            sprite.facing = SpriteFacing::Billboard;
            sprite.size = {s->_size.x * std::fabs(scale.x), s->_size.y * std::fabs(scale.y)};
        }
        renderer_.DrawSprite(sprite);
    }
}

void SceneRenderer::SubmitParticles() {
    WorldQuadList& quads = renderer_.WorldQuads();
    const Texture* blob = &renderer_.SoftCircleTexture();
    for (const ParticleSystem* ps : particles_) {
        const float length = ps->LengthScale();
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            // Age as a share of the lifetime, 0 to 1: age 0.5 of 2 gives 0.25, so a size going
            // from 1 to 0 is 0.75. A zero lifetime counts as finished, which avoids the division
            // and uses the end colour and size.
            float life = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
            Color colour = Color::Lerp(ps->_color, ps->_endColor, life);
            float size = LerpUnclamped(ps->_size, ps->_endSize, life);
            if (size <= 0.0f || colour.a <= 0.0f) continue;
            quads.AddParticle(p.position, p.velocity, size, colour, length, 0.0f, blob, BlendMode::Alpha, ps->_trailing);
        }
    }
}

// Turns each collider into line segments, then each segment into one stretched cube instance, so
// all outlines go out in a single instanced draw.
void SceneRenderer::SubmitDebug() {
    wires_.clear();
    for (const ColliderItem& item : colliders_) {
        const auto& collider = static_cast<const Collider&>(*item.collider);
        const Transform& t = collider.GetTransform();
        segments_.clear();
        switch (item.kind) {
            case kBox:
                AppendBoxOutline(t.LocalToWorld(), collider._center, static_cast<const BoxCollider&>(collider)._size,
                                 segments_);
                break;
            case kSphere:
                AppendSphereOutline(t.TransformPoint(collider._center), t.Rotation(), t.LossyScale(),
                                    static_cast<const SphereCollider&>(collider)._radius, segments_);
                break;
            case kCapsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(collider);
                AppendCapsuleOutline(t.TransformPoint(collider._center), t.Rotation(), t.LossyScale(),
                                     capsule._radius, capsule._height, capsule._direction, segments_);
                break;
            }
            case kMesh: {
                const MeshData* mesh = static_cast<const MeshCollider&>(collider)._mesh.get();
                // A collider without a mesh of its own falls back to the one its object's
                // MeshFilter holds.
                if (!mesh) {
                    MeshFilter* filter = collider.GetComponent<MeshFilter>();
                    mesh = filter ? filter->Mesh().get() : nullptr;
                }
                // What is left of the frame's shared budget: with 19900 wires placed, room is 100.
                // The comparison keeps the unsigned subtraction from wrapping round.
                size_t room = kMaxWireSegments > wires_.size() ? kMaxWireSegments - wires_.size() : 0;
                if (mesh) AppendMeshOutline(t.LocalToWorld(), *mesh, room, segments_);
                break;
            }
        }
        // Being a trigger outranks the shape, so a mesh trigger gets the trigger colour.
        Color colour = collider._isTrigger ? kTriggerColour : item.kind == kMesh ? kMeshColour : kSolidColour;
        for (const Segment& segment : segments_) {
            // The limit covers all collider kinds together; those collected earlier are outlined
            // first.
            if (wires_.size() >= kMaxWireSegments) break;
            wires_.push_back({SegmentModel(segment, kWireThickness), colour});
        }
    }
    if (!wires_.empty()) {
        // Made at first use and then held here, so the periodic sweep does not see it as
        // abandoned.
        if (!wireMesh_) wireMesh_ = MakeBuiltinMesh("cube");
        if (wireMesh_)
            renderer_.DrawMeshInstanced(*wireMesh_, meshHandles_.HandleFor(renderer_, wireMesh_), wires_.data(),
                                        wires_.size(), WireMaterial());
    }
    // Drawn with the identity matrix, so the points given to SetDebugSurface are taken as world
    // positions.
    if (!debugSurface_.Empty())
        renderer_.DrawMesh(debugSurface_, debugSurfaceHandle_, Matrix4::Identity(), SurfaceMaterial());
}

}  // namespace rollway::render
