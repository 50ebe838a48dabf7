#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The bound variable of a settings row, whatever integer width its record stores it in (the
// enumeration texts read codes from int, unsigned and byte fields, and flags from bool fields).
// Null when the row has no variable.
class BoundCode {
public:
    BoundCode(std::nullptr_t) {}
    BoundCode(const int32_t* value) : value_(read(value)) {}
    BoundCode(const uint32_t* value) : value_(read(value)) {}
    BoundCode(const uint8_t* value) : value_(read(value)) {}
    BoundCode(const bool* value) : value_(read(value)) {}

    bool present() const { return value_.has_value(); }
    // Only when present.
    int64_t value() const { return *value_; }

private:
    template <typename T> static std::optional<int64_t> read(const T* value)
    {
        return value ? std::optional<int64_t>(static_cast<int64_t>(*value)) : std::nullopt;
    }

    std::optional<int64_t> value_;
};
