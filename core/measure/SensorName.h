#pragma once

// The narrow name that sensor records carry: at most 128 bytes, stored as a counted text.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace k6200 {

struct SensorName {
    static constexpr uint32_t capacity = 128;

    char bytes[capacity + 1] = {};

    uint32_t length() const { return static_cast<uint32_t>(strnlen(bytes, capacity)); }
    std::string_view view() const { return { bytes, length() }; }
    // Keeps at most the capacity.
    void assign(std::string_view text)
    {
        size_t n = text.size() < capacity ? text.size() : capacity;
        std::memset(bytes, 0, sizeof bytes);
        std::memcpy(bytes, text.data(), n);
    }
    bool operator==(const SensorName& other) const { return view() == other.view(); }
};

} // namespace k6200
