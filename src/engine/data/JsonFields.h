#pragma once
// Field visitors over JSON: the reader fills fields from a JSON object (strictly for
// scene and template data, tolerantly for save records), the writer turns fields into
// JSON (for template copies, state dumps and save records).
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Reflect.h"

namespace rollway::data {

using Json = nlohmann::ordered_json;

// Turns a reference value in the data into a target (or records it for later).
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Returns false with an error message when the value cannot be used.
    virtual bool Resolve(RefBase& ref, const RefTypeInfo& type, const Json& value, std::string& error) = 0;
};

// How a reference is written by the writer.
enum class RefWriteMode { Pointer, Path };

class JsonFieldReader final : public FieldVisitor {
public:
    // context: "file: object path: Component" used as the prefix of every error.
    JsonFieldReader(const Json& root, bool strict, RefResolver* refs, std::string context);
    Mode GetMode() const override { return Mode::Load; }

    const std::string& Error() const { return error_; }
    // Reports members of the top object that no field consumed (strict mode).
    bool CheckAllConsumed();
    // Fields not to report as unknown (e.g. "type", "enabled" of a component entry).
    void IgnoreMember(const std::string& name) { ignored_.push_back(name); }
    // Tolerant reading: each field left at its default, with why ("CurrentMoney: expected
    // an integer, found string").
    const std::vector<std::string>& Tolerated() const { return tolerated_; }
    // Members of the top object that no field read.
    std::vector<std::string> UnreadMembers() const;

protected:
    bool BeginField(const char* name) override;
    void EndField() override;
    void Reject(const char* field, const char* why) override;
    void Bool(bool& v) override;
    void Int(int64_t& v, int64_t min, int64_t max) override;
    void Float(double& v) override;
    void String(std::string& v) override;
    void Floats(float* v, int count) override;
    void QuaternionField(Quaternion& q) override;
    void ColorField(Color& c) override;
    void RefField(RefBase& ref, const RefTypeInfo& type) override;
    bool BeginArray(size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginObject() override;
    void EndObject() override;
    bool AssetPath(std::string& path) override;
    std::shared_ptr<const void> FindCachedAsset(const std::string& path, const char* type) override;
    void StoreCachedAsset(const std::string& path, const char* type, std::shared_ptr<const void> record) override;
    bool LoadAssetFileImpl(const std::string& path, void (*visit)(void*, FieldVisitor&), void* self) override;

private:
    struct Frame {
        const Json* node;
        std::vector<std::string> consumed;
    };
    const Json& Cur() const { return *stack_.back().node; }
    void Fail(const std::string& message);
    std::string FieldPath() const;

    std::vector<Frame> stack_;
    std::vector<std::string> names_;  // field path for messages
    std::vector<std::string> ignored_;
    std::vector<std::string> tolerated_;
    bool strict_;
    RefResolver* refs_;
    std::string context_;
    std::string error_;
};

class JsonFieldWriter final : public FieldVisitor {
public:
    explicit JsonFieldWriter(RefWriteMode refs) : refs_(refs) { stack_.push_back(&root_); root_ = Json::object(); }
    Mode GetMode() const override { return Mode::Dump; }
    Json& Result() { return root_; }

protected:
    bool BeginField(const char* name) override;
    void EndField() override;
    void Bool(bool& v) override { Put(v); }
    void Int(int64_t& v, int64_t, int64_t) override { Put(v); }
    void Float(double& v) override;
    void String(std::string& v) override { Put(v); }
    void Floats(float* v, int count) override;
    void QuaternionField(Quaternion& q) override;
    void ColorField(Color& c) override;
    void RefField(RefBase& ref, const RefTypeInfo& type) override;
    bool BeginArray(size_t& count) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndArray() override;
    bool BeginObject() override;
    void EndObject() override;
    bool AssetPath(std::string& path) override { Put(path); return true; }
    std::shared_ptr<const void> FindCachedAsset(const std::string&, const char*) override { return nullptr; }
    void StoreCachedAsset(const std::string&, const char*, std::shared_ptr<const void>) override {}
    bool LoadAssetFileImpl(const std::string&, void (*)(void*, FieldVisitor&), void*) override { return false; }

private:
    template <class T>
    void Put(const T& v) { *stack_.back() = v; }
    Json root_;
    std::vector<Json*> stack_;
    RefWriteMode refs_;
};

// The folder that holds the game's data files (scenes, templates, asset records).
const std::string& ContentRoot();
void SetContentRoot(std::string path);
std::string ContentPath(const std::string& relative);
// Forgets every cached asset record (tests that rewrite data files).
void ClearAssetCache();
// Template files referenced from data are loaded through this (set by the scene loader).
using TemplateLoader = std::function<SceneObject*(const std::string& path, std::string& error)>;
void SetTemplateLoader(TemplateLoader loader);
SceneObject* LoadTemplateByPath(const std::string& path, std::string& error);

}  // namespace rollway::data
