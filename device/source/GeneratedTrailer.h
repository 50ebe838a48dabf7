#pragma once

#include <cstdint>

// The head that the demo and synthetic sources put behind each generated block: a counter from 0
// at every reader start, no sensor errors and four fixed DC words.
class GeneratedTrailer {
public:
    void restart() { counter_ = 0; }
    // Writes the head of the next block and advances the counter.
    void append(uint8_t* at);

private:
    uint8_t counter_ = 0;
};
