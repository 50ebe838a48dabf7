/*
 * Moves a measurement's latest result into shared memory and then hands over to the regulator. The
 * constructor makes the mutex and the four blocks and publishes a zero status with the definition;
 * HEAD and DATA stay unwritten until a save. A save refreshes data_ first, because the header, the
 * size check and the bytes written all come from that copy. Block writes happen inside a GroupLock
 * scope, while refreshing and regulating run outside it.
 */
#include "online/cell/OnlineCell.h"

#include <stdexcept>

#include "core/buffer/old/DataBufferOld.h"
#include "core/log/Log.h"
#include "core/result/ResultStatus.h"
#include "core/settings/ModuleSettings.h"

namespace k6200 {

namespace {

constexpr const char* cellPrefix = "R2600";

// Releases the group mutex however the writes end.
class GroupLock {
public:
    explicit GroupLock(platform::NamedMutex& mutex)
        : mutex_(mutex)
        , held_(mutex.lock())
    {
    }
    ~GroupLock()
    {
        if (held_) {
            mutex_.unlock();
        }
    }
    GroupLock(const GroupLock&) = delete;
    GroupLock& operator=(const GroupLock&) = delete;

private:
    platform::NamedMutex& mutex_;
    bool held_;
};

} // namespace

std::string OnlineCell::blockId(const std::string& name, const char* block)
{
    return std::string(cellPrefix) + "_" + name + "_" + block;
}

std::string OnlineCell::groupMutexName(const std::string& name) { return std::string(cellPrefix) + "_" + name; }

// Members are built in declaration order, so data_ refuses a bad buffer or type before a mutex or
// block exists. logSaves_ is read once here; a later change of the setting does not reach a cell
// already made.
OnlineCell::OnlineCell(DataBuffer* buffer, const std::string& name, OnlineQueue* queue, const OnlineQueueCfg& config,
    const RegulatorFolders& folders)
    : data_(buffer != nullptr ? buffer : throw std::runtime_error("OnlineCell: null buf"), name)
    , logSaves_(ModuleSettings::live().log.logOpcSaves)
    , group_(groupMutexName(name))
{
    if (!group_.isValid()) {
        throw std::runtime_error("OnlineCell: could not create mutex");
    }
    statusBlock_ = createBlock("STATUS", statusBytes);
    paramBlock_ = createBlock("PARAM", paramBytes);
    headBlock_ = createBlock("HEAD", static_cast<int32_t>(ResultHeader::byteSize));
    dataBlock_ = createBlock("DATA", static_cast<int32_t>(data_.dataCapacity()));
    if (queue != nullptr) {
        regulator_ = std::make_unique<OnlineRegulator>(data_, *queue, config, folders);
    }
    GroupLock lock(group_);
    writeStatus();
    const auto& bytes = data_.paramBytes();
    paramBlock_->write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::unique_ptr<platform::SharedMemoryBlock> OnlineCell::createBlock(const char* block, int32_t capacity)
{
    const std::string id = blockId(data_.name(), block);
    auto created = std::make_unique<platform::SharedMemoryBlock>(id);
    if (!created->create(capacity)) {
        // This leaves the constructor, so ~OnlineCell does not run; the unique_ptr members destroy
        // the blocks made so far.
        throw std::runtime_error("Online cell: could not create shared memory " + id);
    }
    return created;
}

OnlineCell::~OnlineCell()
{
    {
        GroupLock lock(group_);
        statusBlock_->invalidate();
        paramBlock_->invalidate();
        headBlock_->invalidate();
        dataBlock_->invalidate();
    }
    regulator_.reset();
}

void OnlineCell::writeStatus()
{
    const int32_t status = static_cast<int32_t>(status_);
    statusBlock_->write(&status, statusBytes);
}

void OnlineCell::save()
{
    data_.refresh();
    status_ |= savedBit;
    const ResultHeader& header = data_.header();
    if (logSaves_) {
        SYSTEMTIME t {};
        fileTimeToSystemTime(header.timeStamp, t);
        Log::instance().print(0, L"OnlineCell %d saving, %s %s", header.nodeId,
            printfText(std::wstring_view(L"%04d/%02d/%02d %02d:%02d:%02d"), t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond),
            hasMeasurementFault(header.status) ? L"corrupt" : L"ok");
    }
    // The capacity was fixed from the definition's data length. A longer result is skipped whole,
    // so HEAD never announces more bytes than DATA can hold; the regulator still runs.
    if (static_cast<uint32_t>(dataBlock_->capacity()) < header.dataSize) {
        Log::instance().print(0, L"OnlineCell %d data len > allocated data len", header.nodeId);
    } else {
        uint8_t headBytes[ResultHeader::byteSize];
        header.toBytes(headBytes);
        GroupLock lock(group_);
        writeStatus();
        headBlock_->write(headBytes, ResultHeader::byteSize);
        // A withheld result has size 0 and leaves the older bytes in DATA, so readers must go by
        // the size in HEAD.
        if (header.dataSize != 0) {
            dataBlock_->write(data_.oldLayout().getData(), static_cast<int32_t>(header.dataSize));
        }
    }
    if (regulator_) {
        regulator_->run();
    }
}

} // namespace k6200
