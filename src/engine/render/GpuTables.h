#pragma once
// The renderer's GPU copies of meshes and textures, found through the GpuHandle each
// owner carries (no searching), uploaded again when the source's version changes.
// Engine-internal; needs a current GL context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GpuHandle.h"
#include "engine/render/Texture.h"
#include "platform/MeshData.h"

namespace rollway::render {

class GpuTables {
public:
    struct MeshEntry {
        uint32_t stamp = 0;           // 0: free
        const MeshData* source = nullptr;
        // What the upload was made from: a changed version, size or buffer means new data
        // (a MeshData assigned over keeps its address and may carry an equal version).
        uint32_t version = 0;
        size_t vertexCount = 0, sourceIndexCount = 0;
        const void* vertexData = nullptr;
        const void* indexData = nullptr;
        bool uploaded = false;
        bool valid = false;           // the last upload passed the checks
        bool hasNormals = false;
        unsigned vao = 0, vbo = 0, ibo = 0;
        unsigned jointVbo = 0;        // made for meshes with joints only
        int indexCount = 0;
        uint64_t lastUsedFrame = 0;
    };
    struct TextureEntry {
        uint32_t stamp = 0;
        const Texture* source = nullptr;
        std::weak_ptr<const char> life;   // the source's
        uint32_t version = 0;
        bool uploaded = false;
        unsigned id = 0;
        uint64_t lastUsedFrame = 0;
    };

    GpuTables() = default;
    GpuTables(const GpuTables&) = delete;
    GpuTables& operator=(const GpuTables&) = delete;
    ~GpuTables() = default;   // DestroyAll() must run while the context is alive

    // Slot (1-based) of the mesh's GPU copy, uploading it when new or changed; 0 when the
    // mesh data is invalid (logged once per version).
    uint32_t UseMesh(const MeshData& mesh, GpuHandle& handle, uint64_t frame, uint32_t* uploads);
    const MeshEntry& Mesh(uint32_t slot) const { return meshes_[slot - 1]; }
    // GL texture name, uploading when new or changed.
    unsigned UseTexture(const Texture* texture, uint64_t frame, uint32_t* uploads);

    void ReleaseMesh(GpuHandle& handle);
    void ReleaseTexture(const Texture& texture);
    // Frees meshes not drawn for unusedFrames frames (drawn again, they upload again) and
    // the textures whose Texture object is gone. A live texture is never freed here: its
    // next draw would have to upload it in the middle of play.
    void EvictUnused(uint64_t frame, uint32_t unusedFrames);
    size_t LiveTextures() const;
    void DestroyAll();

private:
    bool UploadMesh(MeshEntry& entry, const MeshData& mesh);
    void UploadJoints(MeshEntry& entry, const MeshData& mesh, unsigned usage);
    void UploadTexture(TextureEntry& entry, const Texture& texture);
    void UploadMipmaps(const Texture& texture);
    void FreeMesh(uint32_t slot);
    void FreeTexture(uint32_t slot);

    std::vector<MeshEntry> meshes_;
    std::vector<uint32_t> freeMeshes_;
    std::vector<TextureEntry> textures_;
    std::vector<uint32_t> freeTextures_;
    std::vector<uint8_t> staging_;   // interleaved vertices, reused between uploads
    std::vector<float> jointStaging_;
    std::vector<uint8_t> mipA_, mipB_;   // the level made last and the one before
};

}  // namespace rollway::render
