#include "platform/JsonRecord.h"

#include "engine/data/JsonFields.h"

namespace rollway::detail {

std::string RecordToJson(RecordVisit visit, void* record) {
    data::JsonFieldWriter w(data::RefWriteMode::Path);
    visit(record, w);
    return w.Result().dump(4);
}

bool RecordFromJson(const std::string& text, RecordVisit visit, void* record, std::vector<std::string>* repairs) {
    data::Json j = data::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    data::JsonFieldReader r(j, /*strict=*/false, nullptr, "");
    visit(record, r);
    if (repairs) {
        *repairs = r.Tolerated();
        for (const std::string& member : r.UnreadMembers()) repairs->push_back(member + ": unknown member");
    }
    return true;
}

}  // namespace rollway::detail
