#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "device/OrvDevice.h"
#include "device/engine/RealTimePacer.h"
#include "signal/filter/FilterBank.h"
#include "signal/filter/FilterEnvironment.h"
#include "signal/processor/ProcessorFeeds.h"
#include "signal/processor/RunInputs.h"

class CountDownTracker;
class DataProcessor;
class OnlineCellProvider;
class PauseGate;
class SpectralSpeedDetector;
class SpeedCells;

// What the engine shares with the measuring modules of one run; the engine owns all of it and
// keeps it until every loop has ended.
struct ModuleRunContext {
    RunInputs inputs;
    // The count-down of the run's longest result.
    CountDownTracker* countDown = nullptr;
    SpeedCells* speedCells = nullptr;
    PauseGate* pauseGate = nullptr;
    FilterEnvironment filterEnvironment;
    // The run checks the sensors' ICP errors, and switches the supplies of ICP sensors on.
    bool icpCheck = true;
    bool sensorSupplySwitch = true;
};

// The measuring device that runs the data processors of one measuring unit: it picks the unit's
// sampling rate and signal settings for its processors, filters every block in the unit's filter
// bank, lets every processor take the block sample by sample (or in one run), and decides by the
// unit's stop mode when the processors begin their next results (StopRule.h) and when the run
// ends; in stop mode 0 it stops itself once every processor has its one result.
class HwModul : public OrvDevice {
public:
    HwModul(const ModuleRunContext& context, FtdiDriver& driver, const UsbUnitTable& units);
    ~HwModul() override;

    // False, with "Modul Orv_%d not connected.", when the unit has no usable source.
    bool attach(k6200::MeasuringUnit* unit, std::vector<std::wstring>& errors);
    // The processor joins the module when the unit can give its rate and channels; otherwise it is
    // destroyed and status says why (3 channel, 7 rate).
    bool addProcessor(std::unique_ptr<DataProcessor> processor, int32_t& status, std::vector<std::wstring>& errors);
    // Chooses the signal settings and trigger source, sets up the speed check, registers the
    // processors with the online cells (null: none) and lets the count-down tracker consider them.
    bool prepare(OnlineCellProvider* onlineCells, std::vector<std::wstring>& errors);
    bool openValueFiles(std::wstring_view folder);
    bool start();
    // After the loop has ended: the processors and the filter bank let go of the run; a recording
    // that could not be closed on the disc sets the unit's write error.
    void stopAndRelease();
    void detach();
    void deleteProcessors();

    bool hasProcessors() const { return !processors_.empty(); }
    void triggerNow() { sampleStream().requestTrigger(); }
    bool usesAcChannel(int channel) const;
    bool usesDcChannel(int channel) const;
    void setManualSpeed(double hertz) { manualSpeed_ = hertz; }
    int32_t sampleRate() const { return sampleRate_; }
    // Held while the processors take a block; a page holds it while it reads or saves results.
    std::recursive_mutex& processingLock() { return processingLock_; }
    const std::vector<std::unique_ptr<DataProcessor>>& processors() const { return processors_; }

protected:
    void onSetup() override;
    void onBlock() override;
    void onInitBlock() override;
    void onStreamStart() override;

private:
    StoreTrigger& storeTrigger() const { return *context_.inputs.storeTrigger; }
    int32_t stopMode() const;
    int32_t triggerMode() const;
    // Every processor takes the block at every sample position, in one run where it can.
    void feedProcessors();
    void updateDetectedSpeed();
    void waitWhilePaused();
    // Decides whether results begin with this block, and keeps the waiting indicators.
    void CheckStop();
    void beginResults(double speed);
    bool checkHighRate(std::vector<std::wstring>& errors);
    // Reads the coefficient files the processors' filter designs name: one missing or damaged is
    // told before the run, not found on the loop's thread with the measurement left out.
    bool checkCoefficientFiles(std::vector<std::wstring>& errors);
    bool setupSpeedCheck(SignalSettings& settings, std::vector<std::wstring>& errors);
    // A processor's own files (a recording) did not all reach the disc.
    bool processorWriteFailed() const;

    // The run's settings as this unit applies them, taken when it is prepared.
    struct RunSettings {
        bool realTimeReplay = false;
        bool codecHighPassOff = false;
        bool fastMultipleChannels = false;
    };

    const ModuleRunContext& context_;
    RunSettings settings_;
    int32_t sampleRate_ = 0;
    bool supports65536_ = false;
    std::vector<std::unique_ptr<DataProcessor>> processors_;
    std::vector<DataProcessor*> continuous_;
    // The processors in their order, with the cursors that pace them, taken after set-up.
    ProcessorFeeds feeds_;
    FilterBank filterBank_;
    uint32_t storeCount_ = 0;
    double manualSpeed_ = 0.0;
    int64_t samplesSinceStore_ = 0;
    // Result times count whole samples from the start of the data phase, so no truncation adds up.
    FILETIME timeOrigin_ {};
    int64_t samplesSinceOrigin_ = 0;
    int64_t rate64_ = 0;
    int64_t storeIntervalSamples_ = 0;
    double lastSpeed_ = 0.0;
    double speedDelta_ = 0.0;
    bool firstDecision_ = true;
    uint32_t retrigCounter_ = 0;
    uint32_t trigCounter_ = 0;
    uint32_t indicatorBlocks_ = 0;
    // This unit carries the processor whose time the count-down window shows.
    bool tracksCountDown_ = false;
    RealTimePacer pacer_;
    std::recursive_mutex processingLock_;
    std::unique_ptr<SpectralSpeedDetector> detector_;
};
