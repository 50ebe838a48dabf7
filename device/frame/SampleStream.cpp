/*
 * Collects chunks of any size into one block buffer, then checks and decodes that block in place.
 * The caller repeats assemble, checkHead and decodeBlock or processBlock, and must finish with a
 * block before assembling the next, which overwrites it. The decoded view points into the
 * decoder's buffers and the trigger vector, so its contents change with each decoded block. Status
 * reports and trigger marks need the longer init, since the shorter one leaves their pointers
 * null.
 */
#include "device/frame/SampleStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "frame/BlockHead.h"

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

bool SampleStream::init(const FrameFormat& format, bool headFirst, const SignalSettings& settings, k6200::ModuleStatus* status,
    const TriggerSourceSettings& trigger, const std::array<bool, 4>& icpCheck)
{
    if (!init(format, headFirst, !trigger.tachoBits)) {
        return false;
    }
    // These are set after the inner init because it calls release, which clears the pointers.
    settings_ = &settings;
    status_ = status;
    triggerSource_ = &trigger;
    icpCheck_ = icpCheck;
    levelDetector_.setLevel(trigger.level);
    return true;
}

void SampleStream::resetForTransfer()
{
    decoder_.reset();
    levelDetector_.rearm();
    fill_ = 0;
}

void SampleStream::release()
{
    decoder_.release();
    buffer_ = {};
    trigger_ = {};
    settings_ = nullptr;
    status_ = nullptr;
    triggerSource_ = nullptr;
    fill_ = 0;
    view_ = DecodedBlock{};
}

bool SampleStream::assemble(const uint8_t*& chunk, uint32_t& length)
{
    if (length == 0 || buffer_.empty()) {
        return false;
    }
    // With 41-byte blocks, 7 bytes already held and a chunk of 116, room is 34; the block
    // completes and 82 bytes remain for the next call.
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
    // On a mismatch the expected value does not move, so a caller that wants to go on after a gap
    // must clear started.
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

bool SampleStream::processBlock()
{
    if (!decodeBlock()) {
        return false;
    }
    if (status_ != nullptr) {
        for (int c = 0; c < 4; ++c) {
            // A channel not requested keeps whatever AC status it had.
            if (settings_ != nullptr && settings_->acChannel(c)) {
                status_->setAcOverload(c, view_.overload[c] != 0);
                status_->setIcpError(c, icpCheck_[c] && view_.sensorError[c] != 0);
            }
            status_->setDcOverload(c, view_.dcOverload[c] != 0);
        }
    }
    if (triggerSource_ == nullptr) {
        return true;
    }
    const auto n = static_cast<size_t>(view_.N);
    if (triggerSource_->tachoPulses) {
        std::copy_n(view_.pulses, n, trigger_.begin());
    } else if (triggerSource_->tachoBits) {
        std::copy_n(view_.tacho, n, trigger_.begin());
    } else if (triggerSource_->levelTrigger) {
        const double* samples = view_.samples[triggerSource_->levelChannel & 3];
        for (size_t i = 0; i < n; ++i) {
            trigger_[i] = levelDetector_.update(samples[i]) ? 1 : 0;
        }
    }
    // The exchange consumes the request, so it marks one block only; testing n first keeps it
    // pending if there is no sample to mark.
    if (n > 0 && manualTrigger_.exchange(false)) {
        trigger_[0] = 1;
    }
    return true;
}

void SampleStream::applyRisingTaper(uint64_t& k, uint64_t T)
{
    // The caller's k carries the taper across blocks. For T = 3 the length is 5 and the weights
    // are 0, about 0.345 and about 0.905.
    const double length = 2.0 * static_cast<double>(T) - 1.0;
    for (int32_t i = 0; i < view_.N && k < T; ++i, ++k) {
        const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(k) / length));
        for (int c = 0; c < 4; ++c) {
            decoder_.samplesOf(c)[i] *= w;
        }
    }
}
