#pragma once

// A measuring unit with its sensors in the instrument state, measurement nodes with their result
// buffers, and decoded blocks that run through the real filter bank into processors, stepped as
// the measuring module steps them.

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "frame/TachoSpeedMeter.h"
#include "signal/filter/FilterBank.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "signal/processor/DataProcessor.h"
#include "signal/processor/ProcessorFeeds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace processor_testing {

inline constexpr int32_t kUnitRate = 65536;

// One measuring unit whose AC sensors measure in mm/s (so a measurement in mm/s takes the
// samples as they are) and whose DC sensors give mV; free run unless a test changes it.
inline void resetInstrument()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.dcInputInMilliamps = false;
    k6200::SensorAC velocity;
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    k6200::SensorDC dc;
    for (int32_t channel = 0; channel < 4; ++channel) {
        state.setAcSensor(channel, velocity);
        state.setDcSensor(channel, dc);
    }
    state.unit(0)->workingTrigger.triggerSource = 0;
    GlobalSettings::live() = GlobalSettings::factory();
}

// The process-wide state a test starts from and leaves behind: it starts from the instrument of
// resetInstrument measured through the hardware units (the emulated ones of a test), the factory
// global settings and the default module settings, and leaves the instrument as resetInstrument
// makes it, without the hardware units, which later tests do not expect. A test fixture holds one,
// so that no test resets them by hand.
class InstrumentReset {
public:
    InstrumentReset()
    {
        reset();
        k6200::InstrumentState::instance().useHardwareUnits();
    }
    ~InstrumentReset() { reset(); }
    InstrumentReset(const InstrumentReset&) = delete;
    InstrumentReset& operator=(const InstrumentReset&) = delete;

private:
    static void reset()
    {
        resetInstrument();
        ModuleSettings::live() = ModuleSettings();
    }
};

inline k6200::MeasuringUnit& unit()
{
    return *k6200::InstrumentState::instance().unit(0);
}

// A measurement node of a type with its result buffer.
struct Measurement {
    explicit Measurement(k6200::DataType type, uint32_t id = 7)
    {
        node.initDefaultMeasurement();
        node.id = id;
        params() = k6200::MeasParams(type);
        buffer = k6200::CreateDataBuffer(&node);
    }
    // After changing the definition: the buffer follows it.
    void rebind() { buffer = k6200::CreateDataBuffer(&node); }

    k6200::MeasParams& params() { return node.content.measurement()->params; }

    template <typename Kind> Kind& as() { return static_cast<Kind&>(*buffer); }

    k6200::TreeNode node;
    std::unique_ptr<k6200::DataBuffer> buffer;
};

// Generates the samples of one channel from their index since the start of the run.
using Signal = std::function<double(int64_t)>;

inline Signal sine(double frequency, double amplitude, double phase = 0.0, double rate = kUnitRate)
{
    return [=](int64_t n) {
        return amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate + phase);
    };
}

// The decoded blocks of one unit; each block is handed to the filter bank and then to the
// processors sample position by sample position.
class Rig {
public:
    // unitRate: the samples per second of the unit (the high rate for ultrasound).
    explicit Rig(uint32_t blockLength = 16384, int32_t unitRate = kUnitRate)
        : length_(blockLength)
        , rate_(unitRate)
        , trigger_(blockLength, 0)
        , pulses_(blockLength, 0)
        , speed_(blockLength, 0.0)
        , pulseSeen_(0)
    {
        for (auto& channel : samples_) {
            channel.assign(blockLength, 0.0);
        }
        block_.N = static_cast<int32_t>(blockLength);
        for (size_t c = 0; c < 4; ++c) {
            block_.samples[c] = samples_[c].data();
        }
        block_.trigger = trigger_.data();
        block_.pulses = pulses_.data();
        block_.speed = speed_.data();
        block_.dc = dc.data();
        block_.pulseSeen = &pulseSeen_;
    }

    // The bank for the unit's trigger mode (0 free run) and pre-trigger percentage.
    void start(int32_t triggerMode = 0, int32_t pretrigger = 0)
    {
        bank.init(block_, rate_, {}, triggerMode, pretrigger, filter_test::committedEnvironment());
    }

    void setSignal(int channel, Signal signal) { signals_[channel] = std::move(signal); }
    // Trigger marks (and tacho pulses) at these sample indexes of the run.
    void setTriggers(std::vector<int64_t> positions) { triggerPositions_ = std::move(positions); }
    void setPulses(std::vector<int64_t> positions) { pulsePositions_ = std::move(positions); }
    void setSpeed(double hertz) { speedValue_ = hertz; }
    // A tacho of one pulse per revolution at this speed, measured as the frame decoder measures
    // it: the pulse flags, the speed per sample and whether the meter changed in the block.
    void setTacho(double hertz)
    {
        tachoPeriod_ = hertz > 0.0 ? static_cast<int64_t>(rate_ / hertz) : 0;
        meter_.init(rate_, 1.0, 1.0, 8, 10);
    }
    void setPulseSeen(bool seen) { pulseSeen_ = seen ? 1 : 0; }

    // One block: filter, begin results on processors that are done when the block has a trigger,
    // then the block to the processors as the measuring module hands it over.
    void runBlock(const std::vector<DataProcessor*>& processors)
    {
        fill();
        bank.processBlock();
        k6200::ModuleStatus& status = unit().status;
        if (bank.triggerSeen()) {
            for (DataProcessor* processor : processors) {
                if (processor->isDone()) {
                    processor->SetBlockStatus(fileTimeFromTicks(start_ * 153), bank.blockSpeed(), dc.data(), status);
                }
            }
        }
        for (DataProcessor* processor : processors) {
            processor->mergeChannelFlags(status);
        }
        if (perSample) {
            do {
                for (DataProcessor* processor : processors) {
                    processor->processBlock();
                }
            } while (bank.nextSample());
        } else {
            feeds_.set(processors);
            feeds_.feed(bank);
        }
        for (DataProcessor* processor : processors) {
            processor->updateProgress();
        }
        start_ += length_;
    }

    // Blocks that only run through the filters, as the measuring module lets them settle.
    void settle(int count) { runBlocks({}, count); }

    void runBlocks(const std::vector<DataProcessor*>& processors, int count)
    {
        for (int i = 0; i < count; ++i) {
            runBlock(processors);
        }
    }

    // Blocks until the processor is complete; false when it never gets there.
    bool runUntilComplete(DataProcessor& processor, int maximumBlocks = 64)
    {
        for (int i = 0; i < maximumBlocks; ++i) {
            runBlock({ &processor });
            if (processor.isComplete()) {
                return true;
            }
        }
        return false;
    }

    int64_t samplesRun() const { return start_; }
    uint32_t blockLength() const { return length_; }

    FilterBank bank;
    // Every processor takes every sample position, runs or not, paced or not: the reference for
    // runs and for the positions the feeds skip.
    bool perSample = false;
    std::array<double, 4> dc { 0.0, 0.0, 0.0, 0.0 };

private:
    // Kept, so its lists allocate only for the first block.
    ProcessorFeeds feeds_;

    void fill()
    {
        for (size_t c = 0; c < 4; ++c) {
            for (uint32_t i = 0; i < length_; ++i) {
                samples_[c][i] = signals_[c] ? signals_[c](start_ + i) : 0.0;
            }
        }
        markBlock(trigger_, triggerPositions_);
        markBlock(pulses_, pulsePositions_);
        std::fill(speed_.begin(), speed_.end(), speedValue_);
        if (tachoPeriod_ > 0) {
            for (uint32_t i = 0; i < length_; ++i) {
                bool newValue = false;
                meter_.addSample((start_ + i) % tachoPeriod_ == 0, newValue);
                pulses_[i] = newValue;
                speed_[i] = meter_.speed();
            }
            pulseSeen_ = meter_.changed();
            meter_.decay();
        }
    }

    void markBlock(std::vector<uint8_t>& marks, const std::vector<int64_t>& positions)
    {
        std::fill(marks.begin(), marks.end(), 0);
        for (int64_t position : positions) {
            if (position >= start_ && position < start_ + length_) {
                marks[static_cast<size_t>(position - start_)] = 1;
            }
        }
    }

    uint32_t length_;
    int32_t rate_;
    int64_t start_ = 0;
    std::array<std::vector<double>, 4> samples_;
    std::array<Signal, 4> signals_;
    std::vector<uint8_t> trigger_;
    std::vector<uint8_t> pulses_;
    std::vector<double> speed_;
    uint8_t pulseSeen_;
    double speedValue_ = 0.0;
    int64_t tachoPeriod_ = 0;
    TachoSpeedMeter meter_;
    std::vector<int64_t> triggerPositions_;
    std::vector<int64_t> pulsePositions_;
    DecodedBlock block_;
};

// Initialises a processor for the measurement with the run's inputs (the process's own by default)
// and starts it on the rig's bank; false, with the first error as a failure, when either step fails.
inline bool initAndStart(
    DataProcessor& processor, Measurement& measurement, Rig& rig, const RunInputs& inputs = RunInputs::current())
{
    int32_t status = -1;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> warnings;
    if (!processor.Init(measurement.buffer.get(), inputs, status, errors, warnings)) {
        ADD_FAILURE() << "Init refused with status " << status << ": "
                      << (errors.empty() ? std::string("no text") : std::string(errors.front().begin(), errors.front().end()));
        return false;
    }
    if (!processor.Start(&rig.bank, 0)) {
        ADD_FAILURE() << "set-up failed";
        return false;
    }
    return true;
}

} // namespace processor_testing
