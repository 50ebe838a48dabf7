/*
 * Carries one double per result between the measurement, the stored results, the trends, the limit
 * test and the older layout. Stored results come in through storedValue, so a level kept in dB is
 * linear before it reaches value, the history trend or the statistics. The live side (pushTrend,
 * updateStatistics, checkLimits) uses value as it stands.
 */
#include "core/buffer/DataBufferStatic.h"

#include "core/result/AlarmCondition.h"
#include "core/result/ResultStatus.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/buffer/DecibelLevel.h"
#include "core/units/UnitConversion.h"
#include "core/util/NoValue.h"

namespace k6200 {

DataBufferStatic::DataBufferStatic()
{
    // The registered address is that of a member, which growth cannot move, so resize has nothing
    // to renew.
    setArrays({ &value });
}

void DataBufferStatic::init()
{
    value = kNoValue;
}

uint32_t DataBufferStatic::writeData(Stream& stream)
{
    return stream.writeDouble(value) ? 8 : 0;
}

double DataBufferStatic::storedValue(const ResultEntry& entry) const
{
    // The header's flag counts for the two sound level types alone. With a reference of 1.0, a
    // stored 40 dB becomes 1.0 x 10^(40 / 20) = 100.
    const DataType type = entry.params().dataType();
    const bool level = type == DataTypeSoundLevel || type == DataTypeEqSoundLevel;
    return level && levelsInDecibels(entry.header) ? linearLevel(entry.values[0], entry.params()) : entry.values[0];
}

bool DataBufferStatic::readStoredData(uint32_t i)
{
    value = storedValue(index.at(i));
    return true;
}

void DataBufferStatic::pushTrend()
{
    pushTrendRow(*liveTrend, header, { value });
}

void DataBufferStatic::rebuildHistoryTrend()
{
    setHistoryUnitFromDefinition();
    const Unit* unit = nodeParams().getUnit();
    for (uint32_t i = 0; i < index.size(); ++i) {
        const ResultEntry& entry = index.at(i);
        double stored = storedValue(entry);
        // Entries carry their own definition's unit, so they are brought to the node's unit to
        // share one trend. The dB step comes first, as the conversion takes the linear value.
        convertUnitValueInPlace(stored, entry.params().getUnit(), unit);
        pushTrendRow(*historyTrend, entry.header, { stored });
    }
}

bool DataBufferStatic::setLimitChecker(AlarmCondition* condition)
{
    limitChecker = condition;
    return true;
}

void DataBufferStatic::updateStatisticsFromEntry(const ResultEntry& entry)
{
    setLastResult(entry.header, storedValue(entry), kNoValue, kNoValue);
}

void DataBufferStatic::updateStatistics()
{
    setLastResult(header, value, kNoValue, kNoValue);
}

bool DataBufferStatic::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldStatic*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->setValue(value);
    return true;
}

bool DataBufferStatic::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldStatic*>(&old);
    if (layout == nullptr) {
        return false;
    }
    value = layout->value();
    return true;
}

bool DataBufferStatic::checkLimits()
{
    if (!alarmActive()) {
        return true;
    }
    // Held until the return, so that status and value belong to the same result.
    std::lock_guard guard(*this);
    uint32_t status = currentHeader->status;
    double tested = value;
    // A machine standing still is no speed fault: it reads as speed 0.
    if (dataType() == DataTypeSpeed && hasLowSpeed(status)) {
        tested = 0.0;
        // Cleared in the local copy alone: the header keeps the bit, and other status bits still
        // reach resultTestable.
        status &= ~ResultStatus::LowSpeed;
    }
    return resultTestable(status) && limitChecker->testValue(tested);
}

} // namespace k6200
