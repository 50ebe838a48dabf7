/*
 * Builds the paths inside a project folder and moves tree nodes and measuring results between
 * streams and memory. A result is stored as a header, the parameters and sensors its flag bytes
 * announce, and then the arrays as doubles. The IndexEntry ties calls together: the first write or
 * read of a result records the header bytes and the positions of its parts, and later calls go
 * back to them. Groups of stream calls end in checkStream, which raises a failure as an exception.
 */
#include "module/wex/model/ProjectFiles.h"

#include <cstring>
#include <vector>

#include "core/files/PathText.h"
#include "core/measure/MeasParams.h"
#include "core/project/TreeNode.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/LittleEndian.h"
#include "core/stream/Stream.h"
#include "core/util/Printf.h"
#include "module/wex/model/IRecord.h"
#include "module/wex/model/ShortSensor.h"
#include "module/wex/model/WexException.h"

namespace wex {

namespace {

constexpr uint32_t treeFileVersion = 5;
constexpr uint32_t paramsFollowByte = ResultHeader::paramsFollowOffset;
constexpr uint32_t sensorFollowsByte = paramsFollowByte + 1; // channel 0; channel 1 the next byte

// The entry's position of a part: taken from where the stream is when the entry has none yet,
// else the stream goes there.
void placeAt(k6200::Stream& stream, uint64_t& position)
{
    // Zero can stand for "none yet" because sensors and arrays lie behind a header and so never
    // start at position 0.
    if (position == 0) {
        position = static_cast<uint64_t>(stream.tell());
    } else {
        stream.seek(static_cast<int64_t>(position));
    }
}

} // namespace

std::wstring settingsFilePath(std::wstring_view folder)
{
    return k6200::pathJoin(folder, settingsFileName);
}

std::wstring treeFilePath(std::wstring_view folder)
{
    return k6200::pathJoin(folder, treeFileName);
}

std::wstring meshFilePath(std::wstring_view folder)
{
    return k6200::pathJoin(folder, meshFileName);
}

std::wstring dataFolderPath(std::wstring_view folder)
{
    return k6200::pathJoin(folder, dataFolderName);
}

std::wstring dataFilePath(std::wstring_view folder, uint32_t node)
{
    // Pads to five digits: node 7 gives Data_00007.bin, while node 123456 keeps all six.
    return k6200::pathJoin(dataFolderPath(folder), printfText(std::wstring_view(L"Data_%05d.bin"), node));
}

int32_t IndexEntry::direction() const
{
    // Decoded from the remembered header bytes, so it means something only once the entry has been
    // filled by a write or read.
    return static_cast<int32_t>(k6200::loadU32LE(header + directionOffset));
}

void writeTreeFile(k6200::Stream& stream, const k6200::TreeNode& place, const k6200::TreeNode& measurement)
{
    // The chain stops at the first part that fails; the check below then reports it, including a
    // failure of the last write.
    if (stream.writeU32(treeFileVersion) && stream.writeU32(0) && place.write(stream)) {
        measurement.write(stream);
    }
    checkStream(stream, __LINE__);
}

void readTreeFile(k6200::Stream& stream, k6200::TreeNode& place, k6200::TreeNode& measurement)
{
    uint32_t version = 0;
    uint32_t unused = 0;
    stream.readU32(version) && stream.readU32(unused);
    // Checked before the version is compared, else a file that is too short would be reported as
    // one of a wrong version.
    checkStream(stream, __LINE__);
    if (version != treeFileVersion) {
        fail(InterfaceError::BadVersion, __LINE__);
    }
    if (place.read(stream)) {
        measurement.read(stream);
    }
    checkStream(stream, __LINE__);
}

// Appends a new result at the end of the stream or overwrites a known one in place. All
// compatibility checks come before the first change, so a refused result leaves both stream and
// entry as they were.
void writeResult(k6200::Stream& stream, int32_t direction, const IRecord& result, IndexEntry& entry)
{
    if (entry.broken) {
        fail(InterfaceError::CorruptedData, __LINE__);
    }
    const bool isNew = !entry.exists();
    if (!isNew && entry.direction() != direction) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    ResultHeader header = result.header();
    const int values = result.valueCount();
    if (static_cast<int64_t>(header.dataLength) != values || result.params().getDataLength() != values) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    const int arrays = result.arrayCount();
    // Set in the copy only, not in the caller's header: 3 arrays of 400 values give 9600 bytes.
    header.dataSize = static_cast<uint32_t>(arrays * values * 8);
    uint8_t bytes[ResultHeader::byteSize] = {};
    header.toBytes(bytes);
    k6200::storeU32LE(bytes + directionOffset, static_cast<uint32_t>(direction));
    if (isNew) {
        bytes[paramsFollowByte] = 1;
        for (uint32_t c = 0; c < 2; ++c) {
            bytes[sensorFollowsByte + c] = static_cast<int>(c) < result.channelCount() ? 1 : 0;
        }
    } else {
        // An overwrite keeps the stored flags, because the parts already in the file do not move.
        for (uint32_t c = 0; c < 3; ++c) {
            bytes[paramsFollowByte + c] = entry.header[paramsFollowByte + c];
        }
        for (uint32_t c = 0; c < 2; ++c) {
            // Another channel count would need more or fewer sensor blocks than the file has room
            // for at this place.
            if ((bytes[sensorFollowsByte + c] == 1) != (static_cast<int>(c) < result.channelCount())) {
                fail(InterfaceError::CompatibilityError, __LINE__);
            }
        }
    }
    std::memcpy(entry.header, bytes, sizeof bytes);
    // Stays -1 until the length is known, which tells the handler below whether there is anything
    // to cut back to.
    int64_t oldLength = -1;
    try {
        if (isNew) {
            oldLength = stream.length();
            stream.seekFromEnd(0);
            entry.headerPosition = static_cast<uint64_t>(stream.tell());
        } else {
            stream.seek(static_cast<int64_t>(entry.headerPosition));
        }
        stream.write(bytes, sizeof bytes);
        // An overwrite leaves the stored parameters alone and reaches the later parts by their
        // positions.
        if (isNew) {
            result.params().write(stream);
        }
        // Must come before placeAt records positions, so that none is taken from a stream that has
        // already failed.
        checkStream(stream, __LINE__);
        for (uint32_t c = 0; c < 2; ++c) {
            // Done for an absent channel too: with one channel, the second sensor position is
            // simply where the arrays start.
            placeAt(stream, entry.sensorPositions[c]);
            if (bytes[sensorFollowsByte + c] == 1) {
                writeShortSensor(stream, result.sensor(static_cast<int>(c)));
            }
        }
        // Kept in a local until the arrays are written and checked, so a failed write never puts
        // this position into the entry.
        uint64_t arraysPosition = entry.arraysPosition;
        placeAt(stream, arraysPosition);
        for (int a = 0; a < arrays; ++a) {
            const double* array = result.array(a);
            for (int i = 0; i < values; ++i) {
                stream.writeDouble(array[i]);
            }
        }
        checkStream(stream, __LINE__);
        entry.arraysPosition = arraysPosition;
    } catch (const Exception&) {
        // A new result that did not get written whole is cut off again: the file then ends with
        // the last whole result, and the entry stays new.
        if (isNew && oldLength >= 0 && stream.setLength(oldLength)) {
            entry = IndexEntry {};
        } else {
            // A failed overwrite may have mixed old and new values, and a failed cut leaves a
            // partial result at the end. The mark makes later writes and reads through this entry
            // refuse it.
            entry.broken = true;
        }
        throw;
    }
}

// A known entry is read from its position and must have the given direction. A new one is read
// from where the stream stands, and direction returns what was found. The stream ends behind the
// arrays, so calls with new entries can walk through consecutive results.
void readResult(k6200::Stream& stream, int32_t& direction, IRecord& result, IndexEntry& entry)
{
    if (entry.broken) {
        fail(InterfaceError::CorruptedData, __LINE__);
    }
    const bool exists = entry.exists();
    if (exists && entry.direction() != direction) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    // The first result lies at position 0: only the existence says whether there is a position.
    if (exists) {
        stream.seek(static_cast<int64_t>(entry.headerPosition));
    } else {
        entry.headerPosition = static_cast<uint64_t>(stream.tell());
    }
    uint8_t bytes[ResultHeader::byteSize] = {};
    stream.read(bytes, sizeof bytes);
    checkStream(stream, __LINE__);
    const auto read = static_cast<int32_t>(k6200::loadU32LE(bytes + directionOffset));
    if (exists && read != direction) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    direction = read;
    ResultHeader header;
    header.fromBytes(bytes);
    // Each channel of the record needs a stored sensor; a stored sensor beyond its channels is
    // accepted.
    for (uint32_t c = 0; static_cast<int>(c) < result.channelCount() && c < 2; ++c) {
        if (bytes[sensorFollowsByte + c] != 1) {
            fail(InterfaceError::CompatibilityError, __LINE__);
        }
    }
    const int values = result.valueCount();
    const int arrays = result.arrayCount();
    // Multiplied in 64 bits, so that a large product cannot wrap and match by chance.
    if (static_cast<int64_t>(header.dataLength) != values || static_cast<int64_t>(header.dataSize) != int64_t { arrays } * values * 8) {
        fail(InterfaceError::CompatibilityError, __LINE__);
    }
    std::memcpy(entry.header, bytes, sizeof bytes);
    result.header() = header;
    if (bytes[paramsFollowByte] == 1) {
        // Read into a copy first: the record's arrays are sized for its present type and length,
        // so parameters that differ in either must not replace its own.
        k6200::MeasParams params = result.params();
        params.read(stream);
        checkStream(stream, __LINE__);
        if (params.dataType() != result.params().dataType() || params.getDataLength() != result.params().getDataLength()) {
            fail(InterfaceError::CompatibilityError, __LINE__);
        }
        result.params() = params;
    }
    for (uint32_t c = 0; c < 2; ++c) {
        placeAt(stream, entry.sensorPositions[c]);
        if (bytes[sensorFollowsByte + c] == 1) {
            k6200::SensorAC sensor;
            // Read even when the record lacks the channel, because for a new entry the next
            // position is taken from where the stream stands.
            sensor.read(stream);
            checkStream(stream, __LINE__);
            if (static_cast<int>(c) < result.channelCount()) {
                result.sensor(static_cast<int>(c)) = sensor;
            }
        }
    }
    placeAt(stream, entry.arraysPosition);
    for (int a = 0; a < arrays; ++a) {
        double* array = result.array(a);
        for (int i = 0; i < values; ++i) {
            stream.readDouble(array[i]);
        }
    }
    checkStream(stream, __LINE__);
}

} // namespace wex
