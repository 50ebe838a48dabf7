#include "core/result/ResultFile.h"

#include "core/log/Log.h"
#include "core/result/StoreTrigger.h"
#include "core/stream/StreamFile.h"
#include "core/stream/StreamReadAhead.h"
#include "platform/FsPath.h"

#include <limits>
#include <new>

namespace {

// The record in bytes: header, the blocks when full, then exactly the header's data size.
bool encodeRecord(std::vector<uint8_t>& bytes, ResultHeader& header, const k6200::MeasParams& params,
    const ChannelSensors& sensors, bool full, const ResultDataWriter& writeData)
{
    const uint64_t size
        = uint64_t { ResultHeader::byteSize } + (full ? ResultIndex::blocksSize(params, sensors) : 0) + header.dataSize;
    if (size > std::numeric_limits<uint32_t>::max()) {
        return false;
    }
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    k6200::StreamMem record;
    record.attach(bytes.data(), static_cast<uint32_t>(size));
    bool encoded = false;
    if (full) {
        encoded = ResultIndex::writeRecord(record, header, params, sensors) != 0;
    } else {
        header.paramsFollow = 0;
        header.sensor1Follows = 0;
        header.sensor2Follows = 0;
        encoded = header.write(record);
    }
    return encoded && writeData(record) == header.dataSize && record.tell() == static_cast<int64_t>(size);
}

// The end of the file's last whole record, walking from its start: a header, the blocks its follows
// bytes announce (each by the size it starts with), then the header's data size. A record that
// runs past the end of the file is one that a crash cut short while it was appended. -1 when the
// walk meets what an interrupted append cannot leave (a record of another node than the first, a
// block too short for its own size): damage that cutting would not mend.
int64_t wholeRecordsEnd(k6200::Stream& file)
{
    const int64_t length = file.length();
    if (length < 0 || !file.seek(0)) {
        return -1;
    }
    k6200::StreamReadAhead scan(file, 64 * 1024);
    int64_t end = 0;
    uint32_t nodeId = 0;
    ResultHeader header;
    while (end < length) {
        if (length - end < ResultHeader::byteSize) {
            return end;
        }
        if (!scan.seek(end) || !header.read(scan)) {
            return -1;
        }
        if (end == 0) {
            nodeId = header.nodeId;
        } else if (header.nodeId != nodeId) {
            return -1;
        }
        int64_t next = end + ResultHeader::byteSize;
        for (uint8_t follows : { header.paramsFollow, header.sensor1Follows, header.sensor2Follows }) {
            if (follows == 0) {
                continue;
            }
            uint32_t blockSize = 0;
            if (length - next < 4) {
                return end;
            }
            if (!scan.seek(next) || !scan.readU32(blockSize) || blockSize < 4) {
                return -1;
            }
            next += blockSize;
        }
        next += header.dataSize;
        if (next > length) {
            return end;
        }
        end = next;
    }
    return end;
}

// Opens a result file for appending, created when missing, and positions it at its end after
// cutting off a record that a crash left unfinished there: appended behind it, every later
// record would be read out of step.
bool openForAppending(k6200::StreamFile& stream, const std::filesystem::path& file)
{
    if (!stream.openAppend(file)) {
        return false;
    }
    const int64_t length = stream.length();
    const int64_t end = wholeRecordsEnd(stream);
    if (end >= 0 && end < length) {
        Log::instance().print(0, L"Result file %s: torn record at its end cut off (%d of %d bytes kept)",
            platform::widePath(file), end, length);
        if (!stream.setLength(end)) {
            stream.setError(InterfaceError::Write);
            stream.close();
            return false;
        }
    }
    return stream.seekFromEnd(0);
}

} // namespace

uint32_t appendResultRecord(k6200::Stream& stream, ResultHeader& header, const k6200::MeasParams& params,
    const ChannelSensors& sensors, bool full, const ResultDataWriter& writeData, std::vector<uint8_t>& recordBytes)
{
    const int64_t start = stream.tell();
    if (start < 0 || !encodeRecord(recordBytes, header, params, sensors, full, writeData)) {
        return 0;
    }
    const auto size = static_cast<uint32_t>(recordBytes.size());
    if (stream.write(recordBytes.data(), size)) {
        return size;
    }
    stream.seek(start);
    stream.setLength(start);
    return 0;
}

int32_t saveResultRecord(const std::filesystem::path& file, FILETIME time, ResultHeader& header,
    const k6200::MeasParams& params, const ChannelSensors& sensors, const ResultDataWriter& writeData)
{
    k6200::StreamFile stream;
    if (!openForAppending(stream, file)) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::FileDescriptor;
    }
    header.timeStamp = time;
    if (fileTimeIsZero(header.acquisitionTime)) {
        header.acquisitionTime = time;
    }
    std::vector<uint8_t> recordBytes;
    if (appendResultRecord(stream, header, params, sensors, true, writeData, recordBytes) == 0) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::Write;
    }
    return InterfaceError::NoError;
}

ResultFile::ResultFile(StoreTrigger& trigger)
    : trigger_(trigger)
{
}

ResultFile::ResultFile()
    : ResultFile(StoreTrigger::instance())
{
}

bool ResultFile::openAppend(const std::filesystem::path& file)
{
    firstRecordWritten_ = false;
    return openForAppending(stream_, file);
}

bool ResultFile::openRead(const std::filesystem::path& file) { return stream_.openReadWrite(file); }

bool ResultFile::append(ResultHeader& header, const k6200::MeasParams& params, const ChannelSensors& sensors,
    const ResultDataWriter& writeData)
{
    // At the file's real end, not where this writer's last record ended: a record that another
    // writer appended meanwhile is never overwritten.
    uint32_t bytes = stream_.seekFromEnd(0)
        ? appendResultRecord(stream_, header, params, sensors, !firstRecordWritten_, writeData, recordBytes_)
        : 0;
    if (bytes == 0) {
        trigger_.setDataWriteFailed();
        return false;
    }
    firstRecordWritten_ = true;
    trigger_.addData(bytes);
    return true;
}

bool ResultFile::load(const std::filesystem::path& file, ResultIndex& index, const k6200::MeasParams& params,
    const ChannelSensors& sensors, uint32_t nodeId)
{
    index.clear();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return true;
    }
    return openRead(file) && index.load(stream_, params, sensors, nodeId);
}
