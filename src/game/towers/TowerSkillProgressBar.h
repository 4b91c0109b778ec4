#pragma once
// The ring above a tower that shows its skill charge: it fills in whole segments as hits
// come in, spins while the skill is charged, and empties over the skill's duration once
// the skill is fired.
#include <optional>

#include "game/core/CustomCoroutine.h"
#include "platform/AnimationCurve.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TowerSkillProgressBar : public Component {
    ROLLWAY_COMPONENT(TowerSkillProgressBar)
    template <class V> void Reflect(V& v) {
        v("_value", _value);
        v("_fillStep", _fillStep);
        v("_fillDurationPerSegment", _fillDurationPerSegment);
        v("_fillingCurve", _fillingCurve);
        v("_rotationSpeed", _rotationSpeed);
    }

    // The charge in [0, 1]; the ring moves only when a new whole segment is reached.
    void SetValue(float value);
    // Empties the ring over duration seconds.
    void Deactivate(float duration);

    int FullSegmentsCount() const { return _fullSegmentsCount; }
    bool IsRotating() const { return _rotating && _rotating->IsProcessing(); }

    void Awake() override;

    Ref<Image> _value;
    float _fillStep = 0.05f;
    float _fillDurationPerSegment = 0.35f;
    AnimationCurve _fillingCurve = AnimationCurve::EaseInOut01();
    float _rotationSpeed = 1.0f;

private:
    Routine Rotating();
    Routine Deactivating(float duration);
    Routine Filling(float target);

    Quaternion _defaultRotation;
    int _fullSegmentsCount = 0;
    std::optional<CustomCoroutine<>> _rotating;
    std::optional<CustomCoroutine<float>> _deactivating;
    std::optional<CustomCoroutine<float>> _filling;
};

}  // namespace rollway
