#include "device/frame/SampleStream.h"

#include <algorithm>
#include <cstring>

#include "device/frame/BlockHead.h"

bool SampleStream::init(const FrameFormat& format, bool headFirst, bool computeSpeed)
{
    release();
    if (!decoder_.setup(format, headFirst, computeSpeed)) {
        return false;
    }
    buffer_.assign(decoder_.blockSize(), 0);
    trigger_.assign(decoder_.samplesPerBlock(), 0);
    decoder_.fillView(view_);
    view_.trigger = trigger_.data();
    return true;
}

void SampleStream::resetForTransfer()
{
    decoder_.reset();
    fill_ = 0;
}

void SampleStream::release()
{
    decoder_.release();
    buffer_ = {};
    trigger_ = {};
    fill_ = 0;
    view_ = DecodedBlock{};
}

bool SampleStream::assemble(const uint8_t*& chunk, uint32_t& length)
{
    if (length == 0 || buffer_.empty()) {
        return false;
    }
    const uint32_t room = blockSize() - fill_;
    if (length < room) {
        std::memcpy(buffer_.data() + fill_, chunk, length);
        fill_ += length;
        return false;
    }
    std::memcpy(buffer_.data() + fill_, chunk, room);
    fill_ = 0;
    chunk += room;
    length -= room;
    return true;
}

int SampleStream::checkHead(bool checkCounter, uint8_t& expected, bool& started) const
{
    if (buffer_.empty()) {
        return HeadSignatureWrong;
    }
    const int result = decoder_.checkHeadAt(buffer_.data());
    if (result != HeadValid || !checkCounter) {
        return result;
    }
    const uint8_t counter = buffer_[decoder_.headOffset() + BlockHead::CounterOffset];
    if (!started) {
        started = true;
        expected = static_cast<uint8_t>(counter + 1);
        return HeadValid;
    }
    if (counter != expected) {
        return HeadCounterWrong;
    }
    expected = static_cast<uint8_t>(expected + 1);
    return HeadValid;
}

bool SampleStream::decodeBlock()
{
    if (!decoder_.DecodeFrame(buffer_.data(), buffer_.size())) {
        return false;
    }
    std::fill(trigger_.begin(), trigger_.end(), 0);
    return true;
}
