/*
 * Stores, compares and evaluates the time window of a measurement. fill() converts the millisecond
 * shift and length into sample counts through wholeSamples() and hands them to WindowShape, with
 * the sample offset added to the start only. shiftPtr() and lengthPtr() expose those two fields
 * for the same two shapes for which fill() uses them, so a change to one side has to be matched on
 * the other.
 */
#include "core/measure/WindowParam.h"

#include <algorithm>
#include <cmath>

#include "core/measure/WindowShape.h"
#include "core/stream/Block.h"

namespace k6200 {

namespace {

// Milliseconds to whole samples, cut toward zero. The result is bounded so that a window
// placed absurdly far away still yields valid integer sample positions (and their sums).
int wholeSamples(double milliseconds, double sampleMs)
{
    constexpr double bound = 1 << 30;
    double samples = std::trunc(milliseconds / sampleMs);
    // A shift of 0 ms divided by a zero sample period gives NaN, which clamp would pass on to an
    // integer cast that cannot represent it.
    if (std::isnan(samples)) {
        return 0;
    }
    return static_cast<int>(std::clamp(samples, -bound, bound));
}

} // namespace

const WindowParam& WindowParam::defaultRecord()
{
    static const WindowParam record;
    return record;
}

bool WindowParam::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockBytes) && stream.writeU32(type) && stream.writeU32(reserved)
        && stream.writeFloat(shift) && stream.writeFloat(length) && writer.end();
}

// The record goes back to its defaults before reading, so nothing of its previous contents
// survives in a field the block does not supply.
bool WindowParam::read(Stream& stream)
{
    *this = defaultRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(type) && reader.readU32(reserved) && reader.readFloat(shift)
        && reader.readFloat(length) && reader.end();
}

bool WindowParam::operator==(const WindowParam& other) const
{
    return type == other.type && shift == other.shift && length == other.length;
}

float* WindowParam::shiftPtr()
{
    return type == WindowTransient || type == WindowExponential ? &shift : nullptr;
}

float* WindowParam::lengthPtr()
{
    return type == WindowTransient || type == WindowExponential ? &length : nullptr;
}

void WindowParam::fill(double* weights, int n, double samplePeriod, int offset) const
{
    if (n <= 0) {
        return;
    }
    const double sampleMs = samplePeriod * 1000.0;
    switch (type) {
    case WindowRectangular:
        std::fill(weights, weights + n, 1.0);
        break;
    case WindowTransient:
        WindowShape::fillRectangle(weights, n, wholeSamples(shift, sampleMs) + offset, wholeSamples(length, sampleMs));
        break;
    case WindowExponential: {
        // At 4096 samples/s a length of 100 ms is 409.6 samples, cut to 409. The factor is then
        // about 0.9927, and the weight 409 samples after the start is 0.05.
        int decaySamples = std::max(1, wholeSamples(length, sampleMs));
        WindowShape::fillExponential(weights, n, wholeSamples(shift, sampleMs) + offset, decayFactor(decaySamples));
        break;
    }
    default:
        WindowShape::fillHann(weights, n);
        break;
    }
}

double decayFactor(int n)
{
    return std::exp(std::log(0.05) / std::max(n, 1));
}

double samplesToMs(int index, double samplePeriod, int offset)
{
    return (static_cast<double>(index) - offset) * samplePeriod * 1000.0;
}

int msToSamples(double milliseconds, double samplePeriod, int offset)
{
    return offset + wholeSamples(milliseconds, samplePeriod * 1000.0);
}

} // namespace k6200
