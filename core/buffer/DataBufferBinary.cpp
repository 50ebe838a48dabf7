/*
 * Keeps a single state byte and moves it between the stored index, the statistics, the old layout
 * and the alarm test.
 */
#include "core/buffer/DataBufferBinary.h"

#include "core/result/AlarmCondition.h"

#include "core/buffer/old/DataBufferOldFixed.h"

#include "core/util/NoValue.h"

namespace k6200 {

bool DataBufferBinary::readStoredData(uint32_t i)
{
    // The byte sits in the index entry itself, so no seek in the data file is needed.
    value = index.at(i).binaryValue;
    return true;
}

bool DataBufferBinary::setLimitChecker(AlarmCondition* condition)
{
    limitChecker = condition;
    return true;
}

void DataBufferBinary::updateStatisticsFromEntry(const ResultEntry& entry)
{
    // The state takes the first value slot; the other two are marked absent.
    setLastResult(entry.header, entry.binaryValue, kNoValue, kNoValue);
}

void DataBufferBinary::updateStatistics()
{
    setLastResult(header, value, kNoValue, kNoValue);
}

bool DataBufferBinary::exportToOld(DataBufferOld& old)
{
    auto* layout = dynamic_cast<DataBufferOldBinary*>(&old);
    if (layout == nullptr) {
        return false;
    }
    layout->setValue(value);
    return true;
}

bool DataBufferBinary::importFromOld(const DataBufferOld& old)
{
    const auto* layout = dynamic_cast<const DataBufferOldBinary*>(&old);
    if (layout == nullptr) {
        return false;
    }
    value = layout->value();
    return true;
}

bool DataBufferBinary::checkLimits()
{
    // Without an active alarm the result passes before the lock is taken.
    if (!alarmActive()) {
        return true;
    }
    std::lock_guard guard(*this);
    return resultTestable(currentHeader->status) && limitChecker->testState(value);
}

} // namespace k6200
