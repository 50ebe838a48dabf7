/*
 * Drives the analyser page by key presses and menu choices, then checks the files that appear in
 * the disc folder's uff, csv and wav subfolders. The fixture builds a set, measures it once and
 * waits for the run to end, so the export tests start from finished results. Each menu choice
 * carries the steps that answer the dialogs it opens, in order. The last test builds its own
 * scenario and follows a typed value into its buffer instead of a file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <mutex>
#include <string>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferStatic.h"
#include "core/export/CsvText.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "text/format/DateText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"

using namespace analyser_testing;
using guitest::pressKey;

namespace {

// A set "Pump" with a spectrum and a time waveform, measured once on the emulated unit.
class AnalyserExport : public ::testing::Test {
protected:
    // In SetUp, not the constructor: a step that fails skips the test.
    void SetUp() override
    {
        // A fatal failure inside a helper returns from that helper alone; the wrapper makes it end
        // SetUp too, before the page is used.
        ASSERT_NO_FATAL_FAILURE(s.openFromLauncher(ModuleAnalyser));
        page = s.page();
        ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Pump") }));
        pressKey(vk::Return);
        ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
        ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"time") }));
        graphs = page->graphs();
        ASSERT_NE(graphs, nullptr);
        ASSERT_EQ(graphs->pageGraphCount(), 2);
        // Graphs stand in the order their measurements were added: spectrum at 0, time waveform at
        // 1.
        spectrum = graphs->graphAt(0)->dataBuffer();
        waveform = graphs->graphAt(1)->dataBuffer();
        s.pressAnswering(vk::Return, {});
        // Not fatal, so that a missing result still lets Escape stop the run below.
        EXPECT_TRUE(s.waitForResult(*spectrum));
        EXPECT_TRUE(s.waitForResult(*waveform));
        s.pressAnswering(vk::Escape, {});
        EXPECT_TRUE(s.waitForRunEnd());
    }

    // Steps the selection until the graph of the given buffer has it. Any index above 0 goes Up
    // and index 0 goes Down, so the keys reach only the first two graphs; a buffer that neither
    // shows would keep the loop running forever.
    void select(const k6200::DataBuffer* buffer)
    {
        while (graphs->selectedGraph()->dataBuffer() != buffer) {
            pressKey(graphs->selectedIndex() > 0 ? vk::Up : vk::Down);
        }
    }

    AnalyserScenario s;
    ScreenModulAnalyser* page = nullptr;
    CGraphWnd* graphs = nullptr;
    k6200::DataBuffer* spectrum = nullptr;
    k6200::DataBuffer* waveform = nullptr;
};

} // namespace

TEST_F(AnalyserExport, UffWavAndCsvFilesOfTheSelectedGraph)
{
    select(spectrum);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToUff, { press(vk::Return), letRun() }));
    const auto uff = filesIn(s.discFolder() / "uff");
    ASSERT_EQ(uff.size(), 1u);
    EXPECT_EQ(uff[0].extension(), ".uff");
    // rfind from position 0 can match only at the start, which makes this a prefix test; the rest
    // of the name varies with the time.
    EXPECT_EQ(uff[0].filename().string().rfind("spectrum_1_", 0), 0u) << uff[0];
    const auto lines = linesOf(uff[0]);
    ASSERT_GT(lines.size(), 10u);
    // A universal file encloses each data set in lines of -1, and the line after the first one
    // gives the data set's type, here 58.
    EXPECT_EQ(lines.front(), "    -1");
    EXPECT_EQ(lines[1], "    58");
    EXPECT_EQ(lines.back(), "    -1");

    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToCsv, { press(vk::Return), letRun() }));
    const auto csv = filesIn(s.discFolder() / "csv");
    ASSERT_EQ(csv.size(), 1u);
    const auto rows = linesOf(csv[0]);
    ASSERT_GT(rows.size(), 100u) << "a row per line of the spectrum";
    EXPECT_NE(rows.back().find(';'), std::string::npos);

    // WAV of the time waveform: 0 and text are no full scale; a negative one counts by its size.
    select(waveform);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToWav,
        { press(vk::Return), typeText(L"0"), press(vk::Return), typeText(L"abc"), press(vk::Return), typeText(L"-2"),
            letRun() }));
    const auto wav = filesIn(s.discFolder() / "wav");
    ASSERT_EQ(wav.size(), 1u);
    // The shell's exit status is 0 only if sox can read the file's header, so sox has to be
    // installed where the test runs.
    const std::string check = "sox --i '" + wav[0].string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << "sox reads " << wav[0];
}

// A stored result, opened again later, is exported under the time it was measured, the time its
// file's information line gives too.
TEST_F(AnalyserExport, AStoredResultIsExportedUnderItsOwnTime)
{
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.SaveData));
    pressKey(vk::Escape);
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.ViewTrend));
    ASSERT_TRUE(page->inHistoryView());
    // The history view is asked for its own graphs and buffer: select() compares buffer pointers,
    // and one left from SetUp might never match.
    graphs = page->graphs();
    ASSERT_NE(graphs, nullptr);
    spectrum = graphs->graphAt(0)->dataBuffer();
    select(spectrum);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToCsv, { press(vk::Return), letRun() }));
    const auto csv = filesIn(s.discFolder() / "csv");
    ASSERT_EQ(csv.size(), 1u);
    FILETIME measured;
    {
        // The time is copied out under the buffer's lock, which is released before the file is
        // looked at.
        std::lock_guard lock(*spectrum);
        measured = spectrum->currentHeader->timeStamp;
    }
    std::wstring stamp;
    writeFileTimeStamp(stamp, measured);
    EXPECT_EQ(csv[0].filename().wstring(), L"spectrum_1_" + stamp + L".csv");
    const auto rows = linesOf(csv[0]);
    ASSERT_FALSE(rows.empty());
    // The semicolons on both sides make the time match as a whole field.
    EXPECT_NE(rows[0].find(";t:" + csvTimeText(measured) + ";"), std::string::npos) << rows[0];
}

TEST_F(AnalyserExport, TheMarkedGraphsFolderIsReplacedOnlyWhenAsked)
{
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToCsvAll, { press(vk::Return), letRun() }));
    const std::filesystem::path folder = s.discFolder() / "csv" / "Pump";
    ASSERT_EQ(filesIn(folder).size(), 2u);
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // next export.
    std::ofstream(folder / "mine.txt") << "kept";

    // Cancel: the earlier export and what the user put beside it stay.
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToCsvAll, { press(vk::Return), press(vk::Escape) }));
    EXPECT_TRUE(std::filesystem::exists(folder / "mine.txt"));
    // Two exported graphs plus mine.txt.
    ASSERT_EQ(filesIn(folder).size(), 3u);

    ASSERT_TRUE(s.choose(
        vk::F7, MenuMeasTexts.ExportToCsvAll, { press(vk::Return), press(vk::Left), letRun() })); // Left: "Rewrite"
    const auto files = filesIn(folder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "mine.txt"));
    for (const auto& file : files) {
        EXPECT_EQ(file.extension(), ".csv");
    }
    EXPECT_EQ(filesIn(s.discFolder() / "csv").size(), 1u) << "no fresh or old folder left beside it";
}

namespace {

// A locale that writes and reads numbers with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

// A parser that followed the global locale would stop at the dot of "2.5" and give 2.
TEST(AnalyserManualValue, IsReadTheSameWhateverTheLocale)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Manual") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"overall") }));
    k6200::DataBuffer* buffer = page->graphs()->selectedGraph()->dataBuffer();
    // This is a copy; the changed mode reaches the project only through replaceMeasurement below.
    k6200::MeasurementRecord record = buffer->nodeRecord();
    record.params.setModeWord(1000);
    ASSERT_TRUE(record.params.isManualEntry());
    page->controller().replaceMeasurement(record, buffer->getNode()->id, false);
    // F9 closes the project with the change; Enter opens it again with the manual entry's graph.
    pressKey(vk::F9);
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    auto* value = dynamic_cast<k6200::DataBufferStatic*>(page->graphs()->selectedGraph()->dataBuffer());
    ASSERT_NE(value, nullptr);

    // The locale owns the facet and deletes it with its last user. The former locale is put back
    // right after the one step under test, ahead of the checks.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    s.pressAnswering(vk::Return, { typeText(L"2.5") });
    std::locale::global(before);
    EXPECT_FALSE(page->isMeasuring()) << "nothing else to measure";
    EXPECT_TRUE(value->hasResult);
    EXPECT_DOUBLE_EQ(value->value, 2.5);
}
