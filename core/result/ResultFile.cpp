#include "core/result/ResultFile.h"

#include "core/files/FileRemoval.h"
#include "core/log/Log.h"
#include "core/result/StoreTrigger.h"
#include "core/stream/StreamFile.h"
#include "core/stream/StreamReadAhead.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The queue of a file opened for appending: seconds of a run's fastest appends, while the disc holds
// them back; memory the records never reach is never taken.
constexpr size_t appendQueueBytes = 8 * 1024 * 1024;
constexpr size_t queuedRecordsAtLeast = 4;
constexpr size_t smallestQueuedRecord = 4096;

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

// Where a file's whole records end, and whether what lies behind them is the start of a record
// that a crash cut short while it was appended (torn) or bytes that no interrupted append leaves.
struct WholeRecords {
    int64_t end = -1; // -1 when the file cannot be read
    bool damaged = false;
};

// Walks the records from the file's start: a header, the blocks its follows bytes announce (each
// by the size it starts with), then the header's data size. A record that runs past the file's end
// is torn; one of another node, or a block too short for its own size, is damage, where the reader
// stops too.
WholeRecords wholeRecords(k6200::Stream& file, uint32_t nodeId)
{
    const int64_t length = file.length();
    if (length < 0 || !file.seek(0)) {
        return {};
    }
    k6200::StreamReadAhead scan(file, 64 * 1024);
    int64_t end = 0;
    ResultHeader header;
    while (end < length) {
        // A header begins with its node: even the start of one tells a torn record from damage.
        uint32_t recordNode = nodeId;
        if (length - end >= 4 && (!scan.seek(end) || !scan.readU32(recordNode))) {
            return {};
        }
        if (recordNode != nodeId) {
            return { end, true };
        }
        if (length - end < ResultHeader::byteSize) {
            return { end, false };
        }
        if (!scan.seek(end) || !header.read(scan)) {
            return {};
        }
        int64_t next = end + ResultHeader::byteSize;
        for (uint8_t follows : { header.paramsFollow, header.sensor1Follows, header.sensor2Follows }) {
            if (follows == 0) {
                continue;
            }
            uint32_t blockSize = 0;
            if (length - next < 4) {
                return { end, false };
            }
            if (!scan.seek(next) || !scan.readU32(blockSize)) {
                return {};
            }
            if (blockSize < 4) {
                return { end, true };
            }
            next += blockSize;
        }
        next += header.dataSize;
        if (next > length) {
            return { end, false };
        }
        end = next;
    }
    return { end, false };
}

// A new file beside the result file ("<name>.damaged", numbered when that is taken); -1 when none
// can be made.
int createKeptApart(const std::filesystem::path& file, std::filesystem::path& kept)
{
    for (int n = 1; n <= k6200::keptApartNames; ++n) {
        kept = k6200::keptApartName(file, n);
        const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Copies the bytes from position from to the file's end into a new file beside it, synced with
// its folder before the caller cuts them off: they are kept, not lost, whatever they are.
bool keepApart(k6200::StreamFile& stream, const std::filesystem::path& file, int64_t from, std::filesystem::path& kept)
{
    const int fd = createKeptApart(file, kept);
    if (fd < 0) {
        return false;
    }
    std::vector<uint8_t> chunk(64 * 1024);
    const int64_t length = stream.length();
    bool copied = length >= from && stream.seek(from);
    for (int64_t at = from; copied && at < length;) {
        const auto count = static_cast<uint32_t>(std::min<int64_t>(length - at, static_cast<int64_t>(chunk.size())));
        copied = stream.read(chunk.data(), count) && ::write(fd, chunk.data(), count) == static_cast<ssize_t>(count);
        at += count;
    }
    copied = copied && ::fsync(fd) == 0;
    copied = ::close(fd) == 0 && copied;
    if (!copied || !platform::syncFolder(kept.has_parent_path() ? kept.parent_path() : ".")) {
        ::unlink(kept.c_str());
        return false;
    }
    return true;
}

// Held by every writer of a result file while it checks the file's tail and appends: the kernel
// grows the file page by page while a long record is written, so without it another writer's
// record in progress would look torn and be cut off, with everything appended meanwhile. An
// advisory lock of the open file, given back when the writer ends, also by a crash.
class AppendLock {
public:
    explicit AppendLock(k6200::StreamFile& stream)
        : stream_(stream)
    {
        int result = 0;
        do {
            result = ::flock(stream_.descriptor(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        held_ = result == 0;
        if (!held_) {
            stream_.setError(InterfaceError::Write);
        }
    }
    // A stream closed meanwhile gave the lock back with its descriptor.
    ~AppendLock()
    {
        if (held_ && stream_.isOpen()) {
            ::flock(stream_.descriptor(), LOCK_UN);
        }
    }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

    bool held() const { return held_; }

private:
    k6200::StreamFile& stream_;
    bool held_ = false;
};

// Opens a node's result file for appending, created when missing. A link in the file's place is
// refused: it could lead out of the project.
bool openForAppending(k6200::StreamFile& stream, const std::filesystem::path& file)
{
    if (!stream.openAppend(file, k6200::StreamFile::Links::Refuse)) {
        if (stream.error() == InterfaceError::InvalidPath) {
            Log::instance().print(0, L"Result file %s is a link: not written", platform::widePath(file));
        }
        return false;
    }
    return true;
}

// Positions a file opened for appending at the end of its whole records, so every record appended
// can be read in sequence after the earlier ones: what lies behind them (a record that a crash cut
// short, or damage) is moved to a file beside it. Only under the append lock.
bool cutToWholeRecords(k6200::StreamFile& stream, const std::filesystem::path& file, uint32_t nodeId)
{
    const int64_t length = stream.length();
    const WholeRecords whole = wholeRecords(stream, nodeId);
    if (whole.end < 0) {
        stream.setError(InterfaceError::Read);
        stream.close();
        return false;
    }
    if (whole.end < length) {
        std::filesystem::path kept;
        if (!keepApart(stream, file, whole.end, kept)) {
            Log::instance().print(0, L"Result file %s: the %d bytes behind its whole records cannot be kept apart",
                platform::widePath(file), length - whole.end);
            stream.setError(InterfaceError::Write);
            stream.close();
            return false;
        }
        if (whole.damaged) {
            Log::instance().print(0, L"Result file %s: %d bytes behind its records cannot be read, moved to %s",
                platform::widePath(file), length - whole.end, platform::widePath(kept));
        } else {
            Log::instance().print(0,
                L"Result file %s: torn record at its end cut off (%d of %d bytes kept), moved to %s",
                platform::widePath(file), whole.end, length, platform::widePath(kept));
        }
        if (!stream.setLength(whole.end)) {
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
    if (!encodeRecord(recordBytes, header, params, sensors, full, writeData)) {
        return 0;
    }
    const auto size = static_cast<uint32_t>(recordBytes.size());
    return stream.writeWhole(recordBytes.data(), size) ? size : 0;
}

int32_t saveResultRecord(const std::filesystem::path& file, uint32_t nodeId, FILETIME time, ResultHeader& header,
    const k6200::MeasParams& params, const ChannelSensors& sensors, const ResultDataWriter& writeData)
{
    k6200::StreamFile stream;
    if (!openForAppending(stream, file)) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::FileDescriptor;
    }
    // Up to the sync: a failed one cuts the file back to where this record began.
    const AppendLock lock(stream);
    if (!lock.held() || !cutToWholeRecords(stream, file, nodeId)) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::FileDescriptor;
    }
    header.timeStamp = time;
    if (fileTimeIsZero(header.acquisitionTime)) {
        header.acquisitionTime = time;
    }
    const int64_t start = stream.tell();
    std::vector<uint8_t> recordBytes;
    if (appendResultRecord(stream, header, params, sensors, true, writeData, recordBytes) == 0) {
        return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::Write;
    }
    // Saved only once it is on the disc, so that a power loss after success keeps it.
    if (!stream.sync()) {
        stream.setLength(start);
        return InterfaceError::Write;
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

bool ResultFile::openAppend(const std::filesystem::path& file, uint32_t nodeId, size_t recordBytes)
{
    writer_.stop();
    firstRecordWritten_ = false;
    if (!openForAppending(stream_, file)) {
        return false;
    }
    {
        const AppendLock lock(stream_);
        if (!lock.held() || !cutToWholeRecords(stream_, file, nodeId)) {
            stream_.close();
            return false;
        }
    }
    const size_t largest = std::max(recordBytes, smallestQueuedRecord);
    const size_t records = std::max(queuedRecordsAtLeast, appendQueueBytes / largest);
    if (!writer_.start(k6200::QueuedWriter::capacityFor(records, largest), { stream_.descriptor() },
            [this](std::span<const uint8_t> record) { return writeRecord(record); })) {
        stream_.close();
        return false;
    }
    return true;
}

bool ResultFile::openRead(const std::filesystem::path& file)
{
    writer_.stop();
    return stream_.openReadWrite(file, k6200::StreamFile::Links::Refuse);
}

bool ResultFile::close()
{
    const k6200::QueuedWriter::Ending written = writer_.finish();
    if (written.error != InterfaceError::NoError) {
        trigger_.setDataWriteFailed();
    }
    stream_.close();
    return written.synced;
}

bool ResultFile::append(ResultHeader& header, const k6200::MeasParams& params, const ChannelSensors& sensors,
    const ResultDataWriter& writeData)
{
    // A failed write or sync of the records before, or a record the queue has no room for, as the
    // disc fell behind so far: the run ends with the write error.
    if (writer_.error() != InterfaceError::NoError
        || !encodeRecord(recordBytes_, header, params, sensors, !firstRecordWritten_, writeData)
        || !writer_.put({ recordBytes_ })) {
        trigger_.setDataWriteFailed();
        return false;
    }
    firstRecordWritten_ = true;
    return true;
}

int32_t ResultFile::writeRecord(std::span<const uint8_t> record)
{
    // The stream appends at the file's real end, not where this writer's last record ended: a
    // record that another writer appended meanwhile is never overwritten.
    const AppendLock lock(stream_);
    if (!lock.held() || !stream_.writeWhole(record.data(), static_cast<uint32_t>(record.size()))) {
        return stream_.error() != InterfaceError::NoError ? stream_.error() : InterfaceError::Write;
    }
    trigger_.addData(record.size());
    return InterfaceError::NoError;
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
