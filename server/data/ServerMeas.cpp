/*
 * Builds the mutex and block names from the node's name, then copies both blocks into head_ and
 * data_ on each refresh. The constructor already tries to open the blocks but reports no failure,
 * because refresh opens a closed one again. refresh clears valid_ first and sets it only after
 * both copies have succeeded, so after an early return the buffers are not a result, whatever they
 * hold.
 */
#include "server/data/ServerMeas.h"

#include <algorithm>

#include "online/cell/OnlineCell.h"

namespace r2616 {

namespace {

// Keeps the low byte of each character: U+00E4 becomes the single byte 0xE4, not a UTF-8 pair.
std::string narrow(const std::wstring& name)
{
    std::string text;
    for (wchar_t c : name) {
        text += static_cast<char>(c);
    }
    return text;
}

// Holds the group mutex for one refresh.
class GroupHold {
public:
    explicit GroupHold(platform::NamedMutex& mutex)
        : mutex_(mutex)
        , held_(mutex.lock())
    {
    }
    ~GroupHold()
    {
        if (held_) {
            mutex_.unlock();
        }
    }
    GroupHold(const GroupHold&) = delete;
    GroupHold& operator=(const GroupHold&) = delete;

private:
    platform::NamedMutex& mutex_;
    bool held_;
};

bool openForReading(platform::SharedMemoryBlock& block)
{
    return block.accessMode() != platform::SharedMemoryBlock::Closed || block.open(platform::SharedMemoryBlock::Read);
}

} // namespace

// narrowName_ is declared ahead of the mutex and the blocks, so it is ready when their names are
// built from it.
CR26ServerMeas::CR26ServerMeas(const k6200::TreeNode& node)
    : IR26Meas(encodeNodeRecord(node))
    , narrowName_(narrow(name()))
    , group_(k6200::OnlineCell::groupMutexName(narrowName_))
    , headBlock_(k6200::OnlineCell::blockId(narrowName_, "HEAD"))
    , dataBlock_(k6200::OnlineCell::blockId(narrowName_, "DATA"))
{
    headBlock_.open(platform::SharedMemoryBlock::Read);
    dataBlock_.open(platform::SharedMemoryBlock::Read);
}

bool CR26ServerMeas::refresh()
{
    GroupHold hold(group_);
    valid_ = false;
    if (!openForReading(headBlock_) || !openForReading(dataBlock_)) {
        return false;
    }
    if (headBlock_.isInitialised() != 1 || dataBlock_.isInitialised() != 1) {
        return false;
    }
    if (headBlock_.usedSize() > static_cast<int32_t>(resultHeaderBytes)) {
        return false;
    }
    int32_t headLength = resultHeaderBytes;
    if (!headBlock_.read(head_.data(), headLength)) {
        return false;
    }
    // The writer holds the group mutex while it changes the block, so the length stays as read;
    // read checks it against the mapping again.
    int32_t dataLength = std::clamp(dataBlock_.usedSize(), 0, dataBlock_.capacity());
    data_.resize(static_cast<size_t>(dataLength));
    if (!dataBlock_.read(data_.data(), dataLength)) {
        data_.clear();
        return false;
    }
    // Cuts the buffer to the length that read left in dataLength.
    data_.resize(static_cast<size_t>(dataLength));
    valid_ = true;
    return true;
}

} // namespace r2616
