/*
 * Implements order analyses for any number of channels, with two thin subclasses that fix the
 * count at one or two and add the exchange with the old layouts. Current orders live in the
 * members and go from there to the file, the live trend and the maximum. The history trend is
 * rebuilt from the file through separate scratch arrays, so the presented result stays untouched.
 * Both trends are filled by the same method, which keeps their columns identical.
 */
#include "core/buffer/DataBufferOrders.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/buffer/ArrayIo.h"
#include "core/util/NoValue.h"
#include "core/util/Polar.h"

namespace k6200 {

// The channel count is settled here for the object's life. The addresses registered below point
// into the two vectors, so resizing either one later would leave them dangling.
DataBufferOrders::DataBufferOrders(uint32_t channelCount)
    : amplitudes(channelCount)
    , phases(channelCount)
{
    std::vector<double*> arrays;
    for (uint32_t c = 0; c < channelCount; ++c) {
        arrays.push_back(amplitudes[c].data());
        arrays.push_back(phases[c].data());
    }
    setArrays(std::move(arrays));
}

void DataBufferOrders::init()
{
    // Marks the orders as missing rather than zero, so that updateDerived can skip them.
    for (uint32_t c = 0; c < channelCount(); ++c) {
        amplitudes[c].fill(kNoValue);
        phases[c].fill(kNoValue);
    }
}

uint32_t DataBufferOrders::writeData(Stream& stream)
{
    for (uint32_t c = 0; c < channelCount(); ++c) {
        // The order has to match readOrders: a channel's amplitudes, then its phases. With two
        // channels that is 2 x 2 x 11 x 8 = 352 bytes.
        if (!writeDoubleArray(stream, amplitudes[c].data(), orderCount)
            || !writeDoubleArray(stream, phases[c].data(), orderCount)) {
            return 0;
        }
    }
    return getDataSize(orderCount);
}

// The parameters hide the members of the same name. readStoredData passes the members,
// rebuildHistoryTrend its scratch arrays. The stream must already stand at the entry's data; a
// failure part way leaves the values read so far in place.
bool DataBufferOrders::readOrders(
    Stream& stream, std::vector<OrderValues>& amplitudes, std::vector<OrderValues>& phases)
{
    for (size_t c = 0; c < amplitudes.size(); ++c) {
        if (!readDoubleArray(stream, amplitudes[c].data(), orderCount)
            || !readDoubleArray(stream, phases[c].data(), orderCount)) {
            return false;
        }
    }
    return true;
}

bool DataBufferOrders::readStoredData(uint32_t i)
{
    Stream& stream = file.stream();
    if (stream.seek(static_cast<int64_t>(index.at(i).dataPosition))) {
        readOrders(stream, amplitudes, phases);
    }
    return true;
}

void DataBufferOrders::updateDerived()
{
    maximum = 0.0;
    for (const OrderValues& channel : amplitudes) {
        for (double amplitude : channel) {
            // Missing values are left out, since they are markers and not measured amplitudes.
            if (!isNoValue(amplitude) && amplitude > maximum) {
                maximum = amplitude;
            }
        }
    }
    // This also covers a result whose orders are all missing, so maximum is above zero once this
    // method is done.
    if (maximum <= 0.0) {
        maximum = 1.0;
    }
}

void DataBufferOrders::pushOrders(TrendBuffer& trend, const ResultHeader& result,
    const std::vector<OrderValues>& orderAmplitudes, const std::vector<OrderValues>& orderPhases) const
{
    // The row has to exist before its columns are set.
    trend.pushRow(result);
    for (uint32_t k = 0; k < orderCount; ++k) {
        for (uint32_t c = 0; c < channelCount(); ++c) {
            // With two channels, order index 3 of the second channel starts at column 4 x (2 x 3 +
            // 1) = 28 and fills columns 28 to 31.
            const uint32_t column = valuesPerOrder * (channelCount() * k + c);
            const double amplitude = orderAmplitudes[c][k];
            const double phase = orderPhases[c][k];
            double real = 0.0;
            double imaginary = 0.0;
            polarToRect(amplitude, phase, real, imaginary);
            trend.setValue(column, amplitude);
            trend.setValue(column + 1, phase);
            trend.setValue(column + 2, real);
            trend.setValue(column + 3, imaginary);
        }
    }
}

void DataBufferOrders::pushTrend()
{
    pushOrders(*liveTrend, header, amplitudes, phases);
}

void DataBufferOrders::rebuildHistoryTrend()
{
    setHistoryUnitFromDefinition();
    // Declared outside the loop, so their contents carry over from entry to entry. They start as
    // zeros, which is what the first entry shows if its data cannot be reached.
    std::vector<OrderValues> storedAmplitudes(channelCount(), OrderValues {});
    std::vector<OrderValues> storedPhases(channelCount(), OrderValues {});
    Stream& stream = file.stream();
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        if (stream.seek(static_cast<int64_t>(entry.dataPosition))) {
            readOrders(stream, storedAmplitudes, storedPhases);
        }
        // The entry's own header goes with the row, not the header of the presented result.
        pushOrders(*historyTrend, entry.header, storedAmplitudes, storedPhases);
    }
}

DataBufferOrda::DataBufferOrda()
    : DataBufferOrders(1)
{
}

DataBufferFOrbit::DataBufferFOrbit()
    : DataBufferOrders(2)
{
}

bool DataBufferOrda::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldOrda*>(&old);
    if (layout == nullptr) {
        return false;
    }
    for (uint32_t k = 0; k < orderCount; ++k) {
        // Index 0 is the only channel here, as the constructor passes 1.
        layout->setOrder(k, amplitudes[0][k], phases[0][k]);
    }
    return true;
}

bool DataBufferOrda::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldOrda*>(&old);
    if (layout == nullptr) {
        return false;
    }
    for (uint32_t k = 0; k < orderCount; ++k) {
        amplitudes[0][k] = layout->amplitude(k);
        phases[0][k] = layout->phase(k);
    }
    return true;
}

bool DataBufferFOrbit::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldFOrbit*>(&old);
    if (layout == nullptr) {
        return false;
    }
    for (uint32_t k = 0; k < orderCount; ++k) {
        // The old layout takes both channels of an order in one call, whereas the data section
        // stores channel after channel.
        layout->setOrder(k, amplitudes[0][k], phases[0][k], amplitudes[1][k], phases[1][k]);
    }
    return true;
}

bool DataBufferFOrbit::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldFOrbit*>(&old);
    if (layout == nullptr) {
        return false;
    }
    for (uint32_t k = 0; k < orderCount; ++k) {
        amplitudes[0][k] = layout->amplitude1(k);
        phases[0][k] = layout->phase1(k);
        amplitudes[1][k] = layout->amplitude2(k);
        phases[1][k] = layout->phase2(k);
    }
    return true;
}

} // namespace k6200
