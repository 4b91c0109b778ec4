// Camera::Main and the camera's screen conversions. They use the screen size the game
// sees, so they answer the same with and without a renderer.
#include "engine/render/SceneCamera.h"
#include "engine/scene/World.h"
#include "platform/Input.h"

namespace rollway {
namespace render {

// Copies the pose and lens values, so the result does not follow the camera if it moves later.
PerspectiveCamera ToPerspectiveCamera(const Camera& camera) {
    const Transform& t = camera.GetTransform();
    PerspectiveCamera c;
    c.position = t.Position();
    c.rotation = t.Rotation();
    c.fieldOfView = camera._fieldOfView;
    c.nearClip = camera._nearClip;
    c.farClip = camera._farClip;
    return c;
}

PerspectiveCamera FallbackCamera() {
    PerspectiveCamera c;
    c.position = {4.5f, 14.0f, -6.0f};
    c.rotation = Quaternion::Euler(55.0f, 0.0f, 0.0f);
    c.fieldOfView = 60.0f;
    c.nearClip = 0.1f;
    c.farClip = 200.0f;
    return c;
}

Vector2 GameScreenSize() {
    return {static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}

}  // namespace render

namespace {

// Searches depth first, an object's own components before its children, and children in their
// stored order. An inactive or destroyed object ends the search of its whole subtree, while a
// disabled camera is merely passed over.
Camera* FirstCameraUnder(const SceneObject& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return nullptr;
    for (const auto& c : object.Components())
        if (auto* camera = dynamic_cast<Camera*>(c.get()); camera && camera->Enabled() && !camera->IsDestroyed())
            return camera;
    for (const Transform* child : object.GetTransform().Children())
        if (Camera* found = FirstCameraUnder(child->Object())) return found;
    return nullptr;
}

Camera* FirstCameraIn(const Scene& scene) {
    for (const SceneObject* root : scene.Roots())
        if (Camera* found = FirstCameraUnder(*root)) return found;
    return nullptr;
}

}  // namespace

// Returns null when there is no current world or no usable camera. A null result is not served
// from the cache, so each call without a camera searches the scenes again.
Camera* Camera::Main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // Looked up once per frame: widgets may ask for it on every touch.
    static struct {
        // The world is part of the key because two worlds can reach the same frame count. It
        // starts as null, which matches no current world, so the first call searches.
        const World* world = nullptr;
        int64_t frame = -1;
        Ref<Camera> camera;
    } cache;
    const int64_t frame = world->TimeConst().frameCount;
    // The cached camera may have been disabled or destroyed earlier in this same frame, so it is
    // checked again and a failed check falls through to a new search. A camera enabled mid-frame
    // does not displace a cached one that is still usable until the frame count changes.
    if (cache.world == world && cache.frame == frame)
        if (Camera* c = cache.camera.Get(); c && c->IsActiveAndEnabled()) return c;
    // A camera in the persistent scene wins over any in the active scene.
    Camera* found = FirstCameraIn(world->PersistentScene());
    if (!found) found = FirstCameraIn(world->ActiveScene());
    cache.world = world;
    cache.frame = frame;
    cache.camera = found;
    return found;
}

// The view is built from the camera's transform at each call, so moves made earlier in the frame
// already count.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ::rollway::WorldToScreenPoint(render::ToPerspectiveCamera(*this), render::GameScreenSize(), world);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    return ::rollway::ScreenPointToRay(render::ToPerspectiveCamera(*this), render::GameScreenSize(), screen);
}

}  // namespace rollway
