#pragma once

#include <cstdint>

// The decoded samples of one block as device hooks, the filter bank and the processors read
// them. The arrays hold N entries, belong to the decoder and stay valid until the next block.
struct DecodedBlock {
    int32_t N = 0;
    uint8_t* trigger = nullptr;
    // The speed meter saw a tacho pulse in this block.
    const uint8_t* pulseSeen = nullptr;
    // Tacho input level per sample, delayed to line up with the converters.
    const uint8_t* tacho = nullptr;
    // Pulse flags of the speed meter, or the tacho levels when no speed is measured.
    const uint8_t* pulses = nullptr;
    const double* speed = nullptr;
    const double* speed2 = nullptr;
    // Physical AC values per channel; channels that are off stay 0.
    const double* samples[4] = {};
    const uint8_t* overload = nullptr;
    const uint8_t* sensorError = nullptr;
    const double* dc = nullptr;
    const uint8_t* dcOverload = nullptr;
};
