#pragma once
// Copies a component's designer fields into a fresh component of the same type without
// going through JSON: the source's field list is recorded as a tape of values (pointers
// into the source where it can), then played into the copy's field list, which reads it
// as it would read data (so its checks and load hooks run). References to objects and
// components that were copied too are pointed at their copies.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Reflect.h"

namespace rollway::data {

class FieldCopier {
public:
    // What the copied objects and components of the subtree became.
    using Remap = std::unordered_map<const void*, void*>;

    // False when the copy's field list refused a value or asked for other fields than the
    // source's gave (a list that depends on the values): the caller then copies through
    // data, which reads every field again and words the refusal.
    bool Copy(Component& source, Component& copy, const Remap& remap);

    struct Token {
        enum class Kind : uint8_t { Field, Bool, Int, Float, String, Floats, Quaternion, Color, Ref, Array, Asset };
        Kind kind;
        int count = 0;  // Floats: how many
        union {
            const char* name;
            bool b;
            int64_t i;
            float f;
            const std::string* text;
            const float* floats;
            const void* pointer;  // Quaternion, Color, Ref target, Asset field
            size_t size;          // Array
        };
        void (*assign)(void*, const void*) = nullptr;  // Asset
    };

private:
    std::vector<Token> tape_;
};

}  // namespace rollway::data
