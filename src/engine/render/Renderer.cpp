/*
 * Records a frame's meshes, world quads and interface quads on the CPU, then draws them with
 * OpenGL in EndFrame: opaque meshes, transparent meshes, world quads, interface. Mesh calls store
 * instances in frameInstances_ and a command that points at them; BuildDrawCalls sorts and merges
 * the commands into draws over one flat float buffer. Meshes go to the GPU tables when a draw is
 * recorded, but textures only while EndFrame draws, so a texture pointer must stay valid until
 * then. Present follows EndFrame and limits how many frames the driver may queue.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <tuple>

#include "engine/render/FrameCapture.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuTables.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderLog.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace rollway::render {
namespace {

// The layout is shared by appendInstances in BuildDrawCalls and the attribute offsets in
// DrawMeshPass: colour starts at float 16, joint rotations at float 20. Change them together.
constexpr size_t kFloatsPerInstance = 20 + 4 * kMaxMeshJoints;   // model matrix, colour, joint rotations
constexpr uint32_t kEvictionCheckInterval = 60;
// Frames the driver may still be drawing when the next one starts. A swap chain holds the
// game to about this many; an offscreen surface has no swap to wait on, and without a
// bound the software driver queues every frame the game outruns it by, then stalls for
// the whole backlog at once.
constexpr size_t kMaxFramesInFlight = 2;

// Colour and alpha blend separately. Additive leaves the target's alpha alone; Alpha accumulates
// it, so 0.5 over 0.5 becomes 0.75.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Makes a dynamic buffer large enough and fills its front part.
void StreamBuffer(GLenum target, GLuint buffer, size_t* capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // At least doubling keeps reallocations rare: a capacity of 1000 asked for 1200 becomes 2000.
    // The buffer name stays the same, so vertex arrays that refer to it remain valid. The buffer
    // is left bound to the target.
    if (bytes > *capacity) {
        *capacity = std::max(bytes, *capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(*capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// GL takes a byte offset in its pointer argument when a buffer is bound.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// The renderer's GL objects and buffer sizes. Names start at 0, which GL's delete calls ignore, so
// a renderer whose Create failed halfway can still be destroyed.
struct Renderer::Gpu {
    GpuTables tables;
    ShaderProgram meshProgram, quadProgram, uiProgram;
    // Create fills these location structs by position, so the order of the fields must match the
    // order of its initialisers.
    struct {
        GLint viewProj, vertexColors, color, texture, useTexture, lit, hasNormals, lightDir, lightColor, ambient,
            cameraPos;
    } meshU{};
    struct {
        GLint viewProj, texture;
    } quadU{};
    struct {
        GLint screenSize, texture;
    } uiU{};
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GLuint quadVao = 0, quadVbo = 0;
    size_t quadVboCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0;
    size_t uiVboCapacity = 0;
    GLuint quadIbo = 0;
    uint32_t quadIboQuads = 0;
    std::vector<uint32_t> quadIndices;
    int errorReports = 0;
    GLsync framesInFlight[kMaxFramesInFlight] = {};   // by frame number modulo the count

    // Index buffer for `quads` quads of 4 vertices (two triangles each), shared by the
    // world-quad and interface vertex arrays.
    void EnsureQuadIndices(uint32_t quads) {
        // Grows but never shrinks; the pattern does not depend on what is drawn, so existing
        // indices stay right.
        if (quads <= quadIboQuads) return;
        // Starts at 1024 quads and at least doubles: asking for 1500 after that gives 2048.
        uint32_t n = std::max(quads, std::max<uint32_t>(1024, quadIboQuads * 2));
        quadIndices.resize(static_cast<size_t>(n) * 6);
        for (uint32_t q = 0; q < n; ++q) {
            uint32_t v = q * 4;
            uint32_t* i = &quadIndices[static_cast<size_t>(q) * 6];
            // Quad 2 starts at vertex 8 and gives 8, 9, 10 and 8, 10, 11, so the vertices must run
            // around the quad's outline.
            i[0] = v; i[1] = v + 1; i[2] = v + 2; i[3] = v; i[4] = v + 2; i[5] = v + 3;
        }
        // The element buffer binding belongs to the bound vertex array, so quadVao is bound to
        // avoid changing another one's. The interface array refers to the same buffer and sees the
        // new data. Afterwards no vertex array is bound, so callers bind theirs after this call.
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)),
                     quadIndices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        quadIboQuads = n;
    }
};

Renderer::Renderer(GlContext& context, const RendererOptions& options)
    : context_(context), options_(options), gpu_(std::make_unique<Gpu>()) {}

bool Renderer::IsEs() const { return context_.IsEs(); }

// Returns null when a shader fails to build or GL reports an error during setup. The context is
// made current first because the GL calls below act on the current one, and it must outlive the
// renderer, which uses it again in its destructor.
std::unique_ptr<Renderer> Renderer::Create(GlContext& context, const RendererOptions& options, std::string* error) {
    context.MakeCurrent();
    std::unique_ptr<Renderer> r(new Renderer(context, options));
    Gpu& g = *r->gpu_;
    bool es = context.IsEs();
    if (!g.meshProgram.Build("mesh", kMeshShaderSource, es, error) ||
        !g.quadProgram.Build("world quad", kWorldQuadShaderSource, es, error) ||
        !g.uiProgram.Build("interface", kUiShaderSource, es, error))
        return nullptr;

    const ShaderProgram& m = g.meshProgram;
    g.meshU = {m.Location("u_viewProj"), m.Location("u_vertexColors"), m.Location("u_color"),
               m.Location("u_texture"),  m.Location("u_useTexture"),   m.Location("u_lit"),
               m.Location("u_hasNormals"), m.Location("u_lightDir"), m.Location("u_lightColor"),
               m.Location("u_ambient"), m.Location("u_cameraPos")};
    g.quadU = {g.quadProgram.Location("u_viewProj"), g.quadProgram.Location("u_texture")};
    g.uiU = {g.uiProgram.Location("u_screenSize"), g.uiProgram.Location("u_texture")};

    glGenBuffers(1, &g.instanceVbo);
    glGenBuffers(1, &g.quadVbo);
    glGenBuffers(1, &g.uiVbo);
    glGenBuffers(1, &g.quadIbo);

    glGenVertexArrays(1, &g.quadVao);
    glBindVertexArray(g.quadVao);
    // Bound before the attribute pointers, because each pointer records the array buffer bound at
    // that moment.
    glBindBuffer(GL_ARRAY_BUFFER, g.quadVbo);
    GLsizei qs = sizeof(WorldQuadVertex);
    glEnableVertexAttribArray(kQuadPosition);
    glVertexAttribPointer(kQuadPosition, 3, GL_FLOAT, GL_FALSE, qs, Offset(offsetof(WorldQuadVertex, x)));
    glEnableVertexAttribArray(kQuadUv);
    glVertexAttribPointer(kQuadUv, 2, GL_FLOAT, GL_FALSE, qs, Offset(offsetof(WorldQuadVertex, u)));
    glEnableVertexAttribArray(kQuadColor);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(kQuadColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, qs, Offset(offsetof(WorldQuadVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);

    glGenVertexArrays(1, &g.uiVao);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    GLsizei us = sizeof(UiVertex);
    struct {
        GLuint location;
        GLint size;
        GLenum type;
        GLboolean normalized;
        size_t offset;
    } uiAttributes[] = {
        {kUiPosition, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, x)},
        {kUiUv, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, u)},
        {kUiColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, r)},
        {kUiLocal, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, localX)},
        {kUiSize, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, width)},
        {kUiParams, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, shade)},
        {kUiBorderColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, br)},
    };
    for (const auto& a : uiAttributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalized, us, Offset(a.offset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.quadIbo);
    // Unbound so that later element buffer bindings do not alter the interface array.
    glBindVertexArray(0);
    g.EnsureQuadIndices(1024);

    // Meshes without joints leave the joint attribute disabled, so it reads this constant.
    glVertexAttrib4f(kMeshJoint, 0.0f, 0.0f, 0.0f, 0.0f);

    r->white_ = MakeWhiteTexture();
    r->softCircle_ = MakeSoftCircleTexture(64);
    // Reserved up front so that ordinary frames seldom allocate; larger frames still grow the
    // vectors.
    r->frameInstances_.reserve(1024);
    r->commands_.reserve(1024);
    r->order_.reserve(1024);
    r->opaqueDraws_.reserve(1024);
    r->transparentDraws_.reserve(256);
    r->gpuInstances_.reserve(1024 * kFloatsPerInstance);

    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up the renderer";
        return nullptr;
    }
    return r;
}

// The context must still exist and is made current first, or the deletes would act on whichever
// context is current.
Renderer::~Renderer() {
    context_.MakeCurrent();
    Gpu& g = *gpu_;
    g.tables.DestroyAll();
    GLuint buffers[] = {g.instanceVbo, g.quadVbo, g.uiVbo, g.quadIbo};
    glDeleteBuffers(4, buffers);
    GLuint arrays[] = {g.quadVao, g.uiVao};
    glDeleteVertexArrays(2, arrays);
    for (GLsync& fence : g.framesInFlight)
        if (fence) glDeleteSync(fence);
}

// Starts recording: takes the viewport and camera for the whole frame, clears the target and
// empties the previous frame's lists. The camera has to be known here because mesh depths and
// world quads are worked out from it as draws are recorded.
void Renderer::BeginFrame(const PerspectiveCamera& camera, Color clearColor) {
    int w = 0, h = 0;
    context_.DrawableSize(&w, &h);
    viewport_ = {static_cast<float>(w), static_cast<float>(h)};
    camera_ = camera;
    viewProjection_ = CameraViewProjectionMatrix(camera, viewport_);
    ++frame_;
    inFrame_ = true;

    glViewport(0, 0, w, h);
    // glClear obeys the scissor box and the write masks, so they are reset first or parts of the
    // old picture or depth could remain.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    frameInstances_.clear();
    commands_.clear();
    worldQuads_.Begin(camera);
    ui_.Clear();
    // Upload and prewarm counts run on across frames; the other statistics restart at zero.
    RenderStats kept = stats_;
    stats_ = {};
    stats_.meshUploads = kept.meshUploads;
    stats_.textureUploads = kept.textureUploads;
    stats_.prewarms = kept.prewarms;
}

namespace {

// A small square facing a camera that looks along +z from the origin.
void MakeWarmQuad(MeshData& m, bool joints) {
    m.Clear();
    m.vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m.colors.assign(4, Color{1, 1, 1, 1});
    // Clockwise from the bottom left as the camera sees it, matching the front-face rule in
    // DrawMeshPass, so culling does not drop the quad.
    m.triangles = {0, 1, 2, 0, 2, 3};
    m.RecalculateNormals();
    if (joints) {
        m.joints = {1, 1, 0, 0};
        m.jointPivots = {Vector3{}};
    }
}

}  // namespace

// Renders one small frame that uses each given texture with the main combinations of mesh, blend
// and culling, so uploads and first-use work happen before play. It runs its own BeginFrame and
// EndFrame, which is why it is refused inside a frame, and it does not present the result. The
// white and soft-circle fallbacks need no entry in the list.
void Renderer::Prewarm(const std::vector<const Texture*>& textures) {
    if (inFrame_) {
        LogRenderError("Prewarm inside a frame is ignored");
        return;
    }
    if (warmQuad_.Empty()) MakeWarmQuad(warmQuad_, false);
    if (warmJointQuad_.Empty()) MakeWarmQuad(warmJointQuad_, true);
    PerspectiveCamera camera;
    BeginFrame(camera, Color{0, 0, 0, 1});
    const uint32_t meshUploads = stats_.meshUploads;   // the two quads are the warm-up's own
    std::vector<const Texture*> all(textures);
    all.push_back(nullptr);   // plain colour
    for (const Texture* texture : all) {
        // A few pixels each: enough to go through every stage, too small to cost filling.
        Matrix4 model = Matrix4::TRS({0, 0, 4}, Quaternion::Identity(), {0.02f, 0.02f, 0.02f});
        // Kinds are 0 opaque, 1 opaque and double-sided, 2 transparent with alpha blending, 3
        // transparent and additive. Each is drawn with the plain and the jointed quad.
        for (int kind = 0; kind < 4; ++kind) {
            Material m;
            m.texture = texture;
            m.transparent = kind >= 2;
            m.doubleSided = kind == 1;
            m.blend = kind == 3 ? BlendMode::Additive : BlendMode::Alpha;
            DrawMesh(warmQuad_, warmQuadHandle_, model, m);
            DrawMesh(warmJointQuad_, warmJointQuadHandle_, model, m);
        }
        for (BlendMode blend : {BlendMode::Alpha, BlendMode::Additive}) {
            WorldSprite sprite;
            sprite.position = {0, 0, 4};
            sprite.size = {0.02f, 0.02f};
            sprite.texture = texture;
            sprite.blend = blend;
            DrawSprite(sprite);
        }
        UiImage image;
        image.rect = {0, 0, 4, 4};
        image.texture = texture;
        ui_.DrawImage(image);
    }
    EndFrame();
    stats_.meshUploads = meshUploads;
    ++stats_.prewarms;
}

// The instances must already be in frameInstances_, as the first one is read here. Depth is the
// distance along the camera's forward axis to that instance's origin, so an instanced transparent
// group is sorted as a whole by its first member.
void Renderer::AddMeshCommand(uint32_t meshSlot, const Material& material, uint32_t firstInstance, uint32_t count,
                              bool mirrored) {
    const Matrix4& model = frameInstances_[firstInstance].model;
    Vector3 position{model.m[12], model.m[13], model.m[14]};
    Vector3 forward = camera_.rotation.Normalized() * Vector3::Forward();
    float depth = Vector3::Dot(position - camera_.position, forward);
    commands_.push_back({meshSlot, material, firstInstance, count, mirrored, depth});
}

void Renderer::DrawMesh(const MeshData& mesh, GpuHandle& handle, const Matrix4& model, const Material& material) {
    DrawMesh(mesh, handle, MeshInstance(model, Color{1, 1, 1, 1}), material);
}

void Renderer::DrawMesh(const MeshData& mesh, GpuHandle& handle, const MeshInstance& instance,
                        const Material& material) {
    if (!inFrame_) {
        LogRenderError("DrawMesh outside BeginFrame/EndFrame is ignored");
        return;
    }
    if (mesh.Empty()) return;
    // Uploads the mesh if needed and marks it used in this frame. Slot 0 means there is nothing to
    // draw, so the command is dropped before an instance is stored.
    uint32_t slot = gpu_->tables.UseMesh(mesh, handle, frame_, &stats_.meshUploads);
    if (slot == 0) return;
    frameInstances_.push_back(instance);
    // A negative determinant means the model mirrors: a scale of (-1, 1, 1) gives -1 and turns
    // clockwise triangles counter-clockwise.
    AddMeshCommand(slot, material, static_cast<uint32_t>(frameInstances_.size() - 1), 1,
                   instance.model.Determinant3x3() < 0.0f);
}

void Renderer::DrawMeshInstanced(const MeshData& mesh, GpuHandle& handle, const MeshInstance* instances, size_t count,
                                 const Material& material) {
    if (!inFrame_) {
        LogRenderError("DrawMeshInstanced outside BeginFrame/EndFrame is ignored");
        return;
    }
    if (mesh.Empty() || count == 0 || instances == nullptr) return;
    uint32_t slot = gpu_->tables.UseMesh(mesh, handle, frame_, &stats_.meshUploads);
    if (slot == 0) return;
    // Mirrored instances wind the other way, so they go into a draw of their own.
    for (int pass = 0; pass < 2; ++pass) {
        bool mirrored = pass == 1;
        // Each pass appends one contiguous run, because a command can only name a first instance
        // and a count. Five instances with two mirrored become runs of 3 and 2.
        uint32_t first = static_cast<uint32_t>(frameInstances_.size());
        for (size_t i = 0; i < count; ++i)
            if ((instances[i].model.Determinant3x3() < 0.0f) == mirrored) frameInstances_.push_back(instances[i]);
        uint32_t n = static_cast<uint32_t>(frameInstances_.size()) - first;
        if (n > 0) AddMeshCommand(slot, material, first, n, mirrored);
    }
}

void Renderer::DrawParticles(const ParticleEffect& particles, const Texture* texture) {
    worldQuads_.AddParticles(particles, texture ? texture : &softCircle_);
}

// Turns the recorded commands into draws. Instance data is copied in draw order, so each draw's
// instances lie side by side in gpuInstances_ and can be addressed by first index and count.
void Renderer::BuildDrawCalls() {
    order_.clear();
    opaqueDraws_.clear();
    transparentDraws_.clear();
    gpuInstances_.clear();
    // Writes exactly kFloatsPerInstance floats per instance; instanceCount divides by that number,
    // so a missing or extra value would shift the instances after it.
    auto appendInstances = [this](const MeshCommand& c) {
        for (uint32_t i = 0; i < c.instanceCount; ++i) {
            const MeshInstance& inst = frameInstances_[c.firstInstance + i];
            gpuInstances_.insert(gpuInstances_.end(), inst.model.m, inst.model.m + 16);
            gpuInstances_.push_back(inst.color.r);
            gpuInstances_.push_back(inst.color.g);
            gpuInstances_.push_back(inst.color.b);
            gpuInstances_.push_back(inst.color.a);
            for (const Quaternion& q : inst.joints) {
                gpuInstances_.push_back(q.x);
                gpuInstances_.push_back(q.y);
                gpuInstances_.push_back(q.z);
                gpuInstances_.push_back(q.w);
            }
        }
    };
    auto instanceCount = [this]() { return static_cast<uint32_t>(gpuInstances_.size() / kFloatsPerInstance); };

    // Opaque: grouped by mesh and texture so repeats of the same mesh and material merge
    // into one instanced draw.
    for (uint32_t i = 0; i < commands_.size(); ++i)
        if (!commands_[i].material.transparent) order_.push_back(i);
    // The command index comes last in the key, so ties keep the order of submission and the result
    // does not vary between frames with the same commands.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const MeshCommand& x = commands_[a];
        const MeshCommand& y = commands_[b];
        auto key = [](const MeshCommand& c, uint32_t i) {
            const Material& m = c.material;
            return std::make_tuple(c.meshSlot, reinterpret_cast<uintptr_t>(m.texture), c.mirrored, m.lit,
                                   m.vertexColors, m.doubleSided, m.color.r, m.color.g, m.color.b, m.color.a, i);
        };
        return key(x, a) < key(y, b);
    });
    for (uint32_t index : order_) {
        const MeshCommand& c = commands_[index];
        if (!opaqueDraws_.empty()) {
            DrawCall& last = opaqueDraws_.back();
            const MeshCommand& lc = commands_[last.command];
            // The full material is compared, not just the sort key, so a difference the key leaves
            // out splits a draw instead of using the wrong material. Merging works because the
            // previous draw's instances are the last ones in the buffer: three equal cubes give
            // one draw of 3.
            if (last.meshSlot == c.meshSlot && last.mirrored == c.mirrored && lc.material == c.material) {
                appendInstances(c);
                last.instanceCount += c.instanceCount;
                continue;
            }
        }
        uint32_t first = instanceCount();
        appendInstances(c);
        opaqueDraws_.push_back({index, c.meshSlot, first, c.instanceCount, c.mirrored});
    }

    order_.clear();
    for (uint32_t i = 0; i < commands_.size(); ++i)
        if (commands_[i].material.transparent) order_.push_back(i);
    // Farthest first, so nearer surfaces blend over what lies behind them: depth 10 is drawn
    // before depth 5. These draws are not merged, which leaves this order intact.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        if (commands_[a].depth != commands_[b].depth) return commands_[a].depth > commands_[b].depth;
        return a < b;
    });
    for (uint32_t index : order_) {
        const MeshCommand& c = commands_[index];
        uint32_t first = instanceCount();
        appendInstances(c);
        transparentDraws_.push_back({index, c.meshSlot, first, c.instanceCount, c.mirrored});
    }
}

// Draws one list built by BuildDrawCalls. The instance buffer must have been filled first, and the
// two passes differ in depth writes and blending.
void Renderer::DrawMeshPass(const std::vector<DrawCall>& draws, bool transparent) {
    if (draws.empty()) return;
    Gpu& g = *gpu_;
    g.meshProgram.Use();
    glUniformMatrix4fv(g.meshU.viewProj, 1, GL_FALSE, viewProjection_.m);
    // The shader gets the direction towards the light, the opposite of the way it shines. A zero
    // direction becomes straight up so the shader never receives a zero vector.
    Vector3 toLight = (-lighting_.direction).Normalized();
    if (toLight.SqrMagnitude() == 0.0f) toLight = Vector3::Up();
    glUniform3f(g.meshU.lightDir, toLight.x, toLight.y, toLight.z);
    float k = lighting_.intensity;
    glUniform3f(g.meshU.lightColor, lighting_.color.r * k, lighting_.color.g * k, lighting_.color.b * k);
    glUniform3f(g.meshU.ambient, lighting_.ambient.r, lighting_.ambient.g, lighting_.ambient.b);
    glUniform3f(g.meshU.cameraPos, camera_.position.x, camera_.position.y, camera_.position.z);
    glUniform1i(g.meshU.texture, 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent meshes are hidden by opaque ones but write no depth, so they cannot hide each
    // other.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    glCullFace(GL_BACK);
    if (transparent) glEnable(GL_BLEND); else glDisable(GL_BLEND);

    // Must be bound during the loop, since the instance attribute pointers set there record it.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    // Material uniforms are set again only when the material changes. The pointer refers into
    // commands_, which does not change during the pass.
    const Material* bound = nullptr;
    int cullState = -1;   // unknown
    for (const DrawCall& d : draws) {
        const Material& mat = commands_[d.command].material;
        const GpuTables::MeshEntry& mesh = g.tables.Mesh(d.meshSlot);
        if (!bound || *bound != mat) {
            glUniform4f(g.meshU.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            glUniform1f(g.meshU.lit, mat.lit ? 1.0f : 0.0f);
            glUniform1f(g.meshU.vertexColors, mat.vertexColors ? 1.0f : 0.0f);
            glUniform1f(g.meshU.useTexture, mat.texture ? 1.0f : 0.0f);
            // A material without a texture still gets the white one bound, so the sampler has
            // something valid to read.
            glBindTexture(GL_TEXTURE_2D, g.tables.UseTexture(mat.texture ? mat.texture : &white_, frame_,
                                                             &stats_.textureUploads));
            if (transparent) SetBlend(mat.blend);
            bound = &mat;
        }
        // Set for each draw because it depends on the mesh, which can change while the material
        // stays the same.
        glUniform1f(g.meshU.hasNormals, mesh.hasNormals ? 1.0f : 0.0f);
        int cull = mat.doubleSided ? 0 : 1;
        if (cull != cullState) {
            if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
            cullState = cull;
        }
        // Game meshes wind clockwise seen from the front, and the projection keeps screen x
        // and y as they are, so fronts stay clockwise on screen unless the model is mirrored.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);

        glBindVertexArray(mesh.vao);
        // The instance pointers are moved for each draw so that instance 0 in GL is this draw's
        // first one; with firstInstance 3 they start three strides into the buffer.
        size_t base = static_cast<size_t>(d.firstInstance) * kFloatsPerInstance * sizeof(float);
        GLsizei stride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
        for (unsigned c = 0; c < 4; ++c)
            glVertexAttribPointer(kMeshModel0 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + c * 4 * sizeof(float)));
        glVertexAttribPointer(kMeshInstanceColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + 16 * sizeof(float)));
        for (unsigned j = 0; j < kMaxMeshJoints; ++j)
            glVertexAttribPointer(kMeshJointRotation0 + j, 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + (20 + j * 4) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(d.instanceCount));
        ++stats_.drawCalls;
        stats_.triangles += static_cast<uint32_t>(mesh.indexCount / 3) * d.instanceCount;
        stats_.meshInstances += d.instanceCount;
    }
    glBindVertexArray(0);
}

void Renderer::DrawWorldQuads() {
    const auto& vertices = worldQuads_.Vertices();
    if (vertices.empty()) return;
    Gpu& g = *gpu_;
    // Before the vertex array is bound, because growing the indices leaves none bound.
    g.EnsureQuadIndices(worldQuads_.QuadCount());
    StreamBuffer(GL_ARRAY_BUFFER, g.quadVbo, &g.quadVboCapacity, vertices.data(),
                 vertices.size() * sizeof(WorldQuadVertex));
    g.quadProgram.Use();
    glUniformMatrix4fv(g.quadU.viewProj, 1, GL_FALSE, viewProjection_.m);
    glUniform1i(g.quadU.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Quads are tested against the scene's depth but do not write it, so overlapping particles do
    // not cut holes in each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Decals lie exactly on the ground: pull them forward in depth so they never flicker.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(g.quadVao);
    for (const WorldQuadBatch& b : worldQuads_.Batches()) {
        glBindTexture(GL_TEXTURE_2D, g.tables.UseTexture(b.texture ? b.texture : &white_, frame_,
                                                         &stats_.textureUploads));
        SetBlend(b.blend);
        // Six indices of four bytes per quad: a batch starting at quad 10 begins 240 bytes into
        // the index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    stats_.worldQuads = worldQuads_.QuadCount();
}

void Renderer::DrawUi() {
    const auto& vertices = ui_.Vertices();
    if (vertices.empty()) return;
    Gpu& g = *gpu_;
    g.EnsureQuadIndices(ui_.QuadCount());
    StreamBuffer(GL_ARRAY_BUFFER, g.uiVbo, &g.uiVboCapacity, vertices.data(), vertices.size() * sizeof(UiVertex));
    g.uiProgram.Use();
    // Kept at 1 or more, so a window with no area does not hand the shader a zero size.
    glUniform2f(g.uiU.screenSize, std::max(1.0f, viewport_.x), std::max(1.0f, viewport_.y));
    glUniform1i(g.uiU.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    // With no depth test the batches cover each other in list order, later over earlier, and lie
    // on top of the scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    SetBlend(BlendMode::Alpha);
    glBindVertexArray(g.uiVao);
    for (const UiBatch& b : ui_.Batches()) {
        glBindTexture(GL_TEXTURE_2D, g.tables.UseTexture(b.texture ? b.texture : &white_, frame_,
                                                         &stats_.textureUploads));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       Offset(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    stats_.uiQuads = ui_.QuadCount();
}

// Closes recording and issues the frame's draws; without a matching BeginFrame it does nothing.
// Instances are uploaded before the mesh passes that read them, and blended layers come after the
// opaque meshes whose colour and depth they need.
void Renderer::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    Gpu& g = *gpu_;
    BuildDrawCalls();
    StreamBuffer(GL_ARRAY_BUFFER, g.instanceVbo, &g.instanceCapacity, gpuInstances_.data(),
                 gpuInstances_.size() * sizeof(float));
    DrawMeshPass(opaqueDraws_, false);
    DrawMeshPass(transparentDraws_, true);
    DrawWorldQuads();
    DrawUi();
    // The transparent passes leave depth writes off and blending on, so both are put back for
    // whatever uses the context next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    GLenum err = glGetError();
    // Limited to five reports, so an error that repeats in each frame does not flood the log.
    if (err != GL_NO_ERROR && g.errorReports < 5) {
        ++g.errorReports;
        LogRenderError("GL error 0x%x in frame %llu", err, static_cast<unsigned long long>(frame_));
    }
    // Looks for unused GPU copies every 60th frame, not in each one.
    if (frame_ % kEvictionCheckInterval == 0) g.tables.EvictUnused(frame_, options_.evictUnusedAfterFrames);
}

// Reads the frame as tightly packed RGBA with the top row first. Call it after EndFrame and before
// Present, because a swap may leave the back buffer's contents undefined.
bool Renderer::ReadPixels(std::vector<uint8_t>* rgba, int* width, int* height) {
    int w = 0, h = 0;
    context_.DrawableSize(&w, &h);
    if (w <= 0 || h <= 0 || !rgba) return false;
    size_t row = static_cast<size_t>(w) * 4;
    rgba->resize(row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    // GL's rows run bottom to top; flip in place, and make the picture opaque.
    std::vector<uint8_t>& px = *rgba;
    // Half the rows are enough, as each swap settles two: with 5 rows, 0 swaps with 4 and 1 with
    // 3, and the middle row stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(px.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)),
                         px.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y + 1)),
                         px.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(h - 1 - y)));
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (width) *width = w;
    if (height) *height = h;
    return glGetError() == GL_NO_ERROR;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(&rgba, &w, &h)) {
        LogRenderError("could not read the frame back for %s", path.c_str());
        return false;
    }
    return WritePng(path, w, h, rgba);
}

size_t Renderer::GpuTextures() const { return gpu_->tables.LiveTextures(); }

void Renderer::Finish() { glFinish(); }

// The fence is placed after the swap, so it also covers the frame just handed over.
void Renderer::Present() {
    glFlush();
    context_.SwapBuffers();
    WaitForOldFrames();
}

void Renderer::WaitForOldFrames() {
    // A browser only moves fences on between tasks, so waiting inside one would never end;
    // its own frame pacing already holds the game back.
#ifndef __EMSCRIPTEN__
    GLsync& slot = gpu_->framesInFlight[presented_ % kMaxFramesInFlight];
    // With two slots, the sixth call (presented_ = 5) takes slot 1, which holds the fence from the
    // fourth. Waiting on it lets at most that many earlier frames remain unfinished. A slot is
    // null until its first use.
    if (slot) {
        // The driver may report a timeout on a long wait; the frame must be done regardless.
        constexpr GLuint64 kWaitNs = 1000000000ull;
        // Repeats only on a timeout, so a failed wait also ends the loop. The flush flag makes
        // sure the fence reaches the GPU, without which it might never signal.
        while (glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitNs) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(slot);
    }
    // Marks the end of the commands issued so far, for the call that next comes round to this
    // slot.
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    ++presented_;
#endif
}

void Renderer::ReleaseMesh(GpuHandle& handle) { gpu_->tables.ReleaseMesh(handle); }

void Renderer::ReleaseTexture(const Texture& texture) { gpu_->tables.ReleaseTexture(texture); }

}  // namespace rollway::render
