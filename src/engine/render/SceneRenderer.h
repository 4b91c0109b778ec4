#pragma once
// Draws the running world through the Renderer, once per frame: the first enabled camera
// (or a default view), the first directional light (or a default sun), MeshRenderer +
// MeshFilter meshes, combined meshes, sprites, particle systems, then the interface
// canvases; with debug drawing on, collider outlines and a see-through navigation
// surface over the scene.
//
// One walk over the active objects per frame into buffers reused from frame to frame,
// so a steady scene allocates nothing here.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/ColliderShapes.h"
#include "engine/render/InterfaceDrawer.h"
#include "engine/render/MeshHandleTable.h"
#include "engine/render/Renderer.h"
#include "platform/Rendering.h"

namespace rollway {
class World;
}

namespace rollway::render {

class SceneRenderer {
public:
    explicit SceneRenderer(Renderer& renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // BeginFrame ... EndFrame for the world's loaded scenes; the caller reads pixels or presents.
    void Render(World& world);
    // Uploads and draws once every picture and font registered since the last call, so
    // nothing is first met in the middle of play. Render calls it too; a scene load calls
    // it at once so the cost falls in the loading frame.
    void PrepareNewPictures();

    void SetDebugDraw(bool on) { debugDraw_ = on; }
    bool DebugDraw() const { return debugDraw_; }
    // Triangles (three corners each, in the world) drawn over the scene while debug
    // drawing, such as the navigation mesh. Copied; call again when they change.
    void SetDebugSurface(const std::vector<Vector3>& triangles);

    Renderer& Target() { return renderer_; }
    // The view of the last frame (the scene's camera, or the default one).
    const PerspectiveCamera& FrameCamera() const { return camera_; }
    bool HadSceneCamera() const { return hadCamera_; }

private:
    struct MeshItem {
        const MeshRenderer* renderer;
        MeshFilter* filter;
    };
    struct ColliderItem {
        const Component* collider;
        int kind;
    };
    void Collect(const SceneObject& object);
    void CollectCollider(const Component& c);
    void SubmitMeshes();
    void SubmitSprites();
    void SubmitParticles();
    void SubmitDebug();

    Renderer& renderer_;
    MeshHandleTable meshHandles_;
    InterfaceDrawer interface_;
    bool debugDraw_ = false;
    uint64_t frames_ = 0;

    // Found by this frame's walk.
    const Camera* sceneCamera_ = nullptr;
    const Light* sun_ = nullptr;
    std::vector<MeshItem> meshes_;
    std::vector<const CombinedMesh*> combined_;
    std::vector<const SpriteRenderer*> sprites_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<const Canvas*> canvases_;
    std::vector<ColliderItem> colliders_;

    PerspectiveCamera camera_;
    bool hadCamera_ = false;
    uint32_t warmedPictures_ = 0;   // the picture generation last prewarmed
    std::vector<const Texture*> warmTextures_;
    std::vector<Segment> segments_;      // one collider's outline
    std::vector<MeshInstance> wires_;    // every outline segment as a thin box
    std::shared_ptr<MeshData> wireMesh_;
    MeshData debugSurface_;
    GpuHandle debugSurfaceHandle_;
};

}  // namespace rollway::render
