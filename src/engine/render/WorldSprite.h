#pragma once
// A textured quad placed in the world: a camera-facing billboard, a decal lying on the
// ground, or a quad with its own orientation.
#include <cstdint>

#include "engine/render/Material.h"
#include "platform/Math.h"

namespace rollway::render {

enum class SpriteFacing : uint8_t {
    Billboard,   // faces the camera; rotation turns it in the screen plane
    Ground,      // lies in the x-z plane, width along x and height along z; rotation about +y
    Oriented,    // lies in the orientation's local x-y plane
};

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;   // v0 is the picture's top row
};

struct WorldSprite {
    Vector3 position;               // the pivot point in the world
    Vector2 size{1, 1};             // world units
    Vector2 pivot{0.5f, 0.5f};      // 0..1 across the quad; (0.5, 0) stands a billboard on its position
    float rotation = 0.0f;          // degrees
    Quaternion orientation;         // for SpriteFacing::Oriented
    SpriteFacing facing = SpriteFacing::Billboard;
    Color color{1, 1, 1, 1};
    const Texture* texture = nullptr;   // white when null
    UvRect uv;
    BlendMode blend = BlendMode::Alpha;
};

}  // namespace rollway::render
