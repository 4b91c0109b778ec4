#pragma once
// The drawing budget on screen: a horizontal fill and the whole number of points left.
// It appears with the first paying carve and goes when the wave starts.
#include "game/ui/presentation/UIElement.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/UI.h"

namespace rollway {

class ClipCostBar : public Component {
    ROLLWAY_COMPONENT(ClipCostBar)
    template <class V> void Reflect(V& v) {
        v("_fillValue", _fillValue);
        v("_textValue", _textValue);
        v("_element", _element);
    }

    void SetValue(float percentsValue, int numericalValue);
    // Follows the drawing stage from now on; calling it again changes nothing.
    void Initialize();
    void OnDestroy() override;

    void OnBeginDrawPath();
    void OnStartSpawnEnemies();

    Ref<Image> _fillValue;
    Ref<Text> _textValue;
    Ref<UIElement> _element;

private:
    ScopedConnection _beginDrawPath;
    ScopedConnection _startSpawnEnemies;
};

}  // namespace rollway
