#include "core/result/ResultFile.h"

#include "core/result/StoreTrigger.h"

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
    k6200::StreamFileBuffered stream;
    if (!stream.openAppend(file) || !stream.seekFromEnd(0)) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::FileDescriptor;
    }
    header.timeStamp = time;
    if (fileTimeIsZero(header.acquisitionTime)) {
        header.acquisitionTime = time;
    }
    const int64_t start = stream.tell();
    // A buffered write fails only when its bytes reach the disc, so the record counts as saved
    // only after a successful flush.
    std::vector<uint8_t> recordBytes;
    bool saved = start >= 0 && appendResultRecord(stream, header, params, sensors, true, writeData, recordBytes) != 0;
    if (saved && !stream.flush()) {
        stream.setError(InterfaceError::Write);
        saved = false;
    }
    int32_t code = InterfaceError::NoError;
    if (!saved) {
        code = stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::Write;
    }
    stream.close();
    if (!saved && start >= 0) {
        // Bytes still buffered at a failed flush may reach the file on closing; cut them off
        // through a handle of its own once the buffered one is gone.
        k6200::StreamFile cut;
        if (cut.openReadWrite(file)) {
            cut.setLength(start);
        }
    }
    return code;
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
    return stream_.openAppend(file);
}

bool ResultFile::openRead(const std::filesystem::path& file) { return stream_.openReadWrite(file); }

bool ResultFile::append(ResultHeader& header, const k6200::MeasParams& params, const ChannelSensors& sensors,
    const ResultDataWriter& writeData)
{
    uint32_t bytes
        = appendResultRecord(stream_, header, params, sensors, !firstRecordWritten_, writeData, recordBytes_);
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
