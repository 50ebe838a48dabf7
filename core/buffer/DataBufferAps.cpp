/*
 * Holds one amplitude and phase pair and passes it between the stream, the stored index, the
 * trends, the limit check and the old layout. Live and history rows go through the same helper, so
 * both get their real and imaginary columns in the same way. The current pair must be filled
 * before pushTrend, updateStatistics or checkLimits use it.
 */
#include "core/buffer/DataBufferAps.h"

#include "core/result/AlarmCondition.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "core/util/Polar.h"

namespace k6200 {

namespace {

// The row is pushed first because the setValue calls name only a column and fill the newest row.
// An amplitude of 2 at phase 0 gives the columns 2, 0, 2, 0.
void pushPolarRow(TrendBuffer& trend, const ResultHeader& result, double amplitude, double phase)
{
    double real = 0.0;
    double imaginary = 0.0;
    polarToRect(amplitude, phase, real, imaginary);
    trend.pushRow(result);
    trend.setValue(0, amplitude);
    trend.setValue(1, phase);
    trend.setValue(2, real);
    trend.setValue(3, imaginary);
}

} // namespace

DataBufferAps::DataBufferAps()
{
    setArrays({ &amplitude, &phase });
}

void DataBufferAps::init()
{
    // Marks both as absent, so a reset buffer is not taken for a measured zero.
    amplitude = kNoValue;
    phase = kNoValue;
}

uint32_t DataBufferAps::writeData(Stream& stream)
{
    return stream.writeDouble(amplitude) && stream.writeDouble(phase) ? 16 : 0;
}

bool DataBufferAps::readStoredData(uint32_t i)
{
    amplitude = index.at(i).values[0];
    phase = index.at(i).values[1];
    return true;
}

void DataBufferAps::pushTrend()
{
    pushPolarRow(*liveTrend, header, amplitude, phase);
}

void DataBufferAps::rebuildHistoryTrend()
{
    setHistoryUnitFromDefinition();
    const Unit* unit = nodeParams().getUnit();
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        double stored = entry.values[0];
        // Only the amplitude is converted, since degrees do not depend on the unit. Doing it
        // before the polar split puts the real and imaginary parts in the history unit too.
        convertUnitValueInPlace(stored, entry.params().getUnit(), unit);
        pushPolarRow(*historyTrend, entry.header, stored, entry.values[1]);
    }
}

bool DataBufferAps::setLimitChecker(AlarmCondition* condition)
{
    limitChecker = condition;
    return true;
}

void DataBufferAps::updateStatisticsFromEntry(const ResultEntry& entry)
{
    setLastResult(entry.header, entry.values[0], entry.values[1], kNoValue);
}

void DataBufferAps::updateStatistics()
{
    setLastResult(header, amplitude, phase, kNoValue);
}

bool DataBufferAps::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldAps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->set(amplitude, phase);
    return true;
}

bool DataBufferAps::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldAps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    amplitude = layout->amplitude();
    phase = layout->phase();
    return true;
}

bool DataBufferAps::checkLimits()
{
    if (!alarmActive()) {
        return true;
    }
    std::lock_guard guard(*this);
    // The status is tested first, so testValue is not called for an untestable result; the phase
    // takes no part.
    return resultTestable(currentHeader->status) && limitChecker->testValue(amplitude);
}

} // namespace k6200
