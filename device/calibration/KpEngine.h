#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

#include "device/OrvDevice.h"
#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpProcessor.h"
#include "device/calibration/KpResult.h"

// The calibration station's measuring engine: on one AC input it measures, a given number of
// times, the RMS level of the filtered signal in the unit the station asked for and the signal's
// frequency. The serial line and the calibration page hand it settings and take its results
// through an exchange under a lock of its own while the measuring loop runs.
class KpEngine : public OrvDevice {
public:
    // Longest measurement and settling accepted: settings from the serial line must not make the
    // engine keep more samples than it can hold (64 s at 65536 Hz).
    static constexpr int64_t maximumLength = 4 * 1024 * 1024;

    // Every run, also one the station starts, measures with the inputs' instrument and settings.
    explicit KpEngine(const RunInputs& inputs);
    KpEngine(const RunInputs& inputs, FtdiDriver& driver, const UsbUnitTable& units);
    ~KpEngine() override;

    // The folder in which a sensitivities file named without a folder lies: the data folder.
    void setDataFolder(std::filesystem::path folder);

    // New settings for the run; the result is reset either way.
    void setConfig(const CalibProcedureConfig& config);
    // Brings config and result up to the engine's where their stamps differ, and tells which did.
    void getResult(CalibProcedureConfig& config, KpResult& result, bool& settingsChanged, bool& resultChanged);
    // A new run: a running loop ends first, and the failure of an earlier run is forgotten.
    bool start();
    bool isRunning() const { return threadActive(); }

    std::wstring errorText() const;
    bool ok() const;
    // The first failure of a run: logged, kept, and the loop ends.
    void fail(const std::wstring& text);

    // The settings the loop works with; only for the loop's thread and tests after the run.
    const CalibProcedureConfig& active() const { return active_; }
    const KpProcessor& processor() const { return processor_; }

protected:
    void onLoopRound() override;
    void onSetup() override;
    void onBlock() override;

private:
    void init(const RunInputs& inputs);
    void prepareProcessor();
    // Takes the exchange's settings when their stamp is new; true when it was.
    bool takeSettings();

    struct Exchange {
        std::mutex lock;
        CalibProcedureConfig config;
        KpResult result;
        bool changed = true;
    };
    Exchange exchange_;
    CalibProcedureConfig active_;
    CalibProcedureConfig::Board setUpBoard_;
    uint8_t channelInUnit_ = 0;
    KpProcessor processor_;
    std::filesystem::path dataFolder_;

    mutable std::mutex errorLock_;
    std::wstring errorText_;
    bool ok_ = true;
};
