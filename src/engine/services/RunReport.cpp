/*
 * Builds the per-level results as a JSON array in one shared object. BeginLevel appends an object,
 * and the functions that take a key then write into the newest one, so before the first BeginLevel
 * they change nothing. Keys may be dotted paths, which Member resolves, creating what is missing.
 * Bot time is kept apart from the levels, as a sum for the frame and as statistics per decision.
 */
#include "engine/services/RunReportData.h"

namespace rollway::app {

RunReportData& RunReportData::Instance() {
    static RunReportData data;
    return data;
}

void RunReportData::Reset() {
    levels = Json::array();
    botDecisionMs = FrameTimeStats{};
    botMsThisFrame = 0.0;
}

double RunReportData::TakeBotMsThisFrame() {
    const double ms = botMsThisFrame;
    botMsThisFrame = 0.0;
    return ms;
}

// The pointer leads into the levels array, whose elements may move when BeginLevel appends, so
// fetch it anew for each write.
Json* RunReportData::CurrentLevel() {
    if (levels.empty()) return nullptr;
    return &levels.back();
}

// With "a.b" on an empty object, the first pass creates "a" as null, the second turns it into an
// object and returns the new "b" inside it for the caller to assign.
Json& RunReportData::Member(Json& obj, const std::string& dotted) {
    Json* cur = &obj;
    size_t start = 0;
    while (true) {
        size_t dot = dotted.find('.', start);
        std::string key = dotted.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Indexing by key needs an object, so a number, string or array in the way of the path is
        // replaced and its content lost.
        if (!cur->is_object()) *cur = Json::object();
        cur = &(*cur)[key];
        if (dot == std::string::npos) return *cur;
        start = dot + 1;
    }
}

}  // namespace rollway::app

namespace rollway::RunReport {

using rollway::app::Json;
using rollway::app::RunReportData;

void BeginLevel(int level, int sceneIndex) {
    RunReportData::Instance().levels.push_back(Json{{"level", level}, {"scene_index", sceneIndex}, {"stages", Json::array()}});
}

void SetLevelInt(const std::string& key, long long value) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) RunReportData::Member(*l, key) = value;
}

void SetLevelString(const std::string& key, const std::string& value) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) RunReportData::Member(*l, key) = value;
}

void SetLevelNull(const std::string& key) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) RunReportData::Member(*l, key) = nullptr;
}

void AppendLevelString(const std::string& key, const std::string& value) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) {
        Json& arr = RunReportData::Member(*l, key);
        if (!arr.is_array()) arr = Json::array();
        arr.push_back(value);
    }
}

void AppendLevelInt(const std::string& key, long long value) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) {
        Json& arr = RunReportData::Member(*l, key);
        if (!arr.is_array()) arr = Json::array();
        arr.push_back(value);
    }
}

void SetLevelEmptyArray(const std::string& key) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) RunReportData::Member(*l, key) = Json::array();
}

void AddLevelInt(const std::string& key, long long delta) {
    if (Json* l = RunReportData::Instance().CurrentLevel()) {
        Json& v = RunReportData::Member(*l, key);
        // A missing or non-integer value counts as 0: adding 2 to 3 stores 5, adding 2 to a string
        // stores 2.
        v = (v.is_number_integer() ? v.get<long long>() : 0) + delta;
    }
}

void SetLevelZeros(const std::string& key, int count) {
    // A negative count gives an empty array; cast to size_t unchecked, it would become a huge
    // size.
    if (Json* l = RunReportData::Instance().CurrentLevel())
        RunReportData::Member(*l, key) = Json::array_t(static_cast<size_t>(count > 0 ? count : 0), Json(0));
}

void AddLevelArrayInt(const std::string& key, int index, long long delta) {
    if (index < 0) return;
    if (Json* l = RunReportData::Instance().CurrentLevel()) {
        Json& arr = RunReportData::Member(*l, key);
        // The array grows with zeros until the index exists: index 3 in an array of one element
        // appends three.
        if (!arr.is_array()) arr = Json::array();
        while (arr.size() <= static_cast<size_t>(index)) arr.push_back(0);
        Json& v = arr[static_cast<size_t>(index)];
        v = (v.is_number_integer() ? v.get<long long>() : 0) + delta;
    }
}

void AddBotMs(double milliseconds, bool decided) {
    RunReportData& data = RunReportData::Instance();
    data.botMsThisFrame += milliseconds;
    // Time spent without reaching a decision counts towards the frame but stays out of the
    // per-decision statistics.
    if (decided) data.botDecisionMs.Add(milliseconds);
}

}  // namespace rollway::RunReport
