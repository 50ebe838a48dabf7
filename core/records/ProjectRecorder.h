#pragma once

// The project object of one record folder: writes and reads "header" and "tail", holds "data"
// and "preview" open while a recording is written or replayed, and answers the record's geometry.
// Used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/project/Project.h"
#include "core/records/RecordTail.h"
#include "core/records/RecorderHeader.h"
#include "core/stream/IntervalSync.h"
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
    // "data" and "preview" are synced every streamSyncInterval, away from the writer's thread.
    int startRecording(const RecordFormat& format, const FILETIME& startTime);
    int startRecordingNow(const RecordFormat& format);
    // False when the bytes could not be written; the stream keeps its error code.
    bool writeData(const void* bytes, uint32_t length);
    bool writePreview(const void* bytes, uint32_t length);
    // The code of the first failure of "data" / "preview" since it was opened; 0 when none.
    int32_t dataError() const { return data_ ? data_->error() : 0; }
    int32_t previewError() const { return preview_ ? preview_->error() : 0; }
    // A sync of "data" or "preview" failed while recording: the samples written may not be on the
    // disc. Asked by the writer without waiting.
    bool syncFailed() const { return sync_.failed(); }
    // Ends the recording: syncs "data" and "preview" on the caller's thread, closes them and only
    // then writes "tail"; false, with the tail left as it was, when any of it failed.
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

    RecorderHeader header_;
    RecordTail tail_;
    std::unique_ptr<StreamFile> data_; // null while closed
    std::unique_ptr<StreamFile> preview_;
    // Keeps "data" and "preview" on the disc while a recording writes them.
    IntervalSync sync_;
};

} // namespace k6200
