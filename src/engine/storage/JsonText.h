#pragma once
// Parses the text of a data, script, save or preferences file. A syntax error is told
// with its line and column, so a hand-edited file can be mended; a key written twice in
// one object (the parser would silently keep one of the two values) is told with its key
// path, for the files whose writers must not lose a value that way.
#include <string>

#include <nlohmann/json.hpp>

namespace rollway::storage {

enum class DuplicateKeys { Refuse, Allow };

// On failure returns false with the reason in error: "not valid JSON at line L,
// column C: ..." or "key \"a.b[2].c\" is written twice".
bool ParseJsonText(const std::string& text, nlohmann::ordered_json& out, std::string& error,
                   DuplicateKeys duplicates = DuplicateKeys::Refuse);
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error,
                   DuplicateKeys duplicates = DuplicateKeys::Refuse);

}  // namespace rollway::storage
