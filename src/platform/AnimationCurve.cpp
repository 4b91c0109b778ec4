/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation, holding the end values
 * outside the keys' time range. Evaluate finds its segment by binary search, so the constructor
 * and AddKey both keep the keys ordered by time. The static factories build common shapes by
 * choosing the tangents.
 */
#include "platform/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace rollway {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

void AnimationCurve::SortKeys() {
    // Stable, so keys sharing a time keep their given order; AddKey likewise inserts after its
    // equals.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN must stop here: it compares false with every key, so the search below would return
    // end().
    if (std::isnan(time) || time <= first.time) return first.value;
    if (time >= last.time) return last.value;

    // The segment [a, b] with a.time <= time < b.time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    // An infinite tangent is a step: hold the earlier value until the next key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are value per unit of time, so span scales them to the 0..1 range of s. Halfway
    // from value 0 to 1 with flat tangents, h01 is 0.5 and so is the result.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float span = t1 - t0;
    // Equal times get a flat slope instead of a division by zero.
    const float slope = span != 0.0f ? (v1 - v0) / span : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::OutAndBack01() {
    return AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

}  // namespace rollway
