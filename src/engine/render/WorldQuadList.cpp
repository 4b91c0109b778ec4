/*
 * Builds camera-facing, flat and freely oriented quads on the CPU and groups consecutive ones into
 * batches. Begin has to run first in a frame: it empties both lists and stores the camera axes
 * that billboards and particles are built from. Sprites and particles are then reduced to a centre
 * and two half-extent vectors and passed to AddQuad, which opens or extends a batch before writing
 * four vertices.
 */
#include "engine/render/WorldQuadList.h"

#include "engine/render/ParticleEffect.h"

namespace rollway::render {

void WorldQuadList::Begin(const PerspectiveCamera& camera) {
    vertices_.clear();
    batches_.clear();
    Quaternion r = camera.rotation.Normalized();
    cameraPosition_ = camera.position;
    cameraRight_ = r * Vector3::Right();
    cameraUp_ = r * Vector3::Up();
    cameraForward_ = r * Vector3::Forward();
}

void WorldQuadList::StartQuad(const Texture* texture, BlendMode blend) {
    // Compares with the last batch alone, so drawing order survives: textures A, B, A give three
    // batches. QuadCount() comes from the vertices, so this must run before the new quad's are
    // pushed: with 8 stored, firstQuad is 2.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend)
        batches_.push_back({texture, blend, QuadCount(), 0});
    ++batches_.back().quadCount;
}

void WorldQuadList::AddQuad(Vector3 center, Vector3 halfRight, Vector3 halfUp, const UvRect& uv, Color color,
                            const Texture* texture, BlendMode blend) {
    StartQuad(texture, blend);
    uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
    auto push = [&](Vector3 p, float u, float v) { vertices_.push_back({p.x, p.y, p.z, u, v, r, g, b, a}); };
    push(center - halfRight + halfUp, uv.u0, uv.v0);   // top-left
    push(center + halfRight + halfUp, uv.u1, uv.v0);   // top-right
    push(center + halfRight - halfUp, uv.u1, uv.v1);   // bottom-right
    push(center - halfRight - halfUp, uv.u0, uv.v1);   // bottom-left
}

void WorldQuadList::AddSprite(const WorldSprite& s) {
    Vector3 right, up;
    switch (s.facing) {
        case SpriteFacing::Billboard: {
            Quaternion spin = Quaternion::AngleAxis(s.rotation, cameraForward_);
            right = spin * cameraRight_;
            up = spin * cameraUp_;
            break;
        }
        case SpriteFacing::Ground: {
            Quaternion spin = Quaternion::AngleAxis(s.rotation, Vector3::Up());
            right = spin * Vector3::Right();
            up = spin * Vector3::Forward();
            break;
        }
        case SpriteFacing::Oriented: {
            // The sprite's own rotation is applied first, about its local forward axis, and the
            // orientation then places the turned quad in the world.
            Quaternion q = s.orientation.Normalized() * Quaternion::AngleAxis(s.rotation, Vector3::Forward());
            right = q * Vector3::Right();
            up = q * Vector3::Up();
            break;
        }
    }
    Vector3 halfRight = right * (s.size.x * 0.5f);
    Vector3 halfUp = up * (s.size.y * 0.5f);
    // Move from the pivot to the centre.
    Vector3 center = s.position + right * ((0.5f - s.pivot.x) * s.size.x) + up * ((0.5f - s.pivot.y) * s.size.y);
    // With pivot (0.5, 0) and size (1, 2) the centre lies one unit along up from the position, so
    // the bottom edge rests on it.
    AddQuad(center, halfRight, halfUp, s.uv, s.color, s.texture, s.blend);
}

void WorldQuadList::AddParticle(Vector3 position, Vector3 velocity, float size, Color color, float lengthScale,
                                float speedScale, const Texture* texture, BlendMode blend, bool trailing) {
    static const UvRect kWholePicture;
    float speed = velocity.Magnitude();
    // The speed limit keeps the division below away from zero; a slower particle is drawn as a
    // plain square.
    if ((lengthScale > 0.0f || speedScale > 0.0f) && speed > 1e-4f) {
        Vector3 along = velocity / speed;
        // Perpendicular to both the motion and the line to the camera, so the stretched quad turns
        // about its motion to show its width.
        Vector3 side = Vector3::Cross(along, cameraPosition_ - position).Normalized();
        // Motion straight towards or away from the camera leaves no perpendicular to use, so the
        // camera's right axis stands in.
        if (side.SqrMagnitude() == 0.0f) side = cameraRight_;
        if (trailing) {
            const float length = lengthScale + speed * speedScale;
            AddQuad(position - along * (length * 0.5f), side * (size * 0.5f), along * (length * 0.5f), kWholePicture,
                    color, texture, blend);
            return;
        }
        // Size 0.5, lengthScale 2, speed 4 and speedScale 0.25 give 1 + 1 = 2 units.
        float length = size * lengthScale + speed * speedScale;
        AddQuad(position, side * (size * 0.5f), along * (length * 0.5f), kWholePicture, color, texture, blend);
    } else {
        AddQuad(position, cameraRight_ * (size * 0.5f), cameraUp_ * (size * 0.5f), kWholePicture, color, texture,
                blend);
    }
}

void WorldQuadList::AddParticles(const ParticleEffect& effect, const Texture* texture) {
    const ParticleSettings& s = effect.Settings();
    for (int i = 0; i < effect.ParticleCount(); ++i) {
        const Particle& p = effect.ParticleAt(i);
        AddParticle(p.position, p.velocity, effect.SizeOf(p), effect.ColorOf(p), s.lengthScale, s.speedScale, texture,
                    s.blend);
    }
}

}  // namespace rollway::render
