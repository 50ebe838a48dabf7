/*
 * Handles pairs of gap readings and the position computed from them. Only a and b are stored and
 * exchanged; x and y are refreshed by updateDerived, which has to run after a or b changes and
 * before pushTrend. The history trend does not use these members but computes each position afresh
 * from the entry's readings and the entry's own sensors.
 */
#include "core/buffer/DataBufferGaps.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"
#include "core/util/ProbePair.h"

namespace k6200 {

namespace {

// The position needs both readings, so one absent reading makes all of it absent: with a =
// kNoValue and b = 3, x and y both become kNoValue.
void shaftPosition(const ChannelSensors& probes, double a, double b, double& x, double& y)
{
    if (isNoValue(a) || isNoValue(b)) {
        x = kNoValue;
        y = kNoValue;
        return;
    }
    ProbePair pair;
    pair.setAngles(probes.dc[0].angle, probes.dc[1].angle);
    pair.toXY(a, b, x, y);
}

} // namespace

DataBufferGaps::DataBufferGaps()
{
    setArrays({ &a, &b });
}

uint32_t DataBufferGaps::writeData(Stream& stream)
{
    return stream.writeDouble(a) && stream.writeDouble(b) ? 16 : 0;
}

bool DataBufferGaps::readStoredData(uint32_t i)
{
    a = index.at(i).values[0];
    b = index.at(i).values[1];
    return true;
}

void DataBufferGaps::updateDerived()
{
    shaftPosition(*currentSensors, a, b, x, y);
}

void DataBufferGaps::pushTrend()
{
    pushTrendRow(*liveTrend, header, { a, b, x, y });
}

void DataBufferGaps::rebuildHistoryTrend()
{
    setHistoryUnitFromDefinition();
    const Unit* unit = nodeParams().getUnit();
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        double storedA = entry.values[0];
        double storedB = entry.values[1];
        // Each entry is converted from its own unit before shaftPosition runs, so X and Y are
        // computed from readings already in the history unit.
        convertUnitValueInPlace(storedA, entry.params().getUnit(), unit);
        convertUnitValueInPlace(storedB, entry.params().getUnit(), unit);
        double storedX = 0.0;
        double storedY = 0.0;
        shaftPosition(entry.sensors(), storedA, storedB, storedX, storedY);
        pushTrendRow(*historyTrend, entry.header, { storedA, storedB, storedX, storedY });
    }
}

void DataBufferGaps::updateStatisticsFromEntry(const ResultEntry& entry)
{
    setLastResult(entry.header, entry.values[0], entry.values[1], kNoValue);
}

void DataBufferGaps::updateStatistics()
{
    setLastResult(header, a, b, kNoValue);
}

bool DataBufferGaps::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldGaps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    // The derived x and y are not passed on; they can be rebuilt from a, b and the sensors.
    layout->set(a, b);
    return true;
}

bool DataBufferGaps::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldGaps*>(&old);
    if (layout == nullptr) {
        return false;
    }
    a = layout->a();
    b = layout->b();
    return true;
}

} // namespace k6200
