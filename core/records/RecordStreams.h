#pragma once

// Reduces any sample range of a record to at most 1000 display points per channel (minimum and
// maximum per point) on a background thread, from "data" or, for long ranges, from the much
// smaller "preview" file. Traces are addressed in one order: the tacho trace, then the DC traces,
// then the AC traces, each group in ascending channel order.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/records/ChannelTrace.h"
#include "frame/FrameDecoder.h"

namespace k6200 {

class RecordPlayer;

class RecordStreams {
public:
    RecordStreams() = default;
    ~RecordStreams();
    RecordStreams(const RecordStreams&) = delete;
    RecordStreams& operator=(const RecordStreams&) = delete;

    // Builds the traces of the player's open record and starts reading all of it; false with
    // errorText() set when there is nothing to show.
    bool attach(const RecordPlayer* player, bool headFirst);
    // Restarts the reader on the samples first..last (clamped; an empty or reversed range, or a
    // single sample, means the whole record).
    void readRange(int64_t first, int64_t last);
    void readAll();
    // Copies what the reader has finished into the published arrays; the points ready to draw.
    int32_t publish();
    // Stops the reader and releases the traces.
    void stop();

    int32_t traceCount() const;
    const ChannelTrace* getTrace(int32_t index) const;
    const PulseMarks& pulseMarks() const { return marks_; }

    int64_t blockToPoint(int64_t block) const;
    int64_t sampleToPoint(int64_t sample) const;
    int64_t sampleToBlock(int64_t sample) const;
    // Times from the start of the record, 100-ns units.
    void sampleTimes(int64_t sampleA, int64_t sampleB, int64_t& timeA, int64_t& timeB, int64_t& difference) const;

    bool isBusy() const { return busy_; }
    int64_t points() const { return points_; }
    const std::wstring& errorText() const { return errorText_; }
    int64_t totalSamples() const { return totalSamples_; }
    int64_t samplesPerBlock() const { return samplesPerBlock_; }
    int64_t blockCount() const { return blockCount_; }
    int64_t firstSample() const { return first_; }
    int64_t lastSample() const { return last_; }

private:
    void fail(const wchar_t* text);
    void stopReader();
    void readPreview();
    void readData();
    void finishReading(bool complete);
    void setProgress(int64_t point);
    template <typename Visit> void forEachTrace(Visit visit);

    std::atomic<bool> run_ { false };
    std::atomic<bool> busy_ { false };
    std::thread reader_;
    std::mutex lock_;
    FrameDecoder decoder_;
    PulseMarks marks_;
    std::vector<ChannelTrace> acTraces_;
    std::vector<ChannelTrace> dcTraces_;
    std::vector<ChannelTrace> tachoTraces_;

    std::wstring dataPath_;
    std::wstring previewPath_;
    int64_t blockCount_ = 0;
    int64_t previewCount_ = 0;
    int64_t samplesPerBlock_ = 0;
    int64_t totalSamples_ = 0;
    int32_t blockSize_ = 0;
    int32_t previewSize_ = 0;
    int64_t blockDuration_ = 0;

    int64_t first_ = 0;
    int64_t last_ = 0;
    int64_t sampleCount_ = 0;
    int64_t firstBlock_ = 0;
    int64_t lastBlock_ = 0;
    int64_t blockSpan_ = 0;
    int64_t points_ = 0;
    bool fromPreview_ = false;

    int64_t progress_ = 0;
    int32_t published_ = 0;
    std::wstring errorText_;
};

} // namespace k6200
