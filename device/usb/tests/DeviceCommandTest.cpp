/*
 * Pins the byte layout of the packets sent to a unit and the reading of its answers, without a
 * device. The command tests compare a whole packet with one written out by hand, so a stray
 * non-zero byte fails too. In the set-up tests, requested settings, unit and options go into
 * buildSetupCommand, which fills both the packet and the RecordFormat; an answer later completes a
 * format through applySetupAnswer. An answer is checked as received, then converted to host order,
 * then applied.
 */
#include "device/usb/DeviceCommand.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/usb/SetupCommand.h"

namespace {

// A 62-byte packet from its leading bytes, zeros after them.
std::vector<uint8_t> packet(std::initializer_list<uint8_t> leading)
{
    std::vector<uint8_t> bytes(leading);
    bytes.resize(62, 0);
    return bytes;
}

// Vectors compare length as well as content, so a command that is not 62 bytes long fails against
// packet().
std::vector<uint8_t> bytesOf(const DeviceCommand& command)
{
    return { command.begin(), command.end() };
}

// Channels count from 0 here, so { 0 } requests what the comments on the packet bytes call channel
// 1. Channels not listed keep the defaults of SignalSettings.
SignalSettings requestedChannels(int32_t rate, std::initializer_list<int> ac, std::initializer_list<int> dc = {})
{
    SignalSettings settings;
    settings.setSampleRate(rate);
    for (int c : ac) {
        settings.setAcChannel(c, true);
    }
    for (int c : dc) {
        settings.setDcChannel(c, true);
    }
    return settings;
}

} // namespace

TEST(DeviceCommand, PlainCommandsCarryTheirCheckByteAfterTheCount)
{
    // Byte 2 is also the index of the check byte, which is the XOR of the bytes before it: 0xDD ^
    // 0xFF ^ 0x03 = 0x21 stands at index 3. The start command has one more byte, so its count is 4
    // and its check byte stands at index 4.
    EXPECT_EQ(bytesOf(plainCommand(UnitCommand::Stop)), packet({ 0xDD, 0xFF, 0x03, 0x21 }));
    EXPECT_EQ(bytesOf(plainCommand(UnitCommand::Status)), packet({ 0xBE, 0xFF, 0x03, 0x42 }));
    EXPECT_EQ(bytesOf(plainCommand(UnitCommand::Reset)), packet({ 0xB4, 0xFF, 0x03, 0x48 }));
    EXPECT_EQ(bytesOf(startCommand()), packet({ 0xDE, 0xFF, 0x04, 0x00, 0x25 }));
    EXPECT_EQ(bytesOf(configCommand(UnitCommand::ReadConfig)), packet({ 0xFD, 0xFF, 0x05, 0x10, 0x00, 0x17 }));
    EXPECT_EQ(bytesOf(configCommand(UnitCommand::WriteConfig)), packet({ 0xFE, 0xFF, 0x05, 0x10, 0x00, 0x14 }));
}

TEST(DeviceCommand, AccessCodeStandsInBytesThreeToNine)
{
    const DeviceCommand command = configAccessCommand("ABCDEFG");
    // The count 0x0A puts the check byte at index 10, right behind the seven characters.
    uint8_t check = 0xAE ^ 0xFF ^ 0x0A;
    for (char c : std::string("ABCDEFG")) {
        check ^= static_cast<uint8_t>(c);
    }
    EXPECT_EQ(bytesOf(command), packet({ 0xAE, 0xFF, 0x0A, 'A', 'B', 'C', 'D', 'E', 'F', 'G', check }));
}

TEST(DeviceCommand, OutputModeFromFlagAndValue)
{
    auto expected = [](uint8_t mode, std::initializer_list<uint8_t> value) {
        // The count 0x3D is 61, so the check byte is the last of the packet. Bytes 5 to 8 hold the
        // value as a big-endian float and byte 9 is 1 in each of the three modes.
        std::vector<uint8_t> bytes = packet({ 0x09, 0xFF, 0x3D, 0x00, mode });
        std::copy(value.begin(), value.end(), bytes.begin() + 5);
        bytes[9] = 1;
        uint8_t check = 0;
        for (int i = 0; i < 61; ++i) {
            check ^= bytes[i];
        }
        bytes[61] = check;
        return bytes;
    };
    // The flag wins over the value: with it set, 2.5 is not sent and the mode is 0x81. Without it,
    // a value other than zero gives 0x41 and the bytes of 2.5f (0x40200000), and zero gives 0x01.
    EXPECT_EQ(bytesOf(setOutputCommand(true, 2.5f)), expected(0x81, {}));
    EXPECT_EQ(bytesOf(setOutputCommand(false, 2.5f)), expected(0x41, { 0x40, 0x20, 0x00, 0x00 }));
    EXPECT_EQ(bytesOf(setOutputCommand(false, 0.0f)), expected(0x01, {}));
    // Stopping the output uses the same command code, but mode and byte 9 stay 0.
    std::vector<uint8_t> stopOutput = packet({ 0x09, 0xFF, 0x3D });
    stopOutput[61] = 0x09 ^ 0xFF ^ 0x3D;
    EXPECT_EQ(bytesOf(stopOutputCommand()), stopOutput);
}

TEST(DeviceCommand, AnswerChecks)
{
    // A sealed command has a correct count and XOR, so it can stand in for the unit's answer to
    // itself.
    DeviceCommand status = plainCommand(UnitCommand::Status);
    EXPECT_EQ(checkAnswer(UnitCommand::Status, status.data(), 62), AnswerCheck::Ok);
    EXPECT_EQ(checkAnswer(UnitCommand::Stop, status.data(), 62), AnswerCheck::WrongCommand);

    DeviceCommand badXor = status;
    badXor[3] ^= 0x01;
    EXPECT_EQ(checkAnswer(UnitCommand::Status, badXor.data(), 62), AnswerCheck::BadXor);

    DeviceCommand tooLong = status;
    // A count of 62 would place the check byte behind the last index, 61. The XOR byte is not
    // adapted, so the result also shows that the count is judged before the XOR.
    tooLong[2] = 62;
    EXPECT_EQ(checkAnswer(UnitCommand::Status, tooLong.data(), 62), AnswerCheck::BadLength);

    DeviceCommand streaming {};
    // A streaming unit is told by 190 (0xBE) in both of the first two bytes; the ordinary status
    // packet has 0xFF in the second.
    streaming[0] = 190;
    streaming[1] = 190;
    EXPECT_TRUE(statusSaysStreaming(streaming.data()));
    EXPECT_FALSE(statusSaysStreaming(status.data()));
}

TEST(SetupCommand, RequestedRateRoundsUpToTheUnitsRateWithItsCode)
{
    k6200::MeasuringUnit unit;
    unit.setup.acSensors[0].icp = 1;
    SetupOptions options;
    options.tachoTrigRaise = true;
    k6200::RecordFormat format;
    DeviceCommand command {};
    buildSetupCommand(requestedChannels(50000, { 0 }), &unit, options, format, command);
    // The build fills the settings and the seal completes the packet, with the XOR of bytes 0 to
    // 60 at index 61. Zero bytes do not change an XOR, so the expected value below names just the
    // non-zero ones.
    sealCommand(command, UnitCommand::Setup, 61);

    // 65536 Hz (0x48), channel 1 sampled with its supply (0x80 | 0x08), tacho 1 V rising (25 | 1).
    std::vector<uint8_t> expected = packet({ 0x05, 0xFF, 0x3D, 0x48, 0x88, 0x00, 0x00, 0x19, 0x00 });
    expected[61] = 0x05 ^ 0xFF ^ 0x3D ^ 0x48 ^ 0x88 ^ 0x19;
    EXPECT_EQ(bytesOf(command), expected);
    EXPECT_EQ(format.getSampleRate(), 65536u);
    EXPECT_EQ(format.tachoDelayRing, 9u);
    EXPECT_EQ(format.framesPerBlock, 1024u);
    EXPECT_EQ(format.trailerSize, 16u);
    // 1024 frames of 25 bytes and the 16-byte trailer make 25616 bytes.
    EXPECT_EQ(format.getBlockSize(), 1024u * 25 + 16);
}

TEST(SetupCommand, RatesAndDelays)
{
    struct Case {
        int32_t requested, rate, delay;
        uint8_t code;
    };
    // The steps lie at the edges: 32768 is met exactly, and 32769 already needs 65536. A request
    // of 250000, above 196608, is kept as it is, with delay 0 and code 0x00. The unit pointer may
    // be null, as here.
    for (const Case& c : { Case { 1000, 32768, 12, 0x00 }, Case { 32768, 32768, 12, 0x00 },
             Case { 32769, 65536, 9, 0x48 }, Case { 196608, 196608, 5, 0x90 }, Case { 250000, 250000, 0, 0x00 } }) {
        k6200::RecordFormat format;
        DeviceCommand command {};
        buildSetupCommand(requestedChannels(c.requested, { 0 }), nullptr, {}, format, command);
        EXPECT_EQ(format.getSampleRate(), uint32_t(c.rate)) << c.requested;
        EXPECT_EQ(format.tachoDelayRing, uint32_t(c.delay)) << c.requested;
        EXPECT_EQ(command[3], c.code) << c.requested;
    }
    SignalSettings highPassOff = requestedChannels(65536, { 0 });
    highPassOff.setCodecHighPassOff(true);
    k6200::RecordFormat format;
    DeviceCommand command {};
    buildSetupCommand(highPassOff, nullptr, {}, format, command);
    // Switching the high-pass off sets the two lowest bits of the rate code: 0x48 | 0x03 = 0x4B.
    EXPECT_EQ(command[3], 0x4B);
}

TEST(SetupCommand, ChannelMaskFollowsRequestRateAndSettings)
{
    struct Case {
        const char* what;
        SignalSettings requested;
        SetupOptions options;
        // Channel 0 is bit 0x80, channel 3 is 0x10. The whole byte is compared, so the supply bits
        // in the lower half must be clear as well.
        uint8_t mask;
    };
    SetupOptions fast;
    fast.fastMultipleChannels = true;
    SetupOptions all;
    all.alwaysAllChannels = true;
    const Case cases[] = {
        { "single fast: two AC, the DC one dropped", requestedChannels(196608, { 0, 1 }, { 2 }), {}, 0xC0 },
        { "fast multiple channels: the DC one sampled too", requestedChannels(196608, { 0, 1 }, { 2 }), fast, 0xE0 },
        { "no channel: channel 1", requestedChannels(65536, {}), {}, 0x80 },
        { "single fast, only a DC channel", requestedChannels(196608, {}, { 3 }), {}, 0x10 },
        { "always all channels of a three-channel unit", requestedChannels(65536, { 1 }), all, 0xE0 },
    };
    k6200::MeasuringUnit unit;
    unit.acChannelsInUse = 3;
    for (const Case& c : cases) {
        k6200::RecordFormat format;
        DeviceCommand command {};
        buildSetupCommand(c.requested, &unit, c.options, format, command);
        EXPECT_EQ(command[4], c.mask) << c.what;
        for (int channel = 0; channel < 4; ++channel) {
            // The format has to agree with the packet, since the stream is decoded by the format.
            // A sampled DC channel therefore counts as enabled here too: with mask 0xE0, channel 2
            // is on although it was requested as DC.
            EXPECT_EQ(format.isAcEnabled(channel) != 0, (c.mask & (0x80 >> channel)) != 0) << c.what << channel;
        }
    }
}

TEST(SetupCommand, SuppliesOnlyForSampledIcpChannelsWhileTheSwitchIsOn)
{
    k6200::MeasuringUnit unit;
    unit.setup.acSensors[0].icp = 1;
    unit.setup.acSensors[1].icp = 1;
    unit.setup.acSensors[2].icp = 0;
    k6200::RecordFormat format;
    DeviceCommand command {};
    buildSetupCommand(requestedChannels(65536, { 0, 2 }), &unit, {}, format, command);
    // Channels 0 and 2 are sampled (0x80, 0x20), but only channel 0 of them has its ICP flag set,
    // which adds 0x08. Channel 1 has the flag too, yet gets no supply because it is not sampled.
    EXPECT_EQ(command[4], 0x80 | 0x20 | 0x08);
    EXPECT_EQ(format.acSensors[1].icp, 0) << "a channel not sampled loses its ICP flag in the format";

    SetupOptions switchedOff;
    switchedOff.sensorSupplySwitch = false;
    // Command and format are used again, so the build must overwrite byte 4 for the 0x08 of the
    // first call to disappear.
    buildSetupCommand(requestedChannels(65536, { 0, 2 }), &unit, switchedOff, format, command);
    EXPECT_EQ(command[4], 0x80 | 0x20);
}

TEST(SetupCommand, TachoTriggerByte)
{
    struct Case {
        float volts;
        uint8_t rising, falling;
    };
    // The lowest bit carries the edge, 1 for rising. The values fit 25.5 counts per volt: 5 V
    // gives 127.5, cut to 127, or 126 when falling. 12 V is held at the result of 10 V, and 0.05
    // V, which would scale to 1, is raised to 3 or 2.
    for (const Case& c :
        { Case { 12.0f, 255, 254 }, Case { 5.0f, 127, 126 }, Case { 0.05f, 3, 2 }, Case { 10.0f, 255, 254 } }) {
        EXPECT_EQ(tachoTriggerByte(c.volts, true), c.rising) << c.volts;
        EXPECT_EQ(tachoTriggerByte(c.volts, false), c.falling) << c.volts;
    }
}

TEST(SetupCommand, ExternalTriggerTakesItsThresholdAndEdge)
{
    k6200::MeasuringUnit unit;
    unit.workingTrigger.triggerSource = 1;
    unit.workingTrigger.externalThreshold = 5.0f;
    unit.workingTrigger.edge = 1;
    SetupOptions options;
    options.tachoTrigRaise = true;
    k6200::RecordFormat format;
    DeviceCommand command {};
    buildSetupCommand(requestedChannels(65536, { 0 }), &unit, options, format, command);
    // 5 V gives 127 rising and 126 falling. The option asks for rising, so 126 shows that the
    // external trigger's own edge replaces it.
    EXPECT_EQ(command[7], 126);
}

TEST(SetupCommand, AnswerGivesFactorsInputMapAndSupplyState)
{
    DeviceCommand answer {};
    answer[0] = 5;
    answer[1] = 5;
    answer[4] = 0x08; // channel 1's supply was on already
    // Two bits for each slot, the highest pair first: 0xE4 is 11 10 01 00, which gives 3, 2, 1, 0.
    answer[6] = 0xE4; // slots carry channels 3, 2, 1, 0
    const uint8_t two[4] = { 0x40, 0x00, 0x00, 0x00 };
    // Six big-endian floats start at byte 13. The fifth is 2.0 (0x40000000) and the others 1.0
    // (0x3F800000), so that a mix-up between the four channel scales and the two trailing floats
    // shows.
    std::copy(two, two + 4, &answer[13 + 4 * 4]);
    for (int i : { 0, 1, 2, 3, 5 }) {
        const uint8_t one[4] = { 0x3F, 0x80, 0x00, 0x00 };
        std::copy(one, one + 4, &answer[13 + 4 * i]);
    }
    uint8_t check = 0;
    for (int i = 0; i < 61; ++i) {
        check ^= answer[i];
    }
    answer[61] = check;
    EXPECT_EQ(checkSetupAnswer(answer.data()), SetupAnswerCheck::Ok);
    // The conversion below changes the answer in place, while the checks at the end need the bytes
    // as received.
    const DeviceCommand asSent = answer;
    setupAnswerToHostOrder(answer);

    k6200::RecordFormat format;
    format.settings.acEnable[1] = 1;
    format.acSensors[0].icp = 1;
    EXPECT_FALSE(applySetupAnswer(answer.data(), format)) << "channel 1's supply was on before";
    EXPECT_EQ(format.channelMap, (std::array<uint32_t, 4> { 3, 2, 1, 0 }));
    EXPECT_EQ(format.acScale, (std::array<float, 4> { 1, 1, 1, 1 }));
    EXPECT_EQ(format.trailingFloats, (std::array<float, 2> { 2, 1 }));

    // Byte 4 of the answer has no bit but that of channel 1, so a second ICP channel counts as
    // newly supplied.
    format.acSensors[1].icp = 1;
    EXPECT_TRUE(applySetupAnswer(answer.data(), format)) << "channel 2's supply has just been switched on";

    DeviceCommand notEcho = asSent;
    // Changing byte 1 from 5 to 4 breaks the XOR as well, so this result also fixes that the echo
    // is tested before the checksum.
    notEcho[1] = 4;
    EXPECT_EQ(checkSetupAnswer(notEcho.data()), SetupAnswerCheck::NotAnEcho);
    DeviceCommand badCheck = asSent;
    badCheck[61] ^= 1;
    EXPECT_EQ(checkSetupAnswer(badCheck.data()), SetupAnswerCheck::BadChecksum);
}

TEST(DeviceCommand, OutputValuesAreBigEndian)
{
    DeviceCommand answer {};
    // The bytes of each value differ, so a swapped pair or a wrong offset changes the result. The
    // 32-bit value begins at byte 30, directly behind the third 16-bit one.
    answer[18] = 0x12;
    answer[19] = 0x34;
    answer[26] = 0x56;
    answer[27] = 0x78;
    answer[28] = 0x9A;
    answer[29] = 0xBC;
    answer[30] = 0xDE;
    answer[31] = 0xAD;
    answer[32] = 0xBE;
    answer[33] = 0xEF;
    const OutputValues values = readOutputValues(answer.data());
    EXPECT_EQ(values.value16a, 0x1234);
    EXPECT_EQ(values.value16b, 0x5678);
    EXPECT_EQ(values.value16c, 0x9ABC);
    EXPECT_EQ(values.value32, 0xDEADBEEFu);
}
