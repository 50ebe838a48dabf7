/*
 * Drives one USB measuring unit through the FTDI driver, from opening it by serial number to
 * streaming its data into the block ring. A run goes through connect, setSignalSettings, setup and
 * startReading; the reader thread then sends the start command, fills ring blocks and finally
 * stops the unit. Commands and answers pass through send and receive, which leave the last driver
 * status in ftStatus_. Set-up must come before reading because the ring thresholds are computed
 * from format_. Clearing running_ ends the stream and also keeps the read it interrupts from being
 * reported as an error.
 */
#include "device/usb/SignalSourceHw.h"

#include <chrono>
#include <thread>

#include "core/log/Log.h"
#include "device/DeviceOpenLock.h"
#include "device/ftdi/FtdiStatus.h"
#include "device/usb/SystemTick.h"
#include "platform/WideText.h"

namespace {

constexpr uint32_t CommandTimeoutMs = 1000;
constexpr uint32_t DrainReadTimeoutMs = 500;
constexpr uint32_t DrainAfterStopMs = 5000;
constexpr uint32_t ResumeSettleMs = 5000;
constexpr uint32_t ConfigWritePauseMs = 2000;
// The latency timer decides how long the USB chip holds a partly filled packet before sending it.
// Short answers need a small value to arrive promptly; the continuous stream gets a large one so
// that packets fill up.
constexpr uint8_t CommandLatencyMs = 2;
constexpr uint8_t StreamLatencyMs = 100;
constexpr int SetupAttempts = 3;

void sleepMs(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::wstring unitLogName(int32_t unit)
{
    return printfText(std::wstring_view(L"Orv_%d"), unit);
}

} // namespace

SignalSourceHw::SignalSourceHw(FtdiDriver& driver, const UsbUnitTable& units, HwSourceSettings settings)
    : driver_(driver)
    , units_(units)
    , settings_(std::move(settings))
{
}

SignalSourceHw::~SignalSourceHw()
{
    // Done here and not left to the base class, because the reader thread runs overrides of this
    // class and uses device_, which must both still exist when it ends.
    disconnect();
}

bool SignalSourceHw::attach(k6200::MeasuringUnit* unit)
{
    if (!SignalSource::attach(unit)) {
        return false;
    }
    // The unit number doubles as the index into the probe's unit table, so connect fails its range
    // test until a unit has been attached or an index set in another way.
    unitIndex_ = unit->unitNumber;
    name_ = unitLogName(unitIndex_);
    return true;
}

bool SignalSourceHw::connect()
{
    disconnect();
    if (unitIndex_ < 0 || unitIndex_ >= UsbUnitTable::Size) {
        Log::instance().print(0, L"ftdi connection index ERROR (%d)", unitIndex_);
        return false;
    }
    Log::instance().print(0, L"Device %d: connecting...", unitIndex_);
    const UsbUnitTable::Entry entry = units_.entry(unitIndex_);
    if (!entry.present) {
        Log::instance().print(0, L"ftdi connection used ERROR");
        return false;
    }
    return connectBySerial(entry.serialNumber);
}

bool SignalSourceHw::unitMissing() const
{
    // The range test comes first so that the table is not asked for an entry outside its bounds.
    return unitIndex_ < 0 || unitIndex_ >= UsbUnitTable::Size || !units_.entry(unitIndex_).present
        || !driver_.isLoaded();
}

bool SignalSourceHw::disconnect()
{
    closeDevice();
    return true;
}

bool SignalSourceHw::connectBySerial(const std::string& serial)
{
    if (!driver_.isLoaded()) {
        return false;
    }
    // Needed for direct callers; after connect it finds nothing left to close.
    closeDevice();
    if (name_.empty()) {
        name_ = platform::fromUtf8(serial);
    }
    Log::instance().print(0, L"%s: connecting...", name_);
    {
        // The lock is shared beyond this object and covers only the open call; closeDevice takes
        // the same one around closing. It is released before the parameters are set, so slow steps
        // do not hold up other openings.
        std::lock_guard guard(deviceOpenLock());
        ftStatus_ = driver_.open(serial, FtdiDriver::OpenBy::SerialNumber, device_);
    }
    if (ftStatus_ != FtOk) {
        Log::instance().print(0, L"%s: connect ERROR Cannot Open (Status = %d)", name_, ftStatus_);
        device_.reset();
        return false;
    }
    if (device_ == nullptr) {
        Log::instance().print(0, L"%s: connect ERROR (Handle)", name_);
        return false;
    }
    Log::instance().print(0, L"%s: connect OK (handle = %p)", name_, static_cast<const void*>(device_.get()));

    ftStatus_ = device_->setTimeouts(CommandTimeoutMs, CommandTimeoutMs);
    // failure follows the last step tried: each later step runs only if the one before succeeded,
    // and replaces the text. The shared check below can then log the right call, and it closes the
    // device so that a half-configured one is not left open.
    const wchar_t* failure = L"%s: connect ERROR FT_SetTimeouts = %d";
    if (ftStatus_ == FtOk) {
        ftStatus_ = device_->setUsbParameters(32768, 4096);
        failure = L"%s: connect ERROR FT_SetUSBParameters = %d";
    }
    if (ftStatus_ == FtOk) {
        ftStatus_ = device_->setLatencyTimer(CommandLatencyMs);
        failure = L"%s: connect ERROR FT_SetLatencyTimer = %d";
    }
    if (ftStatus_ != FtOk) {
        Log::instance().print(0, failure, name_, ftStatus_);
        closeDevice();
        return false;
    }
    return true;
}

void SignalSourceHw::closeDevice()
{
    // The reader must have ended before the handle is released, since it reads through device_
    // without a lock. With no device open the rest is skipped, so repeated calls do no harm.
    stopReading();
    if (device_ != nullptr) {
        Log::instance().print(
            0, L"%s: disconnect - FT_CLOSE (handle = %p)...", name_, static_cast<const void*>(device_.get()));
        {
            std::lock_guard guard(deviceOpenLock());
            device_->close();
            device_.reset();
        }
        Log::instance().print(0, L"%s: disconnect - FT_CLOSE OK", name_);
    }
}

bool SignalSourceHw::setSignalSettings(const SignalSettings& settings)
{
    // The request is kept unchanged for setup, which derives the real rate and channels from it
    // each time. The copy in format_ is provisional: a request for 48000 Hz stands there until
    // setup replaces it with 65536 Hz.
    pendingSettings_ = settings;
    settings.copyTo(format_.settings);
    return true;
}

bool SignalSourceHw::setup()
{
    DeviceCommand command {};
    // This already changes format_, before the unit has agreed. If the exchange fails, the new
    // rate and channels stay there, while the calibration factors and channel map are still those
    // from before.
    buildSetupCommand(pendingSettings_, unit_, settings_.setup, format_, command);
    DeviceCommand answer {};
    if (!exchangeSetup(command, answer)) {
        return false;
    }
    supplySwitchedOn_ = applySetupAnswer(answer.data(), format_);
    return true;
}

bool SignalSourceHw::startReading(int32_t)
{
    stopReading();
    const uint32_t samplesPerBlock = format_.getSamplesPerBlock();
    // Whole blocks per second, rounded down; the one added below makes the threshold cover at
    // least a second. At 65536 Hz with 1024 samples per block this is 64, so the thresholds are 65
    // and 130 blocks. The zero test avoids a division by zero on a format without samples.
    const uint32_t blocksPerSecond = samplesPerBlock > 0 ? format_.getSampleRate() / samplesPerBlock : 0;
    const uint32_t threshold = format_.getBlockSize() * (blocksPerSecond + 1);
    allocRing(ReadLength, RingBytes, threshold, 2 * threshold);
    return startReaderThread();
}

bool SignalSourceHw::stopTransfer()
{
    // Only lowers the flag and does not wait. The reader notices it after its current read, and
    // the stop command goes out later from onReadingStop.
    running_ = false;
    Log::instance().print(0, L"%s: stop transfer", name_);
    return true;
}

bool SignalSourceHw::getBlock(const uint8_t*& block, uint32_t& length)
{
    return getBlockFromRing(block, length);
}

bool SignalSourceHw::send(const uint8_t* bytes, uint32_t count, bool quiet)
{
    uint32_t written = 0;
    // A missing device is turned into an invalid-handle status, so callers get an ordinary failure
    // with a log line. A partial write fails too, as the unit could not use a cut packet. The
    // quiet flag silences successes only.
    ftStatus_ = device_ != nullptr ? device_->write(bytes, count, written) : uint32_t(FtInvalidHandle);
    if (ftStatus_ != FtOk || written != count) {
        Log::instance().printHex(
            0, bytes, count, L"%s: send command ERROR (status=%d, %d sent)", name_, ftStatus_, written);
        return false;
    }
    if (!quiet) {
        Log::instance().printHex(0, bytes, count, L"%s: send command OK", name_);
    }
    return true;
}

bool SignalSourceHw::receive(uint8_t* buffer, uint32_t count, bool quiet)
{
    uint32_t received = 0;
    ftStatus_ = device_ != nullptr ? device_->read(buffer, count, received) : uint32_t(FtInvalidHandle);
    if (ftStatus_ != FtOk) {
        Log::instance().print(0, L"%s: receive response ERROR (Status = %d)", name_, ftStatus_);
        return false;
    }
    // A driver read that times out still reports success, only with fewer bytes, so the count
    // needs its own test.
    if (received != count) {
        Log::instance().print(0, L"%s: receive response ERROR (Received = %d)", name_, received);
        return false;
    }
    if (!quiet) {
        Log::instance().printHex(0, buffer, count, L"%s: receive response OK", name_);
    }
    return true;
}

bool SignalSourceHw::sendCommand(const uint8_t* bytes, uint32_t count)
{
    return send(bytes, count, false);
}

bool SignalSourceHw::sendCommandQuiet(const uint8_t* bytes, uint32_t count)
{
    return send(bytes, count, true);
}

bool SignalSourceHw::receiveAnswer(uint8_t* buffer, uint32_t count)
{
    return receive(buffer, count, false);
}

bool SignalSourceHw::receiveAnswerQuiet(uint8_t* buffer, uint32_t count)
{
    return receive(buffer, count, true);
}

bool SignalSourceHw::checkAnswer(uint8_t command, const uint8_t* answer, uint32_t length)
{
    // The scope operator picks the free function; without it the name would resolve to this
    // member. The member adds only the log line for each kind of failure.
    switch (::checkAnswer(command, answer, length)) {
    case AnswerCheck::Ok:
        return true;
    case AnswerCheck::BadLength:
        Log::instance().print(0, L"%s: error response len", name_);
        break;
    case AnswerCheck::BadXor:
        Log::instance().print(0, L"%s: error response xor", name_);
        break;
    case AnswerCheck::WrongCommand:
        Log::instance().print(0, L"%s: error response", name_);
        break;
    }
    return false;
}

void SignalSourceHw::drainInput(uint32_t milliseconds)
{
    if (device_ == nullptr) {
        return;
    }
    // The shorter read timeout lets the drain finish about half a second after the unit falls
    // silent. The command timeouts must be restored at the end, or later answers would get only
    // that half second.
    device_->setTimeouts(DrainReadTimeoutMs, CommandTimeoutMs);
    const auto start = std::chrono::steady_clock::now();
    uint8_t chunk[UnitCommand::Size];
    for (;;) {
        uint32_t received = 0;
        if (device_->read(chunk, sizeof chunk, received) != FtOk || received == 0) {
            break;
        }
        // Tested between reads, so the limit can be overrun by one read: a 5000 ms drain may last
        // up to about 5500 ms. It matters only while the unit keeps sending; otherwise an empty
        // read ends the loop first.
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(milliseconds)) {
            break;
        }
    }
    device_->setTimeouts(CommandTimeoutMs, CommandTimeoutMs);
}

bool SignalSourceHw::sendStart()
{
    const DeviceCommand command = startCommand();
    return sendCommand(command.data(), UnitCommand::Size);
}

bool SignalSourceHw::sendStop()
{
    const DeviceCommand command = plainCommand(UnitCommand::Stop);
    const bool sent = sendCommand(command.data(), UnitCommand::Size);
    // Runs even when sending failed. Stream bytes still on their way would otherwise be taken for
    // the answer to the next command. The result tells only whether the command was sent, not
    // whether the unit fell silent.
    drainInput(DrainAfterStopMs);
    return sent;
}

bool SignalSourceHw::sendReset()
{
    const DeviceCommand command = plainCommand(UnitCommand::Reset);
    const bool sent = sendCommand(command.data(), UnitCommand::Size);
    drainInput(DrainAfterStopMs);
    return sent;
}

bool SignalSourceHw::queryStatus(bool& running)
{
    // The return value says whether the query worked, running what it found. It is cleared first,
    // so a failed query leaves false there, which does not prove that the unit is idle.
    running = false;
    const DeviceCommand command = plainCommand(UnitCommand::Status);
    DeviceCommand answer {};
    if (!sendCommand(command.data(), UnitCommand::Size) || !receiveAnswer(answer.data(), UnitCommand::Size)
        || !checkAnswer(UnitCommand::Status, answer.data(), UnitCommand::Size)) {
        return false;
    }
    running = statusSaysStreaming(answer.data());
    return true;
}

void SignalSourceHw::waitAfterResume()
{
    // Unsigned subtraction keeps the difference right when a 32-bit tick counter wraps. With 1200
    // ms gone since the resume, the call sleeps for the remaining 3800 ms.
    const uint32_t sinceResume = systemTickCount() - lastResumeTick().load();
    if (sinceResume < ResumeSettleMs) {
        sleepMs(ResumeSettleMs - sinceResume);
    }
}

bool SignalSourceHw::exchangeSetup(DeviceCommand& command, DeviceCommand& answer)
{
    waitAfterResume();
    // Sealed once, since every attempt sends the same bytes. With n = 61 the check byte takes the
    // last place of the packet, so the caller must have finished the payload by now.
    sealCommand(command, UnitCommand::Setup, 61);
    int failure = 0;
    for (int attempt = 1; attempt <= SetupAttempts; ++attempt) {
        if (!sendCommand(command.data(), UnitCommand::Size)) {
            failure = SetupNotSent;
        } else if (!receiveAnswer(answer.data(), UnitCommand::Size)) {
            failure = SetupNotReceived;
        } else {
            const SetupAnswerCheck check = checkSetupAnswer(answer.data());
            if (check == SetupAnswerCheck::Ok) {
                setupAnswerToHostOrder(answer);
                return true;
            }
            // Each failed attempt overwrites the code, so the log and the unit status show the
            // cause of the last one. Failures that a later attempt makes good are not passed to
            // reportError.
            failure = check == SetupAnswerCheck::NotAnEcho ? SetupNotAnEcho : SetupChecksum;
        }
        if (attempt < SetupAttempts) {
            // A unit still streaming from an earlier run would keep mixing data into the answers,
            // so it is reset before the next try. A failed query is passed over and the attempt
            // repeated anyway. After the last attempt this step is skipped.
            bool streaming = false;
            if (queryStatus(streaming) && streaming) {
                sendReset();
            }
            sleepMs(10);
        }
    }
    switch (failure) {
    case SetupNotSent:
        Log::instance().print(0, L"%s: cmd setup ERROR (not sent)", name_);
        break;
    case SetupNotReceived:
        Log::instance().print(0, L"%s: cmd setup ERROR (not received)", name_);
        break;
    case SetupNotAnEcho:
        Log::instance().print(0, L"%s: cmd setup ERROR (answer)", name_);
        break;
    default:
        Log::instance().print(0, L"%s: cmd setup ERROR (chsum)", name_);
        break;
    }
    reportError(failure);
    return false;
}

bool SignalSourceHw::onReadingStart()
{
    ftStatus_ = device_ != nullptr ? device_->setLatencyTimer(StreamLatencyMs) : uint32_t(FtInvalidHandle);
    if (ftStatus_ != FtOk) {
        Log::instance().print(0, L"%s: OnReadingStart ERROR FT_SetLatencyTimer = %d", name_, ftStatus_);
        return false;
    }
    if (!sendStart()) {
        Log::instance().print(0, L"%s: cmd start ERROR", name_);
        reportError(StartNotSent);
        return false;
    }
    uint8_t head[UnitCommand::StreamHeadSize];
    // The head must be taken off the stream before readerLoop starts, or every ring block would
    // begin 16 bytes too early. Reading it through readStream also gives it the same error
    // handling as the data.
    if (!readStream(head, sizeof head)) {
        return false;
    }
    dumpBytes(head, sizeof head);
    return true;
}

// A reading error counts only while reading is wanted: one caused by a stop is silent.
bool SignalSourceHw::readStream(uint8_t* buffer, uint32_t count)
{
    uint32_t received = 0;
    ftStatus_ = device_->read(buffer, count, received);
    // Only a full count is a success: a short read would leave the rest of a ring block unfilled
    // and shift the data that follows.
    if (ftStatus_ == FtOk && received == count) {
        return true;
    }
    if (running_) {
        readError_ = true;
        if (ftStatus_ != FtOk) {
            Log::instance().print(0, L"%s: reading ERROR (status = %d)", name_, ftStatus_);
        } else {
            Log::instance().print(0, L"%s: reading ERROR (dwReturned = %d)", name_, received);
        }
        reportError(ReadingError);
    }
    // Cleared after the test above, which needs the old value to tell a real error from a
    // requested stop. It ends the reading in both cases.
    running_ = false;
    return false;
}

void SignalSourceHw::readerLoop()
{
    while (running_) {
        // Data goes straight into the ring's write block and is committed only once complete, so a
        // failed read leaves no partial block to be fetched. A refused commit ends the loop as
        // well.
        if (!readStream(writeBlock(), blockLength_) || !commitBlock()) {
            break;
        }
    }
}

bool SignalSourceHw::onReadingStop()
{
    // Goes back to the short latency before commands are exchanged again. A failure is only
    // logged, because the unit must be told to stop regardless.
    ftStatus_ = device_->setLatencyTimer(CommandLatencyMs);
    if (ftStatus_ != FtOk) {
        Log::instance().print(0, L"%s: OnReadingStop ERROR FT_SetLatencyTimer = %d", name_, ftStatus_);
    }
    // This order matters: the stop drains the remaining stream, and only then can the set-up
    // exchange in setModuleChannels read a proper answer.
    sendStop();
    if (unit_ != nullptr) {
        setModuleChannels(unit_);
    }
    return true;
}

// Data would be lost from here on: the run ends with a reading error instead of going on with a
// gap in the stream.
bool SignalSourceHw::onInputBufferFull()
{
    Log::instance().print(0, L"%s: input buffer full", name_);
    readError_ = true;
    reportError(ReadingError);
    return false;
}

// Builds its own minimal set-up packet and does not use buildSetupCommand, so format_ and the
// settings of the run stay untouched. The optional answer receives the reply with its floats in
// host order and is zeroed first, so it holds no old data if nothing arrives.
bool SignalSourceHw::setModuleChannels(const k6200::MeasuringUnit* unit, DeviceCommand* answer)
{
    Log::instance().print(0, L"%s: set moduls channels...", name_);
    if (unit == nullptr) {
        return false;
    }
    DeviceCommand command {};
    DeviceCommand ownAnswer {};
    DeviceCommand& reply = answer != nullptr ? *answer : ownAnswer;
    reply.fill(0);
    for (uint32_t c = 0; c < unit->acChannelsInUse && c < 4; ++c) {
        const k6200::SensorAC* sensor = unit->acSensor(c);
        if (sensor != nullptr && sensor->icp != 0 && settings_.setup.sensorSupplySwitch) {
            // Sets the supply bit and the sampling bit of the channel together: channel 1 adds
            // 0x04 and 0x40, thus 0x44. The bound of four in the loop keeps both shifts inside
            // their half of the byte.
            command[4] |= static_cast<uint8_t>((0x08 >> c) | (0x80 >> c));
        }
    }
    const bool ok = exchangeSetup(command, reply);
    // Sent whether or not the exchange succeeded, which also drains leftover input before the next
    // command.
    sendStop();
    Log::instance().print(0, ok ? L"%s: set moduls channels OK" : L"%s: set moduls channels ERROR", name_);
    return ok;
}

int SignalSourceHw::configureUnitChannels(k6200::MeasuringUnit* unit, DeviceCommand* answer)
{
    if (unit == nullptr) {
        return 0;
    }
    // Sets index and name directly without attach, so unit_ is not changed here and the sensors
    // come from the unit passed in. The result is 1 on success and 0 for a null unit, a failed
    // connection or a failed exchange.
    unitIndex_ = unit->unitNumber;
    name_ = unitLogName(unitIndex_);
    Log::instance().print(0, L"%s: set channels...", name_);
    if (!connect()) {
        Log::instance().print(0, L"%s: set channels not connect", name_);
        return 0;
    }
    const bool ok = setModuleChannels(unit, answer);
    closeDevice();
    return ok ? 1 : 0;
}

bool SignalSourceHw::readConfigBlock(uint8_t* block)
{
    // Always addresses unit 0 and leaves this object pointing at it, whichever unit was selected
    // before. The connection also stays open after a failure past this point, so closing it is up
    // to the caller.
    unitIndex_ = 0;
    name_ = unitLogName(0);
    if (!connect()) {
        return false;
    }
    const DeviceCommand access = configAccessCommand(settings_.configAccessCode);
    DeviceCommand answer {};
    if (!sendCommand(access.data(), UnitCommand::Size) || !receiveAnswer(answer.data(), UnitCommand::Size)
        || answer[0] != answer[1]) {
        return false;
    }
    const DeviceCommand read = configCommand(UnitCommand::ReadConfig);
    // The block arrives as 528 plain bytes without a packet around it, so the buffer must have
    // room for all of them. Its closing XOR byte is not evaluated here.
    return sendCommand(read.data(), UnitCommand::Size) && receiveAnswer(block, UnitCommand::ConfigBlockSize);
}

bool SignalSourceHw::writeConfigBlock(const uint8_t* block)
{
    unitIndex_ = 0;
    name_ = unitLogName(0);
    if (!connect()) {
        return false;
    }
    const DeviceCommand write = configCommand(UnitCommand::WriteConfig);
    // Announces the write; the block follows as plain bytes. It must already be complete with its
    // closing XOR byte, since nothing is computed here.
    if (!sendCommand(write.data(), UnitCommand::Size)) {
        return false;
    }
    // No answer is read during the write, so the two pauses are all that paces it. The call
    // therefore blocks for at least four seconds, and true means that the bytes were sent, not
    // that the unit confirmed them.
    sleepMs(ConfigWritePauseMs);
    if (!sendCommandQuiet(block, UnitCommand::ConfigBlockSize)) {
        return false;
    }
    sleepMs(ConfigWritePauseMs);
    return true;
}

bool SignalSourceHw::startOutput(bool flag, float value)
{
    const DeviceCommand command = setOutputCommand(flag, value);
    return sendCommand(command.data(), UnitCommand::Size);
}

bool SignalSourceHw::setOutputQuiet(bool flag, float value)
{
    // The same packet as startOutput, without a log entry on success, which suits repeated
    // changes. With the flag set the value is ignored; without it, 2.5 selects mode 0x41 and 0
    // selects 0x01.
    const DeviceCommand command = setOutputCommand(flag, value);
    return sendCommandQuiet(command.data(), UnitCommand::Size);
}

bool SignalSourceHw::readOutputValues(uint32_t& value32, uint16_t& value16a, uint16_t& value16b, uint16_t& value16c)
{
    DeviceCommand answer {};
    // On failure the four outputs keep their old values. The packet is decoded without a check of
    // its XOR or command byte.
    if (!receiveAnswerQuiet(answer.data(), UnitCommand::Size)) {
        return false;
    }
    const OutputValues values = ::readOutputValues(answer.data());
    value32 = values.value32;
    value16a = values.value16a;
    value16b = values.value16b;
    value16c = values.value16c;
    return true;
}

bool SignalSourceHw::stopOutput()
{
    const DeviceCommand command = stopOutputCommand();
    if (!sendCommand(command.data(), UnitCommand::Size)) {
        return false;
    }
    // The zero payload ends the status values first; the stop then drains packets still under way.
    // Its result is dropped, so true refers to the first command only.
    sendStop();
    return true;
}
