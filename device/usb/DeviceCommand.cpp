/*
 * Builds the command frames for the measuring unit and checks and reads its answers. The builders
 * start from a zeroed frame, put their payload from byte 3 on and seal it last, since the checksum
 * covers the payload. Answers carry their length and checksum in the same places, and multi-byte
 * values have the highest byte first.
 */
#include "device/usb/DeviceCommand.h"

#include <bit>

#include "frame/XorChecksum.h"

void sealCommand(DeviceCommand& command, uint8_t code, uint8_t n)
{
    command[0] = code;
    command[1] = 0xFF;
    command[2] = n;
    // n is both the index of the checksum and the number of bytes it covers; a frame without
    // payload has n = 3.
    command[n] = xorChecksum(command.data(), n);
}

DeviceCommand plainCommand(uint8_t code)
{
    DeviceCommand command {};
    sealCommand(command, code, 3);
    return command;
}

DeviceCommand startCommand()
{
    DeviceCommand command {};
    command[3] = 0;
    sealCommand(command, UnitCommand::Start, 4);
    return command;
}

DeviceCommand configCommand(uint8_t code)
{
    DeviceCommand command {};
    command[3] = 16;
    command[4] = 0;
    sealCommand(command, code, 5);
    return command;
}

DeviceCommand configAccessCommand(const std::string& accessCode)
{
    DeviceCommand command {};
    for (size_t i = 0; i < UnitCommand::AccessCodeLength; ++i) {
        // Shorter codes are padded with spaces and longer ones cut off.
        command[3 + i] = i < accessCode.size() ? static_cast<uint8_t>(accessCode[i]) : ' ';
    }
    sealCommand(command, UnitCommand::ConfigAccess, 10);
    return command;
}

DeviceCommand setOutputCommand(bool flag, float value)
{
    DeviceCommand command {};
    // The flag wins over the value. Without it, zero, negative and NaN values take the last
    // branch, which writes no float.
    if (flag) {
        command[4] = 0x81;
    } else if (value > 0) {
        command[4] = 0x41;
        writeFloatBE(value, &command[5]);
    } else {
        command[4] = 0x01;
    }
    command[9] = 1;
    sealCommand(command, UnitCommand::SetOutput, 61);
    return command;
}

DeviceCommand stopOutputCommand()
{
    DeviceCommand command {};
    sealCommand(command, UnitCommand::SetOutput, 61);
    return command;
}

AnswerCheck checkAnswer(uint8_t command, const uint8_t* answer, size_t length)
{
    const uint8_t n = answer[2];
    // answer[n] is read next, so n must stay below length: with 8 bytes the largest n is 7.
    if (n >= length) {
        return AnswerCheck::BadLength;
    }
    if (xorChecksum(answer, n) != answer[n]) {
        return AnswerCheck::BadXor;
    }
    if (answer[0] != command) {
        return AnswerCheck::WrongCommand;
    }
    return AnswerCheck::Ok;
}

bool statusSaysStreaming(const uint8_t* answer)
{
    return answer[1] == UnitCommand::Status;
}

uint32_t readU32BE(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

uint16_t readU16BE(const uint8_t* bytes)
{
    return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
}

float readFloatBE(const uint8_t* bytes)
{
    return std::bit_cast<float>(readU32BE(bytes));
}

void writeFloatBE(float value, uint8_t* bytes)
{
    const auto raw = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        // 1.0f is 0x3F800000 and is written as 3F 80 00 00.
        bytes[i] = static_cast<uint8_t>(raw >> (24 - 8 * i));
    }
}

OutputValues readOutputValues(const uint8_t* answer)
{
    OutputValues values;
    // Reads up to byte 33, so the answer must hold at least 34 bytes.
    values.value32 = readU32BE(answer + 30);
    values.value16a = readU16BE(answer + 18);
    values.value16b = readU16BE(answer + 26);
    values.value16c = readU16BE(answer + 28);
    return values;
}
