#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The measuring unit's 62-byte command packets: code, 0xFF, the count n of bytes covered by the
// check byte, the payload, the XOR of bytes 0..n-1 at n, zeros up to the end. Answers have the
// same size.
using DeviceCommand = std::array<uint8_t, 62>;

namespace UnitCommand {
constexpr size_t Size = 62;
constexpr uint8_t Setup = 5;
constexpr uint8_t SetOutput = 9;
constexpr uint8_t ConfigAccess = 174;
constexpr uint8_t Reset = 180;
constexpr uint8_t Status = 190;
constexpr uint8_t Stop = 221;
constexpr uint8_t Start = 222;
constexpr uint8_t ReadConfig = 253;
constexpr uint8_t WriteConfig = 254;

// Bytes of the stream head the unit sends after the start command.
constexpr size_t StreamHeadSize = 16;
// The unit's configuration block in flash; its last byte is the XOR of the others.
constexpr size_t ConfigBlockSize = 528;
// Length of the code the unit asks before it gives its configuration block.
constexpr size_t AccessCodeLength = 7;
} // namespace UnitCommand

// Writes code, 0xFF and n, then the check byte at n over bytes 0..n-1; the payload in between is
// left as it stands.
void sealCommand(DeviceCommand& command, uint8_t code, uint8_t n);

// A command without payload (reset, status, stop: n = 3).
DeviceCommand plainCommand(uint8_t code);
// Start of the stream: n = 4, byte 3 = 0.
DeviceCommand startCommand();
// Read or write of the configuration block: n = 5, byte 3 = 16, byte 4 = 0.
DeviceCommand configCommand(uint8_t code);
// The access code (its first seven characters, blank-padded) in bytes 3..9, check byte at 10.
DeviceCommand configAccessCommand(const std::string& accessCode);
// Output mode 0x81 with the flag, else 0x41 with the value as a big-endian float when it is above
// 0, else 0x01; byte 9 = 1.
DeviceCommand setOutputCommand(bool flag, float value);
// All-zero payload with the check byte at 61: ends the status-value stream.
DeviceCommand stopOutputCommand();

enum class AnswerCheck { Ok, BadLength, BadXor, WrongCommand };
// An answer's byte 2 must lie below the length, the XOR of its first byte-2 bytes must stand at
// that index, and byte 0 must echo the command.
AnswerCheck checkAnswer(uint8_t command, const uint8_t* answer, size_t length);
// The unit answers byte 1 = 190 to the status query while it still streams.
bool statusSaysStreaming(const uint8_t* answer);

// Big-endian fields of the answers.
float readFloatBE(const uint8_t* bytes);
void writeFloatBE(float value, uint8_t* bytes);
uint16_t readU16BE(const uint8_t* bytes);
uint32_t readU32BE(const uint8_t* bytes);

// The status values of the output-mode answer: bytes 30..33, 18..19, 26..27, 28..29.
struct OutputValues {
    uint32_t value32 = 0;
    uint16_t value16a = 0;
    uint16_t value16b = 0;
    uint16_t value16c = 0;
};
OutputValues readOutputValues(const uint8_t* answer);
