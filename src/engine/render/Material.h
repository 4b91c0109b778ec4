#pragma once
// How a mesh is shaded, and the scene's light.
#include <cstdint>

#include "engine/render/Texture.h"
#include "platform/Math.h"
#include "platform/MeshData.h"

namespace rollway::render {

enum class BlendMode : uint8_t { Alpha, Additive };

struct Material {
    Color color{1, 1, 1, 1};
    const Texture* texture = nullptr;   // multiplied in when set (mesh UVs)
    bool lit = true;                    // directional light + ambient; otherwise the plain colour
    bool vertexColors = true;           // multiply by the mesh's colours when it has them
    bool transparent = false;           // blended after the opaque pass, back to front, no depth write
    bool doubleSided = false;
    BlendMode blend = BlendMode::Alpha; // for transparent materials

    bool operator==(const Material& o) const {
        return color == o.color && texture == o.texture && lit == o.lit && vertexColors == o.vertexColors &&
               transparent == o.transparent && doubleSided == o.doubleSided && blend == o.blend;
    }
    bool operator!=(const Material& o) const { return !(*this == o); }
};

// One copy of an instanced mesh; its colour multiplies the material colour. A mesh with
// joints turns joint k's vertices by joints[k - 1] about that joint's pivot.
struct MeshInstance {
    MeshInstance() = default;
    MeshInstance(const Matrix4& model_, Color color_) : model(model_), color(color_) {}
    Matrix4 model;
    Color color{1, 1, 1, 1};
    Quaternion joints[kMaxMeshJoints];
};

struct SceneLighting {
    Vector3 direction{-0.35f, -1.0f, 0.45f};   // where the light travels (world), need not be unit length
    Color color{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity = 0.85f;
    Color ambient{0.38f, 0.40f, 0.46f, 1.0f};
};

}  // namespace rollway::render
