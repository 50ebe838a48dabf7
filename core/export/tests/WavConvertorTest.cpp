/*
 * Runs the WAV export as a whole job on stored measurements and inspects the files it leaves. Each
 * test builds a fixture, usually stores a result in its buffer, gives the buffer, a path and a
 * full scale to a WavConvertor and runs it. Where errors matter, a QuestionLog is attached before
 * the run and read after it. The tests cover sample values, the two files of an orbit, refused
 * buffers and failures that must leave no damage.
 */
#include "core/export/WavConvertor.h"

#include <gtest/gtest.h>

#include "core/buffer/DataBufferOrbit.h"
#include "core/buffer/DataBufferTime.h"
#include "core/export/tests/ExportFixture.h"
#include "core/measure/MeasParams.h"
#include "testing/FileSizeLimit.h"

using namespace export_testing;
using testing_support::readBytes;

namespace {

const FILETIME wavResultTime = timeOf(2017, 2, 3, 14, 5, 9);

// Reads a little-endian 24-bit sample and extends its sign. The bytes 01 00 80 give 0x800001 =
// 8388609, and less 0x1000000 that is -8388607. The offset is not checked, so the tests assert the
// file's size first.
int32_t int24At(const std::vector<unsigned char>& bytes, size_t offset)
{
    const int32_t raw = bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16;
    return raw >= 0x800000 ? raw - 0x1000000 : raw;
}

} // namespace

TEST(WavConvertor, TimeSignalWithItsMarks)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    ASSERT_TRUE(f.store(
        wavResultTime,
        [](k6200::DataBuffer& buffer) {
            auto& time = static_cast<k6200::DataBufferTime&>(buffer);
            // Everything else is zeroed so that the peak can only come from the three values set
            // next. Against the full scale of 10 they give half scale, negative full scale and an
            // overload.
            std::fill(time.samples.begin(), time.samples.end(), 0.0);
            time.samples[0] = 5;
            time.samples[1] = -10;
            time.samples[2] = 12.5;
            std::fill(time.flags.begin(), time.flags.end(), 0);
            time.flags[1] = 1;
            // 3 has bit 0 set as 1 does, so both samples count as marked.
            time.flags[2] = 3;
        },
        4096));
    EXPECT_TRUE(WavConvertor::canExport(f.buffer.get()));
    EXPECT_EQ(WavConvertor::peak(f.buffer.get()), 12.5);

    WavConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("signal.wav"), 10);
    runJob(job);
    EXPECT_TRUE(questions.questions().empty());
    EXPECT_EQ(job.percent(), 100);

    const auto bytes = readBytes(f.temp / "signal.wav");
    // A header of 68 bytes, then 4096 frames of two 3-byte channels: 4096 * 6 = 24576.
    ASSERT_EQ(bytes.size(), 68u + 24576u);
    EXPECT_EQ(bytes[22], 2); // channels
    const int32_t rate = bytes[24] | bytes[25] << 8 | bytes[26] << 16;
    EXPECT_EQ(rate, f.buffer->currentParams->getSamplingRate());
    // A frame is 6 bytes, the signal first and its mark 3 bytes later. The signal is thus at 68,
    // 74 and 80, and the marks at 71, 77 and 83, where an unmarked sample is 0 and a marked one
    // full scale.
    EXPECT_EQ(int24At(bytes, 68), 4194303);
    EXPECT_EQ(int24At(bytes, 71), 0);
    EXPECT_EQ(int24At(bytes, 74), -8388607);
    EXPECT_EQ(int24At(bytes, 77), 8388607);
    EXPECT_EQ(int24At(bytes, 80), 8388607); // clipped
    EXPECT_EQ(int24At(bytes, 83), 8388607);
}

TEST(WavConvertor, OrbitGivesTwoFiles)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeOrbit) };
    ASSERT_TRUE(f.store(
        wavResultTime,
        [](k6200::DataBuffer& buffer) {
            auto& orbit = static_cast<k6200::DataBufferOrbit&>(buffer);
            std::fill(orbit.a.begin(), orbit.a.end(), 1.0);
            std::fill(orbit.b.begin(), orbit.b.end(), -2.0);
            std::fill(orbit.flags.begin(), orbit.flags.end(), 0);
        },
        100));
    WavConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("orbit.wav"), 4);
    runJob(job);
    EXPECT_EQ(job.percent(), 100);
    const auto a = readBytes(f.temp / "orbit_A.wav");
    const auto b = readBytes(f.temp / "orbit_B.wav");
    // Each file holds 100 frames of 6 bytes, so each half of the orbit has a second channel beside
    // its signal.
    ASSERT_EQ(a.size(), 68u + 600u);
    ASSERT_EQ(b.size(), 68u + 600u);
    // With full scale 4, 1 / 4 * 8388607 = 2097151.75 and -2 / 4 * 8388607 = -4194303.5; both lose
    // their fraction towards zero.
    EXPECT_EQ(int24At(a, 68), 2097151);
    EXPECT_EQ(int24At(b, 68), -4194303);
    // The suffix goes before the extension, and the name as given is not used for a file.
    EXPECT_FALSE(std::filesystem::exists(f.temp / "orbit.wav"));
}

TEST(WavConvertor, FileThatCannotBeCreatedIsReported)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeOrbit) };
    ASSERT_TRUE(f.store(
        wavResultTime, [](k6200::DataBuffer&) {}, 10));
    WavConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("missing/orbit.wav"), 1);
    runJob(job);
    // The first file fails: one question, and the second file is not tried.
    const auto asked = questions.questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].question.kind, ProcessorQuestion::Kind::StorageError);
    EXPECT_EQ(asked[0].question.code, 26);
    EXPECT_EQ(asked[0].buttons, 33);
    EXPECT_EQ(job.percent(), 0);
}

TEST(WavConvertor, OnlyTimeSignalsWithAResult)
{
    MeasurementFixture time { k6200::MeasParams(k6200::DataTypeTime) };
    // The type alone is not enough: this buffer has no stored result yet. The spectrum below is
    // the opposite case, a result of the wrong type.
    EXPECT_FALSE(WavConvertor::canExport(time.buffer.get()));
    MeasurementFixture spectrum { k6200::MeasParams(k6200::DataTypeSpec) };
    ASSERT_TRUE(spectrum.store(wavResultTime, [](k6200::DataBuffer&) {}));
    EXPECT_FALSE(WavConvertor::canExport(spectrum.buffer.get()));
    EXPECT_FALSE(WavConvertor::canExport(nullptr));
    EXPECT_EQ(WavConvertor::peak(nullptr), 0);

    // A job on a buffer without a result writes nothing.
    WavConvertor job;
    job.setBuffer(time.buffer.get(), time.path("none.wav"), 1);
    runJob(job);
    EXPECT_FALSE(std::filesystem::exists(time.temp / "none.wav"));
}

// A full disc part way through an export over an earlier file keeps the earlier file whole.
TEST(WavConvertor, AFailedExportKeepsTheEarlierFile)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    ASSERT_TRUE(f.store(
        wavResultTime, [](k6200::DataBuffer&) {}, 4096));
    {
        WavConvertor job;
        job.setBuffer(f.buffer.get(), f.path("signal.wav"), 10);
        runJob(job);
    }
    const auto earlier = readBytes(f.temp / "signal.wav");
    // Comparing the folder's entries as well as the bytes also catches a partial file left behind
    // under another name.
    const auto names = testing_support::entryNames(f.temp.path());
    WavConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("signal.wav"), 20);
    {
        // The whole file needs 68 + 24576 = 24644 bytes, so the limit is met after the header is
        // out and not at creation. The inner block ends the limit's life before the checks.
        testing_support::FileSizeLimit full(1000);
        runJob(job);
    }
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(questions.questions()[0].question.kind, ProcessorQuestion::Kind::StorageError);
    EXPECT_EQ(readBytes(f.temp / "signal.wav"), earlier);
    EXPECT_EQ(testing_support::entryNames(f.temp.path()), names);
}
