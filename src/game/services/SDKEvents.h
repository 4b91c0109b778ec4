#pragma once
// Sends the two analytics events of a level: "level_start" at the first throw and
// "level_finish" with the result and the play time at the end.
#include <string>

#include "platform/Analytics.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class SDKEvents : public Component {
    ROLLWAY_COMPONENT(SDKEvents)
    static inline Ref<SDKEvents> Instance;

    void Awake() override;
    void LevelStarted(int level);
    // considerMultiplier has no effect.
    void LevelEnded(int level, const std::string& result, bool considerMultiplier);
    // Whole seconds since the level's first throw, truncated.
    int PassLevelTime() const;

private:
    // Play time runs on a monotonic clock, so clock changes cannot make it negative.
    double _startLevelTime = 0.0;
    Analytics::Params _data;
};

}  // namespace rollway
