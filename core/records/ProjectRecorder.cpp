/*
 * Keeps one record folder's files and runs a recording through a queue that a second thread
 * drains. open loads the header and tail; startRecording writes the header, creates the other
 * files and starts the writer; writeBlock, writeData and writePreview queue bytes that writePiece
 * later puts into the files; writeTail ends the recording. Replay uses the same two stream
 * pointers, so opening or closing either one for reading first stops a running writer. isOpen, set
 * by open and cleared by close, must be set before a recording can start or a file be opened for
 * reading.
 */
#include "core/records/ProjectRecorder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/records/RecordFolder.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// What the writer's queue holds of a recording, in 100-ns units: the disc may hold the writes
// for a sync of each file as long as the interval before the measuring thread finds no room.
constexpr int64_t recordQueueTicks = 4 * streamSyncInterval.count() * 10'000'000;

// A queued piece starts with the length of its data bytes; the preview length is whatever remains.
constexpr size_t pieceHeadBytes = sizeof(uint32_t);

// The tail's file was made, and its name synced, when the recording started, with the tail most
// recordings end with: while STOP waits, a tail that is already there takes no sync, and another
// one's few bytes, within one sector of the disc, are rewritten in place in one write with one
// sync, where a new copy takes two (the copy and its folder). A tail file gone since the start gets
// a new copy.
bool writeTailFile(const std::filesystem::path& path, const RecordTail& tail)
{
    std::vector<uint8_t> bytes(tail.blockSize());
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (!tail.write(stream)) {
        return false;
    }
    const auto size = static_cast<uint32_t>(bytes.size());
    StreamFile file;
    if (!file.openReadWrite(path)) {
        return platform::replaceFile(path, { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
    }
    std::vector<uint8_t> stored(bytes.size());
    // Equal contents need no write at all. The length is compared first, so the read asks for no
    // more bytes than the file has.
    if (file.length() == size && file.read(stored.data(), size) && stored == bytes) {
        return true;
    }
    return file.rewind() && file.write(bytes.data(), size) && file.sync();
}

} // namespace

ProjectRecorder::~ProjectRecorder()
{
    // Stops the writer while the streams and this object still exist, since its callback uses
    // both.
    close();
}

int ProjectRecorder::open(std::wstring_view rootFolder, std::wstring_view recordName)
{
    close();
    if (isExistingFile(pathJoin(rootFolder, recordName))) {
        return InterfaceError::BadVersionConvertable;
    }
    int code = readHeaderFile(rootFolder, recordName, header_);
    if (code != InterfaceError::NoError) {
        header_ = RecorderHeader::defaultRecord();
        return code;
    }
    root = rootFolder;
    name = recordName;
    isOpen = 1;

    tail_ = RecordTail::defaultRecord();
    StreamFile tailStream;
    if (tailStream.openRead(platform::fsPath(filePath(recordTailFile)))) {
        tail_.read(tailStream);
    }
    return InterfaceError::NoError;
}

int ProjectRecorder::writeHeader()
{
    int code = checkProjectAddress(root, name);
    if (code != InterfaceError::NoError) {
        return code;
    }
    const std::wstring folder = getPath();
    if (!pathExists(folder)) {
        code = makeDirectoryOnDisc(folder);
        if (code != InterfaceError::NoError) {
            return code;
        }
    }
    return writeHeaderFile(root, name, header_);
}

void ProjectRecorder::close()
{
    closeStreams();
    isOpen = 0;
    root.clear();
    name.clear();
}

bool ProjectRecorder::setHeader(const RecorderHeader* header)
{
    if (header == nullptr) {
        return false;
    }
    header_ = *header;
    return true;
}

bool ProjectRecorder::setRecordParams(const RecordSettings* settings)
{
    if (settings == nullptr) {
        return false;
    }
    // Changes the header's own settings, not format.settings; like the other setters it reaches
    // the disc with the next writeHeader.
    header_.settings = *settings;
    return true;
}

bool ProjectRecorder::setTriggerParams(const RecordTrigger* trigger)
{
    if (trigger == nullptr) {
        return false;
    }
    header_.trigger = *trigger;
    return true;
}

int ProjectRecorder::startRecording(const RecordFormat& format, const FILETIME& startTime)
{
    // Comes before the open check, so a call that fails there has still ended an earlier
    // recording.
    closeStreams();
    if (!isOpen) {
        return InterfaceError::Unknown;
    }
    header_.format = format;
    // Must follow the format assignment, which would overwrite it.
    header_.format.startTime = startTime;
    header_.startTrigger = header_.trigger;
    int code = writeHeader();
    if (code == InterfaceError::NoError) {
        code = openStream(data_, recordDataFile, true);
    }
    if (code == InterfaceError::NoError) {
        code = openStream(preview_, recordPreviewFile, true);
    }
    if (code != InterfaceError::NoError) {
        closeStreams();
        return code;
    }
    // A recording that is cut off still has a tail.
    StreamFile tailStream;
    if (!tailStream.openCreate(platform::fsPath(filePath(recordTailFile)))
        || !RecordTail::defaultRecord().write(tailStream)) {
        closeStreams();
        return tailStream.error();
    }
    // The new files keep their names through a power cut, so the samples synced into them do.
    if (!platform::syncFolder(platform::fsPath(getPath()))) {
        closeStreams();
        return InterfaceError::Write;
    }
    const int64_t blockTicks = static_cast<int64_t>(header_.format.getBlockDuration());
    // Rounds up to whole blocks and keeps room for at least two: 1000 ticks of queue with 300-tick
    // blocks would give (1000 + 299) / 300 = 4. A zero duration also gives two instead of dividing
    // by zero.
    const int64_t blocks = blockTicks > 0 ? std::max<int64_t>(2, (recordQueueTicks + blockTicks - 1) / blockTicks) : 2;
    const size_t pieceBytes = pieceHeadBytes + getBlockSize() + getPreviewRecordSize();
    // The callback captures this and runs on the writer's thread, so data_ and preview_ may not be
    // replaced or used elsewhere until the writer has stopped.
    if (!writer_.start(QueuedWriter::capacityFor(static_cast<size_t>(blocks), pieceBytes),
            { data_->descriptor(), preview_->descriptor() },
            [this](std::span<const uint8_t> piece) { return writePiece(piece); })) {
        closeStreams();
        return InterfaceError::Write;
    }
    // Cleared here alone, so a full queue in one recording keeps writeBlock refusing until the
    // next recording starts.
    handOverError_ = InterfaceError::NoError;
    endError_ = InterfaceError::NoError;
    return InterfaceError::NoError;
}

int ProjectRecorder::startRecordingNow(const RecordFormat& format)
{
    return startRecording(format, fileTimeNow());
}

bool ProjectRecorder::handOver(std::span<const uint8_t> data, std::span<const uint8_t> preview, bool waitForRoom)
{
    if (!writer_.running()) {
        return false;
    }
    const auto dataLength = static_cast<uint32_t>(data.size());
    uint8_t head[pieceHeadBytes];
    std::memcpy(head, &dataLength, sizeof head);
    // Head, data and preview go in as one piece, so a block and its preview record are taken or
    // refused together.
    const bool handed = waitForRoom ? writer_.putWaiting({ head, data, preview }) : writer_.put({ head, data, preview });
    // A refusal counts as a full queue only when the writer has no failure of its own, and an
    // error noted earlier is kept.
    if (!handed && writer_.error() == InterfaceError::NoError && handOverError_ == InterfaceError::NoError) {
        handOverError_ = InterfaceError::Write;
    }
    return handed;
}

bool ProjectRecorder::writeData(const void* bytes, uint32_t length)
{
    return handOverInParts(bytes, length, true);
}

bool ProjectRecorder::writePreview(const void* bytes, uint32_t length)
{
    return handOverInParts(bytes, length, false);
}

bool ProjectRecorder::handOverInParts(const void* bytes, uint32_t length, bool toData)
{
    // Longer than the queue takes goes in parts: each file is one stream of bytes.
    const auto* at = static_cast<const uint8_t*>(bytes);
    // Guards the unsigned subtraction: with no room beyond the head, largest is 0, the part comes
    // out empty and the loop returns false instead of running forever. With room for 1000 bytes,
    // 2500 go as 1000, 1000 and 500.
    const size_t largest = writer_.largestPiece() > pieceHeadBytes ? writer_.largestPiece() - pieceHeadBytes : 0;
    for (size_t done = 0; done < length;) {
        const std::span<const uint8_t> part { at + done, std::min<size_t>(length - done, largest) };
        const std::span<const uint8_t> none;
        if (part.empty() || !handOver(toData ? part : none, toData ? none : part, true)) {
            return false;
        }
        done += part.size();
    }
    return writer_.running();
}

bool ProjectRecorder::writeBlock(std::span<const uint8_t> block, std::span<const uint8_t> preview, bool waitForRoom)
{
    // Once a block has been dropped, later ones are refused too: a block's time follows from its
    // index, so a gap would shift the blocks after it.
    return handOverError_ == InterfaceError::NoError && handOver(block, preview, waitForRoom);
}

int32_t ProjectRecorder::writeError() const
{
    // The writer's own code counts while it runs, and afterwards the one writeTail saved. Either
    // comes before a full queue noted by handOver.
    const int32_t written = writer_.running() ? writer_.error() : endError_;
    return written != InterfaceError::NoError ? written : handOverError_;
}

int32_t ProjectRecorder::writePiece(std::span<const uint8_t> piece)
{
    uint32_t dataLength = 0;
    std::memcpy(&dataLength, piece.data(), sizeof dataLength);
    const uint8_t* bytes = piece.data() + pieceHeadBytes;
    // For a piece of 4200 bytes with a dataLength of 4096, the preview is 4200 - 4 - 4096 = 100
    // bytes.
    const auto previewLength = static_cast<uint32_t>(piece.size() - pieceHeadBytes - dataLength);
    // Both positions are taken before writing, so a failure can cut the files back to where this
    // piece began.
    const int64_t dataEnd = data_->tell();
    const int64_t previewEnd = preview_->tell();
    if ((dataLength == 0 || data_->write(bytes, dataLength))
        && (previewLength == 0 || preview_->write(bytes + dataLength, previewLength))) {
        return InterfaceError::NoError;
    }
    // The record ends with its last whole block: what of this one was written is cut off again.
    const int32_t code = data_->error() != InterfaceError::NoError ? data_->error()
        : preview_->error() != InterfaceError::NoError             ? preview_->error()
                                                                    : InterfaceError::Write;
    // Both files are cut even if just one write failed, so data and preview keep matching blocks.
    // The code was read before, so it tells of the write and not of the cut.
    data_->setLength(dataEnd);
    preview_->setLength(previewEnd);
    return code;
}

bool ProjectRecorder::writeTail(const RecordTail& tail)
{
    // The samples are on the disc before the tail says the record is whole.
    const QueuedWriter::Ending written = writer_.finish();
    // Kept because writeError no longer asks the writer once it has finished.
    endError_ = written.error;
    closeStreams();
    tail_ = tail;
    // After a failed write the files end at their last whole block, which the tail closes.
    if (!isOpen || !written.synced) {
        return false;
    }
    return writeTailFile(platform::fsPath(filePath(recordTailFile)), tail_);
}

int ProjectRecorder::openDataForReading()
{
    // closeData also stops a running writer, so this call ends a recording without writing its
    // tail.
    closeData();
    if (!isOpen) {
        return InterfaceError::Unknown;
    }
    return openStream(data_, recordDataFile, false);
}

int ProjectRecorder::openPreviewForReading()
{
    closePreview();
    if (!isOpen) {
        return InterfaceError::Unknown;
    }
    return openStream(preview_, recordPreviewFile, false);
}

bool ProjectRecorder::seekDataToBlock(int64_t block)
{
    return data_ && data_->seek(block * static_cast<int64_t>(getBlockSize()));
}

int64_t ProjectRecorder::dataPosition()
{
    return data_ ? data_->tell() : -1;
}

bool ProjectRecorder::seekData(int64_t position)
{
    return data_ && data_->seek(position);
}

int ProjectRecorder::readData(void* bytes, uint32_t length)
{
    if (!data_) {
        return InterfaceError::FileDescriptor;
    }
    return data_->read(bytes, length) ? InterfaceError::NoError : data_->error();
}

void ProjectRecorder::closeData()
{
    // writePiece uses data_ on the writer's thread, so that thread must stop before the stream
    // goes. This also ends the writing to preview_, which itself stays open.
    writer_.stop();
    data_.reset();
}

bool ProjectRecorder::seekPreviewToRecord(int64_t record)
{
    return preview_ && preview_->seek(record * static_cast<int64_t>(getPreviewRecordSize()));
}

bool ProjectRecorder::readPreview(void* bytes, uint32_t length)
{
    return preview_ && preview_->read(bytes, length);
}

void ProjectRecorder::closePreview()
{
    writer_.stop();
    preview_.reset();
}

bool ProjectRecorder::getDataPath(std::wstring& out) const
{
    out = isOpen ? filePath(recordDataFile) : std::wstring();
    return isOpen != 0;
}

bool ProjectRecorder::getPreviewPath(std::wstring& out) const
{
    out = isOpen ? filePath(recordPreviewFile) : std::wstring();
    return isOpen != 0;
}

uint64_t ProjectRecorder::getBlockTimeOffset(int64_t block) const
{
    return getBlockDuration() * static_cast<uint64_t>(block);
}

FILETIME ProjectRecorder::getBlockTime(int64_t block) const
{
    return fileTimeAdd(getStartTime(), fileTimeFromTicks(static_cast<int64_t>(getBlockTimeOffset(block))));
}

int64_t ProjectRecorder::getCurrentBlockIndex()
{
    const int64_t blockSize = getBlockSize();
    if (!data_ || blockSize == 0) {
        return 0;
    }
    const int64_t position = data_->tell();
    // A position inside a block counts for that block, and one at its end for the next: with
    // 1000-byte blocks, 2500 gives 2 and 3000 gives 3.
    return position > 0 ? position / blockSize : 0;
}

FILETIME ProjectRecorder::getCurrentBlockTime()
{
    return getBlockTime(getCurrentBlockIndex());
}

int64_t ProjectRecorder::getDataSize() const
{
    return isOpen ? static_cast<int64_t>(fileSize(filePath(recordDataFile))) : 0;
}

int64_t ProjectRecorder::getPreviewSize() const
{
    return isOpen ? static_cast<int64_t>(fileSize(filePath(recordPreviewFile))) : 0;
}

int64_t ProjectRecorder::getBlockCount() const
{
    const int64_t blockSize = getBlockSize();
    // An unfinished last block is not counted: 10,500 bytes in 1000-byte blocks make 10. The zero
    // check avoids a division by zero.
    return blockSize == 0 ? 0 : getDataSize() / blockSize;
}

int64_t ProjectRecorder::getPreviewCount() const
{
    const int64_t recordSize = getPreviewRecordSize();
    return recordSize == 0 ? 0 : getPreviewSize() / recordSize;
}

int64_t ProjectRecorder::getDurationTicks() const
{
    return static_cast<int64_t>(getBlockDuration()) * getBlockCount();
}

std::wstring ProjectRecorder::filePath(std::wstring_view file) const
{
    return pathJoin(getPath(), file);
}

int ProjectRecorder::openStream(std::unique_ptr<StreamFile>& stream, std::wstring_view file, bool create)
{
    stream = std::make_unique<StreamFile>();
    const auto path = platform::fsPath(filePath(file));
    if (create ? stream->openCreate(path) : stream->openRead(path)) {
        return InterfaceError::NoError;
    }
    // The code must be read before reset destroys the stream. The null pointer left behind is how
    // the read and seek methods know the file is closed.
    const int code = stream->error();
    stream.reset();
    return code;
}

void ProjectRecorder::closeStreams()
{
    closeData();
    closePreview();
}

} // namespace k6200
