#include "game/units/BlotchPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Math.h"
#include "platform/Pictures.h"

namespace rollway {

namespace {

// A small generator of its own, so making pictures never disturbs the game's draws.
struct ShapeRandom {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
};

struct Droplet {
    float x, y, radius;
};

constexpr int kWaves = 5;
constexpr int kDroplets = 7;

}  // namespace

std::string BlotchPictureName(int variant) { return "unit_blotch_" + std::to_string(variant); }

BlotchPicture MakeBlotchPicture(int variant, int size) {
    BlotchPicture picture;
    if (size <= 0) return picture;
    picture.width = size;
    picture.height = size;
    picture.rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);

    const int v = ((variant % kBlotchPictureCount) + kBlotchPictureCount) % kBlotchPictureCount;
    ShapeRandom rnd{0x5EED0u + static_cast<uint32_t>(v) * 7919u};
    // The splash: a disc whose rim wobbles with a few waves round the centre.
    float amplitude[kWaves], phase[kWaves];
    for (int k = 0; k < kWaves; ++k) {
        amplitude[k] = (0.05f + 0.10f * rnd.Next()) / static_cast<float>(k + 1);
        phase[k] = rnd.Next() * 6.2831853f;
    }
    // Droplets thrown clear of the splash, all within the picture.
    Droplet droplets[kDroplets];
    for (Droplet& d : droplets) {
        const float angle = rnd.Next() * 6.2831853f;
        const float distance = 0.36f + 0.08f * rnd.Next();
        d = {distance * std::cos(angle), distance * std::sin(angle), 0.01f + 0.02f * rnd.Next()};
    }

    // Lengths in picture widths, centre at 0.
    const float baseRadius = 0.26f;
    const float invSize = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float ux = (static_cast<float>(x) + 0.5f) * invSize - 0.5f;
            const float uy = (static_cast<float>(y) + 0.5f) * invSize - 0.5f;
            const float r = std::sqrt(ux * ux + uy * uy);
            const float theta = std::atan2(uy, ux);
            float rim = baseRadius;
            for (int k = 0; k < kWaves; ++k)
                rim += baseRadius * amplitude[k] * std::sin(static_cast<float>(k + 2) * theta + phase[k]);
            // Signed distance to the shape; negative inside.
            float distance = r - rim;
            for (const Droplet& d : droplets) {
                const float dx = ux - d.x, dy = uy - d.y;
                distance = std::min(distance, std::sqrt(dx * dx + dy * dy) - d.radius);
            }
            // About one pixel of soft edge.
            const float alpha = Clamp01(0.5f - distance * static_cast<float>(size));
            // A little darker towards the middle, where the splash is thickest.
            const float shade = 0.8f + 0.2f * Clamp01(r / baseRadius);
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            const uint8_t grey = static_cast<uint8_t>(RoundToInt32(shade * 255.0f));
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<uint8_t>(RoundToInt32(alpha * 255.0f));
        }
    }
    return picture;
}

void EnsureBlotchPicturesRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Each picture is drawn when it is first needed: a run without a screen draws none.
    for (int i = 0; i < kBlotchPictureCount; ++i)
        RegisterPictureMaker(BlotchPictureName(i), [i] {
            BlotchPicture picture = MakeBlotchPicture(i, kBlotchPictureSize);
            RegisterPicture(BlotchPictureName(i), picture.width, picture.height, std::move(picture.rgba));
        });
}

}  // namespace rollway
