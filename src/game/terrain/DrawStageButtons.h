/*
 * Declares a component that ties two buttons to the drawing stage's events, using references set
 * through reflection and connections that last until OnDestroy.
 */
#pragma once
// The buttons of the drawing stage: start the wave once the road is complete, or redraw
// (undo the road and refill the budget).
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/SlideController.h"
#include "game/ui/presentation/UIElement.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DrawStageButtons : public Component {
    ROLLWAY_COMPONENT(DrawStageButtons)
    template <class V> void Reflect(V& v) {
        v("_startWaveElement", _startWaveElement);
        v("_redrawElement", _redrawElement);
        v("_startWaveButton", _startWaveButton);
        v("_redrawButton", _redrawButton);
        v("_redrawHorizontalSlider", _redrawHorizontalSlider);
    }

    void Start() override;
    void OnDestroy() override;

    // PathChecker calls this when its accessibility check finds a complete path.
    void EnableStartWaveButton();
    void StartWave();
    void RestoreTerrain();
    // May run repeatedly: a click on start disables the buttons, and the resulting wave or failure
    // event does so again.
    void DisableButtons();

    void OnBeginDrawPath();
    void OnPathDrawingFailed() { DisableButtons(); }
    void OnStartSpawnEnemies() { DisableButtons(); }

    // Each button has two references, the element that shows or hides it and the CustomButton that
    // takes clicks. An unset reference is skipped.
    Ref<UIElement> _startWaveElement;
    Ref<UIElement> _redrawElement;
    Ref<CustomButton> _startWaveButton;
    Ref<CustomButton> _redrawButton;
    Ref<SlideController> _redrawHorizontalSlider;

private:
    ScopedConnection _onPathDrawingFailed;
    ScopedConnection _onStartSpawnEnemies;
    ScopedConnection _onBeginDrawPath;
    ScopedConnection _startWaveClick;
    ScopedConnection _redrawClick;
};

}  // namespace rollway
