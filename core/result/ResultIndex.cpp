/*
 * Builds an in-memory list of a node's stored results from the record sequence in a stream, and
 * writes the header and blocks of a full record. Loading walks the records from the stream's
 * current position, keeps small values in the entry itself and notes only the position of array
 * data. Entries share one set of parameters and sensors until a record brings blocks of its own.
 * The time searches are binary, so they depend on loading having left the entries in strictly
 * rising time order.
 */
#include "core/result/ResultIndex.h"

#include <algorithm>

#include "core/measure/MeasurementRules.h"
#include "core/stream/Stream.h"
#include "core/stream/StreamReadAhead.h"

using k6200::MeasParams;

namespace {

// Both comparisons are strict, so an entry for which neither holds has exactly the time sought.
bool isLater(const ResultEntry& entry, const FILETIME& time) { return fileTimeGreater(entry.header.timeStamp, time); }
bool isEarlier(const ResultEntry& entry, const FILETIME& time) { return fileTimeLess(entry.header.timeStamp, time); }

// Some thirty records of an overall value per read.
constexpr uint32_t scanWindowBytes = 4096;

} // namespace

// How many sensor blocks a record can carry: none unless the data type takes its channels from the
// sensor inputs, otherwise at most two, which also bounds the index into the sensor arrays.
uint32_t ResultIndex::usedChannelCount(const MeasParams& params)
{
    if (k6200::measurementRules(params.dataType()).channelSource != k6200::ChannelSource::SensorInputs) {
        return 0;
    }
    return static_cast<uint32_t>(std::clamp(params.getChannelCount(), 0, 2));
}

// Must count the same blocks that writeRecord writes, because encodeRecord sizes its buffer from
// this sum and rejects a record that ends anywhere else.
uint32_t ResultIndex::blocksSize(const MeasParams& params, const ChannelSensors& sensors)
{
    uint32_t bytes = params.blockSize();
    const bool dcSensors = params.isDcType();
    for (uint32_t i = 0; i < usedChannelCount(params); ++i) {
        bytes += dcSensors ? sensors.dc[i].blockSize() : sensors.ac[i].blockSize();
    }
    return bytes;
}

// Writes all but the data section, which the caller adds. The follows bytes are set in the
// caller's header before it is written, since a reader relies on them to know which blocks come
// next. On 0, part of the record may already be in the stream.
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
    const bool dcSensors = params.isDcType();
    for (uint32_t i = 0; i < channels; ++i) {
        if (!(dcSensors ? sensors.dc[i].write(stream) : sensors.ac[i].write(stream))) {
            return 0;
        }
    }
    return ResultHeader::byteSize + blocksSize(params, sensors);
}

void ResultIndex::clear()
{
    entries_.clear();
    found_ = false;
    foundIndex_ = 0;
    // The same neighbours that find leaves after searching an empty list.
    below_ = -1;
    above_ = 0;
}

bool ResultIndex::load(k6200::Stream& stream, const MeasParams& params, const ChannelSensors& sensors, uint32_t nodeId)
{
    clear();
    // Records of single values are a header and a few bytes each: read through a window, many of
    // them cost one read of the file. Array records are skipped over, one header read each.
    if (params.isSingleValueType() || params.isBinary()) {
        k6200::StreamReadAhead scan(stream, scanWindowBytes);
        return loadRecords(scan, params, sensors, nodeId);
    }
    return loadRecords(stream, params, sensors, nodeId);
}

bool ResultIndex::loadRecords(
    k6200::Stream& stream, const MeasParams& params, const ChannelSensors& sensors, uint32_t nodeId)
{
    const uint32_t channels = usedChannelCount(params);
    const bool dcSensors = params.isDcType();
    const bool binary = params.isBinary();
    const bool singleValue = params.isSingleValueType();
    // Limits the count to the three values that are read into an entry.
    const int valueCount = std::clamp(params.getValueCount(), 0, 3);

    ResultEntry work;
    work.recordPosition = static_cast<uint64_t>(std::max<int64_t>(stream.tell(), 0));
    work.blocks = std::make_shared<const ResultBlocks>(ResultBlocks { params, sensors });
    if (!work.header.read(stream)) {
        // No complete header at the start means no stored results, which is not an error.
        return true;
    }
    bool needsSort = false;
    for (;;) {
        if (work.header.nodeId != nodeId) {
            return false;
        }
        const uint8_t follows[2] = { work.header.sensor1Follows, work.header.sensor2Follows };
        const bool sensorFollows = (channels > 0 && follows[0] != 0) || (channels > 1 && follows[1] != 0);
        // The blocks are copied before they are changed, because earlier entries still point to
        // the old set. Blocks that do not follow keep their previous content.
        if (work.header.paramsFollow != 0 || sensorFollows) {
            // Blocks change the definition or sensors from this record on.
            auto changed = std::make_shared<ResultBlocks>(*work.blocks);
            if (work.header.paramsFollow != 0) {
                // The channel count, sensor kind and value layout were worked out from params
                // before the loop, so a record of another data type could not be read with them.
                if (!changed->params.read(stream) || changed->params.dataType() != params.dataType()) {
                    return false;
                }
            }
            for (uint32_t i = 0; i < channels; ++i) {
                if (follows[i] == 0) {
                    continue;
                }
                bool read = dcSensors ? changed->sensors.dc[i].read(stream) : changed->sensors.ac[i].read(stream);
                if (!read) {
                    return false;
                }
            }
            work.blocks = std::move(changed);
        }
        uint32_t dataBytes = 0;
        if (singleValue) {
            for (int v = 0; v < valueCount; ++v) {
                if (!stream.readDouble(work.values[v])) {
                    return false;
                }
            }
            dataBytes = 8 * valueCount;
        } else if (binary) {
            if (!stream.readU8(work.binaryValue)) {
                return false;
            }
            dataBytes = 1;
        } else {
            // Array data is skipped, not read; the skip may pass the end of a cut file, which the
            // buffer then refuses when the result is selected. Arrays sized by the length store at
            // least one 8-byte value per entry: a larger length is damage and must not size
            // anything (the exporters size their arrays from the index).
            int64_t dataPosition = stream.tell();
            // With a dataLength of 100 the section needs at least 800 bytes, so a dataSize of 400
            // is refused. The 64-bit product cannot wrap.
            const bool lengthTooLarge = k6200::hasLengthArrays(params.dataType())
                && uint64_t { work.header.dataLength } * sizeof(double) > work.header.dataSize;
            if (dataPosition < 0 || lengthTooLarge || !stream.seekRelative(work.header.dataSize)) {
                return false;
            }
            work.dataPosition = static_cast<uint64_t>(dataPosition);
            dataBytes = work.header.dataSize;
        }
        if (entries_.empty()) {
            // Room for as many more records of the first one's size as the file holds.
            const int64_t left = stream.length() - stream.tell();
            // If 1390 bytes are left after a first record with one 8-byte value, 1390 / (131 + 8)
            // gives 10, so room is made for 11 entries. It is only an estimate, as blocks in later
            // records are not counted.
            entries_.reserve(
                1 + static_cast<size_t>(std::max<int64_t>(left, 0) / (int64_t { ResultHeader::byteSize } + dataBytes)));
        } else if (!isLater(work, entries_.back().header.timeStamp)) {
            // An equal time also asks for sorting, since sortByTime is what separates duplicates.
            needsSort = true;
        }
        // Stores a copy; work keeps its blocks, so the next record inherits them unless it brings
        // its own.
        entries_.push_back(work);

        int64_t next = stream.tell();
        work.recordPosition = static_cast<uint64_t>(std::max<int64_t>(next, 0));
        // The normal way out: no further complete header can be read, and the entries gathered so
        // far stand.
        if (next < 0 || !work.header.read(stream)) {
            break;
        }
    }
    if (needsSort) {
        sortByTime();
    }
    return true;
}

// On a miss the bounds have crossed, leaving hi just below the time and lo just above it. With
// times 10, 20, 30 and 25 sought, below_ becomes 1 and above_ 2. Before the first entry below_ is
// -1; past the last, above_ equals the number of entries, so it is not a valid index.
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

// Strictly after: with times 10, 20, 30, asking for 20 gives index 2, and asking for 30 gives -1.
int32_t ResultIndex::firstAfter(FILETIME time) const
{
    auto it = std::upper_bound(entries_.begin(), entries_.end(), time,
        [](const FILETIME& t, const ResultEntry& entry) { return isLater(entry, t); });
    return it == entries_.end() ? -1 : static_cast<int32_t>(it - entries_.begin());
}

// Strictly before: with times 10, 20, 30, asking for 20 gives index 0, and asking for 10 gives -1.
int32_t ResultIndex::lastBefore(FILETIME time) const
{
    auto it = std::lower_bound(entries_.begin(), entries_.end(), time,
        [](const ResultEntry& entry, const FILETIME& t) { return isEarlier(entry, t); });
    return it == entries_.begin() ? -1 : static_cast<int32_t>(it - entries_.begin()) - 1;
}

// Sorts, then raises each time that is not later than its predecessor to one tick after it, so
// that find can tell all entries apart. Going forward matters, because a raised time can push the
// next one: 5, 5, 6 becomes 5, 6, 7. Only the times in memory change, not those in the file.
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
