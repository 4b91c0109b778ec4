#pragma once
// The interface canvas: rectangles laid out by anchors under a canvas scaled from a
// reference resolution, images and text, and pointer events. Screen positions are pixels
// from the top-left corner, y down (as touches are). Layout and events work headless;
// the renderer draws what is here when there is one.
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace rollway {

// An axis-aligned rectangle in screen pixels (x right, y down).
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Layout of an interface element relative to its parent rectangle. Anchors and pivot are
// fractions of the parent (0,0 = top-left, 1,1 = bottom-right); anchored position and size
// are in canvas units (reference pixels), y down.
class RectTransform : public Component {
    ROLLWAY_COMPONENT(RectTransform)
    template <class V> void Reflect(V& v) {
        v("_anchorMin", _anchorMin);
        v("_anchorMax", _anchorMax);
        v("_pivot", _pivot);
        v("_anchoredPosition", _anchoredPosition);
        v("_sizeDelta", _sizeDelta);
    }
    // This element's rectangle on the screen, from its parents' layout.
    ScreenRect ScreenRectangle() const;
    // The canvas this element belongs to (nearest in its parents), or null.
    class Canvas* GetCanvas() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{};
    Vector2 _sizeDelta{100, 100};
};

// The root of an interface: covers the screen and scales canvas units to pixels so that
// the reference resolution fits (matching width or height by _matchWidthOrHeight).
class Canvas : public Component {
    ROLLWAY_COMPONENT(Canvas)
    template <class V> void Reflect(V& v) {
        v("_referenceResolution", _referenceResolution);
        v("_matchWidthOrHeight", _matchWidthOrHeight);
        v("_sortOrder", _sortOrder);
    }
    float ScaleFactor() const;  // pixels per canvas unit
    // Enabled canvases are the ones the event system looks through.
    void OnEnable() override;
    void OnDisable() override;
    Vector2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0.5f;  // 0 width, 1 height, between: blended
    int _sortOrder = 0;
};

// Anything drawn on the canvas. Elements that catch pointers receive pointer events and
// count for "is this finger over the interface".
class Graphic : public Component {
    ROLLWAY_COMPONENT(Graphic)
    template <class V> void Reflect(V& v) {
        v("_color", _color);
        v("_raycastTarget", _raycastTarget);
    }
    Color _color{1, 1, 1, 1};
    bool _raycastTarget = true;
};

enum class FillMethod { None = 0, Horizontal = 1, Radial360 = 2 };

class Image : public Graphic {
    ROLLWAY_COMPONENT(Image)
    template <class V> void Reflect(V& v) {
        Graphic::Reflect(v);
        v("_picture", _picture);
        v("_fillMethod", _fillMethod);
        v("_fillAmount", _fillAmount);
        v("_cornerRadius", _cornerRadius);
        v("_preserveAspect", _preserveAspect);
    }
    void SetPicture(const std::string& picture) { _picture = picture; }
    std::string _picture;           // name of a generated picture (empty: a plain panel)
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.0f;       // horizontal: from the left; radial: clockwise from the top
    float _cornerRadius = 0.0f;     // rounded panels, in canvas units
    bool _preserveAspect = false;
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class Text : public Graphic {
    ROLLWAY_COMPONENT(Text)
    template <class V> void Reflect(V& v) {
        Graphic::Reflect(v);
        v("_text", _text);
        v("_fontSize", _fontSize);
        v("_alignment", _alignment);
        v("_bold", _bold);
        v("_outlineColor", _outlineColor);
        v("_outlineWidth", _outlineWidth);
    }
    void SetText(const std::string& text) { _text = text; }
    const std::string& GetText() const { return _text; }
    std::string _text;
    float _fontSize = 48.0f;        // canvas units
    TextAlignment _alignment = TextAlignment::Center;
    bool _bold = true;
    Color _outlineColor{0, 0, 0, 0};
    float _outlineWidth = 0.0f;     // canvas units; 0 = no outline
};

struct PointerEventData {
    int fingerId = 0;
    Vector2 position{};       // screen pixels
    Vector2 pressPosition{};
};

// Components that want pointer events on their object derive from these.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

namespace EventSystem {
// Whether the finger's current position lies over an element that catches pointers.
bool IsPointerOverGameObject(int fingerId);
// The topmost pointer-catching element under a screen point, or null.
Graphic* ElementAt(Vector2 screenPoint);
}  // namespace EventSystem

namespace RectTransformUtility {
// Screen point to a point in the rectangle's own frame (canvas units, relative to its
// pivot, y down). False when the rectangle has no canvas.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
}  // namespace RectTransformUtility

namespace Screen {
int Width();
int Height();
// The part of the screen not covered by notches and rounded corners, in pixels.
ScreenRect SafeArea();
float Dpi();
}  // namespace Screen

}  // namespace rollway
