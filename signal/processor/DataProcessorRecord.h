#pragma once

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "signal/processor/DataProcessor.h"
#include "signal/processor/RecordProcessor.h"

#include <string>

namespace k6200 {
class DataBufferRecord;
struct RecordParams;
} // namespace k6200

// A raw signal recording as part of a measurement (type 25): once results begin, it makes a
// recording folder in the measurement node's records folder of the analyser's open project and
// hands every block to the recorder's record processor, which waits for the recording's own start
// trigger, decimates and writes. It keeps the node's record buffer told of the recorded length and
// whether the recording still waits for its trigger, and stays out of the module's stop and store
// decisions; the run's recording ends when the record processor reports it complete. Its last sync
// and its tail wait for the processor's release at the run's end, so the disc never holds up the
// measuring thread; a write, sync or tail that failed ends the run with the write error.
class DataProcessorRecord : public DataProcessor {
public:
    DataProcessorRecord();
    ~DataProcessorRecord() override;

    bool usesAcChannel(uint8_t channel) const override;
    bool usesDcChannel(uint8_t channel) const override;
    // Closes a recording that is still open: syncs its samples and writes its tail.
    void releaseBuffers() override;
    bool initKind(k6200::DataBuffer* target, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings) override;
    // Makes the node's records folder in the open project; false without a project folder.
    bool setup(int argument) override;
    // The raw stream needs no filters.
    void nameCoefficientFiles(std::vector<const char*>&) const override { }
    bool isDone() const override { return creationPending_; }
    bool isComplete() const override { return finished_ || setupFailed(); }
    bool hasResult() const override { return false; }
    bool isIdle() const override { return false; }
    bool ignoredByStop() const override { return true; }
    bool writeFailed() const override { return writeFailed_; }
    // The block's work: the recording is made at the first block of the run and then takes every block.
    void updateProgress() override;

    // Folder names taken in a row before giving up: a second of names.
    static constexpr int nameAttempts = 1000;

private:
    const k6200::RecordParams& recordParams() const;
    bool createRecording();
    // Once per run of failures, so a folder that cannot be made does not flood the log.
    void reportCreationFailure(const std::wstring& name, int code);

    k6200::DataBufferRecord* record_ = nullptr;
    std::wstring recordsPath_;
    bool creationPending_ = false;
    bool finished_ = false;
    bool creationFailureReported_ = false;
    // A recording of this run was cut off by the disc or could not be closed.
    bool writeFailed_ = false;
    k6200::ProjectRecorder recorder_;
    k6200::RecordProcessor recordProcessor_;
    k6200::RecordBufferSet recordBuffers_;
};
