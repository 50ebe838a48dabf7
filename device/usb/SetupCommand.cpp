/*
 * Translates requested signal settings and the attached unit's sensors into the set-up payload,
 * and the unit's answer back into calibration data. buildSetupCommand fills the payload and the
 * record format together, so what the format calls sampled matches the channel mask sent. After
 * the exchange the answer must pass checkSetupAnswer, then go once through setupAnswerToHostOrder,
 * before applySetupAnswer or setupAnswerInputCount read its floats. The functions keep no state of
 * their own; everything passes through the command, the answer and the format.
 */
#include "device/usb/SetupCommand.h"

#include <cstring>

#include "frame/XorChecksum.h"

namespace {

struct RateChoice {
    int32_t rate;
    int32_t adcDelay;
    uint8_t code;
};
// Must stay in ascending order of rate: the first entry not below the requested rate wins, so a
// request for 48000 Hz gives 65536 Hz, ADC delay 9 and code 0x48.
constexpr RateChoice rateChoices[] = { { 32768, 12, 0x00 }, { 65536, 9, 0x48 }, { 196608, 5, 0x90 } };

constexpr uint8_t sampledBit(int channel)
{
    return static_cast<uint8_t>(0x80 >> channel);
}
constexpr uint8_t supplyBit(int channel)
{
    return static_cast<uint8_t>(0x08 >> channel);
}

} // namespace

uint8_t tachoTriggerByte(float volts, bool rising)
{
    // 5 V gives 127.5, cut to 127, which goes out as 127 for the rising edge and 126 for the
    // falling one. The floor of 2 keeps the level above zero once bit 0 is cleared.
    int level = volts > 10.0f ? 255 : static_cast<int>(volts / 10.0f * 255.0f);
    if (level < 2) {
        level = 2;
    }
    const auto byte = static_cast<uint8_t>(level);
    return rising ? static_cast<uint8_t>(byte | 1) : static_cast<uint8_t>(byte & ~1);
}

void buildSetupCommand(const SignalSettings& requested, const k6200::MeasuringUnit* unit, const SetupOptions& options,
    k6200::RecordFormat& format, DeviceCommand& command)
{
    requested.copyTo(format.settings);
    command.fill(0);
    format.formatValue = 2;
    format.framesPerBlock = 1024;
    format.trailerSize = 16;

    const int32_t rate = requested.sampleRate();
    for (const RateChoice& choice : rateChoices) {
        if (choice.rate >= rate) {
            format.settings.samplingRate = static_cast<uint32_t>(choice.rate);
            format.tachoDelayRing = static_cast<uint32_t>(choice.adcDelay);
            command[3] |= choice.code;
            break;
        }
    }
    const bool singleFast = format.getSampleRate() == 196608 && !options.fastMultipleChannels;
    const uint32_t unitChannels = unit != nullptr ? unit->acChannelsInUse : 4;

    for (int c = 0; c < 4; ++c) {
        if (const k6200::SensorAC* sensor = unit != nullptr ? unit->acSensor(c) : nullptr) {
            format.acSensors[c] = *sensor;
        }
        // A channel joins on request or through the always-all option, which stops at the unit's
        // channel count: with two channels in use it adds 0 and 1, but not 2 and 3.
        const bool sampled
            = format.isAcEnabled(c) != 0 || (!singleFast && options.alwaysAllChannels && uint32_t(c) + 1 <= unitChannels);
        if (sampled) {
            format.settings.acEnable[c] = 1;
            command[4] |= sampledBit(c);
            if (options.sensorSupplySwitch && format.acSensors[c].icp != 0) {
                command[4] |= supplyBit(c);
            }
        } else {
            // Cleared because the DC loop below may still enable this channel; applySetupAnswer
            // would otherwise look for a sensor supply that was never requested for it.
            format.acSensors[c].icp = 0;
        }
    }
    int sampledCount = 0;
    for (int c = 0; c < 4; ++c) {
        sampledCount += format.isAcEnabled(c);
    }
    for (int c = 0; c < 4; ++c) {
        if (const k6200::SensorDC* sensor = unit != nullptr ? unit->dcSensor(c) : nullptr) {
            format.dcSensors[c] = *sensor;
        }
        // DC inputs share the sampling bits of the AC channels. In single-channel fast mode one is
        // accepted only while nothing else is sampled, and the increment below then shuts out
        // later ones.
        if (format.isDcEnabled(c) != 0 && (!singleFast || sampledCount == 0)) {
            format.settings.acEnable[c] = 1;
            command[4] |= sampledBit(c);
            ++sampledCount;
        }
    }
    if (const k6200::SensorTacho* sensor = unit != nullptr ? unit->speedSensor() : nullptr) {
        format.tachoSensor = *sensor;
    }
    if (sampledCount == 0) {
        format.settings.acEnable[0] = 1;
        command[4] |= sampledBit(0);
    }
    if (requested.codecHighPassOff()) {
        command[3] |= 0x03;
    }

    float level = format.tachoSensor.triggerThreshold;
    bool rising = options.tachoTrigRaise;
    if (unit != nullptr && unit->workingTrigger.triggerSource == 1) {
        level = unit->workingTrigger.externalThreshold;
        rising = unit->workingTrigger.edge == 0;
    }
    command[7] = tachoTriggerByte(level, rising);
    command[8] = 0;
}

SetupAnswerCheck checkSetupAnswer(const uint8_t* answer)
{
    if (answer[1] != UnitCommand::Setup) {
        return SetupAnswerCheck::NotAnEcho;
    }
    if (xorChecksum(answer, 61) != answer[61]) {
        return SetupAnswerCheck::BadChecksum;
    }
    return SetupAnswerCheck::Ok;
}

// Works in place, so a second call on a little-endian host would swap the floats back.
void setupAnswerToHostOrder(DeviceCommand& answer)
{
    for (int i = 0; i < 6; ++i) {
        const float value = readFloatBE(&answer[13 + 4 * i]);
        std::memcpy(&answer[13 + 4 * i], &value, sizeof value);
    }
}

bool applySetupAnswer(const uint8_t* answer, k6200::RecordFormat& format)
{
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&format.acScale[i], answer + 13 + 4 * i, sizeof(float));
    }
    for (int i = 0; i < 2; ++i) {
        std::memcpy(&format.trailingFloats[i], answer + 29 + 4 * i, sizeof(float));
    }
    bool switchedOn = false;
    for (int c = 0; c < 4; ++c) {
        // Two bits per channel, channel 0 in the top pair: 0x1B maps channels 0 to 3 to inputs 0,
        // 1, 2 and 3.
        format.channelMap[c] = (answer[6] >> (6 - 2 * c)) & 0x03;
        if (format.isAcEnabled(c) != 0 && format.acSensors[c].icp != 0 && (answer[4] & supplyBit(c)) == 0) {
            switchedOn = true;
        }
    }
    format.startTime = fileTimeNow();
    return switchedOn;
}

int setupAnswerInputCount(const uint8_t* answer)
{
    int count = 0;
    for (int input = 0; input < 4; ++input) {
        float factor = 0.0f;
        std::memcpy(&factor, answer + 13 + 4 * input, sizeof factor);
        if (factor != 0.0f) {
            ++count;
        }
    }
    return count;
}
