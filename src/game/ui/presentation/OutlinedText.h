#pragma once
// A text with an outline: two labels, the outline behind and the face in front, showing
// the same text. The font size goes to both, the colour to the face only.
#include <string>

#include "platform/UI.h"

namespace rollway {

class OutlinedText : public Component {
    ROLLWAY_COMPONENT(OutlinedText)
    template <class V> void Reflect(V& v) {
        v("_value", _value);
        v("_fontSize", _fontSize);
        v("_textColor", _textColor);
        v("_outline", _outline);
        v("_text", _text);
    }

    void SetText(const std::string& text);
    const std::string& Value() const { return _value; }

    // Puts the designer's text, size and colour on the labels.
    void Awake() override;

    std::string _value;
    float _fontSize = 140.0f;
    Color _textColor{1, 1, 1, 1};
    Ref<Text> _outline;
    Ref<Text> _text;
};

}  // namespace rollway
