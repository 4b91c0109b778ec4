/*
 * Turns JSON into field values and field values into JSON with two visitors. Each keeps a stack
 * whose top is the node in hand: beginning a field or element pushes, ending it pops, and the
 * value calls in between read or fill the top. The reader also notes which members were asked for,
 * so the rest can be reported as unknown. In strict mode its first failure is kept and no further
 * field is entered; otherwise messages are collected and reading goes on. The content root, asset
 * cache and template loader are shared by the whole process.
 */
#include "engine/data/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/storage/JsonText.h"
#include "platform/Files.h"
#include "platform/Scene.h"

namespace rollway::data {

namespace {
// Without a root set at build time this is "data", which is relative to the working directory.
std::string& Root() {
    static std::string root =
#ifdef ROLLWAY_DEFAULT_CONTENT_ROOT
        ROLLWAY_DEFAULT_CONTENT_ROOT;
#else
        "data";
#endif
    return root;
}

// The key is the path and the record type together. Records are stored untyped, so the type in the
// key keeps a file read as two types from being handed out as the wrong one.
std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>>& AssetCache() {
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache;
    return cache;
}

TemplateLoader& TheTemplateLoader() {
    static TemplateLoader loader;
    return loader;
}

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "a value";
    }
}

// The double nearest to the shortest decimal that reads back as the same float, so that
// 0.1f is written "0.1" rather than "0.10000000149011612".
double TidyFloat(float f) {
    char buf[32];
    // Nine significant digits are enough to bring back any finite float, so the loop ends with a
    // text that fits. 16777216 fails at six digits (16777200) and at seven (16777220) and passes
    // at eight.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return std::strtod(buf, nullptr);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

const std::string& ContentRoot() { return Root(); }
void SetContentRoot(std::string path) { Root() = std::move(path); }
// A path starting with "/" is used as it stands; "a/b.json" under the root "data" becomes
// "data/a/b.json".
std::string ContentPath(const std::string& relative) {
    if (!relative.empty() && relative[0] == '/') return relative;
    return Root() + "/" + relative;
}
// Drops only the cache's share of each record; one still held elsewhere lives on through its
// shared pointer.
void ClearAssetCache() { AssetCache().clear(); }
void SetTemplateLoader(TemplateLoader loader) { TheTemplateLoader() = std::move(loader); }
SceneObject* LoadTemplateByPath(const std::string& path, std::string& error) {
    if (!TheTemplateLoader()) {
        error = "templates cannot be loaded here";
        return nullptr;
    }
    return TheTemplateLoader()(path, error);
}

// ------------------------------------------------------------------ reader

JsonFieldReader::JsonFieldReader(const Json& root, bool strict, RefResolver* refs, std::string context)
    : strict_(strict), refs_(refs), context_(std::move(context)) {
    // This bottom frame stays for the reader's whole life; UnreadMembers and CheckAllConsumed look
    // at it through front().
    stack_.push_back(Frame{&root, {}});
    if (!root.is_object()) Fail(std::string("expected an object, found ") + KindName(root));
}

void JsonFieldReader::Fail(const std::string& message) {
    if (!strict_) {
        // Tolerant reading: the field keeps its default.
        const std::string where = FieldPath();
        tolerated_.push_back(where.empty() ? message : where + ": " + message);
        return;
    }
    // Only strict reading gets here. The first message is kept, as later ones may merely follow
    // from it.
    if (failed_) return;
    failed_ = true;
    std::string where = FieldPath();
    // "file: Object#Type.field" for components, "file: field" for records of a file.
    bool fileContext = !context_.empty() && context_.back() == ':';
    std::string sep = context_.empty() ? "" : (fileContext ? " " : ".");
    error_ = context_ + (where.empty() ? "" : sep + where) + ": " + message;
}

// Joins the open names with dots, except before an index: "points", "[2]", "x" gives
// "points[2].x".
std::string JsonFieldReader::FieldPath() const {
    std::string p;
    for (const auto& n : names_) {
        if (!p.empty() && n[0] != '[') p += ".";
        p += n;
    }
    return p;
}

bool JsonFieldReader::BeginField(const char* name) {
    if (failed_) return false;
    const Json& cur = Cur();
    // A missing member, or a node that is no object, is not reported here: the field is skipped
    // and keeps its value.
    if (!cur.is_object()) return false;
    auto it = cur.find(name);
    if (it == cur.end()) return false;
    // Must come before the push: the name belongs to the parent's frame, and after the push back()
    // is the child's.
    stack_.back().consumed.emplace_back(name);
    stack_.push_back(Frame{&*it, {}});
    names_.emplace_back(name);
    return true;
}

// Only for a BeginField that returned true. After a false one nothing was pushed, and this would
// pop the parent's frame.
void JsonFieldReader::EndField() {
    stack_.pop_back();
    names_.pop_back();
}

void JsonFieldReader::Reject(const char* field, const char* why) {
    // The field is no longer open when it is refused, so its name is added just long enough for
    // the message to carry it.
    names_.emplace_back(field);
    Fail(why);
    names_.pop_back();
}

void JsonFieldReader::Bool(bool& v) {
    if (Cur().is_boolean()) v = Cur().get<bool>();
    else Fail(std::string("expected a boolean, found ") + KindName(Cur()));
}

void JsonFieldReader::Int(int64_t& v, int64_t min, int64_t max) {
    const Json& j = Cur();
    // Goes by how the number is stored: 5.0 is held as floating point and refused, though it is
    // whole.
    if (j.is_number_integer()) {
        int64_t x;
        if (j.is_number_unsigned()) {
            uint64_t u = j.get<uint64_t>();
            // Checked before the cast, which would turn 9223372036854775808 into a negative number
            // that might then pass the range test.
            if (u > static_cast<uint64_t>(INT64_MAX)) { Fail("integer out of range"); return; }
            x = static_cast<int64_t>(u);
        } else {
            x = j.get<int64_t>();
        }
        if (x < min || x > max) {
            Fail("integer " + std::to_string(x) + " out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
            return;
        }
        v = x;
    } else {
        Fail(std::string("expected an integer, found ") + KindName(j));
    }
}

void JsonFieldReader::Float(double& v) {
    // Integers are accepted as well, so 2 and 2.0 read alike.
    if (Cur().is_number()) v = Cur().get<double>();
    else Fail(std::string("expected a number, found ") + KindName(Cur()));
}

void JsonFieldReader::String(std::string& v) {
    if (Cur().is_string()) v = Cur().get<std::string>();
    else Fail(std::string("expected a string, found ") + KindName(Cur()));
}

void JsonFieldReader::Floats(float* v, int count) {
    const Json& j = Cur();
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        Fail("expected an array of " + std::to_string(count) + " numbers");
        return;
    }
    // All elements are checked before the first is written, so a bad one leaves the target array
    // untouched.
    for (int i = 0; i < count; ++i)
        if (!j[static_cast<size_t>(i)].is_number()) { Fail("expected an array of numbers"); return; }
    for (int i = 0; i < count; ++i) v[i] = j[static_cast<size_t>(i)].get<float>();
}

void JsonFieldReader::QuaternionField(Quaternion& q) {
    const Json& j = Cur();
    // Designers write Euler angles [x, y, z]; copies carry the exact quaternion [x, y, z, w].
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        Floats(&e.x, 3);
        if (!failed_) q = Quaternion::Euler(e);
    } else if (j.is_array() && j.size() == 4) {
        float f[4];
        Floats(f, 4);
        if (!failed_) q = Quaternion{f[0], f[1], f[2], f[3]};
    } else {
        Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    }
}

void JsonFieldReader::ColorField(Color& c) {
    const Json& j = Cur();
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // The "#" is optional, and the length is counted without it.
        if (s.size() != 6 && s.size() != 8) { Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""); return; }
        float ch[4] = {1, 1, 1, 1};
        // Two digits make a channel: "#FF8000" gives 255/255 = 1, 128/255 (about 0.502) and 0,
        // while alpha keeps the 1 it started with.
        for (size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) { Fail("bad hexadecimal digit in colour"); return; }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = Color{ch[0], ch[1], ch[2], ch[3]};
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        Floats(ch, static_cast<int>(j.size()));
        if (!failed_) c = Color{ch[0], ch[1], ch[2], ch[3]};
    } else {
        Fail("expected a colour [r, g, b(, a)] or \"#RRGGBB\"");
    }
}

void JsonFieldReader::RefField(RefBase& ref, const RefTypeInfo& type) {
    const Json& j = Cur();
    // Null clears the reference and needs no resolver, so it works even where references cannot be
    // set.
    if (j.is_null()) {
        ref.Reset();
        return;
    }
    if (!refs_) {
        Fail("references cannot be set here");
        return;
    }
    std::string err;
    if (!refs_->Resolve(ref, type, j, err)) Fail(err);
}

bool JsonFieldReader::BeginArray(size_t& count) {
    if (!Cur().is_array()) {
        Fail(std::string("expected an array, found ") + KindName(Cur()));
        return false;
    }
    count = Cur().size();
    return true;
}

// The index is not checked here; it must be below the count BeginArray gave. Each element gets a
// frame with its own list of consumed names.
void JsonFieldReader::BeginElement(size_t index) {
    const Json& arr = Cur();
    stack_.push_back(Frame{&arr[index], {}});
    names_.push_back("[" + std::to_string(index) + "]");
}

void JsonFieldReader::EndElement() {
    stack_.pop_back();
    names_.pop_back();
}

void JsonFieldReader::EndArray() {}

bool JsonFieldReader::BeginObject() {
    if (!Cur().is_object()) {
        Fail(std::string("expected an object, found ") + KindName(Cur()));
        return false;
    }
    return true;
}

void JsonFieldReader::EndObject() {
    if (!strict_ || failed_) return;
    // Reads the top frame, so this must run before the EndField or EndElement that pops it. The
    // ignored names are not consulted here, only in CheckAllConsumed.
    const Frame& f = stack_.back();
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (std::find(f.consumed.begin(), f.consumed.end(), it.key()) == f.consumed.end()) {
            Fail("unknown field \"" + it.key() + "\"");
            return;
        }
}

// Lists the root's members that no BeginField asked for, in either mode and with ignored names
// included.
std::vector<std::string> JsonFieldReader::UnreadMembers() const {
    std::vector<std::string> unread;
    const Frame& f = stack_.front();
    // Only an object's iterators have keys, and tolerant reading can get this far with another
    // kind of root.
    if (!f.node->is_object()) return unread;
    for (auto it = f.node->begin(); it != f.node->end(); ++it)
        if (std::find(f.consumed.begin(), f.consumed.end(), it.key()) == f.consumed.end()) unread.push_back(it.key());
    return unread;
}

bool JsonFieldReader::CheckAllConsumed() {
    if (failed_) return false;
    // Returning here for tolerant reading also guards the loop: a strict reader whose root is no
    // object has failed already, so the node below is an object.
    if (!strict_) return true;
    const Frame& f = stack_.front();
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(f.consumed.begin(), f.consumed.end(), key) != f.consumed.end()) continue;
        if (std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end()) continue;
        Fail("unknown field \"" + key + "\"");
        return false;
    }
    return true;
}

bool JsonFieldReader::AssetPath(std::string& path) {
    const Json& j = Cur();
    // Null is a valid answer meaning no asset: the path comes back empty with true, while false is
    // kept for a wrong kind of value.
    if (j.is_null()) {
        path.clear();
        return true;
    }
    if (!j.is_string()) {
        Fail(std::string("expected an asset file name, found ") + KindName(j));
        return false;
    }
    path = j.get<std::string>();
    return true;
}

std::shared_ptr<const void> JsonFieldReader::FindCachedAsset(const std::string& path, const char* type) {
    auto it = AssetCache().find({path, type});
    return it == AssetCache().end() ? nullptr : it->second;
}

void JsonFieldReader::StoreCachedAsset(const std::string& path, const char* type, std::shared_ptr<const void> record) {
    AssetCache()[{path, type}] = std::move(record);
}

bool JsonFieldReader::LoadAssetFileImpl(const std::string& path, void (*visit)(void*, FieldVisitor&), void* self) {
    auto text = ReadWholeFile(ContentPath(path));
    if (!text) {
        Fail("asset file \"" + path + "\" not found");
        return false;
    }
    Json j;
    if (std::string error; !storage::ParseJsonText(*text, j, error)) {
        Fail("asset file \"" + path + "\": " + error);
        return false;
    }
    // The colon at the end of the context makes Fail word its messages as "file: field". The
    // nested reader shares the resolver and the strictness.
    JsonFieldReader nested(j, strict_, refs_, path + ":");
    visit(self, nested);
    if (!nested.Failed()) nested.CheckAllConsumed();
    if (nested.Failed()) {
        if (strict_ && !failed_) {
            // Set directly and not through Fail, because the nested message already names its file
            // and field and would get this reader's context put in front.
            failed_ = true;
            error_ = nested.Error();
        }
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ writer

bool JsonFieldWriter::BeginField(const char* name) {
    Json& cur = *stack_.back();
    // Indexing creates the member, and turns a null node into an object first. The pointer must be
    // popped before a sibling is added, which may move the members.
    stack_.push_back(&cur[name]);
    return true;
}

void JsonFieldWriter::EndField() { stack_.pop_back(); }

void JsonFieldWriter::Float(double& v) {
    // Shortest text that reads back to the same float.
    float f = static_cast<float>(v);
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(f)) { Put(nullptr); return; }
    Put(TidyFloat(f));
}

void JsonFieldWriter::Floats(float* v, int count) {
    Json arr = Json::array();
    for (int i = 0; i < count; ++i) arr.push_back(TidyFloat(v[i]));
    Put(arr);
}

// Four numbers, not Euler angles: the reader tells the two apart by length and takes four as the
// exact quaternion. Counts on x, y, z and w lying next to each other.
void JsonFieldWriter::QuaternionField(Quaternion& q) { Floats(&q.x, 4); }

// Alpha is written even when it is 1; the reader takes arrays of three or four.
void JsonFieldWriter::ColorField(Color& c) { Floats(&c.r, 4); }

void JsonFieldWriter::RefField(RefBase& ref, const RefTypeInfo& type) {
    void* target = ref.RawTarget();
    if (!target) { Put(nullptr); return; }
    // The address means something only within this process and while the target is alive.
    if (refs_ == RefWriteMode::Pointer) {
        Put(Json{{"$ptr", reinterpret_cast<uintptr_t>(target)}});
        return;
    }
    if (type.targetsObject) {
        Put(Json{{"ref", static_cast<SceneObject*>(target)->Path()}});
    } else {
        auto* c = static_cast<Component*>(target);
        // The object's path and the component's type name, as in "Door/Handle#Lock".
        Put(Json{{"ref", c->Object().Path() + "#" + c->TypeName()}});
    }
}

// Set at once, so an array without elements is written as [] and not left null; BeginObject does
// the same with {}.
bool JsonFieldWriter::BeginArray(size_t&) {
    *stack_.back() = Json::array();
    return true;
}

void JsonFieldWriter::BeginElement(size_t) {
    Json& arr = *stack_.back();
    // The null is a place for the value to come. Adding it may move earlier elements, so their
    // pointers must be off the stack by now.
    arr.push_back(nullptr);
    stack_.push_back(&arr.back());
}

void JsonFieldWriter::EndElement() { stack_.pop_back(); }
void JsonFieldWriter::EndArray() {}

bool JsonFieldWriter::BeginObject() {
    *stack_.back() = Json::object();
    return true;
}

void JsonFieldWriter::EndObject() {}

}  // namespace rollway::data
