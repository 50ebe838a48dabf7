/*
 * Plays back the stored blocks of a record and keeps the playing position apart from the place in
 * the file. After open, startReading sets both; then readBlock moves only through the file and
 * advance moves only the position, so a caller needs both. open also detects whether the block
 * head lies before or behind the frames, on which readBlock and findValidBlock rely. The sensor
 * setters change the copy in format_, never the stored header, so that traceScale can convert from
 * one to the other.
 */
#include "core/records/RecordPlayer.h"

#include <algorithm>
#include <vector>

#include "core/log/Log.h"
#include "core/stream/InterfaceError.h"
#include "core/units/DisplayUnits.h"
#include "core/util/CodePageText.h"
#include "frame/BlockHead.h"

namespace k6200 {

namespace {

std::wstring unitText(const Unit& unit)
{
    // A user-defined unit brings the code page its text was written in; other units use the
    // system's.
    return fromMultiByteText(unit.text(), unit.isUser() ? unit.codePage : SystemAnsiCodePage);
}

} // namespace

RecordPlayer::~RecordPlayer()
{
    // The preview streams were attached to this player, so they are stopped before its members go.
    streams_.stop();
}

bool RecordPlayer::open(std::wstring_view root, std::wstring_view name, bool withPreview)
{
    {
        std::lock_guard guard(positionLock_);
        position_ = 0;
        startPosition_ = 0;
    }
    // Makes the first startReading keep position 0 whatever the start mode.
    positionSet_ = true;
    if (ProjectRecorder::open(root, name) != 0) {
        return false;
    }
    format_ = getHeader().format;
    // This is -1 when the record has no complete block.
    lastBlock_ = getBlockCount() - 1;

    // Stays false, meaning the head is behind the frames, when there is no block or the first one
    // cannot be read.
    headFirst_ = false;
    // A "data" file shorter than one block has nothing to detect the layout from.
    const uint32_t blockSize = getBlockSize();
    if (getBlockCount() > 0 && openDataForReading() == 0) {
        std::vector<uint8_t> block(blockSize);
        if (readData(block.data(), blockSize) == 0) {
            headFirst_ = isHeadFirstBlock(block.data(), block.size());
        }
    }
    closeData();

    if (withPreview) {
        openPreview();
    }
    return true;
}

void RecordPlayer::close()
{
    streams_.stop();
    ProjectRecorder::close();
}

bool RecordPlayer::startReading(int64_t blocksBack)
{
    if (openDataForReading() != 0) {
        return false;
    }
    // From here until stopReading, setPosition is ignored.
    positionEditable_ = false;
    int64_t first = 0;
    {
        std::lock_guard guard(positionLock_);
        // A position set since the last start outranks the start mode. In a mode other than the
        // two tested, the position stays where it was.
        if (!positionSet_) {
            if (startMode_ == StartAtBeginning) {
                position_ = 0;
            } else if (startMode_ == StartWhereLastBegan) {
                position_ = startPosition_;
            }
        }
        // A reading never starts on the last block.
        if (position_ >= lastBlock_) {
            position_ = 0;
        }
        // Remembered before stepping back, so a later start from the same place does not drift:
        // position 10 with blocksBack 3 keeps 10 here and reads from 7, while position 2 would
        // read from 0.
        startPosition_ = position_;
        position_ = std::max<int64_t>(position_ - blocksBack, 0);
        first = position_;
    }
    seekDataToBlock(first);
    restartBlockChecks();
    positionSet_ = false;
    return true;
}

void RecordPlayer::restartBlockChecks()
{
    // Counters are single bytes, 0 to 255, so -1 equals none of them and the first block after a
    // seek is not taken for a repeat.
    lastValidStart_ = -1;
    lastCounter_ = -1;
    readEnd_ = InterfaceError::NoError;
}

bool RecordPlayer::readBlock(uint8_t* buffer, uint32_t length)
{
    // For a head behind the frames this is where it begins: with a 50192-byte block and a 16-byte
    // head, offset 50176.
    const size_t headOffset = headFirst_ || length < BlockHead::Size ? 0 : length - BlockHead::Size;
    for (;;) {
        const int64_t start = dataPosition();
        readEnd_ = readData(buffer, length);
        if (readEnd_ != InterfaceError::NoError) {
            return false;
        }
        const uint8_t* head = buffer + headOffset;
        if (length >= BlockHead::Size && isFrameHeadValid(head)) {
            const int32_t counter = head[BlockHead::CounterOffset];
            // Only a repeat of the block directly before is passed over. A counter that comes
            // round again later is accepted, and gaps in the counting are not checked here.
            const bool repeated = counter == lastCounter_;
            lastValidStart_ = start;
            lastCounter_ = counter;
            if (!repeated) {
                return true;
            }
            Log::instance().print(0, L"Record %s: block at byte %d repeats counter %d, passed over", name, start, counter);
            continue;
        }
        // From just after the last valid block: where bytes were lost, the next block began before
        // the place where it was expected.
        const int64_t next = findValidBlock((lastValidStart_ >= 0 ? lastValidStart_ : start) + 1, length);
        if (next < 0) {
            Log::instance().print(
                0, L"Record %s: block head damaged at byte %d, no valid block follows: the record ends there", name, start);
            readEnd_ = InterfaceError::CorruptedData;
            return false;
        }
        Log::instance().print(0, L"Record %s: block head damaged at byte %d, reading goes on at byte %d", name, start, next);
        // The search has moved the file position, so it is set to the block found. The loop then
        // reads that block whole and still compares its counter with the last one.
        seekData(next);
    }
}

// Returns the byte where the first complete block with a valid head begins, at or after from, or
// -1 when there is none or a read fails. Candidates are tried at every byte, not just at multiples
// of the block length, because lost bytes shift all that follows.
int64_t RecordPlayer::findValidBlock(int64_t from, uint32_t length)
{
    if (length < BlockHead::Size) {
        return -1;
    }
    const int64_t headOffset = headFirst_ ? 0 : length - BlockHead::Size;
    const int64_t size = getDataSize();
    constexpr int64_t window = 64 * 1024;
    std::vector<uint8_t> bytes;
    // Heads are looked for at headOffset into each candidate block; windows overlap by a head less
    // one byte, so that a head across two windows is found.
    for (int64_t first = from + headOffset; first + length - headOffset <= size;
         first += window - (BlockHead::Size - 1)) {
        const int64_t count = std::min(window, size - first);
        bytes.resize(static_cast<size_t>(count));
        if (!seekData(first) || readData(bytes.data(), static_cast<uint32_t>(count)) != InterfaceError::NoError) {
            return -1;
        }
        for (int64_t at = 0; at + int64_t { BlockHead::Size } <= count; ++at) {
            const int64_t blockStart = first + at - headOffset;
            // Later candidates would end even further beyond the file, so the search can stop.
            if (blockStart + length > size) {
                return -1;
            }
            // Comparing one byte first spares the full head check at most positions.
            if (bytes[static_cast<size_t>(at)] == BlockHead::Signature[0]
                && isFrameHeadValid(bytes.data() + at)) {
                return blockStart;
            }
        }
    }
    return -1;
}

void RecordPlayer::advance()
{
    std::lock_guard guard(positionLock_);
    ++position_;
    // Wraps to the start: with lastBlock_ at 9, block 9 is followed by 0. The file is not moved;
    // rewind does that.
    if (position_ > lastBlock_) {
        position_ = 0;
    }
}

void RecordPlayer::rewind()
{
    seekDataToBlock(0);
    restartBlockChecks();
}

void RecordPlayer::stopReading()
{
    closeData();
    positionEditable_ = true;
}

int64_t RecordPlayer::getPosition()
{
    std::lock_guard guard(positionLock_);
    return position_;
}

int64_t RecordPlayer::getPositionTicks()
{
    std::lock_guard guard(positionLock_);
    return static_cast<int64_t>(getBlockTimeOffset(position_));
}

int64_t RecordPlayer::getDurationTicks()
{
    std::lock_guard guard(positionLock_);
    return ProjectRecorder::getDurationTicks();
}

void RecordPlayer::setPosition(int64_t block)
{
    if (!positionEditable_) {
        return;
    }
    std::lock_guard guard(positionLock_);
    // The inner max keeps the upper bound at 0 when lastBlock_ is -1; std::clamp is undefined when
    // its bounds are reversed.
    position_ = std::clamp<int64_t>(block, 0, std::max<int64_t>(lastBlock_, 0));
    positionSet_ = true;
}

bool RecordPlayer::isAtStart()
{
    std::lock_guard guard(positionLock_);
    // Position 0 alone is not enough, since advance wraps to it and blocksBack can reach it; the
    // reading must also have begun there.
    return position_ == 0 && startPosition_ == 0;
}

void RecordPlayer::setSensorAC(int32_t channel, const SensorAC& sensor)
{
    if (channel >= 0 && channel < 4) {
        format_.acSensors[channel] = sensor;
    }
}

void RecordPlayer::setSensorDC(int32_t channel, const SensorDC& sensor)
{
    if (channel >= 0 && channel < 4) {
        format_.dcSensors[channel] = sensor;
    }
}

void RecordPlayer::setSensorTacho(int32_t index, const SensorTacho& sensor)
{
    if (index == 0) {
        format_.tachoSensor = sensor;
    }
}

const SensorTacho& RecordPlayer::getSensorTacho(int32_t) const
{
    return format_.tachoSensor;
}

void RecordPlayer::openPreview()
{
    if (streams_.traceCount() > 0) {
        return;
    }
    streams_.attach(this, headFirst_);
    // Selects the first AC trace, or trace 0 when the record has none.
    int32_t firstAc = 0;
    for (int32_t index = 0; index < streams_.traceCount(); ++index) {
        if (streams_.getTrace(index)->kind == TraceAC) {
            firstAc = index;
            break;
        }
    }
    std::lock_guard guard(channelLock_);
    channel_ = firstAc;
}

void RecordPlayer::previousChannel()
{
    std::lock_guard guard(channelLock_);
    if (channel_ > 0) {
        --channel_;
    }
}

void RecordPlayer::nextChannel()
{
    std::lock_guard guard(channelLock_);
    if (channel_ + 1 < streams_.traceCount()) {
        ++channel_;
    }
}

int32_t RecordPlayer::getChannel()
{
    std::lock_guard guard(channelLock_);
    return channel_;
}

const ChannelTrace* RecordPlayer::getCurrentTrace()
{
    std::lock_guard guard(channelLock_);
    return streams_.getTrace(channel_);
}

bool RecordPlayer::traceScale(int32_t index, double& factor, double& offset, std::wstring& unitText) const
{
    factor = 1.0;
    offset = 0.0;
    unitText.clear();
    const ChannelTrace* trace = streams_.getTrace(index);
    if (trace == nullptr) {
        return false;
    }
    const RecordFormat& stored = getHeader().format;
    const int32_t c = trace->channel;
    switch (trace->kind) {
    case TraceAC:
        // Rescales from the stored sensitivity to the current one: stored 2 and current 4 give a
        // factor of 0.5.
        factor = static_cast<double>(stored.acSensors[c].sensitivity) / format_.acSensors[c].sensitivity;
        // Qualified because the parameter of the same name hides the function.
        unitText = k6200::unitText(format_.acSensors[c].unit);
        break;
    case TraceDC:
        factor = 1.0 / format_.dcSensors[c].sensitivity;
        offset = -static_cast<double>(format_.dcSensors[c].offset);
        unitText = k6200::unitText(format_.dcSensors[c].unit);
        break;
    default:
        // Pulse counts work the same way: 2 stored and 1 current double the speed, on top of the
        // factor for the display unit.
        factor = speedUnitFactor() * stored.tachoSensor.pulsesPerRotation / format_.tachoSensor.pulsesPerRotation;
        unitText = speedUnitName();
        break;
    }
    return true;
}

bool RecordPlayer::currentTraceScale(double& factor, double& offset, std::wstring& unitText)
{
    // traceScale takes no lock itself; holding it here keeps channel_ from changing until the
    // scale is worked out.
    std::lock_guard guard(channelLock_);
    return traceScale(channel_, factor, offset, unitText);
}

} // namespace k6200
