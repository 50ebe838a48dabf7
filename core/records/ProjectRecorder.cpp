#include "core/records/ProjectRecorder.h"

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

ProjectRecorder::~ProjectRecorder()
{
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
    closeStreams();
    if (!isOpen) {
        return InterfaceError::Unknown;
    }
    header_.format = format;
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
    sync_.start({ data_->descriptor(), preview_->descriptor() });
    return InterfaceError::NoError;
}

int ProjectRecorder::startRecordingNow(const RecordFormat& format)
{
    return startRecording(format, fileTimeNow());
}

bool ProjectRecorder::writeData(const void* bytes, uint32_t length)
{
    return data_ && data_->write(bytes, length);
}

bool ProjectRecorder::writePreview(const void* bytes, uint32_t length)
{
    return preview_ && preview_->write(bytes, length);
}

bool ProjectRecorder::writeTail(const RecordTail& tail)
{
    // The samples are on the disc before the tail says the record is whole.
    const bool synced = sync_.finish();
    closeStreams();
    tail_ = tail;
    if (!isOpen || !synced) {
        return false;
    }
    std::vector<uint8_t> bytes(tail_.blockSize());
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return tail_.write(stream)
        && platform::replaceFile(platform::fsPath(filePath(recordTailFile)),
            { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
}

int ProjectRecorder::openDataForReading()
{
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
    sync_.stop();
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
    sync_.stop();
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
