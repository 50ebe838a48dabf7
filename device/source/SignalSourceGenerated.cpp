/*
 * Carries out the steps shared by sources that compute their samples. setSignalSettings() stores
 * the request, setup() completes it to a full block format, and startReading() prepares trailer,
 * rate, generators and ring before it starts the reader. The derived class then fills the blocks,
 * writing its samples through putSample(). setup() has to come before startReading(), which takes
 * the rate and block size from the format.
 */
#include "device/source/SignalSourceGenerated.h"

#include "core/util/Printf.h"
#include "frame/BlockHead.h"
#include "frame/Sample24.h"

// A request of 48000 gives 65536, and 65536 gives itself, so applying this twice changes nothing.
// A request above 196608 comes back unchanged.
int32_t SignalSourceGenerated::generatedRate(int32_t requested)
{
    for (const int32_t rate : { 32768, 65536, 196608 }) {
        if (rate >= requested) {
            return rate;
        }
    }
    return requested;
}

bool SignalSourceGenerated::attach(k6200::MeasuringUnit* unit)
{
    if (!SignalSource::attach(unit)) {
        return false;
    }
    name_ = printfText(std::wstring_view(L"Orv_%d"), unit->unitNumber);
    return true;
}

bool SignalSourceGenerated::disconnect()
{
    stopReading();
    return true;
}

bool SignalSourceGenerated::setSignalSettings(const SignalSettings& settings)
{
    pendingSettings_ = settings;
    settings.copyTo(format_.settings);
    return true;
}

bool SignalSourceGenerated::setup()
{
    format_.formatValue = 2;
    format_.framesPerBlock = 1024;
    format_.trailerSize = BlockHead::Size;
    format_.settings.samplingRate = static_cast<uint32_t>(generatedRate(static_cast<int32_t>(format_.getSampleRate())));
    format_.tachoDelayRing = 0;
    // The speed sensor decides for all sensors: without one, the format keeps those it already
    // had.
    if (unit_ != nullptr && unit_->speedSensor() != nullptr) {
        for (uint32_t c = 0; c < 4; ++c) {
            format_.acSensors[c] = *unit_->acSensor(c);
            format_.dcSensors[c] = *unit_->dcSensor(c);
        }
        format_.tachoSensor = *unit_->speedSensor();
    }
    // With no AC channel on, the frames would hold nothing but tacho bytes, so the first channel
    // is switched on.
    if (format_.getAcCount() == 0) {
        format_.settings.acEnable[0] = 1;
    }
    format_.acScale.fill(1.0f);
    format_.trailingFloats.fill(1.0f);
    format_.channelMap = { 0, 1, 2, 3 };
    format_.startTime = fileTimeNow();
    return true;
}

bool SignalSourceGenerated::startReading(int32_t)
{
    // The old reader must have ended before trailer, generators and ring are reset under it.
    stopReading();
    trailer_.restart();
    rate_ = format_.getSampleRate();
    startGenerators();
    const uint32_t blockSize = format_.getBlockSize();
    allocRing(blockSize, 15 * blockSize, 0, 0);
    return startReaderThread();
}

bool SignalSourceGenerated::stopTransfer()
{
    running_ = false;
    stopRequested_ = true;
    return true;
}

bool SignalSourceGenerated::getBlock(const uint8_t*& block, uint32_t& length)
{
    return getBlockFromRing(block, length);
}

bool SignalSourceGenerated::fitsOneBlock(uint32_t length) const
{
    return length == format_.getBlockSize();
}

// Because at is a reference, successive calls pack the samples without gaps: with two channels on,
// a frame has 8 * 2 * 3 = 48 sample bytes before its tacho byte.
int32_t SignalSourceGenerated::putSample(uint8_t*& at, int channel, double value) const
{
    if (format_.isAcEnabled(channel) == 0) {
        return 0;
    }
    const int32_t code = scaleSample(value);
    writeSample24(at, code);
    at += 3;
    return code;
}
