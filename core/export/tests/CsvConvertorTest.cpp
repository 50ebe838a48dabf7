/*
 * Runs CSV export jobs to their end and compares the files they leave with expected text. A test
 * stores a result in a MeasurementFixture, queues its buffer with addJob under a target path and
 * calls runJob, which waits for the job to stop, so the file is read only afterwards. Files of a
 * single result go through infoAndLines, because their first line ends differently from the data
 * lines; a trend file starts with its column header and is read with crlfLines directly. The last
 * two tests make writing fail and check what the job reports and what stays in the folder.
 */
#include "core/export/CsvConvertor.h"
#include "core/util/Printf.h"

#include <gtest/gtest.h>

#include "core/buffer/DataBufferAps.h"
#include "core/buffer/DataBufferOctave.h"
#include "core/buffer/DataBufferOrders.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferTime.h"
#include "core/export/tests/ExportFixture.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasParams.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/CodePageText.h"
#include "core/util/NoValue.h"
#include "testing/FileSizeLimit.h"

using namespace export_testing;

namespace {

const FILETIME resultTime = timeOf(2017, 2, 3, 14, 5, 9, 250);

// Everything up to the first line feed, and the lines after it.
std::pair<std::string, std::vector<std::string>> infoAndLines(const std::filesystem::path& file)
{
    const auto bytes = testing_support::readBytes(file);
    const std::string text(bytes.begin(), bytes.end());
    // The information line ends in a bare "\n" and the data lines in "\r\n", so the first line
    // feed closes the information line. With no line feed at all, npos + 1 wraps to 0: the first
    // part comes back empty and the whole text counts as data lines.
    const size_t feed = text.find('\n');
    const auto rest = file.parent_path() / "rest";
    // crlfLines reads from a path, so the data part goes into a file of its own. It stays in the
    // export's folder under the name "rest", which matters to a test that lists that folder.
    testing_support::writeBytes(
        rest, std::vector<unsigned char>(bytes.begin() + static_cast<long>(feed) + 1, bytes.end()));
    return { text.substr(0, feed + 1), crlfLines(rest) };
}

} // namespace

TEST(CsvConvertor, SpectrumOf400Lines)
{
    k6200::MeasParams params(k6200::DataTypeSpec);
    // 1000 Hz over 400 lines gives the 2.5 expected in the "d" field, and puts the last line at
    // 399 * 2.5 = 997.5.
    const float fmax = 1000;
    const uint32_t lines = 400;
    params.setBandFmax(&fmax);
    params.setLineCount(&lines);
    MeasurementFixture f(params);
    ASSERT_TRUE(f.store(
        resultTime,
        [](k6200::DataBuffer& buffer) {
            auto& spectrum = static_cast<k6200::DataBufferSpec&>(buffer);
            double* phase = spectrum.writablePhases();
            for (uint32_t i = 0; i < 400; ++i) {
                // Multiples of an eighth are exact in binary, so the expected text needs no
                // tolerance: the last amplitude is 399 * 0.125 = 49.875.
                spectrum.amplitude[i] = 0.125 * i;
                phase[i] = -90;
            }
        },
        400));

    CsvConvertor job;
    QuestionLog questions(job);
    job.addJob(f.buffer.get(), f.path("spectrum.csv"));
    runJob(job);
    EXPECT_TRUE(questions.questions().empty());
    EXPECT_EQ(job.percent(), 100);

    const auto [info, rows] = infoAndLines(f.temp / "spectrum.csv");
    // The computer name is converted to the same code page as in the file, since it may hold
    // characters outside ASCII. The fixture's header sets no speed, which shows as "s:-".
    EXPECT_EQ(info,
        "u:" + toMultiByteText(k6200::InstrumentState::computerName(), LanguageCodePage)
            + ";ch:1;n:400;d:2.5;eu:mm/s;t:2017-02-03 14:05:09.250;s:-;\n");
    ASSERT_EQ(rows.size(), 400u);
    EXPECT_EQ(rows.front(), "0;0;-90");
    EXPECT_EQ(rows[1], "2.5;0.125;-90");
    EXPECT_EQ(rows.back(), "997.5;49.875;-90");
}

TEST(CsvConvertor, TimeSignalEndsItsLinesWithTheFlags)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    ASSERT_TRUE(f.store(
        resultTime,
        [](k6200::DataBuffer& buffer) {
            auto& time = static_cast<k6200::DataBufferTime&>(buffer);
            // Both arrays are replaced as a whole and must match the length of 3 given to store.
            time.samples = { 0.5, -0.5, 1 };
            time.flags = { 1, 0, 1 };
        },
        3));
    CsvConvertor job;
    job.addJob(f.buffer.get(), f.path("time.csv"));
    runJob(job);
    const auto [info, rows] = infoAndLines(f.temp / "time.csv");
    // The step comes from the buffer's own parameters, so the expected axis follows whatever the
    // default time measurement uses.
    const double step = f.buffer->currentParams->getResolution();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], "0;0.5;1");
    EXPECT_EQ(rows[1], printfText("%.8g;-0.5;0", step));
    EXPECT_EQ(rows[2], printfText("%.8g;1;1", 2 * step));
}

TEST(CsvConvertor, OrdersWithTheHalfOrder)
{
    k6200::MeasParams params(k6200::DataTypeOrda);
    OrdersParam orders;
    // The half order takes index 0 ahead of the ten whole orders, which makes 11 rows. From index
    // 1 on, the index equals the order: row 3 is order 3.
    orders.halfOrder = 1;
    orders.orderCount = 10;
    params.setOrders(&orders);
    MeasurementFixture f(params);
    ASSERT_TRUE(f.store(resultTime, [](k6200::DataBuffer& buffer) {
        auto& orda = static_cast<k6200::DataBufferOrda&>(buffer);
        for (uint32_t k = 0; k < 11; ++k) {
            orda.amplitudes[0][k] = k;
            orda.phases[0][k] = 10.0 * k;
        }
        // A single missing phase must print as NaN in its own column while the amplitude beside it
        // is still written.
        orda.phases[0][3] = kNoValue;
    }));
    CsvConvertor job;
    job.addJob(f.buffer.get(), f.path("orders.csv"));
    runJob(job);
    const auto [info, rows] = infoAndLines(f.temp / "orders.csv");
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "0.5;0;0");
    EXPECT_EQ(rows[1], "1;1;10");
    EXPECT_EQ(rows[3], "3;3;NaN");
    EXPECT_EQ(rows[10], "10;10;100");
}

TEST(CsvConvertor, ThirdOctavesAreLabelledWithPreferredNumbers)
{
    k6200::MeasParams params(k6200::DataTypeOctaveSpectrum);
    auto* octave = params.params<k6200::OctaveParams>();
    octave->resolution = 1;
    // Channels count from 0 here and from 1 in the file, so 2 is expected as "ch:3".
    octave->channel = 2;
    MeasurementFixture f(params);
    const int32_t bands = octave->getBandCount();
    ASSERT_TRUE(f.store(
        resultTime,
        [bands](k6200::DataBuffer& buffer) {
            auto& spectrum = static_cast<k6200::DataBufferOctave&>(buffer);
            for (int32_t i = 0; i < bands; ++i) {
                // A different value in each band ties a label to its index: band bands - 3 holds
                // bands - 3 + 0.5 = bands - 2.5.
                spectrum.bands[i] = i + 0.5;
            }
        },
        bands));
    CsvConvertor job;
    job.addJob(f.buffer.get(), f.path("octave.csv"));
    runJob(job);
    const auto [info, rows] = infoAndLines(f.temp / "octave.csv");
    EXPECT_NE(info.find(";ch:3;"), std::string::npos) << info;
    ASSERT_EQ(rows.size(), static_cast<size_t>(bands));
    // The top bands at 65536 samples per second are centred on 12699.2, 16000 and 20158.7 Hz.
    EXPECT_EQ(rows[bands - 3], printfText("12500;%.8g", bands - 2.5));
    // The label is the preferred number, not the computed centre: 20158.7 Hz is written as 20000
    // and 12699.2 Hz as 12500.
    EXPECT_EQ(rows[bands - 2], printfText("16000;%.8g", bands - 1.5));
    EXPECT_EQ(rows[bands - 1], printfText("20000;%.8g", bands - 0.5));
}

// Even band counts label with short axis values; the channel follows the module offset.
TEST(CsvConvertor, TwelfthOctavesAreLabelledWithShortAxisValues)
{
    k6200::MeasParams params(k6200::DataTypeOctaveSpectrum);
    auto* octave = params.params<k6200::OctaveParams>();
    octave->resolution = 2;
    octave->channel = 2;
    MeasurementFixture f(params);
    const int32_t bands = octave->getBandCount();
    ASSERT_TRUE(f.store(
        resultTime,
        [bands](k6200::DataBuffer& buffer) {
            auto& spectrum = static_cast<k6200::DataBufferOctave&>(buffer);
            for (int32_t i = 0; i < bands; ++i) {
                spectrum.bands[i] = 0.25 * i;
            }
        },
        bands));
    CsvConvertor job;
    job.addJob(f.buffer.get(), f.path("octave.csv"));
    // The offset is shared by the whole process, so it is changed only around the run and put back
    // before the first assertion here that could leave the test. A failed wait inside runJob
    // returns from runJob alone, so the restore is still reached.
    const int32_t savedOffset = GlobalSettings::live().modulOffset;
    GlobalSettings::live().modulOffset = 1;
    runJob(job);
    GlobalSettings::live().modulOffset = savedOffset;
    const auto [info, rows] = infoAndLines(f.temp / "octave.csv");
    // Channel index 2 is written as 3 without an offset; the module offset of 1 adds four, which
    // gives 7.
    EXPECT_NE(info.find(";ch:7;"), std::string::npos) << info;
    ASSERT_EQ(rows.size(), static_cast<size_t>(bands));
    // The top octave's twelve bands run from 11645.2 to 21983.3 Hz.
    EXPECT_EQ(rows[bands - 1], printfText("22000;%.8g", 0.25 * (bands - 1)));
    EXPECT_EQ(rows[bands - 12], printfText("11600;%.8g", 0.25 * (bands - 12)));
    // One band below the top octave, 11645.2 / 2^(1/12) is about 10991.6 Hz, labelled 11000. The
    // three labels checked here agree with rounding to three significant digits.
    EXPECT_EQ(rows[bands - 13], printfText("11000;%.8g", 0.25 * (bands - 13)));
}

TEST(CsvConvertor, TrendOfStoredValuesAndSkippedBuffers)
{
    MeasurementFixture aps { k6200::MeasParams(k6200::DataTypeAps) };
    MeasurementFixture empty { k6200::MeasParams(k6200::DataTypeAps) };
    // The file has to be open for appending before the stores, because the trend is read back from
    // the stored results.
    ASSERT_TRUE(aps.buffer->openAppend(aps.folder));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(aps.store(timeOf(2022, 3, 4, 5, 6, 7 + i, 8), [i](k6200::DataBuffer& buffer) {
            auto& value = static_cast<k6200::DataBufferAps&>(buffer);
            value.amplitude = 2 + i;
            value.phase = 90;
        }));
    }
    // Writing is closed before the same folder is opened for reading. The history is then rebuilt
    // from a start time earlier than both results, so that both count as rows.
    aps.buffer->closeFile();
    ASSERT_TRUE(aps.buffer->openDataFile(aps.folder));
    aps.buffer->rebuildHistory(timeOf(2022, 1, 1, 0, 0, 0));
    ASSERT_EQ(aps.buffer->getHistoryRowCount(), 2u);

    CsvConvertor job;
    // This buffer never stored anything. It must produce no file, yet not keep the job from
    // finishing at 100 percent.
    job.addJob(empty.buffer.get(), empty.path("none.csv"));
    job.addJob(aps.buffer.get(), L"");
    job.addJob(aps.buffer.get(), aps.path("trend.csv"));
    runJob(job);
    EXPECT_EQ(job.percent(), 100);
    EXPECT_FALSE(std::filesystem::exists(empty.temp / "none.csv"));
    const auto rows = crlfLines(aps.temp / "trend.csv");
    // The header and two results; a trend has no information line in front.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], aps.buffer->trendCsvHeader());
    EXPECT_EQ(rows[0].substr(0, 20), "date/time;speed[Hz];");
    // Time, speed, then amplitude and phase first among the values.
    EXPECT_EQ(rows[1].substr(0, 24), "2022-03-04 05:06:07.008;");
    // Searched for inside the line, because a speed stands before these two values and further
    // columns follow them.
    EXPECT_NE(rows[1].find(";2;90;"), std::string::npos) << rows[1];
    EXPECT_EQ(rows[2].substr(0, 24), "2022-03-04 05:06:08.008;");
    EXPECT_NE(rows[2].find(";3;90;"), std::string::npos) << rows[2];
}

TEST(CsvConvertor, FailingFileEndsTheJob)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    ASSERT_TRUE(f.store(
        resultTime, [](k6200::DataBuffer&) {}, 3));
    CsvConvertor job;
    QuestionLog questions(job);
    job.addJob(f.buffer.get(), f.path("first.csv"));
    // The folder "missing" does not exist, so this file cannot be created, while the targets
    // before and after it are writable.
    job.addJob(f.buffer.get(), f.path("missing/second.csv"));
    job.addJob(f.buffer.get(), f.path("third.csv"));
    runJob(job);
    const auto asked = questions.questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].question.kind, ProcessorQuestion::Kind::StorageError);
    EXPECT_EQ(asked[0].question.code, 26);
    EXPECT_EQ(asked[0].buttons, 33);
    // One of three files was finished when the job stopped: 100 / 3, cut to 33.
    EXPECT_EQ(job.percent(), 33);
    EXPECT_TRUE(std::filesystem::exists(f.temp / "first.csv"));
    // The job does not go on to later files after a failure, even though this one could have been
    // written.
    EXPECT_FALSE(std::filesystem::exists(f.temp / "third.csv"));
}

// A full disc part way through an export over an earlier file keeps the earlier file whole.
TEST(CsvConvertor, AFailedExportKeepsTheEarlierFile)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    ASSERT_TRUE(f.store(
        resultTime, [](k6200::DataBuffer&) {}, 4096));
    testing_support::writeBytes(f.temp / "signal.csv", { 'o', 'l', 'd' });
    // Listed before the run, so the comparison at the end also shows up a temporary file left
    // behind.
    const auto names = testing_support::entryNames(f.temp.path());
    CsvConvertor job;
    QuestionLog questions(job);
    job.addJob(f.buffer.get(), f.path("signal.csv"));
    {
        // A line with time, value and flag takes at least seven bytes, so 4096 of them need over
        // 28000 and hit the limit of 1000 part way. The limit applies only within this block, not
        // to the checks after it.
        testing_support::FileSizeLimit full(1000);
        runJob(job);
    }
    ASSERT_EQ(questions.questions().size(), 1u);
    EXPECT_EQ(job.failure(), InterfaceError::Write);
    EXPECT_EQ(testing_support::readBytes(f.temp / "signal.csv"), (std::vector<unsigned char> { 'o', 'l', 'd' }));
    EXPECT_EQ(testing_support::entryNames(f.temp.path()), names);
}
