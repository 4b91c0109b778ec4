/*
 * Pushes one stored value to both labels, passing over any that is unset.
 */
#include "game/ui/presentation/OutlinedText.h"

namespace rollway {

void OutlinedText::Awake() {
    for (Text* label : {_outline.Get(), _text.Get()})
        if (label) label->_fontSize = _fontSize;
    if (Text* face = _text.Get()) face->_color = _textColor;
    SetText(_value);
}

void OutlinedText::SetText(const std::string& text) {
    // Awake passes _value itself, which needs no copy onto itself.
    if (&text != &_value) _value = text;
    for (Text* label : {_outline.Get(), _text.Get()})
        if (label) label->SetText(_value);
}

}  // namespace rollway
