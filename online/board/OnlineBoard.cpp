/*
 * Feeds binary inputs of a serial board into measurement buffers and drives its relays and current
 * loops from their alarms and values. Buffers are added first, then prepare() drops the outputs
 * nobody uses, then start() launches the thread that owns the serial traffic. Each pass reads the
 * inputs, updates relays and loops and records their states; a closed link leads to a pause and a
 * new connection attempt. pollLock_ covers a whole pass, so status() copies out one consistent
 * picture, while the run's time has a lock of its own.
 */
#include "online/board/OnlineBoard.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferBinary.h"
#include "core/log/Log.h"
#include "core/measure/MeasError.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasurementKinds.h"
#include "core/project/TreeNode.h"
#include "core/result/StoreTrigger.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "signal/processor/OnlineCellProvider.h"

namespace k6200 {

namespace {

constexpr uint32_t hertzUnit = 13;
constexpr size_t relayRecordBytes = 12;
constexpr size_t loopRecordBytes = 16;
constexpr size_t relaysAt = 16;
constexpr size_t loopsAt = relaysAt + OnlineBoard::maxRelays * relayRecordBytes;
constexpr size_t modulesAt = loopsAt + OnlineBoard::maxLoops * loopRecordBytes;
// Worked out: 16 bytes of head, 128 relays of 12 bytes up to 1552, 128 loops of 16 bytes up to
// 3600, and 8 modules of 16 bytes up to 3728.
static_assert(modulesAt + 8 * 16 == OnlineBoard::statusBytes);

bool canDriveRelays(DataType type)
{
    return isScalarType(type);
}

void putI32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }

} // namespace

// Status values are copied in the machine's own byte order, which matches the little-endian layout
// only on such a machine.
static_assert(std::endian::native == std::endian::little);

// "BIN:1F,0;" gives inputs 31 and reset word 0. Text left over before the semicolon makes it fail.
// The outputs may already be partly written on failure, so they count only when the result is
// true.
bool OnlineBoard::parseInputAnswer(const std::string& answer, uint32_t& inputs, uint32_t& resetWord)
{
    constexpr std::string_view prefix = "BIN:";
    if (answer.compare(0, prefix.size(), prefix) != 0 || answer.empty() || answer.back() != ';') {
        return false;
    }
    const char* first = answer.data() + prefix.size();
    const char* last = answer.data() + answer.size() - 1;
    auto [comma, error] = std::from_chars(first, last, inputs, 16);
    if (error != std::errc() || comma == last || *comma != ',') {
        return false;
    }
    auto [end, error2] = std::from_chars(comma + 1, last, resetWord, 16);
    return error2 == std::errc() && end == last;
}

OnlineBoard::OnlineBoard(OnlineBoardConfig config)
    : config_(std::move(config))
{
    for (const auto& relay : config_.relays) {
        // The number later indexes arrays of maxRelays records, so a relay outside them is logged
        // and left out; loops are treated alike.
        if (relay.settings.word1 < maxRelays) {
            relays_.push_back(std::make_unique<OnlineRelay>(relay));
        } else {
            Log::instance().print(0, L"OnlineBoard: relay %u beyond the board's records", relay.settings.word1);
        }
    }
    for (const auto& loop : config_.loops) {
        if (loop.settings.word1 < maxLoops) {
            loops_.push_back(std::make_unique<OnlineLoop>(loop));
        } else {
            Log::instance().print(0, L"OnlineBoard: loop %u beyond the board's records", loop.settings.word1);
        }
    }
}

OnlineBoard::~OnlineBoard()
{
    // The thread uses the members of this object, so it must have ended before they are destroyed.
    // It notices the cleared flag between passes or within one sleep step.
    run_ = false;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void OnlineBoard::addRelayAlarms(DataBuffer* buffer, bool binary)
{
    const TreeNode* node = buffer->getNode();
    if (node == nullptr || !canDriveRelays(buffer->dataType()) || node->hasRelayAlarms == 0) {
        return;
    }
    const RelayAlarmList& alarms = node->relayAlarms;
    // Without a single limit set there is nothing an alarm could compare with.
    if (std::all_of(alarms.limits.limits.begin(), alarms.limits.limits.end(), isNoValue)) {
        return;
    }
    for (const RelayAssignment& assignment : alarms.assignments) {
        // An assignment is passed over when its relay is not among the configured ones or when it
        // selects no zone. Relays still without alarms are dropped by prepare(), so buffers have
        // to be added before it.
        auto relay = std::find_if(relays_.begin(), relays_.end(), [&](const auto& r) { return r->number() == assignment.relay; });
        const bool anyZone = std::any_of(assignment.zones.begin(), assignment.zones.end(), [](uint8_t z) { return z != 0; });
        if (relay == relays_.end() || !anyZone) {
            continue;
        }
        if (binary) {
            (*relay)->addAlarm(std::make_unique<OnlineRelayAlarmBinary>(buffer, alarms.limits, assignment));
        } else {
            (*relay)->addAlarm(std::make_unique<OnlineRelayAlarmStatic>(buffer, alarms.limits, assignment));
        }
    }
}

void OnlineBoard::addBinaryChannel(DataBuffer* buffer, int32_t& status)
{
    addRelayAlarms(buffer, true);
    MeasParams params = buffer->nodeParams();
    MeasCheckContext context;
    if (!params.validate(&context, &measLimits())) {
        status = 2;
        return;
    }
    Channel channel;
    channel.buffer = buffer;
    const auto* binary = params.params<BinaryParams>();
    // Channel 3 gives mask 8. The 0x1F keeps the shift within 0 to 31, as a wider one would be
    // undefined; without binary parameters channel 0 is taken.
    channel.mask = 1u << ((binary != nullptr ? binary->channel : 0) & 0x1F);
    channel.header.clear();
    channel.header.nodeId = buffer->getNode() != nullptr ? buffer->getNode()->id : 0;
    channel.header.speedUnit = hertzUnit;
    channel.header.dataLength = 1;
    channel.header.dataSize = 1;
    {
        std::lock_guard guard(*buffer);
        buffer->reset();
    }
    channels_.push_back(channel);
    status = 0;
}

void OnlineBoard::addValueBuffer(DataBuffer* buffer)
{
    addRelayAlarms(buffer, false);
    const uint32_t id = buffer->getNode() != nullptr ? buffer->getNode()->id : 0;
    for (auto& loop : loops_) {
        if (loop->measurementId() == id) {
            loop->bind(buffer);
        }
    }
}

void OnlineBoard::prepare(OnlineCellProvider* cells)
{
    // The lists are changed before pollLock_ is taken, so this belongs before start(), while no
    // thread walks through them.
    std::erase_if(relays_, [](const auto& relay) { return !relay->hasAlarms(); });
    std::erase_if(loops_, [](const auto& loop) { return !loop->enabled() || !loop->hasBuffer(); });
    for (Channel& channel : channels_) {
        if (cells != nullptr && channel.buffer->limitChecker == nullptr) {
            channel.cell = cells->createCell(channel.buffer);
        }
    }
    std::lock_guard guard(pollLock_);
    relayCount_ = 0;
    for (const auto& relay : relays_) {
        // The count is the highest number plus one, not the number of relays: relays 2 and 5 give
        // 6, and records 0, 1, 3 and 4 stay marked as not present.
        relayCount_ = std::max(relayCount_, static_cast<int32_t>(relay->number()) + 1);
    }
    loopCount_ = 0;
    for (const auto& loop : loops_) {
        loopCount_ = std::max(loopCount_, static_cast<int32_t>(loop->index()) + 1);
    }
    moduleCount_ = 1;
    forced_ = true;
}

bool OnlineBoard::start()
{
    // A thread that has finished stays joinable until it is joined, so a second call starts
    // nothing, even after requestStop().
    if (thread_.joinable()) {
        return true;
    }
    // Set before the thread exists, because its loop tests the flag; it is taken back if the
    // thread cannot be created.
    run_ = true;
    try {
        thread_ = std::thread([this] { threadMain(); });
    } catch (const std::system_error&) {
        run_ = false;
        return false;
    }
    return true;
}

void OnlineBoard::setTime(FILETIME time)
{
    // Separate from pollLock_, so the caller does not have to wait for the serial traffic of a
    // poll.
    std::lock_guard guard(timeLock_);
    time_ = time;
}

void OnlineBoard::sleepWhileRunning(std::chrono::milliseconds total)
{
    constexpr auto step = std::chrono::milliseconds(100);
    // Sleeps in short steps so that a stop request is noticed within about 100 ms; 250 ms becomes
    // 100, 100 and 50.
    for (auto slept = std::chrono::milliseconds(0); slept < total && run_; slept += step) {
        std::this_thread::sleep_for(std::min(step, total - slept));
    }
}

void OnlineBoard::threadMain()
{
    running_ = true;
    const FILETIME now = fileTimeNow();
    StoreTrigger::instance().setTimeRangeNaming(false);
    StoreTrigger::instance().start(now);
    {
        std::lock_guard guard(pollLock_);
        // A new run lets go of every latched alarm.
        resetOutputs(false);
    }
    // Only this first attempt logs a failure; the retries below stay silent, or an absent board
    // would add an entry every time.
    connect(true);
    while (run_) {
        {
            std::lock_guard guard(pollLock_);
            pollInputs();
            const auto tick = OnlineRelay::Clock::now();
            // Taken after pollInputs(), which may have closed the link; relays and loops send
            // nothing in such a pass.
            const bool open = link_.isOpen();
            const RecordStatus port = portStatus();
            auto sendToBoard = [this](const std::string& command) { return send(command); };
            for (auto& relay : relays_) {
                if (static_cast<int32_t>(relay->number()) >= relayCount_) {
                    continue;
                }
                if (open) {
                    relay->update(tick, sendToBoard);
                }
                relayStatus_[relay->number()] = port;
                relayStates_[relay->number()] = relay->state();
            }
            for (auto& loop : loops_) {
                if (static_cast<int32_t>(loop->index()) >= loopCount_) {
                    continue;
                }
                if (open) {
                    loop->update(sendToBoard);
                }
                loopStatus_[loop->index()] = port;
                // The link is asked again because a command sent in this pass may have closed it;
                // a loop on a closed link reports 0.
                loopCurrents_[loop->index()] = link_.isOpen() ? loop->current() : 0.0;
            }
        }
        if (link_.isOpen()) {
            sleepWhileRunning(pollInterval);
            continue;
        }
        {
            std::lock_guard guard(pollLock_);
            // The outputs must be sent afresh once the link is back, but latched alarms survive,
            // unlike at the start of a run.
            resetOutputs(true);
        }
        sleepWhileRunning(reconnectInterval);
        if (run_) {
            connect(false);
        }
    }
    // Switches the board's watchdog off, which would otherwise drop the kept outputs once the
    // polling ends.
    if (config_.settings.keepVals && link_.isOpen()) {
        link_.transact("WDT:0;", 6, true);
    }
    link_.close();
    running_ = false;
}

bool OnlineBoard::connect(bool logFailure)
{
    const std::string device = config_.device.empty() ? ComPortLink::devicePath(config_.port) : config_.device;
    if (!link_.open(L"ONLINE BOARD", config_.port, device, config_.baudRate, true, logFailure)) {
        return false;
    }
    const char* hello = config_.settings.keepVals ? "RDY;" : "INIT;";
    link_.transact(hello, std::strlen(hello), true);
    // The watchdog time goes out in hexadecimal: 30 is sent as "WDT:1E;".
    const std::string watchdog = printfText("WDT:%X;", config_.settings.wdt);
    link_.transact(watchdog.data(), watchdog.size(), true);
    return link_.isOpen();
}

void OnlineBoard::pollInputs()
{
    // Cleared first, so that a failed poll reports zeros instead of the inputs of an earlier one.
    inputBits_ = 0;
    resetWord_ = 0;
    if (!link_.isOpen()) {
        moduleStatus_ = portStatus();
        return;
    }
    static constexpr char command[] = "TBI;";
    uint32_t inputs = 0;
    uint32_t resetWord = 0;
    if (link_.transact(command, 4, false)) {
        if (parseInputAnswer(link_.answer(), inputs, resetWord)) {
            if (resetWord != 0) {
                // The board was reset and forgot its outputs: all are sent again.
                resetOutputs(true);
            }
            FILETIME time;
            {
                std::lock_guard guard(timeLock_);
                time = time_;
            }
            if (StoreTrigger::instance().enabled()) {
                StoreTrigger::instance().tick(time);
            }
            // The channels see the low 16 bits only, while the status keeps the whole input word.
            refreshChannels(inputs & 0xFFFF);
            // Cleared only after a valid answer, so a forced refresh outlasts failed polls.
            forced_ = false;
            inputBits_ = inputs;
            resetWord_ = resetWord;
        } else {
            link_.rejectAnswer(command, 4);
            // Closing the link after an unreadable answer sends threadMain() down its reconnect
            // path.
            link_.close();
        }
    }
    moduleStatus_ = portStatus();
}

void OnlineBoard::refreshChannels(uint32_t inputs)
{
    FILETIME time;
    {
        std::lock_guard guard(timeLock_);
        time = time_;
    }
    for (Channel& channel : channels_) {
        // Buffers with a limit checker get a result at every poll, the others only when a refresh
        // was forced.
        if (!forced_ && channel.buffer->limitChecker == nullptr) {
            continue;
        }
        channel.header.timeStamp = time;
        channel.header.acquisitionTime = time;
        // With inputs 0x0A, channel 3 (mask 8) reads 1 and channel 2 (mask 4) reads 0.
        const uint8_t value = (inputs & channel.mask) != 0 ? 1 : 0;
        {
            // Value and header are stored under one lock, so nobody holding it sees a new value
            // with an old time.
            std::lock_guard guard(*channel.buffer);
            if (auto* binary = dynamic_cast<DataBufferBinary*>(channel.buffer)) {
                binary->value = value;
            }
            channel.buffer->storeResult(channel.header, true);
        }
        if (channel.cell != nullptr) {
            channel.cell->save();
            channel.state = value;
        }
    }
}

// Callers hold pollLock_, since relays and loops are changed here.
void OnlineBoard::resetOutputs(bool keepLatched)
{
    for (auto& relay : relays_) {
        relay->reset(keepLatched);
    }
    for (auto& loop : loops_) {
        loop->forget();
    }
}

bool OnlineBoard::send(const std::string& command) { return link_.sendCommand(command.data(), command.size(), true); }

OnlineBoard::RecordStatus OnlineBoard::portStatus() const
{
    return { link_.isOpen() ? link_.state() : static_cast<int32_t>(ComPortLink::ConnectionError), link_.deviceError() };
}

std::array<uint8_t, OnlineBoard::statusBytes> OnlineBoard::status() const
{
    std::array<uint8_t, statusBytes> bytes {};
    // May wait for a poll in progress to finish, serial traffic included.
    std::lock_guard guard(pollLock_);
    putI32(&bytes[4], relayCount_);
    putI32(&bytes[8], loopCount_);
    putI32(&bytes[12], moduleCount_);
    for (size_t i = 0; i < maxRelays; ++i) {
        uint8_t* record = &bytes[relaysAt + i * relayRecordBytes];
        // Records from the count upward keep their zeros, which read as not present.
        if (static_cast<int32_t>(i) < relayCount_) {
            putI32(record, relayStatus_[i].kind);
            putI32(record + 4, relayStatus_[i].error);
            putI32(record + 8, relayStates_[i]);
        }
    }
    for (size_t i = 0; i < maxLoops; ++i) {
        uint8_t* record = &bytes[loopsAt + i * loopRecordBytes];
        if (static_cast<int32_t>(i) < loopCount_) {
            putI32(record, loopStatus_[i].kind);
            putI32(record + 4, loopStatus_[i].error);
            std::memcpy(record + 8, &loopCurrents_[i], 8);
        }
    }
    // There is room for eight modules, but only the first is filled, and not before prepare() has
    // set the count.
    if (moduleCount_ > 0) {
        uint8_t* record = &bytes[modulesAt];
        putI32(record, moduleStatus_.kind);
        putI32(record + 4, moduleStatus_.error);
        putI32(record + 8, static_cast<int32_t>(inputBits_));
        putI32(record + 12, static_cast<int32_t>(resetWord_));
    }
    return bytes;
}

} // namespace k6200
