/*
 * Tests the WAV writer in three layers: the header bytes, the conversion of single samples, and a
 * complete file of signal and marks. Headers are written to a memory stream and compared at fixed
 * offsets, while complete files go through a temporary folder. As a check independent of this
 * code, the last test lets the soxi tool read the files back, and is skipped where that tool is
 * absent.
 */
#include "core/export/WavHeader.h"
#include "core/export/WavFile.h"
#include "core/export/WavSamples.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/stream/StreamFile.h"
#include "testing/TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;

namespace {

using Bytes = std::vector<unsigned char>;

// The buffer is exactly one header long, so the check of tell() proves that the header fills it.
// EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
Bytes headerBytes(uint16_t channels, uint32_t rate, uint16_t bytesPerSample, uint32_t dataBytes)
{
    Bytes bytes(kWavHeaderBytes);
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(writeWavHeader(stream, channels, rate, bytesPerSample, dataBytes));
    EXPECT_EQ(stream.tell(), kWavHeaderBytes);
    return bytes;
}

// The value soxi reports for one question about the file; empty when it cannot run.
std::string soxi(const std::string& option, const std::filesystem::path& file)
{
    const std::string command = "soxi " + option + " '" + file.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string out;
    char chunk[128];
    while (fgets(chunk, sizeof chunk, pipe) != nullptr) {
        out += chunk;
    }
    pclose(pipe);
    // soxi ends its answer with a line feed, which would spoil the comparison with std::to_string.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

bool soxiInstalled()
{
    // The shell's own lookup exits with 0 when it finds the command, so nothing of soxi is run
    // here.
    return std::system("command -v soxi >/dev/null 2>&1") == 0;
}

} // namespace

TEST(WavHeader, BytesOfTheLayout)
{
    // Two channels of 24 bits at 25600 Hz with 4096 frames.
    const Bytes expected {
        'R', 'I', 'F', 'F', 0x3C, 0x60, 0x00, 0x00, // 24576 + 60
        'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', //
        0x28, 0x00, 0x00, 0x00, // format chunk 40
        0xFE, 0xFF, // extensible
        0x02, 0x00, // channels
        0x00, 0x64, 0x00, 0x00, // 25600 Hz
        0x00, 0x58, 0x02, 0x00, // 153600 bytes a second
        0x06, 0x00, // block align
        0x18, 0x00, // 24 bits
        0x16, 0x00, // extension 22
        0x18, 0x00, // valid bits
        0x03, 0x00, 0x00, 0x00, // front left and right
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71, //
        'd', 'a', 't', 'a', 0x00, 0x60, 0x00, 0x00, // 24576
    };
    // The derived fields follow from the arguments: 2 * 3 = 6 bytes a frame, and 25600 * 6 =
    // 153600 a second. The RIFF size is the data plus 60, since the 68 header bytes include 8 that
    // this size does not count.
    EXPECT_EQ(headerBytes(2, 25600, 3, 24576), expected);
}

TEST(WavHeader, ChannelMaskDeclaresOneSpeakerPerChannel)
{
    struct Case {
        uint16_t channels;
        uint32_t mask;
    };
    // For one to four channels the mask has as many bits set as there are channels; 0x33, for
    // example, has four. Five channels and zero channels both get an empty mask.
    const Case cases[] = { { 1, 0x04 }, { 2, 0x03 }, { 3, 0x07 }, { 4, 0x33 }, { 5, 0x00 }, { 0, 0x00 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        EXPECT_EQ(wavChannelMask(c.channels), c.mask);
        const Bytes bytes = headerBytes(c.channels, 1000, 3, 0);
        // The bytes are promoted to int when shifted, so the mask is cast to compare like with
        // like. Offset 40 holds the mask, 22 the channel count and 32 the bytes per frame.
        EXPECT_EQ(bytes[40] | bytes[41] << 8 | bytes[42] << 16 | bytes[43] << 24, static_cast<int>(c.mask));
        EXPECT_EQ(bytes[22], c.channels);
        EXPECT_EQ(bytes[32], c.channels * 3);
    }
}

TEST(WavHeader, FailingStreamReportsFalse)
{
    // 40 bytes are fewer than the 68 of a header, so the stream runs out part way through.
    Bytes tooSmall(40);
    k6200::StreamMem stream;
    stream.attach(tooSmall.data(), static_cast<uint32_t>(tooSmall.size()));
    EXPECT_FALSE(writeWavHeader(stream, 2, 1000, 3, 0));
    EXPECT_NE(stream.error(), 0);
}

TEST(WavSamples, ScaledClippedAndTruncated)
{
    struct Case {
        double value;
        double fullScale;
        int32_t sample;
    };
    // The fraction is dropped towards zero: -5 of 10 is -4194303.5 and gives -4194303, where
    // rounding down would give -4194304. A full scale of 0 needs its own treatment, as 0 / 0 is
    // not a number; any real signal against it clips.
    const Case cases[] = {
        { 5, 10, 4194303 }, // half of 8388607, truncated
        { -5, 10, -4194303 },
        { 10, 10, 8388607 },
        { -10, 10, -8388607 }, // never -8388608
        { 25, 10, 8388607 },
        { -25, 10, -8388607 },
        { 0, 10, 0 },
        { 0, 0, 0 }, // a silent signal with the full scale it proposes
        { 1, 0, 8388607 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(wavSample24(c.value, c.fullScale), c.sample);
    }
    uint8_t bytes[3];
    // Least significant byte first, in two's complement: -2 is 0xFFFFFE in 24 bits. The brace
    // lists below stand in parentheses because the macro would otherwise split them at their
    // commas.
    putWavSample24(bytes, -2);
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes { 0xFE, 0xFF, 0xFF }));
    putWavSample24(bytes, 8388607);
    EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes { 0xFF, 0xFF, 0x7F }));
}

TEST(WavFile, SignalAndMarksInTwoChannels)
{
    TempDir dir;
    const auto file = dir / "signal.wav";
    const std::vector<double> values(4096, 5.0);
    std::vector<uint8_t> marks(4096, 0);
    marks[1] = 1;
    marks[2] = 2; // only bit 0 marks a sample
    {
        // The inner block destroys the stream before the file is read back, so that no bytes are
        // still held in it.
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openCreate(file));
        EXPECT_TRUE(writeWavFile(stream, values.data(), marks.data(), 4096, 25600, 10.0));
    }
    const Bytes bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 68u + 24576u);
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24, 24636);
    // Three frames: 5 of 10 is 0x3FFFFF each time, while the mark channel goes 0, full scale, 0.
    // The third mark stays 0 because the value 2 has bit 0 clear.
    EXPECT_EQ(Bytes(bytes.begin() + 68, bytes.begin() + 86),
        (Bytes { 0xFF, 0xFF, 0x3F, 0, 0, 0, 0xFF, 0xFF, 0x3F, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0x3F, 0, 0, 0 }));
}

TEST(WavFile, NothingWrittenOnAFailedStream)
{
    TempDir dir;
    k6200::StreamFile stream;
    // The folder is missing and is not made, so the stream has no file. The writer must report
    // this and not appear to succeed.
    EXPECT_FALSE(stream.openCreate(dir / "missing" / "signal.wav"));
    const double value = 1;
    EXPECT_FALSE(writeWavFile(stream, &value, nullptr, 1, 1000, 1));
}

TEST(WavHeader, SoxReadsChannelsRateAndLength)
{
    if (!soxiInstalled()) {
        GTEST_SKIP() << "soxi is not installed";
    }
    TempDir dir;
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint32_t frames;
    };
    const Case cases[] = { { 1, 8000, 1000 }, { 2, 25600, 4096 }, { 3, 44100, 10 }, { 4, 65536, 333 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const auto file = dir / ("c" + std::to_string(c.channels) + ".wav");
        const uint32_t dataBytes = c.frames * c.channels * 3;
        {
            k6200::StreamFile stream;
            ASSERT_TRUE(stream.openCreate(file));
            ASSERT_TRUE(writeWavHeader(stream, c.channels, c.rate, 3, dataBytes));
            // The data is really written, so the length the header declares matches the file. For
            // four channels, 333 * 4 * 3 = 3996 bytes, which soxi -s must report as 333 frames.
            const Bytes silence(dataBytes);
            ASSERT_TRUE(stream.write(silence.data(), dataBytes));
        }
        EXPECT_EQ(soxi("-c", file), std::to_string(c.channels));
        EXPECT_EQ(soxi("-r", file), std::to_string(c.rate));
        EXPECT_EQ(soxi("-s", file), std::to_string(c.frames));
        EXPECT_EQ(soxi("-b", file), "24");
    }

    const auto signal = dir / "signal.wav";
    const std::vector<double> values(4096, 1.0);
    {
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openCreate(signal));
        // No marks are given, yet soxi must still find two channels: the mark channel does not
        // depend on having marks.
        ASSERT_TRUE(writeWavFile(stream, values.data(), nullptr, 4096, 25600, 2.0));
    }
    EXPECT_EQ(soxi("-c", signal), "2");
    EXPECT_EQ(soxi("-r", signal), "25600");
    EXPECT_EQ(soxi("-s", signal), "4096");
}
