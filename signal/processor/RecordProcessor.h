#pragma once

// Turns the measuring unit's decoded sample blocks into a stored record: waits for the start
// trigger while keeping the pre-trigger blocks in rings, halves the rate down to the record's,
// packs each block into the stored frame layout with its preview record, writes both through the
// recorder and stops at the length limit. Called from the measuring thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/records/RecordFormat.h"
#include "frame/DecodedBlock.h"
#include "frame/FrameDecoder.h"
#include "signal/detect/LevelCrossingDetector.h"
#include "signal/filter/MarkerStreams.h"

namespace k6200 {

class ProjectRecorder;
class RecordBufferSet;
class ChannelDecimator;

class RecordProcessor {
public:
    RecordProcessor();
    ~RecordProcessor();
    RecordProcessor(const RecordProcessor&) = delete;
    RecordProcessor& operator=(const RecordProcessor&) = delete;

    // Binds the open record and the live display's buffers; without either it logs the reason,
    // appends it to errors (when given) and answers false.
    bool attach(ProjectRecorder* recorder, RecordBufferSet* buffers, std::vector<std::wstring>* errors);
    // Prepares for blocks of the unit's format. source is the decoded block and head its block
    // head (trailer size bytes); both stay where they are and are refilled before each
    // processBlock. The first start after attach starts the recording. False, with nothing
    // recorded, for a layout that cannot be stored or when the record's files cannot be made.
    bool start(const RecordFormat& format, const DecodedBlock& source, const uint8_t* head);
    // False once the recording has stopped because the disc did not take "data" or "preview",
    // or fell so far behind that the record's writer had no room for the block.
    bool processBlock();
    // Ends the recording that start began: stores the tail once the samples handed over are on
    // the disc; false when they or the tail could not be put there, or when a block failed that
    // no processBlock told. True when no recording was begun.
    bool finish();
    void resetCounters();
    void releaseBuffers();
    // Whether the blocks come in real time from a unit that cannot wait (the default): then a
    // block that finds the record's writer without room stops the recording. A source that waits
    // (a replayed record) has this thread wait for room instead.
    void setRealTime(bool realTime) { realTime_ = realTime; }

    bool isTriggered() const { return triggered_; }
    bool isDone() const { return done_; }
    int64_t getRecordedTime() const { return recordedTime_; }
    int64_t getBlockDuration() const { return blockDuration_; }
    // The code of the write that stopped the recording; 0 while nothing failed.
    int32_t getWriteError() const { return writeError_; }

private:
    struct Ring {
        bool active = false;
        bool wrapped = true;
        std::vector<uint8_t> buffer;
        int32_t capacity = 0;
        int32_t writePosition = 0;

        void reset(int64_t bytes);
        void put(const uint8_t* bytes, int32_t count);
    };

    bool bindChannels(const RecordFormat& format, int halvings);
    bool evaluateTrigger();
    void packBlock();
    void fillPreview();
    bool flushRings();
    bool writeBlock(const uint8_t* block, uint32_t blockBytes, const void* preview, uint32_t previewBytes);
    void stopOnWriteFailure(int32_t code);

    bool started_ = false;
    // The record's files were made: finish owes it its tail.
    bool recording_ = false;
    bool restartPending_ = false;
    bool done_ = false;
    ProjectRecorder* recorder_ = nullptr;
    RecordBufferSet* buffers_ = nullptr;
    const DecodedBlock* source_ = nullptr;
    const uint8_t* head_ = nullptr;
    RecordFormat stored_;
    std::vector<const double*> previewSources_;
    std::vector<float> previewValues_;
    std::vector<std::unique_ptr<ChannelDecimator>> decimators_;
    std::unique_ptr<MarkerDecimator> pulseReducer_;
    const uint8_t* pulseFlags_ = nullptr;
    // Where the stored samples of each AC channel come from; null when it is not stored.
    std::array<const double*, 4> storedSamples_ {};
    Ring dataRing_;
    Ring previewRing_;
    bool decimating_ = false;
    int64_t blockDuration_ = 0;
    int64_t recordedTime_ = 0;
    int64_t lengthLimit_ = 0;
    int64_t preTriggerTime_ = 0;
    LevelCrossingDetector levelDetector_;
    bool triggered_ = false;
    std::vector<uint8_t> block_;
    int32_t blockSize_ = 0;
    int32_t trailerSize_ = 0;
    // Writes the stored blocks exactly as the decoder reads them back.
    FrameDecoder encoder_;
    int32_t writeError_ = 0;
    bool realTime_ = true;
};

} // namespace k6200
