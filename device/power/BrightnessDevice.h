#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A display whose brightness can be set in steps: the levels it supports in ascending order, and
// the level now. Failures leave their reason in errno.
class BrightnessDevice {
public:
    virtual ~BrightnessDevice() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual std::optional<std::vector<uint8_t>> supportedLevels() = 0;
    virtual std::optional<uint8_t> level() = 0;
    virtual bool setLevel(uint8_t level) = 0;
};
