/*
 * Carries decoded sample blocks into a project record, one block per processBlock call. The order
 * is attach, start, processBlock for each refilled block, then finish for the tail. start settles
 * the stored layout and keeps pointers into the source block, or into the decimators' outputs,
 * which every later block is read through. Until the trigger fires, packed blocks and their
 * previews circle in two rings, which are written out ahead of the triggering block. A failed
 * write sets done_ and writeError_, and later calls answer from these.
 */
#include "signal/processor/RecordProcessor.h"
#include "signal/processor/InternalError.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/log/Log.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordBufferSet.h"
#include "core/stream/InterfaceError.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"
#include "signal/filter/FilterStage.h"
#include "signal/filter/StageChain.h"

namespace k6200 {

// One AC channel's samples halved down to the record's rate.
class ChannelDecimator {
public:
    // output_ points into this object's own chain_, so an instance must stay where it was built;
    // the owning vector therefore holds it by unique_ptr. process takes no samples: the array
    // given here is read again for each block.
    ChannelDecimator(const double* samples, uint32_t count, int32_t rate, int halvings)
    {
        FilterSpec spec;
        spec.rate = rate;
        base_.setHeader(nullptr, spec, 0, 0, samples, count);
        chain_.init(base_);
        output_ = &chain_.stageFor(halvings);
    }
    void process() { chain_.process(); }
    const double* output() const { return output_->output(); }

private:
    // Declared before chain_, which is built on it, so it is also destroyed after chain_.
    FilterStage base_;
    DecimationChain chain_;
    const FilterStage* output_ = nullptr;
};

namespace {

// 600,000,000 ticks a minute are 10,000,000 a second, so one tick is 100 ns. The pre-trigger
// setting is multiplied by this and thus counts minutes.
constexpr double ticksPerMinute = 600000000.0;

void reportMissing(const wchar_t* what, std::vector<std::wstring>* errors)
{
    if (errors != nullptr) {
        reportInternalError(*errors, L"RecordProcessor", what);
    } else {
        logInternalError(L"RecordProcessor", what);
    }
}

} // namespace

// Zero or negative bytes give an inactive ring that already counts as wrapped; otherwise the ring
// starts empty and zero-filled.
void RecordProcessor::Ring::reset(int64_t bytes)
{
    buffer = {};
    capacity = static_cast<int32_t>(std::clamp<int64_t>(bytes, 0, INT32_MAX));
    writePosition = 0;
    active = capacity > 0;
    wrapped = !active;
    if (active) {
        buffer.assign(static_cast<size_t>(capacity), 0);
    }
}

// The copy is not split at the end of the buffer, so count must fit between writePosition and
// capacity. With a capacity of 300 and blocks of 100, the third put reaches 300, marks the ring
// wrapped and returns to 0; the fourth overwrites the oldest block.
void RecordProcessor::Ring::put(const uint8_t* bytes, int32_t count)
{
    std::memcpy(buffer.data() + writePosition, bytes, static_cast<size_t>(count));
    writePosition += count;
    if (writePosition >= capacity) {
        wrapped = true;
        writePosition = 0;
    }
}

RecordProcessor::RecordProcessor() = default;

RecordProcessor::~RecordProcessor() = default;

bool RecordProcessor::attach(ProjectRecorder* recorder, RecordBufferSet* buffers, std::vector<std::wstring>* errors)
{
    // Has to precede the assignments, because it sets recorder_ and buffers_ to null.
    releaseBuffers();
    recorder_ = recorder;
    buffers_ = buffers;
    done_ = false;
    writeError_ = InterfaceError::NoError;
    if (recorder == nullptr) {
        reportMissing(L"rec == NULL", errors);
        return false;
    }
    if (buffers == nullptr) {
        reportMissing(L"buffers == NULL", errors);
        return false;
    }
    resetCounters();
    return true;
}

// The first start after attach creates the recording and decides whether it waits for a trigger. A
// further start continues the same record: triggered_ and recordedTime_ keep their values, and the
// next packed block is marked as a restart.
bool RecordProcessor::start(const RecordFormat& format, const DecodedBlock& source, const uint8_t* head)
{
    if (recorder_ == nullptr || buffers_ == nullptr || head == nullptr) {
        return false;
    }
    source_ = &source;
    head_ = head;
    stored_ = format;

    const RecorderHeader& header = recorder_->getHeader();
    const uint32_t recordRate = header.settings.samplingRate;
    int halvings = 0;
    // Only a unit rate above the record's is reduced; a lower or equal one is stored as it comes.
    decimating_ = format.getSampleRate() > recordRate;
    if (decimating_) {
        halvings = decimationSteps(static_cast<int32_t>(format.getSampleRate()), static_cast<int32_t>(recordRate));
        // A record rate that halving cannot reach (the ultrasonic rate) is not recorded.
        if (halvings <= 0) {
            return false;
        }
        stored_.settings.samplingRate = recordRate;
    }
    // Each halving halves the frames too: 64 frames with 2 halvings leave 16.
    const auto framesPerBlock = static_cast<int32_t>(format.framesPerBlock >> halvings);
    stored_.framesPerBlock = static_cast<uint32_t>(framesPerBlock);
    stored_.channelMap = { 0, 1, 2, 3 };
    stored_.tachoDelayRing = 0;
    // Every stored sub-sample must come from the block.
    if (framesPerBlock <= 0 || SubSamplesPerFrame * static_cast<int64_t>(framesPerBlock) > (source.N >> halvings)
        || !bindChannels(format, halvings)) {
        return false;
    }

    if (decimating_) {
        // A pulse that finds its reduced sample taken moves to the next one, so no revolution is lost.
        pulseReducer_ = std::make_unique<MarkerDecimator>(
            source.pulses, static_cast<uint32_t>(source.N), static_cast<uint32_t>(source.N >> halvings), true);
        pulseFlags_ = pulseReducer_->output();
    } else {
        pulseReducer_.reset();
        pulseFlags_ = source.pulses;
    }

    // Set up only after bindChannels, which may clear channels in stored_, so that the block size
    // fits the final layout.
    if (!encoder_.setup(stored_.frameFormat(), false, false)) {
        return false;
    }
    blockSize_ = encoder_.blockSize();
    trailerSize_ = static_cast<int32_t>(stored_.trailerSize);
    block_.assign(static_cast<size_t>(blockSize_), 0);
    blockDuration_ = static_cast<int64_t>(stored_.getBlockDuration());

    const RecordTrigger& trigger = header.trigger;
    lengthLimit_ = trigger.getLengthTicks();

    if (!started_) {
        started_ = true;
        // A free-running record counts as triggered from the start, so it gets no rings and never
        // evaluates a trigger.
        triggered_ = trigger.mode == TriggerFreeRun;
        const int code = recorder_->startRecordingNow(stored_);
        if (code != InterfaceError::NoError) {
            stopOnWriteFailure(code);
            return false;
        }
        recording_ = true;
    } else {
        restartPending_ = true;
    }

    dataRing_.reset(0);
    previewRing_.reset(0);
    if (!triggered_) {
        levelDetector_.setLevel(trigger.level);
        // The upper bound stays below the largest int64_t, about 9.22e18, so the cast below is
        // defined. One minute, 600,000,000 ticks, with blocks of 2,000,000 ticks gives 300 blocks.
        // A pre-trigger shorter than one block gives 0 and leaves both rings inactive.
        const double preTicks = std::clamp(static_cast<double>(trigger.preTrigger) * ticksPerMinute, 0.0, 9.2e18);
        const int64_t blocks = blockDuration_ > 0 ? static_cast<int64_t>(preTicks) / blockDuration_ : 0;
        dataRing_.reset(blocks * blockSize_);
        previewRing_.reset(blocks * static_cast<int64_t>(previewValues_.size() * sizeof(float)));
    }
    preTriggerTime_ = 0;
    return true;
}

// Connects the sample sources to the encoder (storedSamples_), the live buffers and the preview.
// An AC channel is stored only when both the unit's format and the record enable it; one that both
// enable but that has no samples fails the start.
bool RecordProcessor::bindChannels(const RecordFormat& format, int halvings)
{
    const DecodedBlock& source = *source_;
    const RecordSettings& own = recorder_->getHeader().settings;
    const int32_t count = source.N >> halvings;
    decimators_.clear();
    storedSamples_.fill(nullptr);

    // Held until the return, so nobody else taking this lock sees the set half filled.
    std::lock_guard<RecordBufferSet> guard(*buffers_);
    buffers_->clear();
    for (int c = 0; c < 4; ++c) {
        if (!format.isAcEnabled(c)) {
            continue;
        }
        if (own.acEnable[c] == 0) {
            stored_.settings.acEnable[c] = 0;
            continue;
        }
        if (source.samples[c] == nullptr) {
            return false;
        }
        const double* samples = source.samples[c];
        if (decimating_) {
            decimators_.push_back(std::make_unique<ChannelDecimator>(
                samples, static_cast<uint32_t>(source.N), static_cast<int32_t>(format.getSampleRate()), halvings));
            // Only the address is taken here; the decimator fills it when processBlock runs.
            samples = decimators_.back()->output();
        }
        storedSamples_[c] = samples;
        buffers_->setAc(c, format.acSensors[c].unit, count, samples, source.overload ? &source.overload[c] : nullptr,
            source.sensorError ? &source.sensorError[c] : nullptr);
    }
    for (int c = 0; c < 4; ++c) {
        if (format.isDcEnabled(c)) {
            const SensorDC& sensor = format.dcSensors[c];
            buffers_->setDc(c, sensor.unit, sensor.sensitivity, sensor.offset, source.dc ? &source.dc[c] : nullptr,
                source.dcOverload ? &source.dcOverload[c] : nullptr);
        }
    }
    // The last entry is the block's newest speed; N must be positive for that index to exist.
    if (format.getTachoEnabled() && source.speed != nullptr && source.N > 0) {
        buffers_->setTacho(0, &source.speed[source.N - 1]);
    }

    // The preview record: tacho, DC values, then minimum and maximum of each AC channel.
    previewSources_.clear();
    if (buffers_->tacho.enabled) {
        previewSources_.push_back(&buffers_->tacho.value);
    }
    for (const auto& entry : buffers_->dc) {
        if (entry.enabled) {
            previewSources_.push_back(&entry.value);
        }
    }
    for (const auto& entry : buffers_->ac) {
        if (entry.enabled) {
            previewSources_.push_back(&entry.minimum);
            previewSources_.push_back(&entry.maximum);
        }
    }
    // One float per source: tacho, one DC value and two AC channels make 1 + 1 + 4 = 6 floats, 24
    // bytes per block.
    previewValues_.assign(previewSources_.size(), 0.0f);
    // The stored header must describe the preview records as they are written.
    stored_.settings.tachoEnable = buffers_->tacho.enabled ? 1 : 0;
    return true;
}

// After the recording is done, further blocks are ignored: the answer is true when the length
// limit ended it and false after a write failure.
bool RecordProcessor::processBlock()
{
    if (done_) {
        return writeError_ == InterfaceError::NoError;
    }
    if (recorder_ == nullptr || buffers_ == nullptr || source_ == nullptr || block_.empty()) {
        return false;
    }
    // The trigger is sought in the source samples at the unit's full rate, before any halving. The
    // rings go out first, so the triggering block follows its history in the record.
    if (!triggered_ && evaluateTrigger()) {
        triggered_ = true;
        // The history counts towards the length limit: with a limit of 10 blocks and 3 in the
        // ring, the triggering block is the 4th and six more follow.
        recordedTime_ = preTriggerTime_;
        if (!flushRings()) {
            return false;
        }
    }

    uint8_t status = 0;
    if (decimating_) {
        // Also runs before the trigger, because the rings hold blocks at the record's rate.
        pulseReducer_->decimate();
        for (auto& decimator : decimators_) {
            decimator->process();
        }
        status = pulseReducer_->collisionInBlock() ? 1 : 0;
    }

    if (triggered_) {
        recordedTime_ += blockDuration_;
        if (lengthLimit_ > 0 && recordedTime_ >= lengthLimit_) {
            // Set before the write below, so the block that reaches the limit is still stored.
            done_ = true;
        }
    } else if (dataRing_.active && !dataRing_.wrapped) {
        // Grows only until the ring is full. With room for 3 blocks, the third still counts
        // because put wraps the ring afterwards; from the fourth on the time stays at 3 blocks.
        preTriggerTime_ += blockDuration_;
    }

    {
        // The preview sources point into the buffer set, so they are read after update and under
        // the same lock.
        std::lock_guard<RecordBufferSet> guard(*buffers_);
        buffers_->update(triggered_, status, recordedTime_, lengthLimit_);
        fillPreview();
    }
    packBlock();

    const uint32_t previewBytes = static_cast<uint32_t>(previewValues_.size() * sizeof(float));
    if (triggered_) {
        return writeBlock(block_.data(), static_cast<uint32_t>(blockSize_), previewValues_.data(), previewBytes);
    }
    if (dataRing_.active) {
        dataRing_.put(block_.data(), blockSize_);
        // Without any preview source this ring has no bytes and stays inactive while the data ring
        // runs.
        if (previewRing_.active) {
            previewRing_.put(reinterpret_cast<const uint8_t*>(previewValues_.data()), static_cast<int32_t>(previewBytes));
        }
    }
    return true;
}

// Decides for the block as a whole: one pulse flag equal to 1, or one sample the level detector
// accepts, starts the recording with this entire block. Modes other than external and amplitude
// trigger at once.
bool RecordProcessor::evaluateTrigger()
{
    const DecodedBlock& source = *source_;
    const RecordTrigger& trigger = recorder_->getHeader().trigger;
    switch (trigger.mode) {
    case TriggerExternal:
        return source.pulses != nullptr && std::find(source.pulses, source.pulses + source.N, 1) != source.pulses + source.N;
    case TriggerAmplitude: {
        // The mask keeps the index within the four channels: 5 becomes 1.
        const double* samples = source.samples[trigger.channel & 3];
        if (samples == nullptr) {
            return false;
        }
        for (int32_t i = 0; i < source.N; ++i) {
            if (levelDetector_.update(samples[i])) {
                return true;
            }
        }
        return false;
    }
    default:
        return true;
    }
}

void RecordProcessor::packBlock()
{
    encoder_.encodeFrames(storedSamples_, pulseFlags_, block_.data());
    uint8_t* head = block_.data() + encoder_.headOffset();
    // Must come before the restart mark, which overwrites the first byte copied here.
    std::memcpy(head, head_, static_cast<size_t>(trailerSize_));
    // The first block after a restart carries a head that fails the block-head check.
    if (restartPending_) {
        *head = 0;
        restartPending_ = false;
    }
}

void RecordProcessor::fillPreview()
{
    for (size_t i = 0; i < previewSources_.size(); ++i) {
        previewValues_[i] = static_cast<float>(*previewSources_[i]);
    }
}

bool RecordProcessor::flushRings()
{
    // The pre-trigger may hold more than the writer's queue: once per recording, at the trigger,
    // this thread waits for room while the writer takes the rings in.
    for (Ring* ring : { &dataRing_, &previewRing_ }) {
        if (!ring->active) {
            continue;
        }
        const bool isData = ring == &dataRing_;
        auto write = [&](int32_t from, int32_t to) {
            if (to <= from) {
                return true;
            }
            const uint8_t* bytes = ring->buffer.data() + from;
            const auto count = static_cast<uint32_t>(to - from);
            return isData ? recorder_->writeData(bytes, count) : recorder_->writePreview(bytes, count);
        };
        // In a wrapped ring the oldest byte is at writePosition. With capacity 300 and
        // writePosition 100, bytes 100 to 300 go first, then 0 to 100. At writePosition 0 the
        // second range is empty and counts as written.
        bool ok = ring->wrapped ? write(ring->writePosition, ring->capacity) && write(0, ring->writePosition)
                                : write(0, ring->writePosition);
        if (!ok) {
            stopOnWriteFailure(recorder_->writeError());
            return false;
        }
    }
    dataRing_.reset(0);
    previewRing_.reset(0);
    return true;
}

bool RecordProcessor::writeBlock(const uint8_t* block, uint32_t blockBytes, const void* preview, uint32_t previewBytes)
{
    // Handed over to the record's writer, which the disc may hold up, never this thread in real
    // time: a block that finds no room there, or a write or sync that failed, stops the recording.
    if (!recorder_->writeBlock({ block, blockBytes }, { static_cast<const uint8_t*>(preview), previewBytes }, !realTime_)) {
        stopOnWriteFailure(recorder_->writeError());
        return false;
    }
    return true;
}

// A failure reported without a code becomes Write, so that writeError_ differs from NoError and
// processBlock keeps answering false.
void RecordProcessor::stopOnWriteFailure(int32_t code)
{
    writeError_ = code != InterfaceError::NoError ? code : InterfaceError::Write;
    done_ = true;
    Log::instance().print(0, L"record not written, error %d", writeError_);
}

bool RecordProcessor::finish()
{
    if (!recording_) {
        return true;
    }
    // Cleared first, so a second finish writes no second tail. A recording that a write failure
    // stopped still gets its tail attempt.
    recording_ = false;
    RecordTail tail = RecordTail::defaultRecord();
    {
        std::lock_guard<RecordBufferSet> guard(*buffers_);
        if (decimating_ && pulseReducer_ && buffers_->tacho.enabled) {
            // Tells whether the reducer still holds a pulse for which no further block came.
            tail.flag = pulseReducer_->pending() ? 1 : 0;
        }
    }
    const bool tailWritten = recorder_->writeTail(tail);
    // A block that the disc did not take after the last one came in is told here.
    if (writeError_ == InterfaceError::NoError && recorder_->writeError() != InterfaceError::NoError) {
        stopOnWriteFailure(recorder_->writeError());
        return false;
    }
    return tailWritten;
}

void RecordProcessor::resetCounters()
{
    // Makes the next start begin a new recording instead of marking a restart.
    started_ = false;
    restartPending_ = false;
    recordedTime_ = 0;
    preTriggerTime_ = 0;
}

// Call finish before this or before another attach, since clearing recording_ gives up the tail.
// The pointers into the decimators and the reducer are dropped together with their owners, and
// start refuses until attach binds a recorder and buffers again.
void RecordProcessor::releaseBuffers()
{
    decimators_.clear();
    pulseReducer_.reset();
    pulseFlags_ = nullptr;
    storedSamples_.fill(nullptr);
    block_ = {};
    dataRing_.reset(0);
    previewRing_.reset(0);
    encoder_.release();
    // Without its recorder no tail can follow.
    recording_ = false;
    recorder_ = nullptr;
    buffers_ = nullptr;
}

} // namespace k6200
