#include "core/result/ResultIndex.h"

#include <algorithm>

#include "core/stream/Stream.h"

using k6200::MeasParams;

namespace {

bool isLater(const ResultEntry& entry, const FILETIME& time) { return fileTimeGreater(entry.header.timeStamp, time); }
bool isEarlier(const ResultEntry& entry, const FILETIME& time) { return fileTimeLess(entry.header.timeStamp, time); }

} // namespace

uint32_t ResultIndex::usedChannelCount(const MeasParams& params)
{
    switch (params.dataType()) {
    case k6200::DataTypeSpeed:
    case k6200::DataTypeBinaryInput:
    case k6200::DataTypeIrTemperature:
        return 0;
    default:
        return static_cast<uint32_t>(std::clamp(params.getChannelCount(), 0, 2));
    }
}

uint32_t ResultIndex::writeRecord(
    k6200::Stream& stream, ResultHeader& header, const MeasParams& params, const ChannelSensors& sensors)
{
    const uint32_t channels = usedChannelCount(params);
    header.paramsFollow = 1;
    header.sensor1Follows = channels > 0 ? 1 : 0;
    header.sensor2Follows = channels > 1 ? 1 : 0;
    if (!header.write(stream) || !params.write(stream)) {
        return 0;
    }
    uint32_t bytes = ResultHeader::byteSize + params.blockSize();
    const bool dcSensors = params.isDcType();
    for (uint32_t i = 0; i < channels; ++i) {
        if (dcSensors) {
            if (!sensors.dc[i].write(stream)) {
                return 0;
            }
            bytes += sensors.dc[i].blockSize();
        } else {
            if (!sensors.ac[i].write(stream)) {
                return 0;
            }
            bytes += sensors.ac[i].blockSize();
        }
    }
    return bytes;
}

void ResultIndex::clear()
{
    entries_.clear();
    found_ = false;
    foundIndex_ = 0;
    below_ = -1;
    above_ = 0;
}

bool ResultIndex::load(k6200::Stream& stream, const MeasParams& params, const ChannelSensors& sensors, uint32_t nodeId)
{
    clear();
    const uint32_t channels = usedChannelCount(params);
    const bool dcSensors = params.isDcType();
    const bool binary = params.isBinary();
    const bool singleValue = params.isSingleValueType();
    const int valueCount = std::clamp(params.getValueCount(), 0, 3);

    ResultEntry work;
    work.recordPosition = static_cast<uint64_t>(std::max<int64_t>(stream.tell(), 0));
    work.params = params;
    work.sensors = sensors;
    if (!work.header.read(stream)) {
        return true;
    }
    bool needsSort = false;
    for (;;) {
        if (work.header.nodeId != nodeId) {
            return false;
        }
        if (work.header.paramsFollow != 0) {
            if (!work.params.read(stream) || work.params.dataType() != params.dataType()) {
                return false;
            }
        }
        const uint8_t follows[2] = { work.header.sensor1Follows, work.header.sensor2Follows };
        for (uint32_t i = 0; i < channels; ++i) {
            if (follows[i] == 0) {
                continue;
            }
            bool read = dcSensors ? work.sensors.dc[i].read(stream) : work.sensors.ac[i].read(stream);
            if (!read) {
                return false;
            }
        }
        if (singleValue) {
            for (int v = 0; v < valueCount; ++v) {
                if (!stream.readDouble(work.values[v])) {
                    return false;
                }
            }
        } else if (binary) {
            if (!stream.readU8(work.binaryValue)) {
                return false;
            }
        } else {
            // Array data is skipped, not read; the skip may pass the end of a cut file, which the
            // buffer then refuses when the result is selected. Arrays sized by the length store at
            // least one 8-byte value per entry: a larger length is damage and must not size
            // anything (the exporters size their arrays from the index).
            int64_t dataPosition = stream.tell();
            const bool lengthTooLarge = k6200::hasLengthArrays(params.dataType())
                && uint64_t { work.header.dataLength } * sizeof(double) > work.header.dataSize;
            if (dataPosition < 0 || lengthTooLarge || !stream.seekRelative(work.header.dataSize)) {
                return false;
            }
            work.dataPosition = static_cast<uint64_t>(dataPosition);
        }
        if (!entries_.empty() && !isLater(work, entries_.back().header.timeStamp)) {
            needsSort = true;
        }
        entries_.push_back(work);

        int64_t next = stream.tell();
        work.recordPosition = static_cast<uint64_t>(std::max<int64_t>(next, 0));
        if (next < 0 || !work.header.read(stream)) {
            break;
        }
    }
    if (needsSort) {
        sortByTime();
    }
    return true;
}

bool ResultIndex::find(FILETIME time)
{
    int32_t lo = 0;
    int32_t hi = static_cast<int32_t>(entries_.size()) - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const ResultEntry& entry = entries_[static_cast<size_t>(mid)];
        if (isLater(entry, time)) {
            hi = mid - 1;
        } else if (isEarlier(entry, time)) {
            lo = mid + 1;
        } else {
            found_ = true;
            foundIndex_ = mid;
            return true;
        }
    }
    found_ = false;
    below_ = hi;
    above_ = lo;
    return false;
}

int32_t ResultIndex::firstAfter(FILETIME time) const
{
    auto it = std::upper_bound(entries_.begin(), entries_.end(), time,
        [](const FILETIME& t, const ResultEntry& entry) { return isLater(entry, t); });
    return it == entries_.end() ? -1 : static_cast<int32_t>(it - entries_.begin());
}

int32_t ResultIndex::lastBefore(FILETIME time) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), time,
        [](const ResultEntry& entry, const FILETIME& t) { return isEarlier(entry, t); });
    return it == entries_.begin() ? -1 : static_cast<int32_t>(it - entries_.begin()) - 1;
}

void ResultIndex::sortByTime()
{
    std::sort(entries_.begin(), entries_.end(), [](const ResultEntry& a, const ResultEntry& b) {
        return fileTimeLess(a.header.timeStamp, b.header.timeStamp);
    });
    for (size_t i = 1; i < entries_.size(); ++i) {
        FILETIME& stamp = entries_[i].header.timeStamp;
        const FILETIME& previous = entries_[i - 1].header.timeStamp;
        if (!fileTimeGreater(stamp, previous)) {
            stamp = fileTimeFromTicks(fileTimeTicks(previous) + 1);
        }
    }
}
