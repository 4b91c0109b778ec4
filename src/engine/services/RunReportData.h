#pragma once
// The game's part of the --report summary, kept as JSON until the program writes it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/FrameTimeStats.h"

namespace rollway::app {

using Json = nlohmann::ordered_json;

struct RunReportData {
    Json levels = Json::array();
    // The bot's planning time per decision, and its time in the frame under way.
    FrameTimeStats botDecisionMs;
    double botMsThisFrame = 0.0;
    static RunReportData& Instance();
    void Reset();
    Json* CurrentLevel();
    // The bot's time in the frame that just ended; starts the next frame's count at 0.
    double TakeBotMsThisFrame();
    static Json& Member(Json& obj, const std::string& dotted);
};

}  // namespace rollway::app
