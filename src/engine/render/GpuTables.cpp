/*
 * Creates, refreshes and deletes the GL objects behind meshes and textures. UseMesh and UseTexture
 * follow the owner's handle to a table entry, take a slot when the handle matches none, and upload
 * only when the source differs from what the entry recorded. A non-zero stamp marks an entry as
 * taken; freeing resets it to 0 and puts the slot on a free list, so old handles stop matching
 * before the slot is reused. Apart from LiveTextures, the public methods here can issue GL
 * commands and need the context current.
 */
#include "engine/render/GpuTables.h"

#include <cstddef>

#include <stb_image_resize.h>

#include "engine/render/GlApi.h"
#include "engine/render/RenderLog.h"
#include "engine/render/ShaderSources.h"

namespace rollway::render {
namespace {

// Stamps are unique across every renderer of the process, so a handle left over from an
// earlier renderer can never match a slot of a later one.
uint32_t NextStamp() {
    static uint32_t next = 0;
    // Zero marks a free entry, so the counter steps over it when it wraps round.
    if (++next == 0) ++next;
    return next;
}

// Interleaved vertex as uploaded: position, normal, uv, colour.
struct PackedVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
};
// Eight floats take 32 bytes and the four colour bytes bring it to 36, with no padding.
static_assert(sizeof(PackedVertex) == 36, "vertex layout must match the attribute pointers");

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

template <class Entry>
Entry* Lookup(std::vector<Entry>& entries, const GpuHandle& handle, const void* source) {
    // The source must match as well as the stamp, so a handle copied along with its owner finds
    // nothing and the copy gets an entry of its own. The returned pointer is good only until the
    // table grows.
    if (handle.slot == 0 || handle.slot > entries.size()) return nullptr;
    Entry& e = entries[handle.slot - 1];
    return e.stamp != 0 && e.stamp == handle.stamp && e.source == source ? &e : nullptr;
}

template <class Entry>
uint32_t Allocate(std::vector<Entry>& entries, std::vector<uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    entries.emplace_back();
    return static_cast<uint32_t>(entries.size());
}

}  // namespace

uint32_t GpuTables::UseMesh(const MeshData& mesh, GpuHandle& handle, uint64_t frame, uint32_t* uploads) {
    MeshEntry* e = Lookup(meshes_, handle, &mesh);
    if (!e) {
        uint32_t slot = Allocate(meshes_, freeMeshes_);
        // Taken only after Allocate, which may move the entries when the vector grows.
        e = &meshes_[slot - 1];
        *e = MeshEntry{};
        e->stamp = NextStamp();
        e->source = &mesh;
        glGenVertexArrays(1, &e->vao);
        glGenBuffers(1, &e->vbo);
        glGenBuffers(1, &e->ibo);
        glBindVertexArray(e->vao);
        // glVertexAttribPointer remembers the buffer bound at the time of the call, so the vertex
        // buffer must be bound before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, e->vbo);
        GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(kMeshPosition);
        glVertexAttribPointer(kMeshPosition, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, px)));
        glEnableVertexAttribArray(kMeshNormal);
        glVertexAttribPointer(kMeshNormal, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, nx)));
        glEnableVertexAttribArray(kMeshUv);
        glVertexAttribPointer(kMeshUv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(PackedVertex, u)));
        glEnableVertexAttribArray(kMeshColor);
        glVertexAttribPointer(kMeshColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(PackedVertex, r)));
        // Per-instance model matrix, colour and joint rotations; their pointers are set at
        // each draw.
        for (unsigned a = kMeshModel0; a <= kMeshInstanceColor; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        for (unsigned a = kMeshJointRotation0; a < kMeshJointRotation0 + kMaxMeshJoints; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // The index buffer binding belongs to the vertex array, so it is made before the array is
        // unbound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e->ibo);
        glBindVertexArray(0);
        handle = {slot, e->stamp};
    }
    e->lastUsedFrame = frame;
    if (!e->uploaded || e->version != mesh.version || e->vertexCount != mesh.vertices.size() ||
        e->sourceIndexCount != mesh.triangles.size() || e->vertexData != mesh.vertices.data() ||
        e->indexData != mesh.triangles.data()) {
        // The fields below are recorded after a failed upload too, so broken data is checked and
        // logged once, not at each draw, until the source changes. The uploads counter includes
        // such attempts.
        e->valid = UploadMesh(*e, mesh);
        e->uploaded = true;
        e->version = mesh.version;
        e->vertexCount = mesh.vertices.size();
        e->sourceIndexCount = mesh.triangles.size();
        e->vertexData = mesh.vertices.data();
        e->indexData = mesh.triangles.data();
        if (uploads) ++*uploads;
    }
    return e->valid ? handle.slot : 0;
}

bool GpuTables::UploadMesh(MeshEntry& e, const MeshData& mesh) {
    size_t n = mesh.vertices.size();
    const auto& tris = mesh.triangles;
    if (n == 0 || tris.empty() || tris.size() % 3 != 0) {
        LogRenderError("mesh with %zu vertices and %zu indices is not a triangle list; not drawn", n, tris.size());
        return false;
    }
    // With 4 vertices the valid indices are 0 to 3; a larger one would make the GPU read past the
    // vertex buffer.
    for (uint32_t index : tris)
        if (index >= n) {
            LogRenderError("mesh index %u is past its %zu vertices; not drawn", index, n);
            return false;
        }
    // An optional array counts only when it has one element per vertex. Otherwise normals and uvs
    // become zero and colours white, which leaves a multiplied colour unchanged.
    bool hasUvs = mesh.uvs.size() == n;
    bool hasNormals = mesh.normals.size() == n;
    bool hasColors = mesh.colors.size() == n;
    if ((!mesh.uvs.empty() && !hasUvs) || (!mesh.normals.empty() && !hasNormals) || (!mesh.colors.empty() && !hasColors))
        LogRenderError("mesh attribute arrays do not match its %zu vertices; the mismatched ones are ignored", n);

    staging_.resize(n * sizeof(PackedVertex));
    auto* out = reinterpret_cast<PackedVertex*>(staging_.data());
    for (size_t i = 0; i < n; ++i) {
        PackedVertex& v = out[i];
        const Vector3& p = mesh.vertices[i];
        v.px = p.x; v.py = p.y; v.pz = p.z;
        Vector3 nrm = hasNormals ? mesh.normals[i] : Vector3{};
        v.nx = nrm.x; v.ny = nrm.y; v.nz = nrm.z;
        Vector2 uv = hasUvs ? mesh.uvs[i] : Vector2{};
        v.u = uv.x; v.v = uv.y;
        Color c = hasColors ? mesh.colors[i] : Color{1, 1, 1, 1};
        v.r = ToByte(c.r); v.g = ToByte(c.g); v.b = ToByte(c.b); v.a = ToByte(c.a);
    }
    GLenum usage = mesh.changesOften ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // The vertex array stays bound through UploadJoints, which switches an attribute of the bound
    // array on or off.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size()), staging_.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(uint32_t)), tris.data(), usage);
    UploadJoints(e, mesh, usage);
    glBindVertexArray(0);
    e.indexCount = static_cast<int>(tris.size());
    e.hasNormals = hasNormals;
    return true;
}

void GpuTables::UploadJoints(MeshEntry& e, const MeshData& mesh, unsigned usage) {
    size_t n = mesh.vertices.size();
    bool hasJoints = mesh.joints.size() == n && !mesh.jointPivots.empty();
    if (!mesh.joints.empty() && !hasJoints)
        LogRenderError("mesh joints do not match its %zu vertices or have no pivots; drawn without joints", n);
    if (!hasJoints) {
        // The disabled attribute reads the renderer's constant "no joint".
        glDisableVertexAttribArray(kMeshJoint);
        return;
    }
    jointStaging_.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        uint8_t joint = mesh.joints[i];
        // Joints count from 1: with two pivots, joint 2 reads jointPivots[1], while joint 3 is out
        // of range and is written as 0, no joint, with a zero pivot.
        bool known = joint >= 1 && joint <= kMaxMeshJoints && joint <= mesh.jointPivots.size();
        Vector3 pivot = known ? mesh.jointPivots[joint - 1] : Vector3{};
        float* out = &jointStaging_[i * 4];
        out[0] = pivot.x; out[1] = pivot.y; out[2] = pivot.z;
        out[3] = known ? static_cast<float>(joint) : 0.0f;
    }
    // Made at the first upload with joints and kept until FreeMesh, even if a later upload has
    // none.
    if (e.jointVbo == 0) glGenBuffers(1, &e.jointVbo);
    glBindBuffer(GL_ARRAY_BUFFER, e.jointVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(jointStaging_.size() * sizeof(float)), jointStaging_.data(),
                 usage);
    glEnableVertexAttribArray(kMeshJoint);
    glVertexAttribPointer(kMeshJoint, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
}

unsigned GpuTables::UseTexture(const Texture* texture, uint64_t frame, uint32_t* uploads) {
    if (!texture) return 0;
    GpuHandle& handle = texture->Gpu();
    TextureEntry* e = Lookup(textures_, handle, texture);
    if (!e) {
        uint32_t slot = Allocate(textures_, freeTextures_);
        e = &textures_[slot - 1];
        *e = TextureEntry{};
        e->stamp = NextStamp();
        e->source = texture;
        // Lets EvictUnused notice that the Texture is gone without following the source pointer,
        // which dangles by then.
        e->life = texture->Life();
        glGenTextures(1, &e->id);
        handle = {slot, e->stamp};
    }
    e->lastUsedFrame = frame;
    // Wrap and filter are sent together with the pixels, so a change to them reaches GL only with
    // a new version.
    if (!e->uploaded || e->version != texture->Version()) {
        UploadTexture(*e, *texture);
        e->uploaded = true;
        e->version = texture->Version();
        if (uploads) ++*uploads;
    }
    return e->id;
}

void GpuTables::UploadTexture(TextureEntry& e, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Rows are packed without padding. Under GL's default alignment of 4, an R8 picture 5 pixels
    // wide would be read as 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static const uint8_t kTransparent[4] = {0, 0, 0, 0};
    bool empty = t.Empty();
    bool r8 = t.Format() == TextureFormat::R8;
    GLsizei w = empty ? 1 : t.Width(), h = empty ? 1 : t.Height();
    const void* pixels = empty ? kTransparent : t.Pixels().data();
    // An empty texture becomes one transparent RGBA texel whatever its format, since kTransparent
    // holds four bytes.
    if (r8 && !empty)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    GLint mag = t.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = t.filter == TextureFilter::Nearest ? GL_NEAREST
                : t.filter == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                                                       : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    // A mipmapped minifying filter needs the whole chain of levels down to 1x1, or the texture is
    // incomplete; the single texel of an empty texture already is that chain.
    if (t.filter == TextureFilter::Mipmapped && !empty) UploadMipmaps(t);
}

// The smaller levels made here rather than by glGenerateMipmap: the software driver
// renders each level through a blit of its own, which took most of a level's loading
// frame (about 2 ms per picture), where filtering on the CPU takes a fraction of that.
void GpuTables::UploadMipmaps(const Texture& t) {
    // Relies on UploadTexture having bound the texture and set the unpack alignment to 1.
    const int channels = t.BytesPerPixel();
    GLenum internal = t.Format() == TextureFormat::R8 ? GL_R8 : GL_RGBA8;
    GLenum format = t.Format() == TextureFormat::R8 ? GL_RED : GL_RGBA;
    const uint8_t* source = t.Pixels().data();
    int w = t.Width(), h = t.Height();
    // Each side halves, rounding down, and stops at 1: 8x3 gives 4x1, 2x1 and 1x1.
    for (int level = 1; w > 1 || h > 1; ++level) {
        int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        // Each level is filtered from the one before, so two buffers take turns: level 1 goes to
        // mipA_, level 2 reads it and writes mipB_, level 3 overwrites mipA_. Writing into the
        // buffer being read would spoil the source.
        std::vector<uint8_t>& out = level % 2 ? mipA_ : mipB_;
        out.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * static_cast<size_t>(channels));
        stbir_resize_uint8_generic(source, w, h, 0, out.data(), nw, nh, 0, channels, STBIR_ALPHA_CHANNEL_NONE, 0,
                                   STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR, nullptr);
        glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internal), nw, nh, 0, format, GL_UNSIGNED_BYTE, out.data());
        source = out.data();
        w = nw;
        h = nh;
    }
}

void GpuTables::FreeMesh(uint32_t slot) {
    MeshEntry& e = meshes_[slot - 1];
    // Freeing a free slot does nothing; otherwise it would enter the free list twice and be given
    // to two meshes.
    if (e.stamp == 0) return;
    glDeleteVertexArrays(1, &e.vao);
    GLuint buffers[3] = {e.vbo, e.ibo, e.jointVbo};
    glDeleteBuffers(e.jointVbo ? 3 : 2, buffers);
    e = MeshEntry{};
    freeMeshes_.push_back(slot);
}

void GpuTables::FreeTexture(uint32_t slot) {
    TextureEntry& e = textures_[slot - 1];
    if (e.stamp == 0) return;
    glDeleteTextures(1, &e.id);
    e = TextureEntry{};
    freeTextures_.push_back(slot);
}

void GpuTables::ReleaseMesh(GpuHandle& handle) {
    // Only slot and stamp are checked, so this works after the mesh itself has died.
    if (handle.slot != 0 && handle.slot <= meshes_.size() && meshes_[handle.slot - 1].stamp == handle.stamp)
        FreeMesh(handle.slot);
    handle = {};
}

void GpuTables::ReleaseTexture(const Texture& texture) {
    GpuHandle& handle = texture.Gpu();
    if (Lookup(textures_, handle, &texture)) FreeTexture(handle.slot);
    handle = {};
}

void GpuTables::EvictUnused(uint64_t frame, uint32_t unusedFrames) {
    // An unusedFrames of 0 turns mesh eviction off, while textures are still swept. With 300, a
    // mesh last used in frame 100 is freed from frame 401 on.
    for (uint32_t slot = 1; unusedFrames > 0 && slot <= meshes_.size(); ++slot)
        if (meshes_[slot - 1].stamp != 0 && frame - meshes_[slot - 1].lastUsedFrame > unusedFrames) FreeMesh(slot);
    for (uint32_t slot = 1; slot <= textures_.size(); ++slot)
        if (textures_[slot - 1].stamp != 0 && textures_[slot - 1].life.expired()) FreeTexture(slot);
}

size_t GpuTables::LiveTextures() const {
    size_t n = 0;
    for (const TextureEntry& e : textures_) n += e.stamp != 0 ? 1 : 0;
    return n;
}

void GpuTables::DestroyAll() {
    for (uint32_t slot = 1; slot <= meshes_.size(); ++slot) FreeMesh(slot);
    for (uint32_t slot = 1; slot <= textures_.size(); ++slot) FreeTexture(slot);
    meshes_.clear();
    textures_.clear();
    // FreeMesh and FreeTexture have just filled the free lists; they must be emptied along with
    // the tables, or Allocate would hand out slots past the end.
    freeMeshes_.clear();
    freeTextures_.clear();
}

}  // namespace rollway::render
