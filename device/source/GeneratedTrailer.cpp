/*
 * Writes fixed status words and a running counter, which wraps from 255 to 0.
 */
#include "device/source/GeneratedTrailer.h"

#include <array>

#include "frame/BlockHead.h"

namespace {

constexpr std::array<int16_t, 4> StatusWords = { 1359, 2719, 4079, 5438 };

} // namespace

void GeneratedTrailer::append(uint8_t* at)
{
    writeBlockHead(at, counter_++, 0, StatusWords);
}
