#pragma once

// The project object of one record folder: writes and reads "header" and "tail", holds "data"
// and "preview" open while a recording is written or replayed, and answers the record's geometry.
// Used by one thread at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/project/Project.h"
#include "core/records/RecordTail.h"
#include "core/records/RecorderHeader.h"
#include "core/stream/QueuedWriter.h"
#include "core/stream/StreamFile.h"
#include "core/util/FileTime.h"

namespace k6200 {

class ProjectRecorder : public Project {
public:
    ~ProjectRecorder() override;

    // 0; 4 when root/name is a file (an older single-file record); 3 for a "header" of another
    // version; 30 for a damaged block layout; else the stream's code. The object stays closed on
    // failure.
    virtual int open(std::wstring_view root, std::wstring_view name);
    // Makes the folder when needed; 18 without root or name.
    virtual int writeHeader();
    virtual void close();

    bool setHeader(const RecorderHeader* header);
    bool setRecordParams(const RecordSettings* settings);
    bool setTriggerParams(const RecordTrigger* trigger);
    const RecorderHeader& getHeader() const { return header_; }
    const RecordTail& getTail() const { return tail_; }

    // Rewrites "header" with the unit's format, creates "data" and "preview" for writing and
    // a default "tail"; 13 when no record is open, else 0 or the first failing code. From then on
    // a writer of the record's own writes "data" and "preview" from a queue that holds seconds of
    // blocks, and syncs them every streamSyncInterval.
    int startRecording(const RecordFormat& format, const FILETIME& startTime);
    int startRecordingNow(const RecordFormat& format);
    // Hand bytes over to the record's writer, waiting while its queue is full: false when no
    // recording is being written or a write has failed (writeError).
    bool writeData(const void* bytes, uint32_t length);
    bool writePreview(const void* bytes, uint32_t length);
    // Hands one stored block and its preview record over together, without waiting for the disc
    // unless waitForRoom: false, with nothing handed over, when the queue has no room for them
    // (the disc fell behind) or a write or sync has failed; writeError then tells why.
    bool writeBlock(std::span<const uint8_t> block, std::span<const uint8_t> preview, bool waitForRoom);
    // The code of the first failure of the recording's writes since it started: a write or sync
    // the disc did not take, or a block the queue had no room for; 0 when none. Asked without
    // waiting; after writeTail it tells how the recording's writing ended.
    int32_t writeError() const;
    // Ends the recording: has everything handed over written and synced, closes "data" and
    // "preview" and only then writes "tail". After a failed write the files end at their last
    // whole block and still get their tail (writeError tells the failure). False, with the tail
    // left as it was, when the samples could not be synced; false too when the tail could not
    // be written.
    bool writeTail(const RecordTail& tail);

    int openDataForReading();
    int openPreviewForReading();
    bool seekDataToBlock(int64_t block);
    // The byte of "data" read next, and a move to another one.
    int64_t dataPosition();
    bool seekData(int64_t position);
    // 0 when all bytes were read, else the stream's code (2 at the end of "data").
    int readData(void* bytes, uint32_t length);
    void closeData();
    bool seekPreviewToRecord(int64_t record);
    bool readPreview(void* bytes, uint32_t length);
    void closePreview();

    bool getDataPath(std::wstring& out) const;
    bool getPreviewPath(std::wstring& out) const;

    uint32_t getBlockSize() const { return header_.format.getBlockSize(); }
    uint32_t getPreviewRecordSize() const { return header_.format.getPreviewRecordSize(); }
    uint64_t getBlockDuration() const { return header_.format.getBlockDuration(); }
    uint64_t getBlockTimeOffset(int64_t block) const;
    FILETIME getStartTime() const { return header_.format.startTime; }
    FILETIME getBlockTime(int64_t block) const;
    int64_t getCurrentBlockIndex();
    FILETIME getCurrentBlockTime();

    int64_t getDataSize() const;
    int64_t getPreviewSize() const;
    bool hasData() const { return getDataSize() > 0; }
    int64_t getBlockCount() const;
    int64_t getPreviewCount() const;
    int64_t getDurationTicks() const;

private:
    std::wstring filePath(std::wstring_view file) const;
    // A fresh stream on the record's file, as a stream's error code belongs to one file job.
    int openStream(std::unique_ptr<StreamFile>& stream, std::wstring_view file, bool create);
    void closeStreams();
    // On the writer's thread: a piece of its queue, the length of its "data" bytes, those bytes,
    // then the "preview" bytes.
    int32_t writePiece(std::span<const uint8_t> piece);
    bool handOver(std::span<const uint8_t> data, std::span<const uint8_t> preview, bool waitForRoom);
    bool handOverInParts(const void* bytes, uint32_t length, bool toData);

    RecorderHeader header_;
    RecordTail tail_;
    std::unique_ptr<StreamFile> data_; // null while closed
    std::unique_ptr<StreamFile> preview_;
    // While recording, the only user of "data" and "preview".
    QueuedWriter writer_;
    // A block that found no room in the writer's queue.
    int32_t handOverError_ = 0;
    // How the last recording's writing ended.
    int32_t endError_ = 0;
};

} // namespace k6200
