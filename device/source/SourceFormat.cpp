/*
 * Supplies the default stream description and the values derived from it. frameFormat() gathers
 * the decoder's share of the fields, and blockDuration() turns block length and rate into time.
 */
#include "device/source/SourceFormat.h"

SourceFormat::SourceFormat()
{
    // With one channel on, the default block has 1024 * (1 + 24) + 16 = 25616 bytes.
    signal.setSampleRate(65536);
    signal.setAcChannel(0, true);
    startTime = fileTimeNow();
}

int32_t SourceFormat::channelCount() const
{
    int32_t count = 0;
    for (int channel = 0; channel < 4; ++channel) {
        count += signal.acChannel(channel) ? 1 : 0;
    }
    return count;
}

FrameFormat SourceFormat::frameFormat() const
{
    FrameFormat frame;
    frame.sampleRate = sampleRate();
    frame.framesPerBlock = framesPerBlock;
    frame.trailerSize = trailerSize;
    frame.adcDelay = adcDelay;
    frame.inputMap = inputMap;
    for (int channel = 0; channel < 4; ++channel) {
        frame.acOn[channel] = signal.acChannel(channel);
        // Takes the four channel factors; the last two of the six calibration values are not
        // passed on.
        frame.calibration[channel] = calibration[channel];
        frame.sensitivity[channel] = acSensors[channel].sensitivity;
    }
    frame.pulsesPerRevolution = tacho.pulsesPerRotation;
    frame.minimumSpeed = tacho.minimumSpeed;
    return frame;
}

int64_t SourceFormat::blockDuration() const
{
    const int32_t rate = sampleRate();
    // 1024 frames are 8192 samples, which at 65536 per second last 0.125 s, or 1250000 units. The
    // product is formed in 64 bits because it exceeds 32 bits before the division.
    return rate == 0 ? 0 : int64_t(framesPerBlock) * 8 * kFileTimeTicksPerSecond / rate;
}
