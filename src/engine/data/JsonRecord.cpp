#include "platform/JsonRecord.h"

#include "engine/data/JsonFields.h"
#include "engine/storage/JsonText.h"

namespace rollway::detail {

std::string RecordToJson(RecordVisit visit, void* record) {
    data::JsonFieldWriter w(data::RefWriteMode::Path);
    visit(record, w);
    // Replacing any byte that is not UTF-8 keeps serialising from ever throwing.
    return w.Result().dump(4, ' ', false, data::Json::error_handler_t::replace);
}

bool RecordFromJson(const std::string& text, RecordVisit visit, void* record, std::vector<std::string>* repairs,
                    std::string* whyNot) {
    data::Json j;
    std::string error;
    // Saves are read tolerantly: a repeated member keeps one of its values.
    if (!storage::ParseJsonText(text, j, error, storage::DuplicateKeys::Allow) || !j.is_object()) {
        if (whyNot) *whyNot = error.empty() ? "not a JSON object" : error;
        return false;
    }
    data::JsonFieldReader r(j, /*strict=*/false, nullptr, "");
    visit(record, r);
    if (repairs) {
        *repairs = r.Tolerated();
        for (const std::string& member : r.UnreadMembers()) repairs->push_back(member + ": unknown member");
    }
    return true;
}

}  // namespace rollway::detail
