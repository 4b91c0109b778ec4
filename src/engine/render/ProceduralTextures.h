#pragma once
// Basic pictures made in code: white shapes with anti-aliased alpha, to be tinted by the
// draw colour. The game makes its own icons the same way.
#include "engine/render/Texture.h"

namespace rollway::render {

// Plain white, for solid-colour quads.
Texture MakeWhiteTexture();
// Round blob whose alpha falls off smoothly from the centre to the rim (particles, shadows).
Texture MakeSoftCircleTexture(int size);
// Disc with a crisp anti-aliased edge.
Texture MakeDiscTexture(int size);
// Ring; thickness in pixels, measured inwards from the rim.
Texture MakeRingTexture(int size, float thickness);
// Rounded rectangle filling the whole picture, for 9-slice panels: slice it at
// cornerRadius pixels from each edge.
Texture MakeRoundedRectTexture(int size, float cornerRadius);
// Only the border of a rounded rectangle, borderWidth pixels wide.
Texture MakeRoundedFrameTexture(int size, float cornerRadius, float borderWidth);

// Signed distance (pixels, negative inside) from p to a rounded rectangle centred at the
// origin with the given half size and corner radius.
float RoundedRectDistance(Vector2 p, Vector2 halfSize, float radius);

}  // namespace rollway::render
