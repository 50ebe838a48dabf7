#pragma once

// Builds expected byte images field by field (little-endian), so layout tests spell out a block
// from its layout table instead of trusting the writer under test.

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace testing_support {

class GoldenBytes {
public:
    GoldenBytes& u8(uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    GoldenBytes& u32(uint32_t value) { return little(value, 4); }
    GoldenBytes& i32(int32_t value) { return little(static_cast<uint32_t>(value), 4); }
    GoldenBytes& u64(uint64_t value) { return little(value, 8); }
    GoldenBytes& f32(float value) { return little(std::bit_cast<uint32_t>(value), 4); }
    GoldenBytes& f64(double value) { return little(std::bit_cast<uint64_t>(value), 8); }
    GoldenBytes& chars(std::string_view text)
    {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // ASCII text as UTF-16LE code units.
    GoldenBytes& utf16(std::string_view ascii)
    {
        for (char c : ascii) {
            u8(static_cast<uint8_t>(c)).u8(0);
        }
        return *this;
    }
    GoldenBytes& zeros(size_t count)
    {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    GoldenBytes& append(const std::vector<uint8_t>& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    operator const std::vector<uint8_t>&() const { return bytes_; }

private:
    GoldenBytes& little(uint64_t value, int width)
    {
        for (int i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }

    std::vector<uint8_t> bytes_;
};

} // namespace testing_support
