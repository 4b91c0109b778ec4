/*
 * Turns the canvases and their object trees into entries of a UiDrawList. Draw sorts the canvases,
 * then DrawTree walks each one depth first, passing the canvas's scale down unchanged and sending
 * images to DrawImage and texts to DrawLabel. Rectangles arrive already laid out in screen units,
 * while font sizes, corner radii and outline widths are multiplied by the scale here. The two font
 * faces are loaded on demand and kept for the drawer's lifetime.
 */
#include "engine/render/InterfaceDrawer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/ComponentKind.h"
#include "engine/render/PictureLibrary.h"
#include "platform/Log.h"

namespace rollway::render {
namespace {

UiRect ToUi(const ScreenRect& r) { return {r.x, r.y, r.width, r.height}; }

// The largest rect of the picture's proportions centred in r.
UiRect FitAspect(UiRect r, const Texture& texture) {
    // Returning early also keeps the divisions below away from a zero height.
    if (texture.Empty() || r.width <= 0 || r.height <= 0) return r;
    float aspect = static_cast<float>(texture.Width()) / static_cast<float>(texture.Height());
    // A square picture in a 200x100 rect: 2 is greater than 1, so the width becomes 100 and x
    // moves right by 50. In a 100x200 rect the height shrinks instead.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
    }
    return r;
}

// Clockwise degrees on screen: positive z turns anticlockwise, as it does in the world.
float ScreenRotation(const Transform& t) {
    float z = t.EulerAngles().z;
    // An angle of 350 becomes -10 and is returned as 10. Without this a tiny turn stored as
    // 359.995 would not pass for upright in DrawImage.
    if (z > 180.0f) z -= 360.0f;
    return -z;
}

const RectTransform* RectOf(const SceneObject& object) {
    for (const auto& c : object.Components())
        if (IsExactly<RectTransform>(*c) && !c->IsDestroyed()) return static_cast<const RectTransform*>(c.get());
    return nullptr;
}

bool HasOwnCanvas(const SceneObject& object) {
    // A disabled canvas does not count, so its objects are drawn as part of the canvas above them,
    // at that one's scale.
    for (const auto& c : object.Components())
        if (IsExactly<Canvas>(*c) && c->Enabled() && !c->IsDestroyed()) return true;
    return false;
}

}  // namespace

void InterfaceDrawer::Draw(const std::vector<const Canvas*>& canvases, UiDrawList& ui) {
    order_.clear();
    for (uint32_t i = 0; i < canvases.size(); ++i) order_.push_back({canvases[i], canvases[i]->_sortOrder, i});
    std::sort(order_.begin(), order_.end(), [](const CanvasOrder& a, const CanvasOrder& b) {
        // std::sort does not keep equal elements in order, so the index settles ties: sort orders
        // 1, 0, 0 draw as second, third, first.
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.index < b.index;
    });
    for (const CanvasOrder& entry : order_) DrawTree(entry.canvas->Object(), true, entry.canvas->ScaleFactor(), ui);
}

void InterfaceDrawer::DrawTree(const SceneObject& object, bool isCanvasRoot, float scale, UiDrawList& ui) {
    // Returning here leaves out the whole subtree, not just this object.
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    if (!isCanvasRoot && HasOwnCanvas(object)) return;   // drawn in its own turn
    if (const RectTransform* rt = RectOf(object)) {
        // The rectangle is fetched at the first enabled graphic and shared by the rest, so objects
        // without graphics never ask for it.
        bool laidOut = false;
        ScreenRect rect;
        for (const auto& c : object.Components()) {
            if (!c->Enabled() || c->IsDestroyed()) continue;
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic) continue;
            if (!laidOut) {
                rect = rt->ScreenRectangle();
                laidOut = true;
            }
            if (const auto* image = dynamic_cast<const Image*>(graphic))
                DrawImage(*image, rect, scale, ScreenRotation(object.GetTransform()), ui);
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
                DrawLabel(*text, rect, scale, ui);
        }
    }
    // Children follow the object's own graphics and so land on top of them. They are visited even
    // when this object has no RectTransform.
    for (const Transform* child : object.GetTransform().Children()) DrawTree(child->Object(), false, scale, ui);
}

void InterfaceDrawer::DrawImage(const Image& image, const ScreenRect& screenRect, float scale, float rotation,
                                UiDrawList& ui) {
    const Color color = image._color;
    if (color.a <= 0.0f || screenRect.width <= 0.0f || screenRect.height <= 0.0f) return;
    const Picture* picture = FindPicture(image._picture);
    const Texture* texture = picture ? &picture->texture : nullptr;
    UiRect rect = ToUi(screenRect);
    if (image._preserveAspect && texture) rect = FitAspect(rect, *texture);
    const float fill = Clamp01(image._fillAmount);
    const bool upright = std::fabs(rotation) < 0.01f;

    if (picture && picture->sliced && image._fillMethod == FillMethod::None && upright) {
        // The picture's left slice stands for its corner size: a radius of 12 with a slice of 24
        // at scale 2 gives a slice scale of 1. A zero slice counts as 1 to avoid dividing by zero.
        float corner = picture->slices.left > 0.0f ? picture->slices.left : 1.0f;
        float sliceScale = image._cornerRadius > 0.0f ? image._cornerRadius / corner * scale : scale;
        ui.DrawSliced(rect, *texture, picture->slices, sliceScale, color);
        return;
    }
    // Rotated and radially filled images skip this branch and take the general path below, which
    // passes no corner radius.
    if (image._cornerRadius > 0.0f && image._fillMethod != FillMethod::Radial360 && upright) {
        // A rounded bar fills by shortening, so both ends stay rounded.
        if (image._fillMethod == FillMethod::Horizontal) rect.width *= fill;
        if (rect.width <= 0.0f) return;
        UiPanelStyle style;
        style.fill = color;
        style.cornerRadius = image._cornerRadius * scale;
        style.texture = texture;
        ui.DrawPanel(rect, style);
        return;
    }
    UiImage out;
    out.rect = rect;
    out.texture = texture;
    out.color = color;
    out.rotation = rotation;
    out.fillAmount = fill;
    // With FillMethod::None, out.fill keeps its default.
    if (image._fillMethod == FillMethod::Horizontal) out.fill = UiFill::Horizontal;
    else if (image._fillMethod == FillMethod::Radial360) out.fill = UiFill::Radial360;
    ui.DrawImage(out);
}

void InterfaceDrawer::DrawLabel(const Text& text, const ScreenRect& rect, float scale, UiDrawList& ui) {
    if (text._text.empty() || text._color.a <= 0.0f) return;
    const FontAtlas* font = Font(text._bold);
    if (!font) return;
    TextStyle style;
    style.font = font;
    style.size = text._fontSize * scale;
    style.color = text._color;
    // Any alignment other than left or right is drawn centred.
    style.align = text._alignment == TextAlignment::Left    ? TextAlign::Left
                  : text._alignment == TextAlignment::Right ? TextAlign::Right
                                                            : TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    if (text._outlineWidth > 0.0f && text._outlineColor.a > 0.0f) {
        style.outlineWidth = text._outlineWidth * scale;
        style.outlineColor = text._outlineColor;
    }
    ui.DrawText(text._text, ToUi(rect), style);
}

void InterfaceDrawer::AppendFontTextures(std::vector<const Texture*>& out) {
    for (bool bold : {false, true})
        if (const FontAtlas* font = Font(bold)) {
            // The pointers lead into atlases owned by fonts_, so they must not outlive this
            // drawer. A face that failed to load adds nothing.
            out.push_back(&font->AtlasTexture());
            if (!font->OutlineTexture().Empty()) out.push_back(&font->OutlineTexture());
        }
}

const FontAtlas* InterfaceDrawer::Font(bool bold) {
    int i = bold ? 1 : 0;
    if (!fonts_[i] && !fontFailed_[i]) {
        std::string error;
        fonts_[i] = FontAtlas::LoadDejaVu(bold ? FontFace::Bold : FontFace::Book, &error);
        if (!fonts_[i]) {
            // Remembering the failure stops later calls from trying again and logging the same
            // error for each text.
            fontFailed_[i] = true;
            LogError("Interface text is not drawn: " + error);
        }
    }
    return fonts_[i].get();
}

}  // namespace rollway::render
