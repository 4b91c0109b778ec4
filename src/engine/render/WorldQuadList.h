#pragma once
// The frame's world-space quads (sprites and particles), in submission order, grouped
// into batches that share a texture and blend mode. CPU only; the renderer draws it.
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/WorldSprite.h"
#include "platform/CameraMath.h"

namespace rollway::render {

class ParticleEffect;

struct WorldQuadVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

struct WorldQuadBatch {
    const Texture* texture;   // null: white
    BlendMode blend;
    uint32_t firstQuad;
    uint32_t quadCount;
};

class WorldQuadList {
public:
    // Starts a new frame; billboards face this camera.
    void Begin(const PerspectiveCamera& camera);

    void AddSprite(const WorldSprite& sprite);
    void AddParticles(const ParticleEffect& particles, const Texture* texture);
    // One particle: a camera-facing square of `size`, or, when lengthScale or speedScale is
    // positive and it moves, a quad along its velocity size * lengthScale + speed * speedScale long,
    // centred on the particle. A trailing particle's quad instead ends at the particle and
    // runs back against its motion, lengthScale world units long (size wide).
    void AddParticle(Vector3 position, Vector3 velocity, float size, Color color, float lengthScale,
                     float speedScale, const Texture* texture, BlendMode blend, bool trailing = false);
    // A quad from its centre and half-extent vectors; halfUp points towards the picture's top.
    void AddQuad(Vector3 center, Vector3 halfRight, Vector3 halfUp, const UvRect& uv, Color color,
                 const Texture* texture, BlendMode blend);

    const std::vector<WorldQuadVertex>& Vertices() const { return vertices_; }
    const std::vector<WorldQuadBatch>& Batches() const { return batches_; }
    uint32_t QuadCount() const { return static_cast<uint32_t>(vertices_.size() / 4); }

private:
    void StartQuad(const Texture* texture, BlendMode blend);

    std::vector<WorldQuadVertex> vertices_;
    std::vector<WorldQuadBatch> batches_;
    Vector3 cameraPosition_;
    Vector3 cameraRight_{1, 0, 0};
    Vector3 cameraUp_{0, 1, 0};
    Vector3 cameraForward_{0, 0, 1};
};

}  // namespace rollway::render
