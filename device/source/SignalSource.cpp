/*
 * Moves sample blocks from a reader thread to one consumer through a ring of equal blocks. The
 * reader claims a free block, fills it and queues its index; the consumer takes the oldest index
 * and thereby gives back the block it held before. The queue, the in-use marks and the fill count
 * are shared under lock_, while two events wake whichever side waits for data or for space. The
 * ring has to be allocated before the reader starts, and the reader has to end before the ring is
 * freed or reset.
 */
#include "device/source/SignalSource.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <new>
#include <system_error>
#include <utility>

#include "core/log/Log.h"
#include "device/source/EndOfData.h"
#include "device/source/RingPool.h"
#include "platform/WideText.h"

namespace {

// Error of the unit status when the reader thread cannot be started.
constexpr int ErrorThreadNotStarted = 12;

// Every reader start of the process gets its own number, so no dump file is ever truncated by
// another one begun in the same second.
std::atomic<uint32_t> dumpPassCounter { 0 };

// Uses localtime_r because readers of several sources may ask at once; the text stays empty if the
// conversion fails.
std::string localTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char text[64] = {};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y_%m_%d_%H_%M_%S", &local);
    }
    return text;
}

} // namespace

SignalSource::SignalSource() = default;

SignalSource::~SignalSource()
{
    stopReading();
    freeRing();
}

bool SignalSource::supportsSampleRate(int32_t rate) const
{
    return rate == 32768 || rate == 65536 || rate == 196608;
}

bool SignalSource::attach(k6200::MeasuringUnit* unit)
{
    // Reset even when no unit is given; in that case the unit attached earlier stays.
    supplySwitchedOn_ = false;
    if (unit == nullptr) {
        return false;
    }
    unit_ = unit;
    unitStatus_ = &unit->status;
    return true;
}

// Read only when a reader starts, so a dump already under way goes on in its file.
void SignalSource::setRawDump(bool on, const std::filesystem::path& folder)
{
    std::lock_guard guard(dumpLock_);
    dumpWanted_ = on;
    dumpFolder_ = folder;
}

std::filesystem::path SignalSource::dumpPath() const
{
    std::lock_guard guard(dumpLock_);
    return dumpPath_;
}

void SignalSource::allocRing(uint32_t blockLength, uint32_t totalBytes, uint32_t rtMin, uint32_t rtMax)
{
    rtMin_ = rtMin;
    // Without a given limit the threshold lies above what the ring can hold, so the source never
    // reports falling behind. With blocks of 1000 bytes and 10000 in total, the ring has 13
    // blocks, counts as full at 12 and gets a limit of 14000 bytes.
    rtMax_ = rtMax != 0 ? rtMax : blockLength * (totalBytes / blockLength + 4);
    const uint32_t count = totalBytes / blockLength + 3;
    if (blockLength != blockLength_ || count != blockCount_) {
        freeRing();
        ring_ = RingPool::take(size_t { count } * blockLength);
        if (ring_.empty()) {
            // freeRing has set the block length and count to zero, so a later call tries the
            // allocation again.
            throw std::bad_alloc();
        }
        blockLength_ = blockLength;
        blockCount_ = count;
    }
    fullCount_ = blockCount_ - 1;
    nonRealTime_ = false;
    {
        std::lock_guard guard(lock_);
        filledCount_ = 0;
        queue_.assign(blockCount_, 0);
        inUse_.assign(blockCount_, 0);
        queueHead_ = 0;
        consumerHasBlock_ = false;
    }
    bytesWaiting_ = 0;
    writeIndex_ = 0;
    Log::instance().print(0, L"%s: alloc (blocklen = %d, blockcnt = %d, rtmin = %d, rtmax = %d)", name_, blockLength_,
        blockCount_, rtMin_, rtMax_);
}

void SignalSource::freeRing()
{
    RingPool::give(std::move(ring_));
    {
        std::lock_guard guard(lock_);
        queue_ = {};
        inUse_ = {};
        filledCount_ = 0;
        consumerHasBlock_ = false;
    }
    blockCount_ = 0;
    blockLength_ = 0;
}

bool SignalSource::startReaderThread()
{
    // Also joins a former thread that ended by itself; assigning to a std::thread that is still
    // joinable would terminate the process.
    stopReading();
    Log::instance().print(0, L"%s: start reading...", name_);
    stopRequested_ = false;
    endOfData_ = false;
    readError_ = false;
    // Set before the thread exists: the reader loop ends at once when running_ is false, and a
    // consumer takes an inactive reader for the end of the data.
    readerActive_ = true;
    running_ = true;
    try {
        reader_ = std::thread([this] { readerBody(); });
    } catch (const std::system_error&) {
        Log::instance().print(0, L"%s: start reading ERROR (begin thread", name_);
        readerActive_ = false;
        running_ = false;
        reportError(ErrorThreadNotStarted);
        return false;
    }
    return true;
}

void SignalSource::readerBody()
{
    openDump();
    if (onReadingStart()) {
        readerLoop();
        onReadingStop();
    }
    {
        std::lock_guard guard(dumpLock_);
        dumpFile_.close();
        dumping_ = false;
    }
    running_ = false;
    // Cleared last, because stopReading and the consumer take it as the sign that the reader will
    // add nothing more.
    readerActive_ = false;
}

void SignalSource::readerLoop()
{
    while (running_) {
        // A block whose read failed is never queued, so the consumer does not see partial data.
        if (!readBlock(writeBlock(), blockLength_)) {
            running_ = false;
            break;
        }
        if (!commitBlock()) {
            break;
        }
    }
}

uint8_t* SignalSource::writeBlock()
{
    std::lock_guard guard(lock_);
    // A ring that waits for space before every block leaves one free: at most blockCount_ - 2
    // filled and one with the consumer.
    writeIndex_ = static_cast<uint32_t>(std::find(inUse_.begin(), inUse_.end(), 0) - inUse_.begin());
    // The mark stays while the block is filled, waits in the queue and is held by the consumer.
    inUse_[writeIndex_] = 1;
    return ring_.data() + size_t { writeIndex_ } * blockLength_;
}

bool SignalSource::commitBlock()
{
    dumpBytes(ring_.data() + size_t { writeIndex_ } * blockLength_, blockLength_);
    {
        std::lock_guard guard(lock_);
        // The queue is circular: with 13 blocks, the head at 11 and 3 filled, the next entry is
        // (11 + 3) % 13 = 1.
        queue_[(queueHead_ + filledCount_) % blockCount_] = writeIndex_;
        ++filledCount_;
        // Counted as the block comes in, not only when the consumer takes one: a consumer still
        // setting up would otherwise see an empty ring while it fills.
        bytesWaiting_ = filledCount_ * blockLength_;
    }
    dataEvent_.set();
    // The block is already handed over, so a false result ends reading without losing it from the
    // queue. The lock is released before waiting, as the consumer needs it to make space.
    for (;;) {
        {
            std::lock_guard guard(lock_);
            if (filledCount_ != fullCount_) {
                break;
            }
        }
        if (!running_) {
            break;
        }
        if (!onInputBufferFull()) {
            running_ = false;
            break;
        }
        // The time limit makes the loop look again, and ask onInputBufferFull again, even if no
        // wake-up comes.
        spaceEvent_.waitFor(std::chrono::milliseconds(5000));
    }
    return running_;
}

void SignalSource::stopReading()
{
    if (readerActive_) {
        Log::instance().print(0, L"%s: stop reading...", name_);
        stopRequested_ = true;
        running_ = false;
        // Wakes a reader that waits for space, but cannot interrupt a readBlock: this call lasts
        // until that returns.
        while (readerActive_) {
            running_ = false;
            spaceEvent_.set();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        dataEvent_.set();
        Log::instance().print(0, L"%s: stop reading OK", name_);
    }
    // A reader that ended by itself is inactive but still has to be joined.
    if (reader_.joinable()) {
        reader_.join();
    }
    // Set even when no reader was active, so getBlockFromRing refuses until the next start.
    stopRequested_ = true;
    running_ = false;
    dataEvent_.set();
    spaceEvent_.set();
}

bool SignalSource::getBlockFromRing(const uint8_t*& block, uint32_t& length)
{
    // A requested stop leaves waiting blocks undelivered, whereas a reader that ends by itself
    // still has its remaining blocks handed out.
    if (stopRequested_) {
        return false;
    }
    uint32_t filled = 0;
    {
        std::lock_guard guard(lock_);
        filled = filledCount_;
    }
    // An empty ring means the consumer has caught up, so the non-real-time flag is dropped before
    // waiting.
    if (filled == 0) {
        nonRealTime_ = false;
        reportRealTime(false);
        while (filled == 0) {
            if (!readerActive_) {
                // The reader may have filled a last block before it ended.
                std::lock_guard guard(lock_);
                filled = filledCount_;
                if (filled != 0) {
                    break;
                }
                // Only data that ran out without a read error count as their end; otherwise the
                // caller just gets false.
                if (endOfData_ && !readError_ && unitStatus_ != nullptr) {
                    setEndOfData(*unitStatus_, true);
                }
                return false;
            }
            dataEvent_.waitFor(std::chrono::milliseconds(1000));
            if (stopRequested_) {
                return false;
            }
            std::lock_guard guard(lock_);
            filled = filledCount_;
        }
    }
    uint32_t index = 0;
    {
        // The count may have grown since it was checked but not shrunk, as only the consumer
        // lowers it. This relies on there being a single consumer.
        std::lock_guard guard(lock_);
        filled = --filledCount_;
        // Only now is the previous block free for the reader; until this call the consumer may
        // still have been using it in place.
        if (consumerHasBlock_) {
            inUse_[consumerBlock_] = 0;
        }
        index = queue_[queueHead_];
        queueHead_ = (queueHead_ + 1) % blockCount_;
        consumerBlock_ = index;
        consumerHasBlock_ = true;
    }
    spaceEvent_.set();
    bytesWaiting_ = filled * blockLength_;
    // Two thresholds keep the flag from flickering. With limits of 2000 and 8000 bytes it is set
    // above 8000 and cleared below 2000; at 5000 it stays as it was.
    if (nonRealTime_ && bytesWaiting_ < rtMin_) {
        nonRealTime_ = false;
        reportRealTime(false);
    } else if (!nonRealTime_ && bytesWaiting_ > rtMax_) {
        nonRealTime_ = true;
        reportRealTime(true);
    }
    block = ring_.data() + size_t { index } * blockLength_;
    length = blockLength_;
    return true;
}

void SignalSource::reportRealTime(bool nonRealTime)
{
    if (unitStatus_ != nullptr) {
        unitStatus_->setNonRealTime(nonRealTime);
    }
}

void SignalSource::reportError(int code)
{
    if (unitStatus_ != nullptr) {
        unitStatus_->setError(code);
    }
}

void SignalSource::openDump()
{
    std::lock_guard guard(dumpLock_);
    dumpFile_.close();
    dumping_ = false;
    if (!dumpWanted_) {
        return;
    }
    const uint32_t pass = ++dumpPassCounter;
    const std::string fileName
        = "Data_" + localTimeStamp() + "_" + platform::toUtf8(name_) + "_" + std::to_string(pass) + ".bin";
    const std::filesystem::path path = dumpFolder_ / fileName;
    std::error_code error;
    // An existing file is left alone and this pass goes without a dump; dumpPath_ then still names
    // the previous one.
    if (std::filesystem::exists(path, error)) {
        return;
    }
    if (dumpFile_.openCreate(path)) {
        dumpPath_ = path;
        dumping_ = true;
    }
}

void SignalSource::dumpBytes(const uint8_t* bytes, uint32_t count)
{
    std::lock_guard guard(dumpLock_);
    if (dumping_) {
        dumpFile_.write(bytes, count);
    }
}
