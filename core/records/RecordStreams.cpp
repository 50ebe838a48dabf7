/*
 * Reduces a range of samples to display points on a reader thread and hands them over in two
 * steps. attach copies the geometry of the player's record, builds the traces and starts the first
 * range; readRange joins the old reader, sets the range and starts a new one, which fills the
 * working arrays without a lock. The reader reports its progress under lock_, and publish copies
 * the finished points into the published arrays. Traces and range must not change while a reader
 * runs, hence the join at the start of stop and readRange.
 */
#include "core/records/RecordStreams.h"

#include <algorithm>
#include <system_error>

#include "core/records/RecordPlayer.h"
#include "core/stream/LittleEndian.h"
#include "core/stream/StreamFile.h"

namespace k6200 {

RecordStreams::~RecordStreams()
{
    stop();
}

// getTrace counts its index in this same group order, and the preview file stores its values in
// it; a different order here would give stored values to the wrong traces.
template <typename Visit> void RecordStreams::forEachTrace(Visit visit)
{
    for (auto* group : { &tachoTraces_, &dcTraces_, &acTraces_ }) {
        for (ChannelTrace& trace : *group) {
            visit(trace);
        }
    }
}

void RecordStreams::fail(const wchar_t* text)
{
    stop();
    errorText_ = text;
}

bool RecordStreams::attach(const RecordPlayer* player, bool headFirst)
{
    stop();
    errorText_.clear();
    if (player == nullptr) {
        errorText_ = L"invalid arg";
        return false;
    }
    if (!player->getDataPath(dataPath_) || !player->getPreviewPath(previewPath_)) {
        fail(L"record not opened");
        return false;
    }

    const RecordFormat& stored = player->getHeader().format;
    blockCount_ = player->getBlockCount();
    previewCount_ = player->getPreviewCount();
    samplesPerBlock_ = stored.getSamplesPerBlock();
    totalSamples_ = blockCount_ * samplesPerBlock_;
    blockSize_ = static_cast<int32_t>(player->getBlockSize());
    previewSize_ = static_cast<int32_t>(player->getPreviewRecordSize());
    blockDuration_ = static_cast<int64_t>(player->getBlockDuration());
    if (totalSamples_ == 0) {
        fail(L"no data");
        return false;
    }

    marks_ = {};
    for (int32_t channel = 0; channel < 4; ++channel) {
        if (stored.isAcEnabled(channel)) {
            acTraces_.emplace_back(TraceAC, channel);
        }
        if (stored.isDcEnabled(channel)) {
            dcTraces_.emplace_back(TraceDC, channel);
        }
    }
    if (stored.getTachoEnabled()) {
        tachoTraces_.emplace_back(TraceTacho, 0);
    }
    // Mode 1: the decoder measures the speed from the tacho pulses.
    if (!decoder_.setup(stored.frameFormat(), headFirst, true)) {
        fail(L"bad block layout");
        return false;
    }
    if (traceCount() == 0) {
        errorText_ = L"no measurements in preview";
        stop();
        return false;
    }
    readRange(0, totalSamples_ - 1);
    return true;
}

// Once joined, the reader no longer touches the arrays, the decoder and the range fields, which it
// uses without a lock. It looks at run_ once per block, so the wait is short.
void RecordStreams::stopReader()
{
    run_ = false;
    if (reader_.joinable()) {
        reader_.join();
    }
}

void RecordStreams::stop()
{
    stopReader();
    acTraces_.clear();
    dcTraces_.clear();
    tachoTraces_.clear();
    decoder_.release();
    std::lock_guard guard(lock_);
    blockCount_ = previewCount_ = samplesPerBlock_ = totalSamples_ = 0;
    blockSize_ = previewSize_ = 0;
    blockDuration_ = 0;
    first_ = last_ = sampleCount_ = firstBlock_ = lastBlock_ = blockSpan_ = points_ = 0;
    progress_ = 0;
    published_ = 0;
}

void RecordStreams::readAll()
{
    readRange(0, totalSamples_ - 1);
}

void RecordStreams::readRange(int64_t first, int64_t last)
{
    stopReader();
    {
        std::lock_guard guard(lock_);
        progress_ = 0;
    }
    if (traceCount() == 0) {
        return;
    }

    first = std::max<int64_t>(first, 0);
    if (last >= totalSamples_) {
        last = totalSamples_ - 1;
    }
    if (first >= last) {
        first = 0;
        last = totalSamples_ - 1;
    }

    marks_.working.fill(0);
    forEachTrace([](ChannelTrace& trace) { trace.resetWorking(); });

    first_ = first;
    last_ = last;
    firstBlock_ = std::min(first / samplesPerBlock_, blockCount_ - 1);
    lastBlock_ = std::min(last / samplesPerBlock_, blockCount_ - 1);
    blockSpan_ = lastBlock_ - firstBlock_ + 1;
    sampleCount_ = last - first + 1;
    // Up to previewPointCount blocks, the samples themselves are read, and points_ does not exceed
    // the number of samples, so no point stays empty: a range of 300 samples gives 300 points.
    if (blockSpan_ <= previewPointCount) {
        points_ = std::min<int64_t>(sampleCount_, previewPointCount);
        fromPreview_ = false;
    } else {
        points_ = previewPointCount;
        // The preview can stand in for the data when it holds one record per block; otherwise
        // block numbers would not match its records, and the long range is read from the data
        // file.
        fromPreview_ = previewCount_ == blockCount_;
    }

    // Both flags are set before the thread exists: set later, run_ would let a quick reader quit
    // at once, and busy_ could overwrite the false of a reader that had already finished.
    run_ = true;
    busy_ = true;
    try {
        reader_ = std::thread([this] { fromPreview_ ? readPreview() : readData(); });
    } catch (const std::system_error&) {
        busy_ = false;
        run_ = false;
    }
}

// The point is the one still being filled, so publish may copy the points below it: progress 5
// releases points 0 to 4.
void RecordStreams::setProgress(int64_t point)
{
    std::lock_guard guard(lock_);
    progress_ = point;
}

void RecordStreams::finishReading(bool complete)
{
    // A reader cut short by a file failure publishes only the points it finished, never the
    // untouched start values of the rest.
    if (complete) {
        setProgress(points_);
    }
    // Cleared after the final progress has gone through lock_, so a publish that finds the reader
    // idle has the last points in its copy as well.
    busy_ = false;
}

void RecordStreams::readPreview()
{
    StreamFile file;
    std::vector<uint8_t> record(static_cast<size_t>(previewSize_));
    if (previewSize_ <= 0 || !file.openRead(previewPath_) || !file.seek(firstBlock_ * previewSize_)) {
        run_ = false;
    }
    bool complete = false;
    for (int64_t block = firstBlock_; run_; ++block) {
        complete = block > lastBlock_;
        if (complete || !file.read(record.data(), static_cast<uint32_t>(previewSize_))) {
            run_ = false;
            break;
        }
        const int64_t point = blockToPoint(block);
        // The record holds the values in trace order; each AC channel as a minimum and a maximum.
        const uint8_t* value = record.data();
        forEachTrace([&](ChannelTrace& trace) {
            const double low = loadFloatLE(value);
            value += 4;
            double high = low;
            if (trace.kind == TraceAC) {
                high = loadFloatLE(value);
                value += 4;
            }
            trace.addCandidate(point, low, high);
        });
        setProgress(point);
    }
    finishReading(complete);
}

void RecordStreams::readData()
{
    StreamFile file;
    std::vector<uint8_t> block(static_cast<size_t>(blockSize_));
    if (blockSize_ <= 0 || !file.openRead(dataPath_) || !file.seek(firstBlock_ * blockSize_)) {
        run_ = false;
    }
    int64_t sample = firstBlock_ * samplesPerBlock_;
    decoder_.reset();
    DecodedBlock decoded;
    bool complete = false;
    for (int64_t b = firstBlock_; run_; ++b) {
        complete = b > lastBlock_;
        if (complete || !file.read(block.data(), static_cast<uint32_t>(blockSize_))) {
            run_ = false;
            break;
        }
        decoder_.DecodeFrame(block.data(), block.size());
        decoder_.fillView(decoded);
        int64_t point = 0;
        for (int64_t i = 0; i < samplesPerBlock_; ++i, ++sample) {
            // Reading starts at a block boundary, while points count from first_. With first_ 0,
            // 8000 samples and 1000 points, samples 0 to 7 fall on point 0 and sample 8 on point
            // 1.
            point = (sample - first_) * points_ / sampleCount_;
            if (point >= points_) {
                break;
            }
            if (point < 0) {
                continue;
            }
            if (decoded.pulses[i]) {
                marks_.working[point] = 1;
            }
            for (ChannelTrace& trace : tachoTraces_) {
                trace.addCandidate(point, decoded.speed[i], decoded.speed[i]);
            }
            for (ChannelTrace& trace : dcTraces_) {
                trace.addCandidate(point, decoded.dc[trace.channel], decoded.dc[trace.channel]);
            }
            for (ChannelTrace& trace : acTraces_) {
                const double value = decoded.samples[trace.channel][i];
                trace.addCandidate(point, value, value);
            }
        }
        setProgress(std::min(point, points_));
    }
    finishReading(complete);
}

// While a reader runs, published_ keeps the larger count, so the rest of the old curve stays
// visible as new points replace it from the left. Example: 1000 points were published, the new
// range has 600 and 200 are ready; the result is 600, of which 200 are new. If the reader then
// ends early at 200, the last step cuts the result to 200.
int32_t RecordStreams::publish()
{
    std::lock_guard guard(lock_);
    const int64_t ready = std::clamp<int64_t>(progress_, 0, points_);
    if (ready > 0) {
        std::copy_n(marks_.working.begin(), ready, marks_.published.begin());
        forEachTrace([ready](ChannelTrace& trace) { trace.publish(ready); });
    }
    published_ = static_cast<int32_t>(std::max<int64_t>(published_, ready));
    published_ = static_cast<int32_t>(std::min<int64_t>(published_, points_));
    if (!busy_) {
        published_ = static_cast<int32_t>(std::min<int64_t>(published_, ready));
    }
    return published_;
}

int32_t RecordStreams::traceCount() const
{
    return static_cast<int32_t>(tachoTraces_.size() + dcTraces_.size() + acTraces_.size());
}

// The index is reduced by the size of each group passed: with a tacho, one DC and two AC traces,
// index 2 becomes 0 in the AC group. The pointer refers into the trace vectors and ends with the
// next stop or attach.
const ChannelTrace* RecordStreams::getTrace(int32_t index) const
{
    if (index < 0) {
        return nullptr;
    }
    for (const auto* group : { &tachoTraces_, &dcTraces_, &acTraces_ }) {
        if (static_cast<size_t>(index) < group->size()) {
            return &(*group)[index];
        }
        index -= static_cast<int32_t>(group->size());
    }
    return nullptr;
}

// Multiplies before dividing to keep the fraction: block 2500 of blocks 0 to 4999 with 1000 points
// gives 500. Blocks outside the range land on the first or last point.
int64_t RecordStreams::blockToPoint(int64_t block) const
{
    if (blockSpan_ <= 0 || points_ <= 0) {
        return 0;
    }
    return std::clamp<int64_t>((block - firstBlock_) * points_ / blockSpan_, 0, points_ - 1);
}

int64_t RecordStreams::sampleToPoint(int64_t sample) const
{
    if (sampleCount_ <= 0 || points_ <= 0) {
        return 0;
    }
    return std::clamp<int64_t>((sample - first_) * points_ / sampleCount_, 0, points_ - 1);
}

int64_t RecordStreams::sampleToBlock(int64_t sample) const
{
    if (samplesPerBlock_ <= 0) {
        return 0;
    }
    return std::min(sample / samplesPerBlock_, blockCount_ - 1);
}

void RecordStreams::sampleTimes(int64_t sampleA, int64_t sampleB, int64_t& timeA, int64_t& timeB, int64_t& difference) const
{
    auto timeOf = [this](int64_t sample) {
        if (samplesPerBlock_ <= 0) {
            return int64_t { 0 };
        }
        // Whole blocks and the rest are scaled apart, which keeps the products small. With 8192
        // samples in 1250000 units, sample 12288 gives 1250000 + 4096 * 1250000 / 8192 = 1875000.
        return sample / samplesPerBlock_ * blockDuration_ + sample % samplesPerBlock_ * blockDuration_ / samplesPerBlock_;
    };
    timeA = timeOf(sampleA);
    timeB = timeOf(sampleB);
    difference = timeB - timeA;
}

} // namespace k6200
