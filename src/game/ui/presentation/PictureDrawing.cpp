/*
 * Turns signed-distance functions into pixels. The shape builders return closures that wrap one
 * another, so a symbol's outline and shadow are its silhouette grown, moved and filled again. Fill
 * samples a shape in design units through the canvas placement and blends over what is there, so
 * the order of the fills is the stacking order. The placement must be set before drawing; Register
 * comes last and turns the floats into bytes.
 */
#include "game/ui/presentation/PictureDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/Pictures.h"

namespace rollway::PictureDrawing {

// ---- Shapes ------------------------------------------------------------------------------

Vector2 Direction(float degrees) { return {CosDeg(degrees), SinDeg(degrees)}; }
Vector2 Turned(Vector2 v, float degrees) {
    const float c = CosDeg(degrees), s = SinDeg(degrees);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    // Clamping keeps the nearest point between the two ends. The floor on the squared length
    // avoids a division by zero when a equals b, which leaves the distance to a.
    const float t = Clamp01(Vector2::Dot(ap, ab) / std::max(ab.SqrMagnitude(), 1e-6f));
    return (ap - ab * t).Magnitude();
}

Shape Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return (p - c).Magnitude() - r; };
}
Shape Capsule(Vector2 a, Vector2 b, float r) {
    return [=](Vector2 p) { return SegmentDistance(p, a, b) - r; };
}
Shape Box(Vector2 c, Vector2 half, float r, float degrees) {
    return [=](Vector2 p) {
        // Turning the point back lets the box be measured as if upright.
        const Vector2 local = Turned(p - c, -degrees);
        const float qx = std::fabs(local.x) - half.x + r, qy = std::fabs(local.y) - half.y + r;
        const Vector2 outside{std::max(qx, 0.0f), std::max(qy, 0.0f)};
        // The first term counts outside the core rectangle, the second inside it. With half size
        // 10 by 20 and r 2, the centre gives qx -8 and qy -18, so -8 - 2 = -10.
        return outside.Magnitude() + std::min(std::max(qx, qy), 0.0f) - r;
    };
}
Shape Polygon(std::vector<Vector2> points, float r) {
    return [points = std::move(points), r](Vector2 p) {
        float nearest = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[j], b = points[i];
            nearest = std::min(nearest, SegmentDistance(p, a, b));
            // A ray towards +x flips the flag at each edge it crosses, so the winding does not
            // matter. The first test fails for level edges, which keeps the division from meeting
            // a zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        return (inside ? -nearest : nearest) - r;
    };
}
Shape Arc(Vector2 c, float r, float a0, float a1, float w) {
    const Vector2 e0 = c + Direction(a0) * r, e1 = c + Direction(a1) * r;
    return [=](Vector2 p) {
        const Vector2 d = p - c;
        const float angle = std::atan2(d.y, d.x) * kRad2Deg;
        // Degrees past a0, wrapped into one turn; the 720 keeps the operand from going negative.
        // With a0 150 and a1 210, an angle of -170 gives 400, then 40, inside the span of 60.
        const float along = std::fmod(angle - a0 + 720.0f, 360.0f);
        if (along <= a1 - a0) return std::fabs(d.Magnitude() - r) - w;
        return std::min((p - e0).Magnitude(), (p - e1).Magnitude()) - w;
    };
}
Shape Union(Shape a, Shape b) {
    return [=](Vector2 p) { return std::min(a(p), b(p)); };
}
Shape SoftUnion(Shape a, Shape b, float k) {
    return [=](Vector2 p) {
        const float da = a(p), db = b(p);
        // Once the distances differ by k or more, h is 0 or 1 and the plain minimum remains. Where
        // they are equal the result drops by k / 4, so 1.5 for k = 6.
        const float h = Clamp01(0.5f + 0.5f * (db - da) / k);
        return LerpUnclamped(db, da, h) - k * h * (1.0f - h);
    };
}
Shape Cut(Shape a, Shape b) {
    return [=](Vector2 p) { return std::max(a(p), -b(p)); };
}
Shape Grown(Shape s, float by) {
    return [=](Vector2 p) { return s(p) - by; };
}
Shape Moved(Shape s, Vector2 by) {
    // Moving the sample point back moves the shape forward; the turn and the scaling below invert
    // the point likewise.
    return [=](Vector2 p) { return s(p - by); };
}
Shape TurnedAbout(Shape s, Vector2 pivot, float degrees) {
    return [=](Vector2 p) { return s(pivot + Turned(p - pivot, -degrees)); };
}
Shape ScaledAbout(Shape s, Vector2 anchor, float factor) {
    // Multiplying by the factor brings the distance back to outer units, so outlines and soft
    // edges keep their width.
    return [=](Vector2 p) { return s(anchor + (p - anchor) / factor) * factor; };
}

// ---- Colours -----------------------------------------------------------------------------

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Shaded(Color c, float f) { return {Clamp01(c.r * f), Clamp01(c.g * f), Clamp01(c.b * f), c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// ---- Canvas ------------------------------------------------------------------------------

// Every shape's distance grows at most as fast as the point moves, so one look at a block's
// centre tells whether the block lies wholly outside (skipped) or wholly inside (no look per
// pixel).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float soft) {
    constexpr int kBlock = 8;
    // At least one pixel wide in design units: soft can widen the edge but not sharpen it further.
    const float ramp = std::max(1.0f / canvas.scale, soft);
    // Half the block's diagonal in design units, the farthest a pixel centre can need to reach: at
    // scale 1.08, 5.66 pixels make about 5.24 units.
    const float blockReach = 0.5f * kBlock * 1.4143f / canvas.scale;
    auto design = [&canvas](float x, float y) {
        return Vector2{(x - canvas.origin.x) / canvas.scale, (y - canvas.origin.y) / canvas.scale};
    };
    for (int by = 0; by < canvas.height; by += kBlock)
        for (int bx = 0; bx < canvas.width; bx += kBlock) {
            const float atCentre = shape(design(static_cast<float>(bx) + 0.5f * kBlock, static_cast<float>(by) + 0.5f * kBlock));
            if (atCentre - blockReach >= 0.5f * ramp) continue;
            const bool whollyInside = atCentre + blockReach <= -0.5f * ramp;
            for (int y = by; y < std::min(by + kBlock, canvas.height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, canvas.width); ++x) {
                    const Vector2 p = design(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    // Coverage is 0.5 on the edge itself and falls from 1 to 0 across the ramp,
                    // half of it on each side.
                    const float coverage = whollyInside ? 1.0f : Clamp01(0.5f - shape(p) / ramp);
                    if (coverage <= 0.0f) continue;
                    const Color c = paint(p);
                    const float a = c.a * coverage;
                    float* px = &canvas.pixels[(static_cast<size_t>(y) * static_cast<size_t>(canvas.width) + static_cast<size_t>(x)) * 4u];
                    px[0] = c.r * a + px[0] * (1.0f - a);
                    px[1] = c.g * a + px[1] * (1.0f - a);
                    px[2] = c.b * a + px[2] * (1.0f - a);
                    px[3] = a + px[3] * (1.0f - a);
                }
        }
}
void Fill(Canvas& canvas, const Shape& shape, Color color, float soft) {
    Fill(canvas, shape, [color](Vector2) { return color; }, soft);
}
Paint TopLit(Color c, float top, float bottom) {
    // The default factors give 0.99 at y = 50; unclamped, the gradient runs on beyond the box.
    return [=](Vector2 p) { return Shaded(c, LerpUnclamped(top, bottom, p.y / 100.0f)); };
}

void Register(const char* name, const Canvas& canvas) {
    std::vector<uint8_t> rgba(canvas.pixels.size());
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < canvas.pixels.size(); i += 4) {
        const float a = canvas.pixels[i + 3];
        // An alpha that rounds to byte 0 takes the bleed colour, which also avoids dividing by
        // zero.
        const bool clear = a < 0.5f / 255.0f;
        rgba[i] = byte(clear ? canvas.bleed.r : canvas.pixels[i] / a);
        rgba[i + 1] = byte(clear ? canvas.bleed.g : canvas.pixels[i + 1] / a);
        rgba[i + 2] = byte(clear ? canvas.bleed.b : canvas.pixels[i + 2] / a);
        rgba[i + 3] = byte(a);
    }
    RegisterPicture(name, canvas.width, canvas.height, std::move(rgba));
}

// ---- Symbols -----------------------------------------------------------------------------

Shape Symbol::Silhouette() const {
    // The closure holds its own copies of the shapes, so it can outlive the symbol. With no parts
    // the distance stays huge and nothing gets painted.
    std::vector<Shape> shapes;
    for (const Part& part : parts) shapes.push_back(part.shape);
    return [shapes](Vector2 p) {
        float d = 1e9f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

void Draw(Canvas& canvas, const Symbol& symbol, float outline, bool shadow) {
    const Shape silhouette = symbol.Silhouette();
    // The shadow goes first and is grown like the ink, so its offset and blur show past the
    // outline.
    if (shadow) Fill(canvas, Moved(Grown(silhouette, outline), {1.5f, 3.5f}), kShadow, 4.0f);
    Fill(canvas, Grown(silhouette, outline), kInk);
    for (const Part& part : symbol.parts) Fill(canvas, part.shape, part.paint);
}

}  // namespace rollway::PictureDrawing
