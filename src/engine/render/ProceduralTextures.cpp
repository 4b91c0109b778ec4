/*
 * Draws white shapes whose alpha comes from a signed distance to the edge, turned into a
 * one-pixel-wide ramp by EdgeCoverage. MakeShape evaluates a coverage function at each pixel
 * centre, and the shape makers differ only in the function they pass.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>

namespace rollway::render {
namespace {

// Fills a white texture from a coverage function of the pixel centre (pixels, origin at the centre).
template <class Coverage>
Texture MakeShape(int size, Coverage coverage) {
    if (size < 1) size = 1;
    Texture t(size, size);
    float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampling at centres keeps shapes symmetric: for size 64, x runs from -31.5 to 31.5.
            Vector2 p{x + 0.5f - half, y + 0.5f - half};
            t.SetPixel(x, y, {1, 1, 1, Clamp01(coverage(p, half))});
        }
    t.filter = TextureFilter::Mipmapped;
    return t;
}

// Alpha of a pixel whose centre lies `distance` pixels outside an edge (negative inside).
float EdgeCoverage(float distance) { return Clamp01(0.5f - distance); }

}  // namespace

// Measures from the centre of the corner circle. With half size 31.5 and radius 16, p = (31.5, 0)
// gives qx = 16 and a distance of 0, on the edge; the centre gives -31.5.
float RoundedRectDistance(Vector2 p, Vector2 halfSize, float radius) {
    radius = std::max(0.0f, std::min(radius, std::min(halfSize.x, halfSize.y)));
    float qx = std::fabs(p.x) - (halfSize.x - radius);
    float qy = std::fabs(p.y) - (halfSize.y - radius);
    float outside = Vector2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Magnitude();
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

Texture MakeWhiteTexture() {
    Texture t(4, 4);
    for (auto& b : t.MutablePixels()) b = 255;
    t.MarkChanged();
    t.filter = TextureFilter::Nearest;
    return t;
}

Texture MakeSoftCircleTexture(int size) {
    return MakeShape(size, [](Vector2 p, float half) {
        float r = p.Magnitude() / half;
        float k = Clamp01(1.0f - r);
        // Smoothstep: flat at both the centre and the rim, so neither shows a crease.
        return k * k * (3.0f - 2.0f * k);
    });
}

Texture MakeDiscTexture(int size) {
    // The edge sits half a pixel inside the picture so its ramp is not cut off: for size 64, alpha
    // is 1 at radius 31 and 0 at 32.
    return MakeShape(size, [](Vector2 p, float half) { return EdgeCoverage(p.Magnitude() - (half - 0.5f)); });
}

Texture MakeRingTexture(int size, float thickness) {
    return MakeShape(size, [thickness](Vector2 p, float half) {
        float r = p.Magnitude();
        float outer = half - 0.5f;
        float inner = std::max(0.0f, outer - thickness);
        // The smaller coverage keeps what is inside the outer edge and outside the inner one.
        return std::min(EdgeCoverage(r - outer), EdgeCoverage(inner - r));
    });
}

Texture MakeRoundedRectTexture(int size, float cornerRadius) {
    return MakeShape(size, [cornerRadius](Vector2 p, float half) {
        return EdgeCoverage(RoundedRectDistance(p, {half - 0.5f, half - 0.5f}, cornerRadius));
    });
}

Texture MakeRoundedFrameTexture(int size, float cornerRadius, float borderWidth) {
    return MakeShape(size, [cornerRadius, borderWidth](Vector2 p, float half) {
        float d = RoundedRectDistance(p, {half - 0.5f, half - 0.5f}, cornerRadius);
        // The second term fades the interior: with a border of 4, d = -2 is solid and d = -6 is
        // clear.
        return std::min(EdgeCoverage(d), EdgeCoverage(-d - borderWidth));
    });
}

}  // namespace rollway::render
