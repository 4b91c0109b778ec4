#include "engine/ui/RectLayout.h"

#include <cmath>

namespace rollway {

namespace ui {

namespace {

// The frame containing an object: its nearest ancestor that is an element or a canvas.
RectFrame ParentFrameOf(const SceneObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        const SceneObject& o = t->Object();
        if (const Canvas* c = o.GetComponent<Canvas>()) return CanvasFrame(*c);
        if (const RectTransform* r = o.GetComponent<RectTransform>()) return FrameOf(*r);
    }
    return ScreenFrame();
}

}  // namespace

RectFrame ScreenFrame() {
    RectFrame f;
    f.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return f;
}

RectFrame CanvasFrame(const Canvas& canvas) {
    const float s = canvas.ScaleFactor();
    RectFrame f;
    f.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
    f.pivotPoint = f.rect.Center();
    f.toScreen.scale = {s, s};
    f.underCanvas = true;
    return f;
}

RectFrame ChildFrame(const RectTransform& r, const RectFrame& parent) {
    const ScreenRect& p = parent.rect;
    const Vector2 lo{p.x + r._anchorMin.x * p.width, p.y + r._anchorMin.y * p.height};
    const Vector2 hi{p.x + r._anchorMax.x * p.width, p.y + r._anchorMax.y * p.height};
    const Vector2 size = (hi - lo) + r._sizeDelta;
    // The pivot sits at the pivot's share of the anchor box, moved by the anchored position.
    const Vector2 pivot{lo.x + (hi.x - lo.x) * r._pivot.x + r._anchoredPosition.x,
                        lo.y + (hi.y - lo.y) * r._pivot.y + r._anchoredPosition.y};
    RectFrame f;
    f.rect = {pivot.x - size.x * r._pivot.x, pivot.y - size.y * r._pivot.y, size.x, size.y};
    f.pivotPoint = pivot;
    f.underCanvas = parent.underCanvas;
    // Own units to the parent's: scale about the pivot; then on to the screen.
    const Vector3& ls = r.GetTransform().LocalScale();
    const Vector2 scale{ls.x, ls.y};
    const Vector2 offset{pivot.x * (1.0f - scale.x), pivot.y * (1.0f - scale.y)};
    f.toScreen.scale = {parent.toScreen.scale.x * scale.x, parent.toScreen.scale.y * scale.y};
    f.toScreen.offset = parent.toScreen.Apply(offset);
    return f;
}

RectFrame FrameOf(const RectTransform& r) {
    const SceneObject& o = r.Object();
    if (const Canvas* c = o.GetComponent<Canvas>()) {
        // A canvas covers the screen whatever its own rectangle says.
        return CanvasFrame(*c);
    }
    return ChildFrame(r, ParentFrameOf(o));
}

ScreenRect ScreenRectOf(const RectFrame& frame) {
    const Vector2 a = frame.toScreen.Apply({frame.rect.x, frame.rect.y});
    const Vector2 b = frame.toScreen.Apply({frame.rect.x + frame.rect.width, frame.rect.y + frame.rect.height});
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace ui

ScreenRect RectTransform::ScreenRectangle() const { return ui::ScreenRectOf(ui::FrameOf(*this)); }

Canvas* RectTransform::GetCanvas() const { return GetComponentInParent<Canvas>(); }

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || w <= 0.0f || h <= 0.0f) return 1.0f;
    // Blend in log space, so that a screen twice as wide and half as tall stays at 1
    // when matching halfway.
    const float logWidth = std::log2(w / _referenceResolution.x);
    const float logHeight = std::log2(h / _referenceResolution.y);
    const float match = Clamp01(_matchWidthOrHeight);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

namespace RectTransformUtility {

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint) {
    const ui::RectFrame f = ui::FrameOf(rect);
    if (!f.underCanvas || !f.toScreen.Invertible()) return false;
    localPoint = f.toScreen.Invert(screenPoint) - f.pivotPoint;
    return true;
}

}  // namespace RectTransformUtility

}  // namespace rollway
