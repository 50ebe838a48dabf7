/*
 * Moves records from the producers to the collector through a fixed pool of packets. push writes
 * into filling_; pop hands out the front of ready_ or, failing that, filling_ itself; acknowledge
 * puts the packet back on its free stack. A packet is in one place at a time: a free stack,
 * filling_, ready_ or taken_. lock_ guards these moves, while pop copies the content outside it,
 * so producers can go on with another packet.
 */
#include "online/queue/OnlineQueue.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"
#include "online/config/OnlineQueueCfg.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

constexpr uint64_t firstLossReport = 1'000'000;
constexpr uint64_t lastLossReportGrowth = 500'000'000;

} // namespace

OnlineQueue::OnlineQueue(const OnlineQueueCfg& config, std::wstring folder)
    : folder_(std::move(folder))
    , optimalPacket_(config.optimalPacket)
{
    // Queued readings do not survive a restart: the folder starts empty.
    const std::filesystem::path path = platform::fsPath(folder_);
    std::error_code error;
    std::filesystem::remove_all(path, error);
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::instance().print(0, L"OnlineQueue: could not create directory %s (%d %s)", folder_, error.value(),
            formatSystemError(error.value()));
    }
    // Both stacks give out their top first: the memory packet of the highest index, file packet 0.
    for (uint32_t i = 0; i < config.memoryPackets; ++i) {
        freeMemory_.push_back(packets_.emplace_back(std::make_unique<OnlineQueuePacketMem>(i)).get());
    }
    // Counts down without wrapping the unsigned index: 3 file packets are pushed as 2, 1, 0.
    for (uint32_t i = config.filePackets; i-- > 0;) {
        freeFiles_.push_back(packets_.emplace_back(std::make_unique<OnlineQueuePacketFile>(folder_, i)).get());
    }
}

OnlineQueue::~OnlineQueue()
{
    // Packet files are closed and deleted before their folder is removed.
    for (auto& packet : packets_) {
        if (!packet->isInMemory()) {
            packet->clear();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(platform::fsPath(folder_), ignored);
}

std::wstring OnlineQueue::errorText() const
{
    std::lock_guard guard(lock_);
    return errorText_;
}

OnlineQueuePacket* OnlineQueue::takeFree(size_t size)
{
    std::vector<OnlineQueuePacket*>* stack = nullptr;
    // A memory packet refuses a record that would bring it to its capacity, so one of
    // optimalPacket_ bytes or more needs a file packet even while memory packets are free.
    if (!freeMemory_.empty() && size < optimalPacket_) {
        stack = &freeMemory_;
    } else if (!freeFiles_.empty()) {
        stack = &freeFiles_;
    } else {
        errorText_ = L"OnlineQueue error: full";
        return nullptr;
    }
    OnlineQueuePacket* packet = stack->back();
    Log::instance().print(1, L"OnlineQueue: open %p %s", static_cast<const void*>(packet), packet->name());
    // Taken off the stack only after it opens, so a packet that fails to open stays in the pool
    // for a later try.
    if (!packet->open(optimalPacket_)) {
        errorText_ = packet->errorText();
        return nullptr;
    }
    stack->pop_back();
    return packet;
}

void OnlineQueue::push(const std::vector<uint8_t>& record)
{
    std::lock_guard guard(lock_);
    if (filling_ == nullptr) {
        filling_ = takeFree(record.size());
    }
    // A result of 0 means full: the packet joins ready_ and the record is tried on a fresh one.
    // After a failure the packet still joins ready_ with the records it holds, but this record is
    // given up.
    while (filling_ != nullptr) {
        int64_t written = filling_->write(record);
        if (written > 0) {
            lostBytes_ = 0;
            lossReportThreshold_ = 0;
            return;
        }
        if (written < 0) {
            errorText_ = filling_->errorText();
            ready_.push_back(filling_);
            filling_ = nullptr;
            break;
        }
        ready_.push_back(filling_);
        filling_ = takeFree(record.size());
    }
    noteLoss(record.size());
}

// The first loss after a successful push is reported at once, since the threshold is then 0.
// Further reports need 1,000,000 lost bytes, then 2,000,000, doubling up to 512,000,000, because
// 256,000,000 is still below lastLossReportGrowth. Each report starts the byte count again.
void OnlineQueue::noteLoss(size_t size)
{
    lostBytes_ += size;
    lost_ = true;
    if (lostBytes_ >= lossReportThreshold_) {
        Log::instance().print(0, L"OnlineQueue error: memory lost %u bytes - %s", lostBytes_, errorText_);
        if (lossReportThreshold_ == 0) {
            lossReportThreshold_ = firstLossReport;
        } else if (lossReportThreshold_ < lastLossReportGrowth) {
            lossReportThreshold_ *= 2;
        }
        lostBytes_ = 0;
    }
}

void OnlineQueue::pop(std::vector<uint8_t>& out, bool& empty, bool& lost)
{
    out.clear();
    returnUnacknowledged();
    OnlineQueuePacket* packet = nullptr;
    {
        std::lock_guard guard(lock_);
        if (!ready_.empty()) {
            packet = ready_.front();
            ready_.pop_front();
            Log::instance().print(0, L"OnlineQueue: pop front %p %s %u bytes", static_cast<const void*>(packet),
                packet->name(), packet->size());
        } else if (filling_ != nullptr) {
            packet = filling_;
            filling_ = nullptr;
            Log::instance().print(1, L"OnlineQueue: pop actual %p %s %u bytes", static_cast<const void*>(packet),
                packet->name(), packet->size());
        } else {
            Log::instance().print(1, L"OnlineQueue: pop actual null");
        }
        // Judged after the packet has been removed, so it speaks only of what remains beyond it.
        empty = ready_.empty() && filling_ == nullptr;
        lost = lost_;
        lost_ = false;
        if (packet != nullptr) {
            // The loss flag is kept with the packet, since lost_ is cleared here and
            // returnUnacknowledged has to restore it.
            taken_ = { packet, lost };
        }
    }
    // The copy is made outside the lock; the packet is on no list meanwhile.
    if (packet != nullptr && !packet->read(out)) {
        Log::instance().print(0, L"%s", packet->errorText());
        // If it stayed in taken_, an unreadable packet would come first again at the next pop.
        std::lock_guard guard(lock_);
        taken_ = {};
        release(packet);
    }
}

void OnlineQueue::acknowledge()
{
    std::lock_guard guard(lock_);
    if (taken_.packet != nullptr) {
        release(taken_.packet);
        taken_ = {};
    }
}

void OnlineQueue::returnUnacknowledged()
{
    std::lock_guard guard(lock_);
    if (taken_.packet != nullptr) {
        ready_.push_front(taken_.packet);
        lost_ = lost_ || taken_.lost;
        taken_ = {};
    }
}

// Runs with lock_ held by the caller. The size is logged before clear, which frees the memory or
// deletes the file and leaves the size at zero.
void OnlineQueue::release(OnlineQueuePacket* packet)
{
    Log::instance().print(
        1, L"OnlineQueue: close %p %s %u bytes", static_cast<const void*>(packet), packet->name(), packet->size());
    packet->clear();
    (packet->isInMemory() ? freeMemory_ : freeFiles_).push_back(packet);
}

} // namespace k6200
