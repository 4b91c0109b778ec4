#pragma once
// Layout of interface rectangles. Each element is laid out in its parent's frame (canvas
// units, y down), then its transform's local x/y scale scales it, and everything under
// it, about its pivot. Local position and rotation do not move the rectangle (rotation
// is only drawn). A canvas frame covers the screen: canvas units times the canvas's
// scale factor are pixels.
#include "platform/UI.h"

namespace rollway::ui {

// screen = offset + scale * p, per axis.
struct AxisMap {
    Vector2 scale{1, 1};
    Vector2 offset{};
    Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    bool Invertible() const { return scale.x != 0.0f && scale.y != 0.0f; }
    Vector2 Invert(Vector2 s) const { return {(s.x - offset.x) / scale.x, (s.y - offset.y) / scale.y}; }
};

// An element's rectangle in its parent's units, and how its own units (the ones its
// children are laid out in) map to screen pixels.
struct RectFrame {
    ScreenRect rect{};
    Vector2 pivotPoint{};     // in the same units as rect
    AxisMap toScreen{};
    bool underCanvas = false;
};

// The frame a canvas gives its children: the whole screen in canvas units.
RectFrame CanvasFrame(const Canvas& canvas);
// The frame of the screen itself, for elements outside every canvas.
RectFrame ScreenFrame();
// The frame of an element laid out inside its parent's frame.
RectFrame ChildFrame(const RectTransform& rect, const RectFrame& parent);
// The frame of any element, walking up to its canvas.
RectFrame FrameOf(const RectTransform& rect);
// The rectangle of a frame in screen pixels (never of negative size).
ScreenRect ScreenRectOf(const RectFrame& frame);

}  // namespace rollway::ui
