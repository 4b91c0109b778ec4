#include "game/towers/TowerPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/Pictures.h"

namespace rollway::TowerPictures {

namespace {

constexpr int kRangeSize = 256;
constexpr int kRingSize = 96;

// Alpha of a pixel whose centre lies `distance` pixels outside an edge (negative inside).
float Edge(float distance) { return Clamp01(0.5f - distance); }

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

template <class Alpha>
std::vector<uint8_t> WhiteShape(int size, Alpha alpha) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4u, 255);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Vector2 p{static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half};
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4u + 3u] =
                ToByte(alpha(p, half));
        }
    return rgba;
}

// A faint disc with a bright rim and a thin inner line: the reach of a tower.
std::vector<uint8_t> RangeCircle() {
    return WhiteShape(kRangeSize, [](Vector2 p, float half) {
        const float r = p.Magnitude();
        const float outer = half - 1.0f;
        const float disc = 0.16f * Edge(r - outer);
        const float rim = 0.95f * std::min(Edge(r - outer), Edge((outer - 6.0f) - r));
        const float inner = 0.45f * std::min(Edge(r - (outer - 12.0f)), Edge((outer - 14.0f) - r));
        return std::max(disc, std::max(rim, inner));
    });
}

// A track ring with an arc filled clockwise from the top over `fill` of the turn.
std::vector<uint8_t> ChargeRing(float fill) {
    return WhiteShape(kRingSize, [fill](Vector2 p, float half) {
        const float r = p.Magnitude();
        const float outer = half - 1.0f;
        const float inner = outer - 13.0f;
        const float band = std::min(Edge(r - outer), Edge(inner - r));
        // Clockwise from the top of the picture (y grows downwards).
        float turn = std::atan2(p.x, -p.y) / (2.0f * 3.14159265f);
        if (turn < 0.0f) turn += 1.0f;
        const float filled = turn < fill ? 1.0f : 0.28f;
        return band * filled;
    });
}

std::vector<std::string> MakeRingNames() {
    std::vector<std::string> names;
    for (int i = 0; i <= kChargeRingSteps; ++i) names.push_back("tower_charge_ring_" + std::to_string(i));
    return names;
}

const std::vector<std::string>& RingNames() {
    static const std::vector<std::string> names = MakeRingNames();
    return names;
}

}  // namespace

void EnsureRegistered() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Each picture is drawn when it is first needed: a run without a screen draws none.
    RegisterPictureMaker(kRangeCircle, [] { RegisterPicture(kRangeCircle, kRangeSize, kRangeSize, RangeCircle()); });
    for (int i = 0; i <= kChargeRingSteps; ++i)
        RegisterPictureMaker(RingNames()[static_cast<size_t>(i)], [i] {
            RegisterPicture(RingNames()[static_cast<size_t>(i)], kRingSize, kRingSize,
                            ChargeRing(static_cast<float>(i) / static_cast<float>(kChargeRingSteps)));
        });
}

const std::string& ChargeRingName(int step) {
    return RingNames()[static_cast<size_t>(std::clamp(step, 0, kChargeRingSteps))];
}

}  // namespace rollway::TowerPictures
