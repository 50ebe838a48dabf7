#pragma once

#include <cstdint>

#include "device/source/SignalSettings.h"
#include "core/records/RecordFormat.h"
#include "core/instrument/MeasuringUnit.h"
#include "device/usb/DeviceCommand.h"

// The settings the unit's set-up reads besides the unit itself.
struct SetupOptions {
    // "fast multiple channels": more than one channel may be sampled at 196608 Hz.
    bool fastMultipleChannels = false;
    // "always all channels": every channel of the unit is sampled, not only the requested ones.
    bool alwaysAllChannels = false;
    // "tacho trig raise": the tacho triggers on the rising edge.
    bool tachoTrigRaise = false;
    // The run's sensor-supply switch: supplies of ICP sensors are switched on.
    bool sensorSupplySwitch = true;
};

// Fills the stream description from the requested settings and the unit (rate, channels, sensors,
// ADC delay) and the set-up payload (rate code, channel and supply mask, tacho trigger). Bytes
// 0..2 and the check byte are the exchange's. Without a unit the sensors stay as they are and the
// unit counts four channels.
void buildSetupCommand(const SignalSettings& requested, const k6200::MeasuringUnit* unit, const SetupOptions& options,
    k6200::RecordFormat& format, DeviceCommand& command);

// Level byte of the tacho trigger: 255 above 10 V, else volts / 10 x 255 truncated but at least 2;
// bit 0 set for the rising edge.
uint8_t tachoTriggerByte(float volts, bool rising);

enum class SetupAnswerCheck { Ok, NotAnEcho, BadChecksum };
// Byte 1 must be 5, byte 61 the XOR of bytes 0..60.
SetupAnswerCheck checkSetupAnswer(const uint8_t* answer);

// Turns the answer's six big-endian floats (bytes 13..36) into host order, as the exchange hands
// the answer on.
void setupAnswerToHostOrder(DeviceCommand& answer);

// Stores the six calibration factors (host order, after setupAnswerToHostOrder) and the input map of the answer in the
// format. True when the answer shows that the supply of a sampled ICP channel has just been switched on.
bool applySetupAnswer(const uint8_t* answer, k6200::RecordFormat& format);

// The inputs the unit carries by the answer (host order): an input it lacks reports the factor 0.
int setupAnswerInputCount(const uint8_t* answer);
