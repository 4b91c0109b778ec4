#pragma once
// The game's part of the --report summary, kept as JSON until the program writes it.
#include <string>

#include <nlohmann/json.hpp>

namespace rollway::app {

using Json = nlohmann::ordered_json;

struct RunReportData {
    Json levels = Json::array();
    static RunReportData& Instance();
    void Reset();
    Json* CurrentLevel();
    static Json& Member(Json& obj, const std::string& dotted);
};

}  // namespace rollway::app
