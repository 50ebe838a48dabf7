/*
 * Folds the bytes into one by XOR; a null buffer ignores the count.
 */
#include "frame/XorChecksum.h"

uint8_t xorChecksum(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    if (bytes == nullptr) {
        return sum;
    }
    for (size_t i = 0; i < count; ++i) {
        sum ^= bytes[i];
    }
    return sum;
}
