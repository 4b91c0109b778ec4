#pragma once
// Drawing for the pictures the game makes in code: shapes as signed distances (negative
// inside) in design units, painted onto a float canvas with antialiased edges, and symbols
// (stacks of coloured parts) drawn with a dark outline and a soft drop shadow. Symbols are
// laid out in a 100 x 100 box, y downwards; angles are degrees, clockwise on the picture.
#include <functional>
#include <utility>
#include <vector>

#include "platform/Math.h"

namespace rollway::PictureDrawing {

using Shape = std::function<float(Vector2)>;
using Paint = std::function<Color(Vector2)>;

// ---- Shapes ------------------------------------------------------------------------------

Vector2 Direction(float degrees);
Vector2 Turned(Vector2 v, float degrees);
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);

Shape Circle(Vector2 c, float r);
Shape Capsule(Vector2 a, Vector2 b, float r);
// A rectangle of half size `half` round c, turned by `degrees`, its corners rounded by r.
Shape Box(Vector2 c, Vector2 half, float r, float degrees = 0.0f);
// A closed polygon (either winding), grown by r so its corners come out round.
Shape Polygon(std::vector<Vector2> points, float r = 0.0f);
// A band of half width w along the circle of radius r round c, from angle a0 on to a1, with
// round ends.
Shape Arc(Vector2 c, float r, float a0, float a1, float w);
Shape Union(Shape a, Shape b);
// Union with the seam filled in over about k units, for organic shapes.
Shape SoftUnion(Shape a, Shape b, float k);
// What lies in `a` but not in `b`.
Shape Cut(Shape a, Shape b);
Shape Grown(Shape s, float by);
Shape Moved(Shape s, Vector2 by);
// The shape turned by `degrees` round `pivot`.
Shape TurnedAbout(Shape s, Vector2 pivot, float degrees);
// The shape scaled by `factor` towards `anchor`.
Shape ScaledAbout(Shape s, Vector2 anchor, float factor);

// ---- Colours -----------------------------------------------------------------------------

Color Mix(Color a, Color b, float t);
Color Shaded(Color c, float f);
Color WithAlpha(Color c, float a);

inline const Color kWhite{1.0f, 1.0f, 1.0f};
inline const Color kInk{0.10f, 0.09f, 0.11f};  // outlines
inline const Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

// ---- Canvas ------------------------------------------------------------------------------

// Premultiplied colour in floats while drawing; a placement maps design units to pixels.
struct Canvas {
    int width, height;
    std::vector<float> pixels;
    Vector2 origin{0.0f, 0.0f};
    float scale = 1.0f;
    Color bleed = kInk;  // colour kept under fully transparent pixels, so filtering shows no fringe

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 0.0f) {}
    // Design units from now on: the 100-unit box at (x, y) with side `size` in pixels.
    void Place(float x, float y, float size) {
        origin = {x, y};
        scale = size / 100.0f;
    }
    void PlacePixels() {
        origin = {0.0f, 0.0f};
        scale = 1.0f;
    }
};

// Paints the shape over what is there, its edge antialiased over one pixel (or `soft`
// design units for blurred shapes such as shadows and glows).
void Fill(Canvas& canvas, const Shape& shape, const Paint& paint, float soft = 0.0f);
void Fill(Canvas& canvas, const Shape& shape, Color color, float soft = 0.0f);
// Lighter at the top of the 100-unit box, darker at the bottom.
Paint TopLit(Color c, float top = 1.12f, float bottom = 0.86f);

// Hands the canvas to the picture library under that name (straight alpha, bytes).
void Register(const char* name, const Canvas& canvas);

// ---- Symbols -----------------------------------------------------------------------------

// A symbol is a stack of coloured parts; its outline and shadow follow all of them.
struct Part {
    Shape shape;
    Paint paint;
};
struct Symbol {
    std::vector<Part> parts;
    void Add(Shape shape, Color color) { parts.push_back({std::move(shape), TopLit(color)}); }
    void AddFlat(Shape shape, Color color) { parts.push_back({std::move(shape), [color](Vector2) { return color; }}); }
    Shape Silhouette() const;
};

// The symbol in the placed box: a soft drop shadow, a dark outline, then its parts.
void Draw(Canvas& canvas, const Symbol& symbol, float outline = 4.5f, bool shadow = true);

}  // namespace rollway::PictureDrawing
