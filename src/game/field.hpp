// field.hpp: names of a piece's own fields, hashed at compile time.
#pragma once
#include <cstdint>
#include <string_view>

namespace tess {

// A field name is kept as its FNV-1a hash; literals hash at compile time, so
// p["door_type"] costs no string work at run time.
// A checking build (TESSARINE_CHECK_FIELDS) also keeps a literal's text, so a piece asked for a
// field its kind never declared can say which; it is only read while the key is being used.
struct FieldKey {
    uint32_t hash = 0;
#if TESSARINE_CHECK_FIELDS
    const char* text = nullptr;
#endif
    constexpr FieldKey() = default;
    constexpr FieldKey(const char* s) : FieldKey(std::string_view(s)) {
#if TESSARINE_CHECK_FIELDS
        text = s;
#endif
    }
    constexpr FieldKey(std::string_view s) {
        uint32_t h = 2166136261u;
        for (char c : s) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        hash = h;
    }
    constexpr bool operator==(const FieldKey& o) const { return hash == o.hash; }
};

}  // namespace tess
