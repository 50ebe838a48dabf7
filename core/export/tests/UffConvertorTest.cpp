/*
 * Runs UffConvertor as a whole job: a measurement is stored in a buffer, the job exports it, and
 * the text files are read back line by line. It covers a single result, a frequency response with
 * its extra coherence file, and all stored results written into a folder. QuestionLog collects
 * what the job would ask the user, so an empty log means a quiet success and one entry means a
 * reported failure. The buffer and target are set before runJob(), as is allStored where a folder
 * is wanted.
 */
#include "core/export/UffConvertor.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "core/buffer/DataBufferFresp.h"
#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferTime.h"
#include "core/export/tests/ExportFixture.h"
#include "core/measure/MeasParams.h"
#include "testing/FileSizeLimit.h"

using namespace export_testing;

namespace {

// Gives each line its own amplitude, level + i, so a value in the file can be traced to its index.
// The buffer must really be a DataBufferSpec, because the cast is not checked.
void fillSpectrum(k6200::DataBuffer& buffer, double level)
{
    auto& spectrum = static_cast<k6200::DataBufferSpec&>(buffer);
    double* phase = spectrum.writablePhases();
    for (uint32_t i = 0; i < buffer.currentHeader->dataLength; ++i) {
        spectrum.amplitude[i] = level + i;
        phase[i] = 0;
    }
}

} // namespace

TEST(UffConvertor, CurrentSpectrumInOneFile)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeSpec) };
    ASSERT_TRUE(f.store(timeOf(2017, 2, 3, 14, 5, 9), [](k6200::DataBuffer& b) { fillSpectrum(b, 1.5); }));
    const uint32_t n = f.buffer->currentHeader->dataLength;
    ASSERT_TRUE(UffConvertor::canExport(f.buffer.get()));

    UffConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("spectrum.uff"));
    runJob(job);
    EXPECT_TRUE(questions.questions().empty());
    EXPECT_EQ(job.percent(), 100);

    const auto lines = crlfLines(f.temp / "spectrum.uff");
    // 13 lines of head, the amplitudes six to a line with the division rounded up, and the closing
    // line. With n = 7, (7 + 5) / 6 gives 2 data lines.
    ASSERT_EQ(lines.size(), 13u + (n + 5) / 6 + 1u);
    EXPECT_EQ(lines[0], "    -1");
    EXPECT_EQ(lines[1], "    58");
    EXPECT_EQ(lines[2].substr(0, 26), "SPECTRUM ch:1 B:10-1600Hz ");
    EXPECT_EQ(lines[4], "17-Feb-03 14:05:09");
    EXPECT_EQ(lines[7].substr(0, 5), "   12");
    // Type 2 marks real values in single precision, and the count after it fills ten columns.
    EXPECT_EQ(lines[8].substr(0, 20), "         2" + fmt::format("{:10d}", n));
    // The label starts at column 26, behind one field of ten, three of five and a blank.
    EXPECT_EQ(lines[10].substr(26), "Amplitude            mm/s RMS            ");
    EXPECT_EQ(lines[13].substr(0, 26), "  1.50000E+00  2.50000E+00");
    EXPECT_EQ(lines.back(), "    -1");
}

TEST(UffConvertor, FrequencyResponseAlsoWritesItsCoherence)
{
    // The suffix for the coherence goes before the extension, or at the end of a name that has
    // none.
    for (const std::string& name : { std::string("frf.uff"), std::string("frf") }) {
        SCOPED_TRACE(name);
        MeasurementFixture f { k6200::MeasParams(k6200::DataTypeFresp) };
        ASSERT_TRUE(f.store(timeOf(2020, 1, 2, 3, 4, 5), [](k6200::DataBuffer& buffer) {
            auto& frf = static_cast<k6200::DataBufferFresp&>(buffer);
            for (uint32_t i = 0; i < buffer.currentHeader->dataLength; ++i) {
                frf.real[i] = i;
                // Converted before the sign is changed, as the index is unsigned and -i would wrap
                // to a huge positive number.
                frf.imaginary[i] = -static_cast<double>(i);
                frf.coherence[i] = 0.5;
            }
        }));
        UffConvertor job;
        job.setBuffer(f.buffer.get(), f.path(name));
        runJob(job);
        EXPECT_EQ(job.percent(), 100);
        const std::string coherenceName = name == "frf" ? "frf_coh" : "frf_coh.uff";
        const auto frf = crlfLines(f.temp / name);
        const auto coherence = crlfLines(f.temp / coherenceName);
        // Stops here if a file is too short, since the lines below are taken by index.
        ASSERT_GT(frf.size(), 14u);
        ASSERT_GT(coherence.size(), 14u);
        EXPECT_EQ(frf[2].substr(0, 18), "FRF ch:1,2 B:800Hz");
        EXPECT_EQ(frf[7].substr(0, 5), "    4");
        EXPECT_EQ(frf[8].substr(0, 10), "         5");
        // Three pairs fit on a line, so this second data line holds indices 3 to 5. It also avoids
        // index 0, whose imaginary part is a negative zero.
        EXPECT_EQ(frf[14], "  3.00000E+00 -3.00000E+00  4.00000E+00 -4.00000E+00  5.00000E+00 -5.00000E+00");
        EXPECT_EQ(coherence[2].substr(0, 24), "COHERENCE ch:1,2 B:800Hz");
        EXPECT_EQ(coherence[7].substr(0, 5), "    6");
        EXPECT_EQ(coherence[10], "         1    0    0    0 Coherence            /                   ");
        EXPECT_EQ(coherence[13].substr(0, 13), "  5.00000E-01");
    }
}

TEST(UffConvertor, AllStoredResultsIntoAFreshFolder)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeSpec) };
    // Opened before the results are stored so that they go to the file; it is then closed and
    // opened again for reading, which the export of stored results starts from.
    ASSERT_TRUE(f.buffer->openAppend(f.folder));
    ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 9, 10), [](k6200::DataBuffer& b) { fillSpectrum(b, 100); }));
    ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 10, 20), [](k6200::DataBuffer& b) { fillSpectrum(b, 200); }));
    f.buffer->closeFile();
    ASSERT_TRUE(f.buffer->openDataFile(f.folder));
    ASSERT_EQ(f.buffer->getResultCount(), 2u);
    ASSERT_TRUE(UffConvertor::canExport(f.buffer.get()));

    const auto target = f.temp / "uff";
    std::filesystem::create_directories(target);
    // A file from an earlier export. The new folder takes the place of the old one, so this must
    // be gone afterwards, and without a question to the user.
    testing_support::writeBytes(target / "old.uff", { 'x' });

    UffConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("uff"));
    job.allStored = true;
    runJob(job);
    EXPECT_TRUE(questions.questions().empty());
    EXPECT_EQ(job.percent(), 100);

    EXPECT_FALSE(std::filesystem::exists(target / "old.uff"));
    // Each result is named after its own time down to the millisecond: the last argument 10
    // becomes 010.
    const auto first = crlfLines(target / "2021_05_06_07_08_09_010.uff");
    const auto second = crlfLines(target / "2021_05_06_07_08_10_020.uff");
    ASSERT_GT(first.size(), 14u);
    ASSERT_GT(second.size(), 14u);
    EXPECT_EQ(first[4], "21-May-06 07:08:09");
    EXPECT_EQ(first[13].substr(0, 13), "  1.00000E+02");
    // The second result was filled from level 200, so this tells its data from that of the first.
    EXPECT_EQ(second[13].substr(0, 26), "  2.00000E+02  2.01000E+02");
}

TEST(UffConvertor, FailuresAreShown)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeTime) };
    // The buffer has no result yet; the same check succeeds once one is stored.
    EXPECT_FALSE(UffConvertor::canExport(f.buffer.get()));
    ASSERT_TRUE(f.store(
        timeOf(2021, 5, 6, 7, 8, 9), [](k6200::DataBuffer&) {}, 10));
    EXPECT_TRUE(UffConvertor::canExport(f.buffer.get()));

    UffConvertor job;
    QuestionLog questions(job);
    // The parent folder does not exist, so the output file cannot be created.
    job.setBuffer(f.buffer.get(), f.path("missing/time.uff"));
    runJob(job);
    auto asked = questions.questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].question.kind, ProcessorQuestion::Kind::StorageError);
    EXPECT_EQ(asked[0].question.code, 26);
    EXPECT_EQ(asked[0].buttons, 33);

    // A folder that cannot be made: its error, and nothing else.
    UffConvertor stored;
    QuestionLog storedQuestions(stored);
    stored.setBuffer(f.buffer.get(), f.path("missing/deeper"));
    stored.allStored = true;
    runJob(stored);
    asked = storedQuestions.questions();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, 33);

    MeasurementFixture orbit { k6200::MeasParams(k6200::DataTypeOrbit) };
    ASSERT_TRUE(orbit.store(
        timeOf(2021, 5, 6, 7, 8, 9), [](k6200::DataBuffer&) {}, 10));
    // Refused for its type, since this buffer does hold a result.
    EXPECT_FALSE(UffConvertor::canExport(orbit.buffer.get()));
}

// A full disc part way through an export of the stored results keeps the earlier folder whole.
TEST(UffConvertor, AFailedExportOfTheStoredResultsKeepsTheEarlierFolder)
{
    MeasurementFixture f { k6200::MeasParams(k6200::DataTypeSpec) };
    ASSERT_TRUE(f.buffer->openAppend(f.folder));
    ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 9, 10), [](k6200::DataBuffer& b) { fillSpectrum(b, 100); }));
    ASSERT_TRUE(f.store(timeOf(2021, 5, 6, 7, 8, 10, 20), [](k6200::DataBuffer& b) { fillSpectrum(b, 200); }));
    f.buffer->closeFile();
    ASSERT_TRUE(f.buffer->openDataFile(f.folder));

    const auto target = f.temp / "uff";
    std::filesystem::create_directories(target);
    testing_support::writeBytes(target / "old.uff", { 'x' });
    // The names beside the target, taken before the job runs; a working folder left over by the
    // failed export would make the later list differ.
    const auto names = testing_support::entryNames(f.temp.path());
    UffConvertor job;
    QuestionLog questions(job);
    job.setBuffer(f.buffer.get(), f.path("uff"));
    job.allStored = true;
    {
        // Limits the size of written files to bring on the failure. The block ends the limit
        // before the checks and the cleanup that follow.
        testing_support::FileSizeLimit full(2000);
        runJob(job);
    }
    // Two results are stored, yet one question is expected: the job must not go on to the second
    // and fail again.
    ASSERT_EQ(questions.questions().size(), 1u) << "the first failure ends the export";
    EXPECT_EQ(testing_support::entryNames(target), std::vector<std::string> { "old.uff" });
    EXPECT_EQ(testing_support::entryNames(f.temp.path()), names);
}
