/*
 * Keeps a private copy of a buffer's result in the old layout. The constructor fixes the
 * definition, its bytes and the capacity once; refresh() then replaces only the header and the
 * exported values, locking the buffer while it reads.
 */
#include "online/cell/OnlineData.h"

#include <array>
#include <mutex>
#include <stdexcept>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/old/DataBufferOld.h"
#include "core/project/TreeNode.h"
#include "core/result/ResultStatus.h"
#include "core/stream/Stream.h"

namespace k6200 {

std::string describeForCell(const DataBuffer& buffer)
{
    std::array<char, OnlineData::nameCapacity + 1> text {};
    if (buffer.getNode() != nullptr) {
        buffer.getNode()->describe(text.data(), static_cast<uint32_t>(text.size()));
    }
    return text.data();
}

OnlineData::OnlineData(DataBuffer* buffer, std::string name)
    : buffer_(buffer)
    , name_(std::move(name))
{
    if (buffer_ == nullptr) {
        throw std::runtime_error("OnlineData: null buf");
    }
    {
        std::lock_guard guard(*buffer_);
        params_ = buffer_->nodeParams();
    }
    old_ = createOldDataBuffer(params_.dataType());
    if (!old_) {
        throw std::runtime_error("OnlineData: unknown data buffer");
    }
    // A negative length would turn into a huge unsigned count, so it is raised to 0.
    old_->resize(static_cast<uint32_t>(std::max(params_.getDataLength(), 0)));
    dataCapacity_ = old_->getByteSize();
    paramBytes_.resize(params_.getBlockSize());
    StreamMem stream;
    if (!stream.attach(paramBytes_.data(), static_cast<uint32_t>(paramBytes_.size()))) {
        throw std::runtime_error("OnlineData: open stream memory");
    }
    if (!params_.write(stream)) {
        throw std::runtime_error("OnlineData: write param");
    }
}

// Defined here because unique_ptr needs the complete DataBufferOld, which the header only
// forward-declares.
OnlineData::~OnlineData() = default;

void OnlineData::refresh()
{
    std::lock_guard guard(*buffer_);
    header_ = buffer_->header;
    buffer_->exportToOld(*old_);
    header_.dataSize = old_->getByteSize();
    const bool keepsFaultyResults = params_.isSingleValueType() || params_.isBinary();
    // Only the copied header is zeroed. Its status keeps the fault, so readers can tell a withheld
    // result from an empty one.
    if (!keepsFaultyResults && hasMeasurementFault(header_.status)) {
        header_.dataLength = 0;
        header_.dataSize = 0;
    }
}

} // namespace k6200
