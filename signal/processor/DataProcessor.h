#pragma once

#include "core/result/ResultHeader.h"
#include "core/textfile/Win32File.h"
#include "signal/processor/RunInputs.h"
#include "signal/processor/SampleAccumulator.h"
#include "signal/processor/TrigDelay.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FftWindow;
class FilterBank;
class SampleCursor;
class OnlineCellProvider;
class OnlineResultCell;

namespace k6200 {
class DataBuffer;
class DataBufferStatic;
class MeasParams;
class ModuleStatus;
struct MeasLimits;
struct MeasuringUnit;
struct SensorAC;
struct SensorDC;
struct Unit;
struct WindowParam;
} // namespace k6200
namespace SignalAnalysis {
class AvgStat;
}

// Set-up status of a result buffer, shared by the engine, the measuring module and the processors.
enum ProcessorStatus : int32_t {
    ProcessorAccepted = 0,
    ProcessorUnknownType = 1,
    ProcessorMeasSettings = 2,
    ProcessorChannelSettings = 3,
    ProcessorSensorSettings = 4,
    ProcessorSensorAngles = 5,
    ProcessorTriggerSettings = 6,
    ProcessorFrequencyRanges = 7,
    ProcessorChannelsOrRanges = 8,
    ProcessorSignalSettings = 9,
    ProcessorNotProcessed = 10,
};

// Turns the filtered samples of one measuring unit into the results of one measurement node: one
// processor per result buffer of a run, one kind per measurement type. The base checks the
// definition against the unit, converts the sensors' signals into the measurement unit, keeps the
// trigger gate and the result header, hands finished results to the buffer and the online cell,
// counts the elapsed time and writes the optional value file.
//
// Calling order of a run: Init (preparing thread); hasLimitChecker, registerOnline (without a
// limit checker), manualSpeed, openValueFile (where exportsValueFile); Start once the stream is
// set up; per settling block flushStep at every sample position, then finish; per measured block
// SetBlockStatus when results begin, mergeChannelFlags, processBlock at every sample position (or
// processRun over the block), updateProgress. Everything after Start runs on the measuring loop's thread; a result buffer is
// changed only under its lock.
class DataProcessor {
public:
    DataProcessor();
    virtual ~DataProcessor();
    DataProcessor(const DataProcessor&) = delete;
    DataProcessor& operator=(const DataProcessor&) = delete;

    // ---- kind operations
    // Whether the measurement reads the unit's AC (DC) input.
    virtual bool usesAcChannel(uint8_t channel) const;
    virtual bool usesDcChannel(uint8_t channel) const;
    virtual void releaseBuffers() = 0;
    // The kind's part of Init: most kinds only keep their typed buffer; false refuses the buffer.
    virtual bool initKind(k6200::DataBuffer* buffer, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings)
        = 0;
    // Requests the signals and allocates everything a run needs; ends done.
    virtual bool setup(int argument) = 0;
    virtual bool isDone() const;
    // Done and the buffer took the result. A processor whose set-up failed counts as complete.
    virtual bool isComplete() const;
    virtual bool hasResult() const;
    virtual bool isIdle() const;
    // The measuring module leaves such processors out of its stop and store decisions.
    virtual bool ignoredByStop() const;
    // What the kind writes on its own (a recording) did not all reach the disc: the measuring
    // module ends the run with the unit's write error.
    virtual bool writeFailed() const;
    // One raw sample position of the block. Kinds return at once while setupFailed().
    virtual void processBlock();
    // The cursor without whose sample processBlock() does nothing, so the measuring module calls
    // it only at that cursor's positions; null for kinds that look at every raw position.
    virtual const SampleCursor* pacingCursor() const;
    // Kinds that look at every raw position but only at their own state may take a block's
    // positions in runs: the measuring module then calls processRun in place of processBlock.
    virtual bool takesRuns() const;
    // The raw positions [begin, end) of the current block, with exactly the results that
    // processBlock at each of them would give.
    virtual void processRun(uint32_t begin, uint32_t end);
    virtual void flushStep();
    // Samples of the analysed signal gathered for the current result.
    virtual uint32_t sampleCount() const;
    virtual void updateProgress();
    virtual void finish();
    virtual bool checksTachoPulses() const;
    virtual bool checksTriggerSource() const;
    virtual bool exportsValueFile() const;
    // Scalar values published into the online cell.
    virtual uint32_t valueCount() const;

    // ---- run
    // Checks the definition against its measuring unit and prepares the header; the processor keeps
    // the run's inputs for its set-up. status: 0 when accepted, else the first check that failed,
    // whose texts go to errors.
    bool Init(k6200::DataBuffer* buffer, const RunInputs& inputs, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings);
    bool Start(FilterBank* bank, int argument);
    // The coefficient files its filter designs may read, which the start checks before the run:
    // for a vibration kind the low-pass file and, on a channel with a high-pass or integration,
    // the high-pass file of its order.
    virtual void nameCoefficientFiles(std::vector<const char*>& files) const;
    // Begins a result (only on a processor that is done).
    void SetBlockStatus(FILETIME time, double speed, const double* processValues, const k6200::ModuleStatus& status);
    // The channels' overload and ICP flags of the block, kept for the whole result.
    void mergeChannelFlags(const k6200::ModuleStatus& status);
    void applyChannelFlags();
    // Begins the next result of an inner processor of a composite kind.
    void rearm();
    // An inner processor's gate opens with its composite's open gate.
    void copyGate(bool fired) { trigger.copyFired(fired); }
    // The limits an inner processor checks its definition against (the process-wide record
    // otherwise); the record must outlive the processor.
    void setLimits(k6200::MeasLimits* record) { limits = record; }
    // Ends a result of a value kind with its value as the average made it: stored with the averages
    // done; a finished average also goes to the online cell and the value file. The gate re-arms
    // when the average is finished or when every value waits for its trigger.
    void storeAveragedValue(k6200::DataBufferStatic& target, const SignalAnalysis::AvgStat& averager, double value);
    // Stores a single finished result with extra status bits and refreshes the online cell.
    void publishResult(k6200::DataBuffer* target, uint32_t extraStatus);
    // Without a provider, or with a limit checker, the processor publishes into no online cell.
    void registerOnline(OnlineCellProvider* provider);
    bool hasLimitChecker() const;
    // The FFT window of a measurement's window record for length samples.
    void applyWindow(FftWindow& window, const k6200::WindowParam* param, int length, double samplePeriod) const;

    // ---- count-down read-outs (seconds)
    void enableCountdown();
    double resultDuration() const;
    double totalDuration() const;
    double stepDuration() const;
    uint8_t averagesDone() const { return header.averages; }
    double elapsedSeconds() const { return elapsed; }

    // ---- value file: the latest value as text
    bool openValueFile(std::wstring_view folder);
    void writeValue(double value);

    // An eighth of the frequency range of the sampling rate; 0 for a rate outside the table.
    static float eighthOfRange(int32_t samplingRate);

    bool setupFailed() const { return setupFailed_; }
    // The unit inputs the measurement reads (valid after Init).
    uint32_t inputCount() const { return channelCount; }
    uint8_t input(uint32_t i) const { return i < channelCount ? channels[i] : 0; }
    const ResultHeader& resultHeader() const { return header; }
    k6200::DataBuffer* resultBuffer() const { return buffer; }
    // The unit whose samples the measurement reads (valid after Init).
    k6200::MeasuringUnit* measuringUnit() const { return unit; }

    // Speed set by hand on the module, used where the tacho gives none.
    double manualSpeed = 0.0;

protected:
    // ---- checks of Init
    bool CheckChannels(k6200::DataBuffer& target, std::vector<std::wstring>& errors);
    bool CheckSensors(k6200::DataBuffer& target, std::vector<std::wstring>& errors);
    bool CheckProbeAngles(k6200::DataBuffer& target, std::vector<std::wstring>& errors);
    bool CheckTrigger(k6200::DataBuffer& target, std::vector<std::wstring>& errors);
    void setupProcessValues(k6200::DataBuffer& target, std::vector<std::wstring>& warnings);
    // The count-down of a result of the target's acquisition time at the rate of the analysed
    // signal: shown when the result lasts at least the "minimal meas count down graph" seconds.
    void setupCountdown(k6200::DataBuffer& target, double rate);
    bool findProcessValue(
        int which, const k6200::MeasParams& definition, int32_t& index, double& processFactor, double& processOffset) const;
    bool sensorConversion(const k6200::Unit* measurementUnit, const k6200::SensorAC* sensor, double& convertFactor,
        double& convertOffset, int32_t& steps, bool integrationAllowed, bool differentiationAllowed) const;
    bool dcSensorConversion(const k6200::Unit* measurementUnit, const k6200::SensorDC* sensor, double& convertFactor,
        double& convertOffset) const;

    // The definition of the buffer (valid after Init).
    const k6200::MeasParams& definition() const;
    // The unit's trigger mode of the run: 0 free run, 1 external, 2 manual, 3 amplitude, 4 tacho.
    int32_t unitTriggerSource() const;
    // A gate opens at once in free run and for a buffer that is tested against limits.
    bool firedAtStart() const;
    // Whether results re-arm the trigger (the filter bank's setting).
    bool rearmsTrigger() const;

    // The gate of a kind that gathers results of length samples, with the unit's pre-trigger; the
    // samples of history its pre-trigger ring keeps.
    uint32_t setupPretriggerGate(uint32_t length);

    // One sample position of a collecting kind: between results the sample only feeds the
    // pre-trigger ring; while the gate is closed a trigger mark (taken only once the ring is full)
    // opens it and the ring's history goes first into the result's store. True when the store is
    // full, so the result is due.
    template <typename Ring, typename Store, typename... Sample>
    bool acquire(Ring& ring, Store& store, uint8_t triggerMark, Sample... sample)
    {
        if (done) {
            if (ring.valid()) {
                ring.push(sample...);
            }
            return false;
        }
        if (trigger.fired()) {
            store.push(sample...);
        } else if (ring.full() && trigger.update(triggerMark)) {
            if (ring.valid()) {
                store.copyRing(ring);
                ring.restart();
            }
            store.push(sample...);
        } else if (ring.valid()) {
            ring.push(sample...);
        }
        return store.full();
    }

    // What a sample position of a trigger-controlled kind brought: the last of its R trigger
    // intervals, or a store that filled before them (the speed is too low for it).
    enum class Intervals { Gathering, Complete, Overflow };

    // The gate of a trigger-controlled kind (no pre-trigger) and its R: the definition's number of
    // triggers within the limits' range.
    void setupTriggerIntervals();

    // One sample position of a trigger-controlled kind, which gathers exactly R trigger intervals
    // from the mark that opens the gate.
    template <typename Store, typename... Sample>
    Intervals gatherIntervals(Store& store, uint8_t triggerMark, Sample... sample)
    {
        if (trigger.fired()) {
            store.push(sample...);
            if (triggerMark == 1 && ++marksSeen >= triggerIntervals) {
                marksSeen = 0;
                return Intervals::Complete;
            }
        } else if (trigger.update(triggerMark)) {
            marksSeen = 0;
            store.push(sample...);
        }
        return store.full() ? Intervals::Overflow : Intervals::Gathering;
    }

    // After a result: a finished measurement empties the store and re-arms the gate; an average
    // that goes on re-arms only when every result waits for its trigger, and keeps the overlap.
    template <typename Store> void afterResult(Store& store, bool withOverlap)
    {
        if (done) {
            store.restart();
            trigger.reset();
            return;
        }
        if (rearmsTrigger()) {
            trigger.reset();
        }
        if (withOverlap) {
            store.restartWithOverlap();
        } else {
            store.restart();
        }
    }

    k6200::MeasLimits* limits;
    RunInputs runInputs;
    k6200::DataBuffer* buffer = nullptr;
    k6200::MeasuringUnit* unit = nullptr;
    FilterBank* filterBank = nullptr;
    TrigDelay trigger;
    // R of the trigger-controlled kinds, and the trigger marks seen since their gate opened.
    int32_t triggerIntervals = 1;
    int32_t marksSeen = 0;
    uint32_t dataLength = 0;
    // The current result is finished and no new one begun; read by the engine's threads.
    std::atomic<bool> done { true };
    bool newResult = false;
    OnlineResultCell* onlineCell = nullptr;
    uint32_t channelCount = 0;
    uint8_t channels[2] = { 0, 0 };
    int32_t integrationSteps[2] = { 0, 0 };
    double factor[2] = { 1.0, 1.0 };
    double offset[2] = { 0.0, 0.0 };
    bool icpError[2] = { false, false };
    bool overload[2] = { false, false };
    ResultHeader header;
    bool firstResult = false;
    std::atomic<bool> countdownEnabled { false };
    double signalRate = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;
    bool elapsedReached = false;
    struct ProcessValueSource {
        int32_t index = -1;
        double factor = 1.0;
        double offset = 0.0;
    };
    ProcessValueSource processValueSources[2];
    Win32File valueFile;

private:
    void setChannelFlags(const k6200::ModuleStatus& status, bool sticky);

    bool setupFailed_ = false;
};
