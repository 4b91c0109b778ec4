#pragma once
// The look a renderer gets from a designer: colour, generated picture and lighting. Blocks
// made at run time take it from their terrain; obstacles lend theirs to pedestals.
#include <string>

#include "platform/Math.h"
#include "platform/Rendering.h"

namespace rollway {

struct RendererMaterial {
    Color _color{1, 1, 1, 1};
    std::string _texture;  // a picture registered by name (empty: plain colour)
    bool _lit = true;

    template <class V> void Reflect(V& v) {
        v("_color", _color);
        v("_texture", _texture);
        v("_lit", _lit);
    }

    void ApplyTo(MeshRenderer& renderer) const {
        renderer._color = _color;
        renderer._texture = _texture;
        renderer._lit = _lit;
    }
    static RendererMaterial Of(const MeshRenderer& renderer) {
        RendererMaterial m;
        m._color = renderer._color;
        m._texture = renderer._texture;
        m._lit = renderer._lit;
        return m;
    }
};

}  // namespace rollway
