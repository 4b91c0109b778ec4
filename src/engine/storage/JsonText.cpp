#include "engine/storage/JsonText.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace rollway::storage {
namespace {

// Line and column (both from 1) of the byte at index `offset`.
void LineAndColumn(const std::string& text, std::size_t offset, std::size_t& line, std::size_t& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

// Walks the text again after the parser refused it, only to learn where and why: the
// SAX interface hands the error over as a value, so no exception is needed (the browser
// build has them off).
struct ErrorLocator : nlohmann::json_sax<nlohmann::json> {
    std::size_t position = 0;
    std::string reason;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& ex) override {
        position = at;
        // "[json.exception.parse_error.101] parse error at line 1, column 2: <reason>"
        reason = ex.what();
        if (std::size_t colon = reason.find(": "); colon != std::string::npos) reason.erase(0, colon + 2);
        return false;
    }
};

std::string SyntaxError(const std::string& text) {
    ErrorLocator locator;
    nlohmann::json::sax_parse(text, &locator);
    // The position counts the bytes read, up to the last byte of the offending token.
    std::size_t line = 0, column = 0;
    LineAndColumn(text, locator.position > 0 ? locator.position - 1 : 0, line, column);
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           locator.reason;
}

// Follows the parser's walk through the document to name the path of a repeated key.
class KeyTracker {
public:
    template <class J>
    bool Event(nlohmann::detail::parse_event_t event, const J& parsed) {
        using E = nlohmann::detail::parse_event_t;
        switch (event) {
            case E::object_start:
            case E::array_start:
                CountElement();
                frames_.push_back(Frame{event == E::object_start, {}, {}, -1});
                break;
            case E::key: {
                Frame& top = frames_.back();
                top.key = parsed.template get<std::string>();
                if (!top.keys.insert(top.key).second && duplicate_.empty()) duplicate_ = Path();
                break;
            }
            case E::value: CountElement(); break;
            case E::object_end:
            case E::array_end:
                if (!frames_.empty()) frames_.pop_back();
                break;
        }
        return true;
    }
    const std::string& Duplicate() const { return duplicate_; }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        int64_t index;
    };
    void CountElement() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    }
    // "objects[2].components[0]._damage", as data errors name fields elsewhere.
    std::string Path() const {
        std::string p;
        for (const Frame& f : frames_) {
            if (f.object) {
                if (!p.empty()) p += ".";
                p += f.key;
            } else {
                p += "[" + std::to_string(f.index) + "]";
            }
        }
        return p;
    }
    std::vector<Frame> frames_;
    std::string duplicate_;
};

template <class J>
bool Parse(const std::string& text, J& out, std::string& error, DuplicateKeys duplicates) {
    KeyTracker keys;
    typename J::parser_callback_t callback = nullptr;
    if (duplicates == DuplicateKeys::Refuse)
        callback = [&keys](int, nlohmann::detail::parse_event_t event, J& parsed) { return keys.Event(event, parsed); };
    out = J::parse(text, callback, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = SyntaxError(text);
        return false;
    }
    if (!keys.Duplicate().empty()) {
        error = "key \"" + keys.Duplicate() + "\" is written twice";
        out = J();
        return false;
    }
    return true;
}

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::ordered_json& out, std::string& error, DuplicateKeys duplicates) {
    return Parse(text, out, error, duplicates);
}

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error, DuplicateKeys duplicates) {
    return Parse(text, out, error, duplicates);
}

}  // namespace rollway::storage
