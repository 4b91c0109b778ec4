#pragma once
// A curve of key frames evaluated by cubic Hermite interpolation: the value of an
// animation (progress, scale, tilt) over normalised time. Before the first key and after
// the last one the curve holds that key's value. Curves are inline data:
//   { "keys": [ { "time": 0, "value": 0, "inTangent": 0, "outTangent": 1 }, ... ] }
#include <vector>

#include "platform/Reflect.h"

namespace rollway {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
    template <class V> void Reflect(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 for a curve without keys; the first key's value at NaN.
    float Evaluate(float time) const;

    // Keeps the keys in time order.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // 0 to 1 over 0 to 1 at a constant rate.
    static AnimationCurve Linear01() { return Linear(0.0f, 0.0f, 1.0f, 1.0f); }
    // Starts and ends at rest (flat tangents): a smooth step from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut01() { return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }
    // 0 at both ends and 1 halfway, with flat ends: a swing out and back.
    static AnimationCurve OutAndBack01();

    template <class V> void Reflect(V& v) {
        v("keys", keys_);
        // Designers may list keys in any order.
        if (v.GetMode() == FieldVisitor::Mode::Load) SortKeys();
    }

private:
    void SortKeys();
    std::vector<Keyframe> keys_;
};

}  // namespace rollway
