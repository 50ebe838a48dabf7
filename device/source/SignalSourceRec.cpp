/*
 * Passes the blocks of a stored record through a ring to the measuring loop. attach() takes over
 * the record's format, startReading() opens the player and starts the reader, and readBlock()
 * fills the ring ahead of the consumer. getBlock() hands the blocks out and moves the play
 * position. A read failure travels from the reader to getBlock() in an atomic code, so that it is
 * reported on the consumer's side.
 */
#include "device/source/SignalSourceRec.h"

#include "core/stream/InterfaceError.h"
#include "core/util/FrequencyRange.h"
#include "platform/FsPath.h"

namespace {

// Unit status errors of record replay.
constexpr int ErrorNoPlayer = 1;
constexpr int ErrorDataNotOpened = 10;
constexpr int ErrorDataNotRead = 11;
// As the measuring loop reports a damaged block head.
constexpr int ErrorBlockHead = 17;

} // namespace

SignalSourceRec::SignalSourceRec(k6200::RecordPlayer* player)
    : player_(player)
{
}

SignalSourceRec::~SignalSourceRec()
{
    stopReading();
    if (player_ != nullptr) {
        player_->stopReading();
    }
}

bool SignalSourceRec::isHeadFirst() const
{
    return player_ != nullptr && player_->isHeadFirst();
}

std::wstring SignalSourceRec::name() const
{
    std::wstring dataPath;
    if (player_ == nullptr || !player_->getDataPath(dataPath)) {
        return {};
    }
    // The record is named after the folder that holds its data: a path ending in "Run7/data" gives
    // "Run7".
    return platform::widePath(platform::fsPath(dataPath).parent_path().filename());
}

FILETIME SignalSourceRec::getStartTime()
{
    return player_ != nullptr ? player_->getBlockTime(player_->getPosition()) : fileTimeNow();
}

bool SignalSourceRec::hasAcChannel(int channel) const
{
    return format_.isAcEnabled(channel) != 0;
}

bool SignalSourceRec::hasDcChannel(int channel) const
{
    return format_.isDcEnabled(channel) != 0;
}

bool SignalSourceRec::hasSpeedChannel(int channel) const
{
    return format_.isTachoEnabled(channel) != 0;
}

bool SignalSourceRec::canDecimateTo(int32_t rate) const
{
    return k6200::canDecimate(defaultSampleRate(), rate);
}

bool SignalSourceRec::supportsSampleRate(int32_t rate) const
{
    return rate == defaultSampleRate();
}

int32_t SignalSourceRec::defaultSampleRate() const
{
    return static_cast<int32_t>(format_.getSampleRate());
}

bool SignalSourceRec::attach(k6200::MeasuringUnit* unit)
{
    if (!SignalSource::attach(unit) || player_ == nullptr) {
        return false;
    }
    // The channel queries, the rate checks and the ring size all read this format, so attach() has
    // to come before them.
    format_ = player_->getFormat();
    name_ = L"Rec";
    return true;
}

bool SignalSourceRec::connect()
{
    if (player_ == nullptr) {
        reportError(ErrorNoPlayer);
        return false;
    }
    disconnect();
    return true;
}

bool SignalSourceRec::disconnect()
{
    // The reader goes first, since readBlock() calls the player from its thread.
    stopReading();
    if (player_ != nullptr) {
        player_->stopReading();
    }
    return true;
}

bool SignalSourceRec::setSignalSettings(const SignalSettings& settings)
{
    pendingSettings_ = settings;
    if (!canDecimateTo(settings.sampleRate())) {
        return false;
    }
    // Only channels that are asked for must exist in the record; further recorded channels do no
    // harm. The format itself stays as recorded, because the blocks are replayed in their stored
    // layout.
    for (int c = 0; c < 4; ++c) {
        if ((settings.acChannel(c) && !hasAcChannel(c)) || (settings.dcChannel(c) && !hasDcChannel(c))) {
            return false;
        }
    }
    return !settings.speedChannel() || hasSpeedChannel(0);
}

bool SignalSourceRec::startReading(int32_t preBlocks)
{
    stopReading();
    // Cleared between the old reader's end and the new one's start, so a failure of the previous
    // run is not reported in this one.
    readFailure_ = 0;
    if (player_ == nullptr) {
        return false;
    }
    player_->stopReading();
    // The ring holds blocks of the header's size, which only a "data" file holding one bears out.
    if (player_->getBlockCount() == 0 || !player_->startReading(preBlocks)) {
        reportError(ErrorDataNotOpened);
        return false;
    }
    const uint32_t blockSize = format_.getBlockSize();
    allocRing(blockSize, 15 * blockSize, 0, 0);
    return startReaderThread();
}

bool SignalSourceRec::stopTransfer()
{
    running_ = false;
    stopRequested_ = true;
    return true;
}

bool SignalSourceRec::getBlock(const uint8_t*& block, uint32_t& length)
{
    if (!getBlockFromRing(block, length)) {
        // Told only now that every block before the failure was taken: the loop clears the unit's
        // error with every block it processes.
        if (const int failure = readFailure_.exchange(0); failure != 0) {
            // The exchange above has taken the code out, so a failure is reported once, however
            // often the loop asks again.
            reportError(failure);
        }
        return false;
    }
    // The reader may be several blocks ahead, so the position is moved here, per block taken, and
    // getStartTime() follows the consumer. The player needs no null check: without one,
    // startReading() fails before a ring is filled.
    player_->advance();
    return true;
}

bool SignalSourceRec::readBlock(uint8_t* buffer, uint32_t length)
{
    if (player_->readBlock(buffer, length)) {
        return true;
    }
    // In a loop, any failed read leads to a rewind and one more attempt. If that fails too, the
    // run ends as an error below instead of rewinding forever.
    if (loopPlayback) {
        player_->rewind();
        if (player_->readBlock(buffer, length)) {
            return true;
        }
    } else if (player_->readEnd() == InterfaceError::Eof) {
        // Reaching the end is the normal finish without a loop, so no failure code is set.
        endOfData_ = true;
        return false;
    }
    // The record cannot be read on: the run ends with what was measured, and with the reason.
    readError_ = true;
    // Corrupted data gives 17 and any other cause 11, including an end of data met straight after
    // a rewind.
    readFailure_ = player_->readEnd() == InterfaceError::CorruptedData ? ErrorBlockHead : ErrorDataNotRead;
    return false;
}
