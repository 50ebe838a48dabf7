#pragma once

// The online relay board: an outside device on a serial line with relays, 4-20 mA current-loop
// outputs and binary inputs, which drops its outputs when nobody serves it within its watchdog
// time. While a run goes on, a thread of its own polls it every 200 ms: the binary inputs become
// the results of the run's binary-input measurements, the relays follow their alarms and the loops
// the values of their measurements. A lost connection is retried every 2 s.
//
// Commands: "INIT;" (or "RDY;" to keep the outputs) and "WDT:%X;" at connection, "TBI;" to read the
// inputs ("BIN:<inputs hex>,<reset word hex>;"), "WDT:0;" at the end when the outputs are kept, and
// the relays' and loops' own commands, which the board acknowledges with "ACK;".

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/result/ResultHeader.h"
#include "core/settings/ModuleSettings.h"
#include "device/serial/ComPortLink.h"
#include "online/board/OnlineLoop.h"
#include "online/board/OnlineRelay.h"

class OnlineCellProvider;
class OnlineResultCell;

namespace k6200 {

class DataBuffer;

struct OnlineBoardConfig {
    int port = -1;
    int baudRate = 9600;
    // The serial device; empty: the one of the port number.
    std::string device;
    OnlineBoardSettings settings; // "wdt" and "keep vals"
    std::vector<OnlineRelayConfig> relays;
    std::vector<OnlineLoopConfig> loops;
};

class OnlineBoard {
public:
    // The board's status as the monitoring server reads it: 3728 bytes, little-endian.
    static constexpr size_t statusBytes = 3728;
    static constexpr size_t maxRelays = 128;
    static constexpr size_t maxLoops = 128;
    static constexpr auto pollInterval = std::chrono::milliseconds(200);
    static constexpr auto reconnectInterval = std::chrono::milliseconds(2000);

    explicit OnlineBoard(OnlineBoardConfig config);
    // Stops the thread and frees everything.
    ~OnlineBoard();
    OnlineBoard(const OnlineBoard&) = delete;
    OnlineBoard& operator=(const OnlineBoard&) = delete;

    // A binary-input buffer: its relay alarms and an input entry. status 2, and no entry, when its
    // definition is not valid; else the buffer is reset and status is 0.
    void addBinaryChannel(DataBuffer* buffer, int32_t& status);
    // A value buffer: its relay alarms and its loop.
    void addValueBuffer(DataBuffer* buffer);
    // Drops relays without alarms and loops without a measurement, makes the cells of the input
    // entries and forces the next poll to refresh every input.
    void prepare(OnlineCellProvider* cells);
    bool start();
    // The run's current time, which the inputs' results carry.
    void setTime(FILETIME time);
    void forcePoll() { forced_ = true; }
    void requestStop() { run_ = false; }

    bool isRunning() const { return running_; }
    std::array<uint8_t, statusBytes> status() const;

    // The answer to "TBI;": false unless it is "BIN:<inputs hex>,<reset word hex>;".
    static bool parseInputAnswer(const std::string& answer, uint32_t& inputs, uint32_t& resetWord);

private:
    struct Channel {
        DataBuffer* buffer = nullptr;
        OnlineResultCell* cell = nullptr;
        uint8_t state = 2; // none yet, then 0 or 1
        uint32_t mask = 0;
        ResultHeader header;
    };
    struct RecordStatus {
        int32_t kind = 0; // 0 not present, 1 valid, 2 connection error, 3 error answer
        int32_t error = 0;
    };

    void threadMain();
    bool connect(bool logFailure);
    void pollInputs();
    void refreshChannels(uint32_t inputs);
    void resetOutputs(bool keepLatched);
    void addRelayAlarms(DataBuffer* buffer, bool binary);
    bool send(const std::string& command);
    RecordStatus portStatus() const;
    void sleepWhileRunning(std::chrono::milliseconds total);

    OnlineBoardConfig config_;
    ComPortLink link_;
    std::vector<Channel> channels_;
    std::vector<std::unique_ptr<OnlineRelay>> relays_;
    std::vector<std::unique_ptr<OnlineLoop>> loops_;
    std::atomic<bool> run_ { false };
    std::atomic<bool> running_ { false };
    std::atomic<bool> forced_ { false };

    mutable std::mutex timeLock_;
    FILETIME time_;

    // Held through each poll, and by readers of the status.
    mutable std::mutex pollLock_;
    int32_t relayCount_ = 0;
    int32_t loopCount_ = 0;
    int32_t moduleCount_ = 0;
    std::array<RecordStatus, maxRelays> relayStatus_ {};
    std::array<int32_t, maxRelays> relayStates_ {};
    std::array<RecordStatus, maxLoops> loopStatus_ {};
    std::array<double, maxLoops> loopCurrents_ {};
    RecordStatus moduleStatus_;
    uint32_t inputBits_ = 0;
    uint32_t resetWord_ = 0;

    std::thread thread_;
};

} // namespace k6200
