/*
 * Covers the life of a result in a data buffer: bound to a node, stored, saved to or appended to
 * the node's file, indexed, selected again and removed. Along the way the tests watch the state
 * these steps share, namely hasResult, unsaved, the current header and parameter pointers, and the
 * node's measured state. Selecting a stored result points the buffer at that entry, and a failed
 * selection points it back at the live result. Other tests cover phases worked out late, changes
 * of definition, locking, column names and view settings.
 */
#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/buffer/DataBufferSpec.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/buffer/tests/BufferFixture.h"
#include "core/result/ResultStatus.h"

using namespace buffer_testing;
using namespace k6200;

namespace {

constexpr uint32_t kLines = 8;

// A spectrum node of a few lines and its buffer, bound as the factory binds it.
struct SpectrumBufferTest : ::testing::Test, FolderFixture {
    TreeNode node;
    DataBufferSpec buffer;

    SpectrumBufferTest()
    {
        makeMeasurementNode(node, DataTypeSpec);
        // One less than kLines, because a definition of n lines yields n + 1 values: 7 lines give
        // a data length of 8.
        uint32_t lines = kLines - 1;
        node.content.measurement()->params.setLineCount(&lines);
        buffer.bind(&node);
    }

    // A result whose values tell it apart: amplitudes tag + line, phases -tag - line.
    bool store(int64_t seconds, double tag, bool save = true, uint32_t status = 0)
    {
        ResultHeader header = processorHeader(buffer, seconds, status);
        // The arrays are sized before anything is written, because both loops below index up to
        // the header's data length.
        buffer.resize(header.dataLength);
        double* phase = buffer.writablePhases();
        for (uint32_t i = 0; i < header.dataLength; ++i) {
            buffer.amplitude[i] = tag + i;
            phase[i] = -tag - i;
        }
        std::lock_guard guard(buffer);
        return buffer.storeResult(header, save);
    }
};

// The processors hand a result's phases over as the lines' vectors; the phases are worked out only
// when read, by every reader: the stored file, the export column and the arrays. A stored result
// read into the buffer afterwards keeps its own phases.
TEST_F(SpectrumBufferTest, PhasesHandedOverAsVectorsAreWorkedOutWhenRead)
{
    // Each line has two numbers, the real part and then the imaginary part, and its phase is their
    // angle in degrees. So 0, 3 gives 90 and -4, -4 gives -135. The pair of 1e-300 still has to
    // give -45, although its squares would underflow to zero, and a zero vector gives 0.
    const std::vector<double> vectors = { 2, 0, 0, 3, -1, 0, 0, -0.5, 1, 1, -4, -4, 1e-300, -1e-300, 0, 0 };
    const std::vector<double> expected = { 0, 90, 180, -90, 45, -135, -45, 0 };
    ASSERT_TRUE(store(1, 10.0));
    buffer.setPhaseVectors(vectors.data(), kLines);
    EXPECT_TRUE(buffer.phasesPending()) << "worked out before a read";
    const auto expectPhases = [&](const double* phases) {
        for (uint32_t i = 0; i < kLines; ++i) {
            EXPECT_NEAR(phases[i], expected[i], 1e-12) << "line " << i;
        }
    };
    expectPhases(buffer.getExportColumn2());
    // Handed over again so that this reader, too, starts from vectors that are not yet worked out.
    buffer.setPhaseVectors(vectors.data(), kLines);
    expectPhases(buffer.array(1));

    // The save itself is the reader here: record 0 must hold the worked-out phases, which the last
    // check reads back.
    buffer.setPhaseVectors(vectors.data(), kLines);
    ASSERT_TRUE(buffer.saveResult(folder, stamp(100)));
    ASSERT_TRUE(store(2, 20.0));
    ASSERT_TRUE(buffer.saveResult(folder, stamp(101)));
    ASSERT_TRUE(buffer.openDataFile(folder));
    std::lock_guard guard(buffer);
    buffer.setPhaseVectors(vectors.data(), kLines);
    ASSERT_TRUE(buffer.selectStoredResult(1));
    EXPECT_EQ(buffer.phases()[1], -21.0);
    ASSERT_TRUE(buffer.selectStoredResult(0));
    expectPhases(buffer.phases());
}

// Whoever reads the phases, through the buffer or its spectrum kind, gets those of the vectors
// handed over last without asking for them first, and reading the amplitudes leaves that work to
// the phases' reader. Phases written after a hand-over stand: its vectors are not worked out over them.
TEST_F(SpectrumBufferTest, ReadersGetTheLastHandedOverPhasesWithoutAskingFirst)
{
    const std::vector<double> vectors = { 1, 0, 0, 1, -1, 0, 0, -1, 1, 1, 1, -1, -1, 1, -1, -1 };
    const std::vector<double> expected = { 0, 90, 180, -90, 45, -45, 135, -135 };
    std::lock_guard guard(buffer);
    buffer.resize(kLines);
    const DataBuffer& base = buffer;
    const std::vector<std::pair<std::string, std::function<const double*()>>> readers = {
        { "array", [&] { return base.array(1); } },
        { "phases", [&] { return buffer.phases(); } },
        { "export column", [&] { return buffer.getExportColumn2(); } },
    };
    for (const auto& [name, read] : readers) {
        // The sevens wipe out the phases of the previous turn. Without them a reader that skipped
        // the work would still pass, because every turn hands over the same vectors.
        std::fill_n(buffer.writablePhases(), kLines, 7.0);
        buffer.setPhaseVectors(vectors.data(), kLines);
        // Taking the amplitude array must leave the phases pending, as the next line checks.
        EXPECT_EQ(base.array(0), buffer.amplitude.data());
        EXPECT_TRUE(buffer.phasesPending()) << name;
        const double* phases = read();
        for (uint32_t i = 0; i < kLines; ++i) {
            EXPECT_NEAR(phases[i], expected[i], 1e-12) << name << ", line " << i;
        }
    }

    buffer.setPhaseVectors(vectors.data(), kLines);
    std::fill_n(buffer.writablePhases(), kLines, 7.0);
    EXPECT_TRUE(std::all_of(buffer.phases(), buffer.phases() + kLines, [](double p) { return p == 7.0; }));
}

TEST_F(SpectrumBufferTest, BindingPresentsTheLiveResultOfTheNode)
{
    EXPECT_EQ(buffer.currentParams, &node.content.measurement()->params);
    EXPECT_EQ(buffer.currentHeader, &buffer.header);
    EXPECT_EQ(buffer.currentSensors, &buffer.sensors);
    EXPECT_EQ(buffer.header.dataLength, kLines);
    EXPECT_FALSE(buffer.hasResult);
    EXPECT_TRUE(buffer.changed);
    EXPECT_EQ(buffer.valueFileNumber, -1);
    EXPECT_EQ(buffer.viewState.word5, -1);
    // Index 5 gives the entry of index 0, while index 1 has one of its own.
    EXPECT_EQ(buffer.getSensorAC(5), buffer.getSensorAC(0));
    EXPECT_EQ(buffer.getSensorAC(1), &buffer.sensors.ac[1]);
}

// With no file open, storing only marks the result as unsaved. saveResult then creates the file
// and clears the mark, which is what keeps a second save from writing the result twice.
TEST_F(SpectrumBufferTest, ResultStoredWithoutOpenFileIsSavedOnce)
{
    ASSERT_TRUE(store(1, 10.0));
    EXPECT_TRUE(buffer.unsaved);
    EXPECT_FALSE(std::filesystem::exists(dataFile()));

    ASSERT_TRUE(buffer.saveResult(folder, stamp(100)));
    EXPECT_FALSE(buffer.unsaved);
    const auto size = std::filesystem::file_size(dataFile());
    EXPECT_EQ(node.content.measurement()->measuredState, MeasurementRecord::ResultStored);
    EXPECT_EQ(node.content.measurement()->statistics.state, NodeStatistics::FromResult);

    // Nothing is unsaved any more, so this call succeeds without adding a byte, and stamp(101)
    // appears nowhere.
    ASSERT_TRUE(buffer.saveResult(folder, stamp(101)));
    EXPECT_EQ(std::filesystem::file_size(dataFile()), size);

    ASSERT_TRUE(buffer.openDataFile(folder));
    ASSERT_EQ(buffer.getResultCount(), 1u);
    // The record carries two times: timeStamp is the one passed to saveResult, acquisitionTime the
    // one from the processor's header.
    EXPECT_TRUE(fileTimeEqual(buffer.getResultEntry(0)->header.timeStamp, stamp(100)));
    EXPECT_TRUE(fileTimeEqual(buffer.getResultEntry(0)->header.acquisitionTime, stamp(1)));
}

// The node's measured state is what the project's script and info tell: a result that did not
// reach its file must not be claimed.
TEST_F(SpectrumBufferTest, AResultThatCannotBeSavedMarksNothingMeasured)
{
    ASSERT_TRUE(store(1, 10.0));
    // A directory under the file's name makes opening the file fail, whatever rights the test runs
    // with.
    std::filesystem::create_directory(dataFile());
    EXPECT_FALSE(buffer.saveResult(folder, stamp(100)));
    EXPECT_EQ(node.content.measurement()->measuredState, 0);
    // The result stays marked as unsaved, which lets the second attempt below write it.
    EXPECT_TRUE(buffer.unsaved);

    std::filesystem::remove(dataFile());
    ASSERT_TRUE(buffer.saveResult(folder, stamp(101)));
    EXPECT_EQ(node.content.measurement()->measuredState, MeasurementRecord::ResultStored);
}

TEST_F(SpectrumBufferTest, SavingAFaultyResultMarksTheNodeFaulty)
{
    ASSERT_TRUE(store(1, 10.0, true, ResultStatus::Overload2));
    ASSERT_TRUE(buffer.saveResult(folder, stamp(100)));
    // The fault is added to the stored mark and does not replace it: the result is in the file all
    // the same.
    EXPECT_EQ(
        node.content.measurement()->measuredState, MeasurementRecord::ResultStored | MeasurementRecord::ResultFaulty);
}

TEST_F(SpectrumBufferTest, SignalKindsExportTheirCurrentResultAndValueKindsTheirStoredOnes)
{
    EXPECT_FALSE(hasSignalData(nullptr));
    EXPECT_FALSE(hasExportableData(nullptr));
    EXPECT_FALSE(hasSignalData(&buffer));
    EXPECT_FALSE(hasExportableData(&buffer));
    ASSERT_TRUE(store(1, 10.0));
    EXPECT_TRUE(hasSignalData(&buffer));
    EXPECT_TRUE(hasExportableData(&buffer));

    TreeNode valueNode;
    // An id of its own gives this node a separate result file in the shared folder.
    makeMeasurementNode(valueNode, DataTypeWideband, kNodeId + 1);
    DataBufferStatic values;
    values.bind(&valueNode);
    {
        // storeResult is called with the buffer's lock held, as in the fixture's store.
        std::lock_guard guard(values);
        ASSERT_TRUE(values.storeResult(processorHeader(values, 1), true));
    }
    // A current value alone is no signal and nothing stored yet.
    EXPECT_FALSE(hasSignalData(&values));
    EXPECT_FALSE(hasExportableData(&values));
    ASSERT_TRUE(values.saveResult(folder, stamp(100)));
    ASSERT_TRUE(values.openDataFile(folder));
    EXPECT_FALSE(hasSignalData(&values));
    EXPECT_TRUE(hasExportableData(&values));
}

TEST_F(SpectrumBufferTest, StoredResultsThatDoNotFitAreRefusedBeforeSizingAnything)
{
    ASSERT_TRUE(store(1, 10.0));
    ASSERT_TRUE(buffer.saveResult(folder, stamp(100)));
    ASSERT_TRUE(buffer.openDataFile(folder));
    ASSERT_EQ(buffer.getResultCount(), 1u);
    // A reference into the index, so the headers forged below are what selectStoredResult reads.
    // The good header is copied first and put back after the loop.
    ResultEntry& entry = *buffer.getResultEntry(0);
    const ResultHeader good = entry.header;

    struct Case {
        const char* what;
        uint32_t dataLength;
        uint32_t dataSize;
    };
    for (const Case& c : {
             // For 8 lines the accepted sizes are 128 bytes with phases and 64 without. In the
             // first case 0x10000000 lines of 16 bytes make 2^32, which wraps to 0 in 32 bits. In
             // the second, 96 bytes match neither size. In the third, 0x1000 * 16 = 0x10000 agrees
             // with the rule, but the file is shorter than that.
             Case { "longer than the data", 0x10000000, good.dataSize },
             Case { "against the kind's rule", kLines, 12 * kLines },
             Case { "past the end of the file", 0x1000, 0x10000 },
         }) {
        SCOPED_TRACE(c.what);
        entry.header.dataLength = c.dataLength;
        entry.header.dataSize = c.dataSize;
        EXPECT_FALSE(buffer.selectStoredResult(0));
        EXPECT_FALSE(buffer.hasResult);
    }
    entry.header = good;
    EXPECT_TRUE(buffer.selectStoredResult(0));
    // Older spectra hold amplitudes only.
    entry.header.dataSize = 8 * kLines;
    EXPECT_TRUE(buffer.selectStoredResult(0));
}

TEST_F(SpectrumBufferTest, NodeOutOfRouteSavesNothing)
{
    // For a node outside the route, saveResult reports success and creates no file, so callers
    // cannot take true as proof that a record was written.
    node.content.measurement()->inRoute = 0;
    ASSERT_TRUE(store(1, 10.0));
    EXPECT_TRUE(buffer.saveResult(folder, stamp(100)));
    EXPECT_FALSE(std::filesystem::exists(dataFile()));
}

TEST_F(SpectrumBufferTest, OpenFileTakesEveryResultToBeSaved)
{
    // While the file is open for appending, storeResult writes the record at once, so nothing is
    // left unsaved. The result stored with save set to false is skipped, which leaves the records
    // tagged 10 and 30.
    ASSERT_TRUE(buffer.openAppend(folder));
    ASSERT_TRUE(store(1, 10.0));
    ASSERT_TRUE(store(2, 20.0, false));
    ASSERT_TRUE(store(3, 30.0));
    EXPECT_FALSE(buffer.unsaved);
    buffer.closeFile();

    TreeNode reader;
    makeMeasurementNode(reader, DataTypeSpec);
    // The reading node needs the same definition before bind, because the data length follows from
    // it. It shares the default id and so finds the same file.
    reader.content.measurement()->params = node.content.measurement()->params;
    DataBufferSpec stored;
    stored.bind(&reader);
    ASSERT_TRUE(stored.openDataFile(folder));
    ASSERT_EQ(stored.getResultCount(), 2u);
    // Blocks only in the first record after opening.
    EXPECT_EQ(stored.getResultEntry(0)->header.paramsFollow, 1);
    EXPECT_EQ(stored.getResultEntry(1)->header.paramsFollow, 0);

    std::lock_guard guard(stored);
    ASSERT_TRUE(stored.selectStoredResult(1));
    EXPECT_TRUE(stored.hasResult);
    EXPECT_EQ(stored.currentHeader, &stored.getResultEntry(1)->header);
    EXPECT_EQ(stored.amplitude[0], 30.0);
    EXPECT_EQ(stored.phases()[kLines - 1], -30.0 - (kLines - 1));
    EXPECT_EQ(stored.maximum, 30.0 + kLines - 1);
}

// Starts each test with three stored results taken at 10, 20 and 30 seconds, at index 0, 1 and 2,
// each tagged with its own seconds. The file is opened for appending first, so that every store
// goes straight into it, and then for reading, which builds the index.
struct StoredSpectraTest : SpectrumBufferTest {
    StoredSpectraTest()
    {
        buffer.openAppend(folder);
        for (int64_t s : { 10, 20, 30 }) {
            store(s, static_cast<double>(s));
        }
        buffer.openDataFile(folder);
    }
};

TEST_F(StoredSpectraTest, SelectsByTimeAndReportsNeighboursOfAMiss)
{
    std::lock_guard guard(buffer);
    buffer.selectResultAtTime(stamp(20));
    // The value -5 is neither an index nor the -1 for no selection, so an output left unwritten
    // shows up.
    int32_t selected = -5, below = -5, above = -5;
    ASSERT_TRUE(buffer.getSelectedResult(selected, below, above));
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(buffer.amplitude[1], 21.0);

    // 25 lies between the stored times 20 and 30. The miss reports their indices 1 and 2 as
    // neighbours and puts the buffer back on its live header and parameters.
    buffer.selectResultAtTime(stamp(25));
    EXPECT_FALSE(buffer.getSelectedResult(selected, below, above));
    EXPECT_EQ(selected, -1);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 2);
    EXPECT_FALSE(buffer.hasResult);
    EXPECT_EQ(buffer.currentHeader, &buffer.header);
    EXPECT_EQ(buffer.currentParams, &buffer.nodeParams());

    EXPECT_FALSE(buffer.selectStoredResult(3));
    EXPECT_FALSE(buffer.hasResult);
}

TEST_F(StoredSpectraTest, NavigatesBetweenStoredTimes)
{
    // The second argument is both limit and result: it is replaced only by a stored time after the
    // given one and earlier than itself. Starting from 1000 it becomes 20, while 15 stays, since
    // 20 is further away. findPrevResultTime mirrors this, and with nothing stored before 10 its
    // argument keeps its value.
    FILETIME next = stamp(1000);
    buffer.findNextResultTime(stamp(10), next);
    EXPECT_TRUE(fileTimeEqual(next, stamp(20)));
    FILETIME nearer = stamp(15);
    buffer.findNextResultTime(stamp(10), nearer);
    EXPECT_TRUE(fileTimeEqual(nearer, stamp(15)));

    FILETIME previous = stamp(0);
    buffer.findPrevResultTime(stamp(30), previous);
    EXPECT_TRUE(fileTimeEqual(previous, stamp(20)));
    FILETIME none = stamp(0);
    buffer.findPrevResultTime(stamp(10), none);
    EXPECT_TRUE(fileTimeEqual(none, stamp(0)));

    // The range only widens to take in the stored times: 15 to 16 becomes 10 to 30.
    FILETIME first = stamp(15), last = stamp(16);
    buffer.extendTimeRange(first, last);
    EXPECT_TRUE(fileTimeEqual(first, stamp(10)));
    EXPECT_TRUE(fileTimeEqual(last, stamp(30)));
}

TEST_F(StoredSpectraTest, RemovesOnlyTheNewestStoredResult)
{
    const auto fullSize = std::filesystem::file_size(dataFile());
    std::lock_guard guard(buffer);
    // The time 20 is not that of the newest record, so nothing is removed, though the call still
    // returns true. Only the count tells the difference.
    EXPECT_TRUE(buffer.removeLastStoredResult(stamp(20)));
    EXPECT_EQ(buffer.getResultCount(), 3u);

    // Presenting the newest result first makes its removal give up the presented entry as well.
    ASSERT_TRUE(buffer.selectStoredResult(2));
    // Read before the removal, which takes the entry out of the index. The file is then cut at
    // exactly this position, where the record starts.
    const uint64_t cut = buffer.getResultEntry(2)->recordPosition;
    EXPECT_TRUE(buffer.removeLastStoredResult(stamp(30)));
    EXPECT_EQ(buffer.getResultCount(), 2u);
    EXPECT_LT(std::filesystem::file_size(dataFile()), fullSize);
    EXPECT_EQ(std::filesystem::file_size(dataFile()), cut);
    // The removed result is no longer presented.
    EXPECT_FALSE(buffer.hasResult);
    EXPECT_EQ(buffer.currentHeader, &buffer.header);
    EXPECT_EQ(node.content.measurement()->measuredState, 0);
    // The node's statistics fall back to the time of the result that is now the newest.
    EXPECT_TRUE(fileTimeEqual(node.content.measurement()->statistics.time, stamp(20)));
}

TEST_F(StoredSpectraTest, ExporterLoaderGetsTheEntryAndTheFile)
{
    std::vector<double> read(kLines);
    // The loader gets the index entry and the file and has to seek to the data itself. Amplitudes
    // come first there, so kLines doubles read the amplitudes alone.
    auto loader = [&read](const ResultEntry& entry, Stream& file) {
        if (!file.seek(static_cast<int64_t>(entry.dataPosition))) {
            return false;
        }
        for (double& v : read) {
            file.readDouble(v);
        }
        return true;
    };
    EXPECT_FALSE(buffer.exportStoredResult(3, loader));
    ASSERT_TRUE(buffer.exportStoredResult(1, loader));
    EXPECT_EQ(read[0], 20.0);
    EXPECT_EQ(read[kLines - 1], 20.0 + kLines - 1);
}

TEST_F(SpectrumBufferTest, MissingResultFileIsAnEmptyIndex)
{
    EXPECT_TRUE(buffer.openDataFile(folder));
    EXPECT_EQ(buffer.getResultCount(), 0u);
}

// A new definition has three outcomes. Another window keeps the result, another average count is
// accepted but drops it, and another line count is refused while a result of 8 values is present,
// leaving definition and result as they were.
TEST_F(SpectrumBufferTest, NewDefinitionKeepsOrDropsTheResult)
{
    ASSERT_TRUE(store(1, 10.0));
    MeasParams params = buffer.nodeParams();

    WindowParam rectangular;
    rectangular.type = WindowRectangular;
    params.setWindow(&rectangular);
    ASSERT_TRUE(buffer.setMeasParams(params));
    EXPECT_TRUE(buffer.hasResult);
    EXPECT_EQ(buffer.nodeParams().getWindow()->type, WindowRectangular);

    uint8_t averages = 4;
    params.setAverageCount(&averages);
    ASSERT_TRUE(buffer.setMeasParams(params));
    EXPECT_FALSE(buffer.hasResult);
    EXPECT_EQ(*buffer.nodeParams().getAverageCount(), 4);

    // A fresh result is needed, since the change of averages dropped the first one and the refusal
    // must be seen to keep it.
    ASSERT_TRUE(store(2, 10.0));
    uint32_t lines = 400;
    params.setLineCount(&lines);
    EXPECT_FALSE(buffer.setMeasParams(params));
    EXPECT_TRUE(buffer.hasResult);
    EXPECT_EQ(*buffer.nodeParams().getLineCount(), kLines - 1);
}

TEST_F(SpectrumBufferTest, LockIsReentrantAndExcludesOtherThreads)
{
    ASSERT_TRUE(store(1, 10.0));
    std::lock_guard outer(buffer);
    // Operations that take the lock themselves run while the caller holds it.
    FILETIME known {};
    // The call updates known to the result's time, so asking again with the same variable finds
    // nothing new.
    EXPECT_TRUE(buffer.takeNewResultTime(known));
    EXPECT_TRUE(fileTimeEqual(known, stamp(1)));
    EXPECT_FALSE(buffer.takeNewResultTime(known));

    // The attempt has to come from another thread, because the lock is reentrant and the owner's
    // own try_lock would succeed.
    auto other = std::async(std::launch::async, [this] {
        const bool got = buffer.try_lock();
        if (got) {
            buffer.unlock();
        }
        return got;
    });
    // get waits for the other thread while outer still holds the lock, so the attempt cannot slip
    // in after its release.
    EXPECT_FALSE(other.get());
}

TEST_F(SpectrumBufferTest, ColumnNamesBracketTheUnitText)
{
    struct Case {
        std::optional<std::string_view> text;
        bool rms;
        const char* expected;
    };
    // No text at all leaves the name bare, while an empty text still gets its brackets. The RMS
    // suffix brings its own leading space, hence [ RMS] for the empty text.
    const Case cases[] = {
        { std::nullopt, false, "Y" },
        { std::nullopt, true, "Y" },
        { "", false, "Y[]" },
        { "", true, "Y[ RMS]" },
        { "mm/s", true, "Y[mm/s RMS]" },
        { "g", false, "Y[g]" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buffer.columnNameText("Y", c.text, c.rms), c.expected);
    }
    // A null unit behaves like an empty text, not like a missing one.
    EXPECT_EQ(buffer.columnName("Y", nullptr, false), "Y[]");
    const Unit g(UnitG);
    const Unit velocity(UnitMetrePerSecond, PrefixMilli);
    // The second unit is the numerator and the first the denominator.
    EXPECT_EQ(buffer.ratioColumnName("amplitude", &velocity, &g), "amplitude[g/mm/s]");
    // A column is named once its array exists.
    EXPECT_EQ(buffer.arrayCsvHeader(), "frequency[Hz]");
    buffer.resize(kLines);
    EXPECT_EQ(buffer.arrayCsvHeader(), "frequency[Hz];amplitude[mm/s RMS];phase[\xB0]");
    EXPECT_EQ(buffer.trendCsvHeader(), "date/time");
}

TEST_F(SpectrumBufferTest, ViewSettingsCopyOnlyBetweenEqualTypes)
{
    TreeNode otherNode;
    makeMeasurementNode(otherNode, DataTypeDemodSpec);
    DataBufferSpec other;
    other.bind(&otherNode);
    other.viewState.word4 = 7;
    other.secondViewState.word6 = 3;
    buffer.copyViewSettings(other);
    EXPECT_EQ(buffer.viewState.word4, 0);

    // The node is changed in place and other is not bound again, yet the copy now goes through:
    // the types compared are the nodes' present ones, not those at bind time.
    makeMeasurementNode(otherNode, DataTypeSpec);
    buffer.copyViewSettings(other);
    EXPECT_EQ(buffer.viewState.word4, 7);
    EXPECT_EQ(buffer.secondViewState.word6, 3);
}

TEST_F(SpectrumBufferTest, SpectrumWithoutTrendCreatesNoLiveTrend)
{
    EXPECT_FALSE(buffer.createLiveTrend(10, 20, true));
    EXPECT_EQ(buffer.liveTrend, nullptr);
    // The flag reads true after the refused call as well.
    EXPECT_TRUE(buffer.liveTrendRestarts);
}

} // namespace
