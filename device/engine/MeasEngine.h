#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/util/FileTime.h"
#include "device/engine/CountDownTracker.h"
#include "device/engine/HwModul.h"
#include "device/engine/PauseGate.h"
#include "device/engine/SpeedCells.h"

class Multiplexer;
class OnlineCellProvider;

namespace k6200 {
class DataBuffer;
}

// Runs one measurement of a module page: one data processor per result buffer, grouped into one
// measuring module per unit, a run thread that starts the modules' loops (position by position
// when a multiplexer switches the units' inputs) and waits for them, and a clock thread that gives
// the modules the wall-clock time and raises their save flags every saveInterval seconds.
//
// Set-up order: open, the unit settings, addBuffer per buffer, prepare, openValueFiles, start.
// Everything the run shares (speed cells, pause gate, filter environment) belongs to the engine
// and outlives every loop.
class MeasEngine {
public:
    // onlineCells (null: none) receives a cell for every buffer measured without a limit checker.
    explicit MeasEngine(OnlineCellProvider* onlineCells = nullptr);
    // Hardware units are opened through the driver and found in the table.
    MeasEngine(OnlineCellProvider* onlineCells, FtdiDriver& driver, const UsbUnitTable& units);
    ~MeasEngine();
    MeasEngine(const MeasEngine&) = delete;
    MeasEngine& operator=(const MeasEngine&) = delete;

    // Frees the previous run, takes the instrument and settings the run's units and processors
    // measure with from its starter, resets every unit's status and run settings and opens the
    // multiplexer of the "MULTIPLEXER" settings. False, with a line in errors, when the settings
    // name a multiplexer whose port does not open: its inputs would not be switched.
    bool open(const RunInputs& inputs, std::vector<std::wstring>& errors);

    // Unit settings, applied to every unit of the instrument.
    void setUnitsStopMode(int32_t mode);
    void setUnitsStopModeFromTrigger();
    void setUnitsStopModeFromStoreMode();
    void setUnitsTriggerMode(int32_t mode);
    void setUnitsLevelTrigger(double level, uint8_t globalChannel);
    void setUnitsTriggerParam(int32_t parameter);
    void setManualSpeed(double hertz);

    // Creates the buffer's processor and gives it to its unit's module. status: 0 accepted, 1 no
    // processor could be made, 3 channel, 7 rate, 10 not processed; the texts go to errors.
    bool addBuffer(k6200::DataBuffer* buffer, int32_t& status, std::vector<std::wstring>& errors,
        std::vector<std::wstring>& warnings);
    // Replaces the online cells given at construction; prepare hands them to the modules.
    void setOnlineCells(OnlineCellProvider* onlineCells) { onlineCells_ = onlineCells; }
    // Stops at the first module that cannot be prepared.
    bool prepare(std::vector<std::wstring>& errors);
    bool openValueFiles(std::wstring_view folder);
    // False when the run thread could not be started.
    bool start();

    // Ends the run: the modules stop (a lagging hardware unit first works off its backlog when
    // drain is set) and the run thread ends once they have.
    void stopDevices(bool drain);
    void raiseSaveFlags();
    void setClockTime(FILETIME time);
    // Holds the loops between two blocks; nothing when a unit is the measuring hardware or before
    // a run opened.
    void pause();
    void resume();
    bool paused() const { return pauseGate_.paused(); }
    // Every module's processing lock, in module order; a page holds them while it reads or saves
    // results.
    void lock();
    void unlock();

    // The user's trigger for every unit; the runs that wait for one start at their next block.
    void triggerNow();
    bool anyUnitWaitsForTrigger() const;
    bool allUnitsFreeRunning() const;
    bool hasWork() const;
    bool usesSaveTicks() const;
    bool anyUnitEnded() const;
    // The error a unit's status holds (the first unit's that has one); 0 when none has.
    int32_t unitError() const;
    bool isRunning() const { return runActive_.load(); }
    // The count-down of the run's longest result, as the count-down window shows it.
    const CountDownTracker& countDown() const { return countDown_; }

    // Waits for the loops of the current position, then lets the modules release the run.
    void stopAll();
    // Stops everything, waits for the threads and frees the modules and the multiplexer.
    void stopAndFreeAll();

    const std::vector<std::unique_ptr<HwModul>>& devices() const { return devices_; }
    const std::vector<int32_t>& positions() const { return positions_; }
    bool multiplexerInUse() const { return multiplexerInUse_; }
    Multiplexer* multiplexer() const { return multiplexer_.get(); }
    // Where the filters find their coefficient files; the program's "Orvcoef" folder by default.
    FilterEnvironment& filterEnvironment() { return context_.filterEnvironment; }
    // A serial device for the multiplexer other than the one of its port number.
    void setMultiplexerDevice(std::string device) { multiplexerDevice_ = std::move(device); }

private:
    bool assignProcessor(std::unique_ptr<DataProcessor> processor, int32_t& status, std::vector<std::wstring>& errors);
    HwModul* deviceOf(const k6200::MeasuringUnit* unit) const;
    bool canPause() const;
    void runBody();
    void clockBody();
    void startPosition();
    void joinThreads();
    // Waits in 100-ms steps while the condition holds.
    template <typename Condition> static void pollWhile(Condition condition);

    OnlineCellProvider* onlineCells_;
    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    ModuleRunContext context_;
    CountDownTracker countDown_;
    SpeedCells speedCells_;
    PauseGate pauseGate_;
    std::unique_ptr<Multiplexer> multiplexer_;
    std::string multiplexerDevice_;
    std::vector<std::unique_ptr<HwModul>> devices_;
    std::vector<HwModul*> started_;
    std::atomic<bool> runActive_ { false };
    std::atomic<bool> runKeep_ { false };
    std::atomic<bool> clockActive_ { false };
    std::atomic<bool> clockKeep_ { false };
    std::atomic<int32_t> saveInterval_ { 1 };
    bool multiplexerInUse_ = false;
    size_t positionIndex_ = 0;
    std::vector<int32_t> positions_;
    std::atomic<bool> tickRaised_ { false };
    std::thread runThread_;
    std::thread clockThread_;
};
