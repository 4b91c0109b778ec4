/*
 * Paints the ground and road floor pictures texel by texel from a hash instead of loading them.
 * EnsureTerrainPictures registers only makers; when one runs, it fills an RGBA buffer and hands it
 * over under the picture's name. The colours depend on nothing but texel position and fixed seeds.
 */
#include "game/terrain/TerrainPictures.h"

#include <cstdint>
#include <vector>

#include "platform/Pictures.h"

namespace rollway {
namespace {

struct Rgb {
    float r, g, b;
};

// A small repeatable hash, so the pictures come out the same on every run.
float Noise(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so overflow here is harmless. The low 16 bits
    // divided by 65535 give a value from 0 to 1, both included.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

void Put(std::vector<uint8_t>& rgba, int width, int x, int y, Rgb c) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    // Values are clamped, then rounded to the nearest byte: 0.5 becomes 128. Tints above 1
    // therefore cannot wrap round to dark.
    auto byte = [](float v) { return static_cast<uint8_t>(v <= 0.0f ? 0 : (v >= 1.0f ? 255 : v * 255.0f + 0.5f)); };
    rgba[i] = byte(c.r);
    rgba[i + 1] = byte(c.g);
    rgba[i + 2] = byte(c.b);
    rgba[i + 3] = 255;
}

void RegisterGround() {
    // 9 x 16 blocks at 24 texels each, plus the rim.
    constexpr int kTile = 24, kWidth = 9 * kTile, kHeight = 16 * kTile, kRim = 3;
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    const Rgb earth{0.45f, 0.31f, 0.18f};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The rim lies inside the 216 by 384 texels, so it takes three texels off the outer
            // tiles.
            if (x < kRim || y < kRim || x >= kWidth - kRim || y >= kHeight - kRim) {
                const float n = 0.9f + 0.2f * Noise(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 7u);
                Put(rgba, kWidth, x, y, {earth.r * n, earth.g * n, earth.b * n});
                continue;
            }
            const bool lighter = ((x / kTile) + (y / kTile)) % 2 == 0;
            const float n = Noise(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 3u);
            // The noise factor runs from 0.88 to 1.12, so together with the checkerboard the tint
            // stays between about 0.84 and 1.16.
            const float tint = (lighter ? 1.04f : 0.96f) * (0.88f + 0.24f * n);
            Put(rgba, kWidth, x, y, {0.36f * tint, 0.62f * tint, 0.25f * tint});
        }
    RegisterPicture(kTerrainGroundPicture, kWidth, kHeight, std::move(rgba));
}

void RegisterFloor() {
    constexpr int kSize = 128;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float n = Noise(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 11u);
            // Dividing by 3 gives each patch of 3 by 3 texels one hash value, so about three
            // patches in a hundred darken as a whole and look like stones.
            const float stone = Noise(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y / 3), 5u) > 0.97f ? 0.75f : 1.0f;
            const float tint = (0.9f + 0.15f * n) * stone;
            Put(rgba, kSize, x, y, {0.72f * tint, 0.60f * tint, 0.42f * tint});
        }
    RegisterPicture(kRoadFloorPicture, kSize, kSize, std::move(rgba));
}

}  // namespace

void EnsureTerrainPictures() {
    // Each picture is drawn when it is first needed: a run without a screen draws none.
    if (!HasPicture(kTerrainGroundPicture)) RegisterPictureMaker(kTerrainGroundPicture, [] { RegisterGround(); });
    if (!HasPicture(kRoadFloorPicture)) RegisterPictureMaker(kRoadFloorPicture, [] { RegisterFloor(); });
}

}  // namespace rollway
