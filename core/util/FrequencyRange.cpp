/*
 * Looks up band edges and sampling rates in one fixed table, in both directions, and counts the
 * halvings between two rates. The order of the rows matters: fmax rises, so the first row that
 * reaches a request is the smallest one, and the first twelve rates double from row to row, so a
 * difference of indexes is a number of halvings. The last row breaks this doubling and is
 * therefore handled apart.
 */
#include "core/util/FrequencyRange.h"

#include <array>

namespace k6200 {

namespace {

constexpr int ultrasonicIndex = 12;
constexpr float highestAudioFmax = 25600.0f;

constexpr std::array<FrequencyRange, frequencyRangeCount> ranges = { {
    { 12.5f, 32 },
    { 25.0f, 64 },
    { 50.0f, 128 },
    { 100.0f, 256 },
    { 200.0f, 512 },
    { 400.0f, 1024 },
    { 800.0f, 2048 },
    { 1600.0f, 4096 },
    { 3200.0f, 8192 },
    { 6400.0f, 16384 },
    { 12800.0f, 32768 },
    { 25600.0f, 65536 },
    { 90000.0f, ultrasonicRate },
} };

int indexOfRate(int32_t rate)
{
    for (int i = 0; i < frequencyRangeCount; ++i) {
        if (ranges[i].samplingRate == rate) {
            return i;
        }
    }
    return -1;
}

} // namespace

const FrequencyRange& frequencyRange(int index)
{
    // at() throws std::out_of_range for an index outside the table.
    return ranges.at(index);
}

bool roundFmaxToRange(const float* requestedFmax, float* fmax, int32_t* samplingRate)
{
    if (!requestedFmax) {
        return false;
    }
    int found = -1;
    // Exactly 25600 stays in the audio ranges; anything above takes the last row, even beyond its
    // 90000 Hz.
    if (*requestedFmax > highestAudioFmax) {
        found = ultrasonicIndex;
    } else {
        for (int i = 0; i < frequencyRangeCount && found < 0; ++i) {
            // A request of 150 passes over 100 and stops at 200, which gives 512 samples per
            // second. Zero and negative requests take the first row; NaN fails every comparison
            // and leaves found at -1.
            if (ranges[i].fmax >= *requestedFmax) {
                found = i;
            }
        }
    }
    if (found < 0) {
        return false;
    }
    if (fmax) {
        *fmax = ranges[found].fmax;
    }
    if (samplingRate) {
        *samplingRate = ranges[found].samplingRate;
    }
    return true;
}

int32_t samplingRateForFmax(float fmax)
{
    int32_t rate = 0;
    roundFmaxToRange(&fmax, nullptr, &rate);
    return rate;
}

bool rangeFromSamplingRate(const int32_t* samplingRate, float* fmax, int32_t* rate)
{
    if (!samplingRate) {
        return false;
    }
    int index = indexOfRate(*samplingRate);
    if (index < 0) {
        return false;
    }
    if (fmax) {
        *fmax = ranges[index].fmax;
    }
    if (rate) {
        *rate = ranges[index].samplingRate;
    }
    return true;
}

int32_t fmaxForSamplingRate(int32_t samplingRate)
{
    int index = indexOfRate(samplingRate);
    return index < 0 ? 0 : static_cast<int32_t>(ranges[index].fmax);
}

int decimationSteps(int32_t a, int32_t b)
{
    // Tested first, so that the ultrasonic rate compared with itself gives 0 and not -1.
    if (a == b) {
        return 0;
    }
    if (a == ultrasonicRate) {
        return -1;
    }
    int indexA = indexOfRate(a);
    int indexB = indexOfRate(b);
    if (indexA < 0 || indexB < 0) {
        return -1;
    }
    // From 65536 (index 11) to 8192 (index 8) gives 3.
    return indexA - indexB;
}

bool canDecimate(int32_t a, int32_t b)
{
    if (indexOfRate(a) < 0 || indexOfRate(b) < 0) {
        return false;
    }
    if (a == b) {
        return true;
    }
    // Both rates must lie in the doubling rows; there any lower rate is reached by halving.
    return a <= ranges[ultrasonicIndex - 1].samplingRate && b <= ranges[ultrasonicIndex - 1].samplingRate && a >= b;
}

void setFlagBits(bool on, int32_t* value, int32_t mask)
{
    if (!value) {
        return;
    }
    if (on) {
        *value |= mask;
    } else {
        *value &= ~mask;
    }
}

} // namespace k6200
