#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace k6100 {

// A constant list of allowed values, kept elsewhere (usually a static array). Membership is
// exact equality, so float lists hold the very values the settings use.
template <typename T> struct ValueList {
    const T* values = nullptr;
    uint32_t count = 0;

    constexpr ValueList() = default;
    constexpr ValueList(const T* values, uint32_t count)
        : values(values)
        , count(count)
    {
    }
    template <std::size_t N>
    constexpr ValueList(const T (&array)[N])
        : values(array)
        , count(static_cast<uint32_t>(N))
    {
    }

    bool contains(const T& value) const
    {
        return values != nullptr && std::find(values, values + count, value) != values + count;
    }
};

} // namespace k6100
