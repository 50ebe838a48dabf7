/*
 * Keeps the ratio, phase and coherence of two channels, along with the two private measurements
 * they are computed from. prepareChannels has to run before a measurement so that the private ones
 * follow the current definition. Stored results are taken from the values in the index entries, so
 * neither presenting a result nor rebuilding the history trend reads the data section.
 */
#include "core/buffer/DataBufferPhaseShift.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/util/NoValue.h"
#include "core/util/Polar.h"

namespace k6200 {

DataBufferPhaseShift::DataBufferPhaseShift()
{
    setArrays({ &ratio, &phase, &coherence });
    const Unit millivolt(UnitVolt, PrefixMilli);
    // Channels 0 and 1 are starting values that prepareChannels replaces. The millivolt unit is
    // set only here.
    for (uint8_t channel = 0; channel < 2; ++channel) {
        MeasParams params(DataTypeAps);
        params.setChannel1(&channel);
        params.setUnit(&millivolt);
        channels.add(params);
    }
}

void DataBufferPhaseShift::prepareChannels()
{
    const MeasParams& own = nodeParams();
    for (int c = 0; c < 2; ++c) {
        MeasParams& inner = channels.buffer(static_cast<uint32_t>(c)).nodeParams();
        // Buffer 0 takes the definition's first channel and buffer 1 its second. Both get the same
        // rate.
        inner.setChannel1(own.getChannel(c));
        inner.setRateCode(own.getRateCode());
    }
}

void DataBufferPhaseShift::init()
{
    ratio = kNoValue;
    phase = kNoValue;
    coherence = kNoValue;
    // The private measurements are reset too, so nothing from an earlier run is left in them.
    channels.reset();
}

uint32_t DataBufferPhaseShift::writeData(Stream& stream)
{
    // Three doubles make the 24 bytes. The first failed write ends the chain and yields 0.
    return stream.writeDouble(ratio) && stream.writeDouble(phase) && stream.writeDouble(coherence) ? 24 : 0;
}

bool DataBufferPhaseShift::readStoredData(uint32_t i)
{
    const ResultEntry& entry = index.at(i);
    ratio = entry.values[0];
    phase = entry.values[1];
    coherence = entry.values[2];
    return true;
}

void DataBufferPhaseShift::pushRow(
    TrendBuffer& trend, const ResultHeader& result, double ratio, double phase, double coherence)
{
    double real = 0.0;
    double imaginary = 0.0;
    polarToRect(ratio, phase, real, imaginary);
    // The order of these five values has to match the trend value names and the column count of 5.
    // A ratio of 2 at 180 degrees gives a real part of -2 and an imaginary part of about 0.
    pushTrendRow(trend, result, { ratio, phase, coherence, real, imaginary });
}

void DataBufferPhaseShift::pushTrend()
{
    pushRow(*liveTrend, header, ratio, phase, coherence);
}

void DataBufferPhaseShift::rebuildHistoryTrend()
{
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        pushRow(*historyTrend, entry.header, entry.values[0], entry.values[1], entry.values[2]);
    }
}

void DataBufferPhaseShift::updateStatisticsFromEntry(const ResultEntry& entry)
{
    // Uses the entry's values and leaves the presented ratio, phase and coherence alone.
    setLastResult(entry.header, entry.values[0], entry.values[1], entry.values[2]);
}

void DataBufferPhaseShift::updateStatistics()
{
    setLastResult(header, ratio, phase, coherence);
}

bool DataBufferPhaseShift::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldPhaseShift*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->set(ratio, phase, coherence);
    return true;
}

bool DataBufferPhaseShift::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldPhaseShift*>(&old);
    if (layout == nullptr) {
        return false;
    }
    ratio = layout->ratio();
    phase = layout->phaseShift();
    coherence = layout->coherence();
    return true;
}

} // namespace k6200
