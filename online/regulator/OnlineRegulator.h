#pragma once

// Decides which readings of one measurement go to the result queue. It keeps a reading when the
// run starts or the number of values changes ("S"), when the clock goes back ("T"), when the
// result status changes ("H"), at the turning points of a value's swing ("P"), before a jump (the
// last reading of the old level, "L"), when a value changes by more than its thresholds ("C"),
// when the save interval has passed ("I"), or always when so configured ("A"). For single-value
// measurements it adapts its relative change step: up when the values change too often or
// oscillate, down when they change too rarely. Each decision can be logged; the current step goes
// to a small parameter file.

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/log/TwoFileLog.h"
#include "core/stream/StreamFile.h"
#include "core/util/FileTime.h"
#include "online/config/OnlineQueueCfg.h"
#include "online/regulator/CounterSet.h"

namespace k6200 {

class OnlineData;
class OnlineQueue;

struct RegulatorReading {
    FILETIME time; // the result's acquisition time
    std::vector<double> values;
    uint32_t status = 0;
    // The queue record; null when it could not be built, and then the reading is never saved.
    std::shared_ptr<const std::vector<uint8_t>> record;
};

// Where the regulators keep their parameter files and logs.
struct RegulatorFolders {
    std::wstring parameters;
    std::wstring logs;
};

class OnlineRegulator {
public:
    static constexpr int64_t logFileLimit = 500'000;

    OnlineRegulator(const OnlineData& data, OnlineQueue& queue, const OnlineQueueCfg& config,
        const RegulatorFolders& folders);
    // Writes a last summary.
    ~OnlineRegulator();
    OnlineRegulator(const OnlineRegulator&) = delete;
    OnlineRegulator& operator=(const OnlineRegulator&) = delete;

    // Takes the buffer's current result as the next reading; on the thread that saved the cell.
    void run();

    // ---- what the run has come to, for tests and the status text
    double relativeStep() const { return step_; }
    bool oscillating() const { return oscillation_; }
    int32_t changeCount() const { return n_; }
    const CounterSet& counters() const { return counters_; }
    int32_t mostChanges() const { return mostChanges_; }
    int32_t fewestChanges() const { return fewestChanges_; }
    int32_t oscillationSigns() const { return oscillationSigns_; }
    const std::wstring& parameterFile() const { return parameterPath_; }
    const std::wstring& logFile() const { return log_.currentName(); }

private:
    struct ValueState {
        bool rising = false;
        bool falling = false;
        double extreme = 0.0;
        std::shared_ptr<const RegulatorReading> candidate;
        double lastChange = 0.0;
        double changeBefore = 0.0;
        int32_t signChanges = 0;
    };
    using ReadingPtr = std::shared_ptr<const RegulatorReading>;

    ReadingPtr takeReading();
    std::shared_ptr<std::vector<uint8_t>> buildRecord();
    void initialise();
    bool isQuiet() const;
    void quieten();
    void trackPeaks();
    bool checkChange();
    void checkInterval();
    void adapt(bool changed);
    void checkWindows();
    bool saveReading(const ReadingPtr& reading, size_t reason);
    void flushPeaks();
    void raiseStep();
    void lowerStep();
    void writeParams();
    void writeSummary();
    void updateStatusText();
    void reset();
    // Exceeds both the absolute threshold of value i and the relative step of the reference.
    bool exceeds(size_t i, double difference, double reference) const;

    void openLog();
    void logLine(const FILETIME& time, const std::string& text);

    const OnlineData& data_;
    OnlineQueue& queue_;
    uint32_t nodeId_ = 0;
    uint32_t key_ = 0;
    std::string name_;

    RegulatorSettings settings_;
    int64_t staticsInterval_ = 0;
    int64_t shortDynamicsInterval_ = 0;
    int64_t longDynamicsInterval_ = 0;
    int64_t changeWindow_ = 0;
    int64_t runupWindow_ = 0;
    std::vector<double> steps_;
    double step_ = 0.0;
    std::vector<double> minimum_;
    std::vector<double> absolute_;
    int32_t mostChanges_ = 0;
    int32_t fewestChanges_ = 0;
    int32_t oscillationSigns_ = 0;
    uint32_t shortDynamicMax_ = 0;
    bool static_ = false;

    ReadingPtr current_;
    ReadingPtr previous_;
    bool initialised_ = false;
    FILETIME lastSavedTime_;
    std::vector<double> lastSavedValues_;
    uint32_t lastSavedStatus_ = 0;
    uint32_t lastLoggedStatus_ = 0;
    std::vector<ValueState> states_;
    FILETIME changeWindowStart_;
    int32_t n_ = 0;
    FILETIME runupWindowStart_;
    int32_t runupCount_ = 0;
    bool oscillation_ = false;
    bool quiet_ = false;

    CounterSet counters_;
    CounterSet snapshot_;
    std::chrono::steady_clock::time_point summaryStart_;
    std::chrono::milliseconds summaryInterval_ { 0 };

    std::wstring parameterPath_;
    StreamFile parameters_;
    TwoFileLog log_;
    std::ofstream logStream_;
};

} // namespace k6200
