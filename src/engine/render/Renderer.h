#pragma once
// The GL renderer. Per frame: BeginFrame with a camera, any number of draws (meshes,
// instanced meshes, sprites, particles, interface quads through Ui()), EndFrame to draw
// them all (opaque meshes, transparent meshes back to front, world quads, interface),
// then optionally ReadPixels/SaveScreenshot, then Present.
//
// Meshes and textures are uploaded at their first draw and again when their version
// changes; everything else in the engine works without a renderer (headless).
// Textures, fonts and particle systems referenced by a draw must live until EndFrame;
// meshes are uploaded during the draw call itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GpuHandle.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/WorldQuadList.h"
#include "engine/render/WorldSprite.h"
#include "platform/CameraMath.h"
#include "platform/MeshData.h"

namespace rollway::render {

class GlContext;

struct RendererOptions {
    // GPU copies of meshes not drawn for this many frames are freed (and uploaded again if
    // drawn later), so objects that die without ReleaseMesh leak nothing. 0 keeps them
    // forever. Textures are freed once their Texture object is gone, never while it lives.
    uint32_t evictUnusedAfterFrames = 600;
};

struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t triangles = 0;
    uint32_t meshInstances = 0;
    uint32_t worldQuads = 0;
    uint32_t uiQuads = 0;
    uint32_t meshUploads = 0;      // since the renderer was created
    uint32_t textureUploads = 0;   // since the renderer was created
    uint32_t prewarms = 0;         // since the renderer was created
};

class Renderer {
public:
    // Compiles the shaders on the context (which must stay alive and current while the
    // renderer exists). Null on failure, with the reason in *error.
    static std::unique_ptr<Renderer> Create(GlContext& context, const RendererOptions& options, std::string* error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void SetLighting(const SceneLighting& lighting) { lighting_ = lighting; }
    const SceneLighting& Lighting() const { return lighting_; }

    // Starts a frame over the whole drawable (its size is read here, so resizing just works).
    void BeginFrame(const PerspectiveCamera& camera, Color clearColor);
    void DrawMesh(const MeshData& mesh, GpuHandle& handle, const Matrix4& model, const Material& material);
    // One copy with its own colour and joint rotations.
    void DrawMesh(const MeshData& mesh, GpuHandle& handle, const MeshInstance& instance, const Material& material);
    void DrawMeshInstanced(const MeshData& mesh, GpuHandle& handle, const MeshInstance* instances, size_t count,
                           const Material& material);
    void DrawSprite(const WorldSprite& sprite) { worldQuads_.AddSprite(sprite); }
    // Null texture: the built-in soft circle.
    void DrawParticles(const ParticleEffect& particles, const Texture* texture = nullptr);
    WorldQuadList& WorldQuads() { return worldQuads_; }
    // The frame's interface, drawn last, in pixels of the drawable with y down.
    UiDrawList& Ui() { return ui_; }
    void EndFrame();

    // Uploads these textures and draws one of each kind of draw with each of them (meshes
    // opaque and blended, with and without joints, one- and two-sided; sprites in both
    // blend modes; interface quads) into a throw-away frame, so that the driver has built
    // everything those draws need before the game first shows them. Outside a frame; the
    // next BeginFrame clears what it drew.
    void Prewarm(const std::vector<const Texture*>& textures);

    // The finished frame as RGBA rows top to bottom; call after EndFrame, before Present.
    bool ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height);
    bool SaveScreenshot(const std::string& path);
    // Waits until the GPU has finished everything drawn so far (frame timing, benchmarks).
    void Finish();
    // Shows the frame. Also hands the frame's commands to the driver: an offscreen surface
    // has nothing to swap, and without a flush the software driver keeps every frame's
    // commands queued, growing without end. Then waits until the driver has finished the
    // frame before last, so the game never runs more than two frames ahead of the drawing
    // (each frame's time is then what drawing it costs, not a backlog paid later).
    void Present();

    // Frees a mesh's GPU copy now (the handle becomes empty).
    void ReleaseMesh(GpuHandle& handle);
    void ReleaseTexture(const Texture& texture);

    // Drawable size in pixels as of the last BeginFrame.
    Vector2 ViewportSize() const { return viewport_; }
    const PerspectiveCamera& FrameCamera() const { return camera_; }
    const RenderStats& Stats() const { return stats_; }
    // Textures with a GPU copy now.
    size_t GpuTextures() const;
    const Texture& WhiteTexture() const { return white_; }
    const Texture& SoftCircleTexture() const { return softCircle_; }
    bool IsEs() const;

private:
    struct Gpu;   // GL objects and upload tables (Renderer.cpp)
    Renderer(GlContext& context, const RendererOptions& options);

    struct MeshCommand {
        uint32_t meshSlot;
        Material material;
        uint32_t firstInstance;
        uint32_t instanceCount;
        bool mirrored;
        float depth;          // along the camera's forward axis, for sorting transparent meshes
    };
    struct DrawCall {
        uint32_t command;     // for the material
        uint32_t meshSlot;
        uint32_t firstInstance;
        uint32_t instanceCount;
        bool mirrored;
    };
    void AddMeshCommand(uint32_t meshSlot, const Material& material, uint32_t firstInstance, uint32_t count,
                        bool mirrored);
    void BuildDrawCalls();
    void DrawMeshPass(const std::vector<DrawCall>& draws, bool transparent);
    void DrawWorldQuads();
    void DrawUi();
    void WaitForOldFrames();

    GlContext& context_;
    RendererOptions options_;
    std::unique_ptr<Gpu> gpu_;
    SceneLighting lighting_;
    PerspectiveCamera camera_;
    Matrix4 viewProjection_;
    Vector2 viewport_;
    bool inFrame_ = false;
    uint64_t frame_ = 0;
    uint64_t presented_ = 0;
    RenderStats stats_;

    std::vector<MeshInstance> frameInstances_;    // as submitted
    std::vector<MeshCommand> commands_;
    std::vector<uint32_t> order_;                 // command indices, sorted for drawing
    std::vector<DrawCall> opaqueDraws_;           // merged runs of the same mesh and material
    std::vector<DrawCall> transparentDraws_;      // back to front
    std::vector<float> gpuInstances_;             // per instance, in drawing order
    WorldQuadList worldQuads_;
    UiDrawList ui_;
    MeshData warmQuad_, warmJointQuad_;
    GpuHandle warmQuadHandle_, warmJointQuadHandle_;
    Texture white_;
    Texture softCircle_;
};

}  // namespace rollway::render
