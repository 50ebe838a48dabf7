#include "core/result/ResultFile.h"

#include "core/result/StoreTrigger.h"

uint32_t appendResultRecord(k6200::Stream& stream, ResultHeader& header, const k6200::MeasParams& params,
    const ChannelSensors& sensors, bool full, const ResultDataWriter& writeData)
{
    const int64_t start = stream.tell();
    if (start < 0) {
        return 0;
    }
    uint32_t bytes = 0;
    if (full) {
        bytes = ResultIndex::writeRecord(stream, header, params, sensors);
    } else {
        header.paramsFollow = 0;
        header.sensor1Follows = 0;
        header.sensor2Follows = 0;
        bytes = header.write(stream) ? ResultHeader::byteSize : 0;
    }
    if (bytes != 0 && writeData(stream) == header.dataSize) {
        return bytes + header.dataSize;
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
    bool saved = start >= 0 && appendResultRecord(stream, header, params, sensors, true, writeData) != 0;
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
    uint32_t bytes = appendResultRecord(stream_, header, params, sensors, !firstRecordWritten_, writeData);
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
