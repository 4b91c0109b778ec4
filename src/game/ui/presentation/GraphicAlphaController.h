#pragma once
// Fades the opacity of interface graphics between each one's own opacity (appeared) and
// a share of it (disappeared). Colours stay as they are.
#include <vector>

#include "game/ui/presentation/AppearController.h"
#include "platform/UI.h"

namespace rollway {

class GraphicAlphaController : public AppearController {
    ROLLWAY_COMPONENT(GraphicAlphaController)
    template <class V> void Reflect(V& v) {
        AppearController::Reflect(v);
        v("_graphics", _graphics);
        v("_minimumAlphaInPercents", _minimumAlphaInPercents);
    }

    void SetManualAppearStep(float step) override;
    void Initialize() override;
    void SetDisappearedState() override;
    Routine Appearing(float delay) override { return Play(delay, true, false); }
    Routine Disappearing(float delay, bool disableWhenFinish) override { return Play(delay, false, disableWhenFinish); }

    std::vector<Ref<Graphic>> _graphics;
    float _minimumAlphaInPercents = 0.0f;  // 0.3: disappeared at 30 % of the own opacity
    std::vector<float> _defaultAlphas;
    std::vector<float> _minimumAlphas;

protected:
    bool CaptureStart(bool appear, float& factor) override;
    void ApplyProgress(bool appear, float progress) override;
    void ApplyTarget(bool appear) override;

private:
    // Graphics known to the captured values (the list may have grown since).
    size_t Count() const;
    float Target(size_t i, bool appear) const { return appear ? _defaultAlphas[i] : _minimumAlphas[i]; }
    std::vector<float> _from;
};

}  // namespace rollway
