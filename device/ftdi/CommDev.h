#pragma once

#include <cstdint>
#include <string>

// A byte-stream device, opened by the description its owner was configured with.
class CommDev {
public:
    virtual ~CommDev() = default;

    // No error recorded.
    virtual bool isOk() const = 0;
    // The last device status and its text.
    virtual uint32_t status() const = 0;
    virtual std::string statusText() const = 0;
    virtual bool open(const std::string& description) = 0;
    virtual bool close() = 0;
    // Up to length bytes; count tells how many came.
    virtual bool read(void* buffer, uint32_t length, uint32_t& count) = 0;
    virtual bool write(const void* buffer, uint32_t length, uint32_t& count) = 0;

    const std::string& description() const { return description_; }

protected:
    std::string description_;
};
