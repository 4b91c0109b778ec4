#pragma once
// Flat records (save files) to and from JSON through their Reflect list: indented by four
// spaces, members in declaration order, no trailing newline. Reading is tolerant: a
// missing member, or one of the wrong type or out of range, keeps its default; unknown
// members are ignored. Only text that is not JSON at all fails.
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace rollway {

namespace detail {
using RecordVisit = void (*)(void* record, FieldVisitor& v);
std::string RecordToJson(RecordVisit visit, void* record);
bool RecordFromJson(const std::string& text, RecordVisit visit, void* record, std::vector<std::string>* repairs,
                    std::string* whyNot);
template <class T>
void VisitRecord(void* record, FieldVisitor& v) { static_cast<T*>(record)->Reflect(v); }
}  // namespace detail

template <class T>
std::string ToJsonText(T& record) { return detail::RecordToJson(&detail::VisitRecord<T>, &record); }

// False (record untouched) when the text is not a JSON object; whyNot then tells why
// ("not valid JSON at line 3, column 7: ...").
template <class T>
bool FromJsonText(const std::string& text, T& record, std::string* whyNot = nullptr) {
    return detail::RecordFromJson(text, &detail::VisitRecord<T>, &record, nullptr, whyNot);
}
// The same, also listing what the tolerant reading changed: a member left at its default
// (wrong type, out of range) or an unknown member, which saving the record again drops.
template <class T>
bool FromJsonText(const std::string& text, T& record, std::vector<std::string>& repairs, std::string* whyNot = nullptr) {
    return detail::RecordFromJson(text, &detail::VisitRecord<T>, &record, &repairs, whyNot);
}

}  // namespace rollway
