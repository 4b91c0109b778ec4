#pragma once
// A 64-bit fingerprint of game state, so two runs (a recording and its replay, or two runs
// of one seed) can be compared frame by frame. Components add what decides the game's
// course through Component::HashState; floats go in by their bits, so any difference at
// all shows. FNV-1a: a handful of values per object, taken at a level's end or every N
// frames, needs no more and adds no dependency to the browser build.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/IntGeometry.h"
#include "platform/Math.h"

namespace rollway {

class StateHasher {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= kPrime;
        }
    }
    void Add(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Add(std::int64_t v) { Bytes(&v, sizeof v); }
    void Add(int v) { Add(static_cast<std::int64_t>(v)); }
    void Add(bool v) { Add(static_cast<std::int64_t>(v ? 1 : 0)); }
    void Add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    // The length goes in first, so "ab" + "c" and "a" + "bc" differ.
    void Add(std::string_view s) {
        Add(static_cast<std::uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const Polygon& polygon) {
        Add(static_cast<std::uint64_t>(polygon.size()));
        for (const Vector2i& p : polygon) {
            Add(p.x);
            Add(p.y);
        }
    }
    void Add(const PolygonSet& set) {
        Add(static_cast<std::uint64_t>(set.size()));
        for (const Polygon& polygon : set) Add(polygon);
    }

    std::uint64_t Value() const { return hash_; }

private:
    static constexpr std::uint64_t kOffset = 14695981039346656037ull;
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t hash_ = kOffset;
};

}  // namespace rollway
