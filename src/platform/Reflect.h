#pragma once
// One list of designer-visible fields per component or record drives loading from JSON,
// copying templates (with references inside the copied subtree remapped) and dumping
// state. A class lists its fields once:
//
//   template <class V> void Reflect(V& v) {
//       Base::Reflect(v);                 // components list their base's fields first
//       v("_damage", _damage);
//       v("_target", _target);            // Ref<T>: remapped in template copies
//   }
//
// and components add ROLLWAY_COMPONENT(TypeName) to their class body. The visitor is
// one abstract class whose typed primitives the engine implements (JSON reader, JSON
// writer, template copier).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace rollway {

class Component;
class SceneObject;

// How a Ref field's target type is checked when data sets it.
struct RefTypeInfo {
    const char* name;
    bool targetsObject;                        // Ref<SceneObject>
    void* (*fromComponent)(Component*);        // null when the component is not a T
};

// Shared pointer to an immutable asset record loaded from a JSON file (spawn settings,
// grade ladders, money tables...). The engine caches records by file.
template <class T>
class Asset {
public:
    Asset() = default;
    explicit Asset(std::shared_ptr<const T> p, std::string path = {}) : p_(std::move(p)), path_(std::move(path)) {}
    const T* Get() const { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    const T& operator*() const { return *p_; }
    explicit operator bool() const { return static_cast<bool>(p_); }
    const std::string& Path() const { return path_; }
    std::shared_ptr<const T>& Shared() { return p_; }
    std::string& MutablePath() { return path_; }

private:
    std::shared_ptr<const T> p_;
    std::string path_;
};

class FieldVisitor;

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> struct IsAsset : std::false_type {};
template <class T> struct IsAsset<Asset<T>> : std::true_type {};

template <class T>
void* CastComponent(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        T* t = dynamic_cast<T*>(c);
        return t ? static_cast<void*>(static_cast<Component*>(t)) : nullptr;
    } else {
        (void)c;
        return nullptr;
    }
}
template <class T>
const RefTypeInfo& RefInfoOf() {
    static const RefTypeInfo info{typeid(T).name(), std::is_same_v<T, SceneObject>, &CastComponent<T>};
    return info;
}
}  // namespace detail

class FieldVisitor {
public:
    enum class Mode { Load, Dump };
    virtual ~FieldVisitor() = default;
    virtual Mode GetMode() const = 0;

    template <class T>
    void operator()(const char* name, T& field) {
        if (!BeginField(name)) return;
        Visit(field);
        EndField();
    }

    template <class T>
    void Visit(T& field) {
        if constexpr (std::is_same_v<T, bool>) {
            Bool(field);
        } else if constexpr (std::is_enum_v<T>) {
            using U = std::underlying_type_t<T>;
            int64_t v = static_cast<int64_t>(field);
            Int(v, std::numeric_limits<U>::min(), std::numeric_limits<U>::max());
            field = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T>) {
            int64_t v = static_cast<int64_t>(field);
            Int(v, static_cast<int64_t>(std::numeric_limits<T>::min()),
                std::numeric_limits<T>::max() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                    ? std::numeric_limits<int64_t>::max()
                    : static_cast<int64_t>(std::numeric_limits<T>::max()));
            field = static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            double v = field;
            Float(v);
            field = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            String(field);
        } else if constexpr (std::is_same_v<T, Vector2>) {
            Floats(&field.x, 2);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            Floats(&field.x, 3);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            QuaternionField(field);
        } else if constexpr (std::is_same_v<T, Color>) {
            ColorField(field);
        } else if constexpr (detail::IsRef<T>::value) {
            RefField(field, detail::RefInfoOf<typename T::Target>());
        } else if constexpr (detail::IsAsset<T>::value) {
            VisitAsset(field);
        } else if constexpr (detail::IsVector<T>::value) {
            size_t n = field.size();
            if (!BeginArray(n)) return;
            if (GetMode() == Mode::Load) field.resize(n);
            for (size_t i = 0; i < n; ++i) {
                BeginElement(i);
                Visit(field[i]);
                EndElement();
            }
            EndArray();
        } else {
            // A nested record with its own field list.
            if (!BeginObject()) return;
            field.Reflect(*this);
            EndObject();
        }
    }

    // Asset records: the engine loads the file once and shares the record.
    template <class T>
    void VisitAsset(Asset<T>& field) {
        if (CarryAsset(&field, &AssignAsset<T>)) return;
        std::string path = field.Path();
        if (!AssetPath(path)) return;
        if (GetMode() != Mode::Load) return;
        if (path.empty()) { field = Asset<T>(); return; }
        std::shared_ptr<const void> cached = FindCachedAsset(path, typeid(T).name());
        if (cached) { field = Asset<T>(std::static_pointer_cast<const T>(cached), path); return; }
        auto record = std::make_shared<T>();
        if (!LoadAssetFile(path, [&](FieldVisitor& v) { v.Visit(*record); })) return;
        StoreCachedAsset(path, typeid(T).name(), record);
        field = Asset<T>(std::move(record), path);
    }

    bool Failed() const { return failed_; }

    // Designer values that load but would make the game meaningless (a ladder without a
    // grade, a negative price): while loading, a false `ok` stops the load with an error
    // at `field` of the record being read, saying why.
    void Require(bool ok, const char* field, const char* why) {
        if (!ok && GetMode() == Mode::Load && !failed_) Reject(field, why);
    }

protected:
    virtual void Reject(const char* field, const char* why) {
        (void)field;
        (void)why;
    }
    // False skips the field (absent in the data being loaded).
    virtual bool BeginField(const char* name) = 0;
    virtual void EndField() = 0;
    virtual void Bool(bool& v) = 0;
    virtual void Int(int64_t& v, int64_t min, int64_t max) = 0;
    virtual void Float(double& v) = 0;
    virtual void String(std::string& v) = 0;
    virtual void Floats(float* v, int count) = 0;
    virtual void QuaternionField(Quaternion& q) = 0;
    virtual void ColorField(Color& c) = 0;
    virtual void RefField(RefBase& ref, const RefTypeInfo& type) = 0;
    virtual bool BeginArray(size_t& count) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndArray() = 0;
    virtual bool BeginObject() = 0;
    virtual void EndObject() = 0;
    // Reads or writes the file name of an asset field; false skips it.
    virtual bool AssetPath(std::string& path) = 0;
    virtual std::shared_ptr<const void> FindCachedAsset(const std::string& path, const char* type) = 0;
    virtual void StoreCachedAsset(const std::string& path, const char* type, std::shared_ptr<const void> record) = 0;
    template <class F>
    bool LoadAssetFile(const std::string& path, F&& visitRecord) {
        struct Thunk {
            F* f;
            static void Call(void* self, FieldVisitor& v) { (*static_cast<Thunk*>(self)->f)(v); }
        } thunk{&visitRecord};
        return LoadAssetFileImpl(path, &Thunk::Call, &thunk);
    }
    virtual bool LoadAssetFileImpl(const std::string& path, void (*visit)(void*, FieldVisitor&), void* self) = 0;
    // Field copiers hand an asset field over whole (its shared record and file name) rather
    // than by file name: true when the visitor did so. assign(to, from) copies one
    // Asset<T> to another as a copy through data would (no file name, no record).
    virtual bool CarryAsset(void* field, void (*assign)(void* to, const void* from)) {
        (void)field;
        (void)assign;
        return false;
    }
    template <class T>
    static void AssignAsset(void* to, const void* from) {
        const Asset<T>& source = *static_cast<const Asset<T>*>(from);
        *static_cast<Asset<T>*>(to) = source.Path().empty() ? Asset<T>() : source;
    }

    bool failed_ = false;
};

}  // namespace rollway

// Adds the hooks that let the engine load, copy and dump a component through its
// Reflect list. Put it in the public part of every concrete or abstract component.
#define ROLLWAY_COMPONENT(Type)                                                      \
public:                                                                              \
    void VisitFields(::rollway::FieldVisitor& v) override { Reflect(v); }            \
    const char* TypeName() const override { return #Type; }                          \
    std::unique_ptr<::rollway::Component> CreateEmpty() const override {             \
        if constexpr (std::is_abstract_v<Type>) return nullptr;                      \
        else return ::rollway::detail::MakeComponent<Type>();                        \
    }
