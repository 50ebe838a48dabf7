#include "core/buffer/DataBufferBinary.h"

#include "core/util/NoValue.h"

namespace k6200 {

bool DataBufferBinary::readStoredData(uint32_t i)
{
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
    setLastResult(entry.header, entry.binaryValue, kNoValue, kNoValue);
}

void DataBufferBinary::updateStatistics()
{
    setLastResult(header, value, kNoValue, kNoValue);
}

} // namespace k6200
