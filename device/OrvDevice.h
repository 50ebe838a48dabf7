#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/instrument/MeasuringUnit.h"
#include "core/util/FileTime.h"
#include "device/frame/SampleStream.h"
#include "device/frame/TriggerSourceSettings.h"
#include "device/source/SignalSettings.h"
#include "device/source/SignalSource.h"
#include "signal/processor/RunInputs.h"

class FtdiDriver;
class UsbUnitTable;
// The base of everything that measures one unit for the length of a run: it owns the unit's
// signal source and a measuring loop on a thread of its own that connects the source, sets it
// up, lets the signal settle and hands every decoded block to the subclass, reconnecting after a
// failure when the run allows it. Progress and faults go to the unit's status and the log.
// A subclass stops the loop in its own destructor, as the loop calls its hooks.
class OrvDevice {
public:
    // Hardware units are opened through the driver and found in the table.
    OrvDevice();
    OrvDevice(FtdiDriver& driver, const UsbUnitTable& units);
    virtual ~OrvDevice();
    OrvDevice(const OrvDevice&) = delete;
    OrvDevice& operator=(const OrvDevice&) = delete;

    // Creates the source for the unit's kind and attaches it; false (and no source) when the kind
    // has none here or the source refuses the unit.
    bool attachUnit(k6200::MeasuringUnit* unit);
    // Joins a previous loop first; false when no thread could be started.
    bool StartMeasLoop();
    // Stops and joins the loop; never from the loop's own thread.
    void StopMeasLoop();
    // Returns once the loop has ended by itself or was told to end; stops nothing. Never from the
    // loop's own thread.
    void waitForLoopEnd();
    // The user's stop. With drain, a loop that has fallen behind the source first works off what
    // the source still holds. Always true.
    bool terminate(bool drain);
    bool stop() { return terminate(false); }
    // From the engine's clock thread.
    void raiseSaveFlags();
    void setClockTime(FILETIME time);
    FILETIME clockTime() const;
    // Whole blocks of the source's format in the time, truncated; 0 without a sampling rate.
    int blocksForSeconds(double seconds) const;

    SignalSource* source() const { return source_.get(); }
    k6200::MeasuringUnit* unit() const { return unit_; }
    k6200::ModuleStatus* status() const { return status_; }
    bool threadActive() const { return threadActive_.load(); }
    bool isRunning() const { return run_.load(); }
    bool isDraining() const { return draining_.load(); }
    uint32_t settlingBlocks() const { return settlingBlocks_; }
    FILETIME startTime() const { return startTime_; }
    // The block being handed to the hooks.
    const DecodedBlock& decoded() const { return stream_.decoded(); }

    // An interval save is pending.
    bool saveDue() const { return saveDue_.load(); }
    // Results began: the pending save and clock tick are used up.
    void clearSaveFlags()
    {
        saveDue_ = false;
        clockTick_ = false;
    }
    // Ends the data phase after the current block and starts a new pass, which sets the unit up
    // again (the calibration station's engine, for new board settings).
    void requestNewPass() { passEnd_ = true; }

protected:
    // The instrument and settings of the run, given by the engine's set-up before it attaches a
    // unit or starts the loop: the sources and the loop read only these.
    void setRunInputs(const RunInputs& inputs) { inputs_ = inputs; }
    const RunInputs& runInputs() const { return inputs_; }
    // Sets the source up for AC signals alone, at `sampleRate` on the inputs `acInputs` marks and
    // without a trigger, as the listening and value engines measure; a refusal is logged and
    // reported in `errors`.
    bool setupAcSignal(int32_t sampleRate, const std::array<bool, 4>& acInputs, std::vector<std::wstring>& errors);
    // At the start of every pass, before the source is looked at.
    virtual void onLoopRound() { }
    // After the stream is set up.
    virtual void onSetup() { }
    // Every block of the data phase.
    virtual void onBlock() { }
    // Every block of the settling phase.
    virtual void onInitBlock() { }
    // After the transfer started, and again when the data phase begins.
    virtual void onStreamStart() { }
    // Once, when the loop ends.
    virtual void onLoopEnd() { }
    // One step of every wait of the loop (100 ms); tests make it shorter.
    virtual void waitStep();
    // The block being handed to the hooks, as it came from the source.
    const SampleStream& sampleStream() const { return stream_; }
    SampleStream& sampleStream() { return stream_; }

    TriggerSourceSettings triggerSettings_;
    SignalSettings signalSettings_;
    uint32_t settlingBlocks_ = 0;
    uint32_t icpWarmUpSeconds_ = 0;
    // The run checks the sensors' ICP errors, and switches the supplies of ICP sensors on.
    bool icpCheck_ = false;
    bool sensorSupplySwitch_ = true;

private:
    void threadBody();
    void MeasLoop();
    void runPass();
    bool connectSource();
    bool setupSource();
    void beginSettling();
    void waitIcpWarmUp();
    bool startTransfer();
    bool runSettling();
    void runData();
    // Head and counter check of the assembled block; a failure is logged and recorded.
    bool checkHead();
    // Processing shared by both phases; false ends the pass.
    bool processBlock();
    // Waits the steps unless the run is stopped first; false when it was.
    bool waitWhileRunning(int steps);
    const std::wstring& statusName() const;

    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    // Guards source_ and status_ where the loop replaces them (an engine that attaches its unit
    // in each pass) while another thread stops the run.
    std::recursive_mutex sourceLock_;
    std::unique_ptr<SignalSource> source_;
    // The user's stop has reached the source since it was attached or the loop started.
    bool sourceStopped_ = false;
    k6200::MeasuringUnit* unit_ = nullptr;
    k6200::ModuleStatus* status_ = nullptr;
    SampleStream stream_;
    RunInputs inputs_;
    // The settings the loop reads, copied when it starts.
    struct LoopSettings {
        bool remeasuring = false;
        bool stopIfIcpError = false;
        bool logDataHeads = false;
    };
    LoopSettings loopSettings_;
    FILETIME startTime_ {};
    FILETIME clockTime_ {};
    mutable std::mutex lock_;

    std::mutex endLock_;
    std::condition_variable loopEnded_;
    std::atomic<bool> threadActive_ { false };
    std::atomic<bool> run_ { false };
    std::atomic<bool> restart_ { false };
    std::atomic<bool> passEnd_ { false };
    std::atomic<bool> draining_ { false };
    std::atomic<bool> clockTick_ { false };
    std::atomic<bool> saveDue_ { false };
    // The user's stop, which no restart decided by the running pass may undo.
    std::atomic<bool> stopRequested_ { false };
    bool transferStartedOnce_ = false;

    const uint8_t* chunk_ = nullptr;
    uint32_t chunkLength_ = 0;
    std::thread thread_;
    uint8_t expectedCounter_ = 0;
    bool counterStarted_ = false;
};
