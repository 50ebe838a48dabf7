#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Delays a stream of byte marks by a fixed number of samples.
class ByteDelayLine {
public:
    // A delay of n samples; without room for it, no delay.
    void init(int n);
    void clear();
    // Returns the byte pushed n calls earlier (0 during the first n calls).
    uint8_t push(uint8_t byte);
    // push for each of count bytes, in place.
    void delayInPlace(uint8_t* bytes, size_t count);

    int delay() const { return static_cast<int>(buffer_.size()) - 1; }

private:
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(1, 0);
    size_t writePosition_ = 0;
};
