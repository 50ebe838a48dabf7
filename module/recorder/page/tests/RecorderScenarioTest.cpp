/*
 * Drives the recorder page through key presses and dialog answers on an emulated measuring unit,
 * then checks both what the page shows and what lies on disk. The fixture registers a page factory
 * that puts the emulated driver and unit table behind the page. A typical test creates a record,
 * shortens its length in the header file, enters from the launcher, opens the record with Enter
 * and records with a second Enter. Dialogs are answered by a handler installed before the key that
 * brings them up. The page works in events, so waiting means processing them.
 */
#include <gtest/gtest.h>

// Before Qt, whose "slots" the record layout uses as a name.
#include "core/records/tests/RecordFixture.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecorderHeader.h"
#include "core/settings/IniValue.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "device/engine/MeasEngineRec.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/LayerWndRecPreviewAll.h"
#include "module/recorder/page/ScreenModulRecorder.h"
#include "platform/FsPath.h"
#include "platform/PowerStatus.h"
#include "platform/WideText.h"
#include "testing/EmulatedUnit.h"
#include "testing/FileSizeLimit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecorderTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/RecPropertiesDlg.h"
#include "ui/dialogs/RecSettingsDlg.h"
#include "ui/dialogs/WavExportDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/ScreenLauncher.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/Icon.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

// The recorder page on the emulated unit.
class EmulatedRecorderPage : public ScreenModulRecorder {
public:
    // The two references are bound after the base constructor has run, so the overrides below
    // serve calls made once the page is complete. A virtual call made inside the base constructor
    // would reach the base class's own version.
    EmulatedRecorderPage(const std::wstring& start, testing_support::EmulatedUnitDriver& driver, UsbUnitTable& table)
        : ScreenModulRecorder(start)
        , driver_(driver)
        , table_(table)
    {
    }

protected:
    // A new engine is built for each call, but on the same driver and table. A test that clears
    // the table or unloads the driver between recordings therefore changes what the next recording
    // finds.
    std::unique_ptr<MeasEngineRec> makeRecordEngine() override { return std::make_unique<MeasEngineRec>(driver_, table_); }
    FtdiDriver& unitDriver() const override { return driver_; }

private:
    testing_support::EmulatedUnitDriver& driver_;
    UsbUnitTable& table_;
};

// Set by the factory in the fixture's constructor whenever the module is opened, which is how a
// test gets at a page that the window created. It owns nothing and is not cleared when a page
// goes, so read it just after opening the module.
EmulatedRecorderPage* lastPage = nullptr;

// Answers the name editor with the texts in turn (Esc when none is left) and message boxes with
// Enter, recording what they showed.
struct Answers {
    // Used up from the front, one for each name editor that appears. A test that expects a refusal
    // lists the refused name first and the accepted one after it.
    std::vector<QString> names;
    std::vector<std::wstring> proposals;
    std::vector<std::wstring> messages;

    void operator()(QWidget& dialog)
    {
        if (auto* editor = dynamic_cast<CTextEditDlg*>(&dialog)) {
            // The proposal is noted before the check for remaining names, so an editor answered
            // with Esc counts too. With one blank name, the first editor and the one after the
            // refusal give two proposals.
            proposals.push_back(editor->entryField().text().toStdWString());
            if (names.empty()) {
                pressKey(vk::Escape);
                return;
            }
            editor->entryField().setText(names.front());
            // Without removing the used name, a refused one would be typed again into the editor
            // that follows the refusal, and the dialogs would never end.
            names.erase(names.begin());
            pressKey(vk::Return);
        } else if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            messages.push_back(box->mainText());
            pressKey(vk::Return);
        }
    }
};

// What soxi tells of the file with the option ("-D" duration, "-c" channels); its exit code must be 0.
std::string soxi(const char* option, const fs::path& file)
{
    // The quotes keep names with spaces together, such as "pump run.wav". Error output is joined
    // to the normal output so that the failure message below can show what the tool complained
    // about.
    const std::string command = std::string("soxi ") + option + " '" + file.string() + "' 2>&1";
    std::string told;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[128] = {};
        while (fgets(line, sizeof line, pipe) != nullptr) {
            told += line;
        }
        EXPECT_EQ(pclose(pipe), 0) << told;
    }
    return told;
}

// Down to the row of a parameter dialog whose label begins with the text.
void toRow(const ParamEditCycle& cycle, const std::wstring& label)
{
    // The row is looked up afresh at each call because the key presses in the loop move the
    // selection.
    const auto row = [&cycle] { return cycle.rows()[static_cast<size_t>(cycle.selectedRow())].label; };
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix: "Ampl Trig Level [" finds the row whatever unit follows the bracket. The loop
    // presses Down at most once per row, so a missing label ends in the failed expectation below
    // and not in an endless loop.
    for (size_t i = 0; i < cycle.rows().size() && row().rfind(label, 0) != 0; ++i) {
        pressKey(vk::Down);
    }
    EXPECT_EQ(row().rfind(label, 0), 0u) << row();
}

// The row's choice with that label, through its choice list.
void chooseInRow(const ParamEditCycle& cycle, const std::wstring& row, const std::wstring& label)
{
    toRow(cycle, row);
    const auto choice = [&cycle] { return cycle.choices()[static_cast<size_t>(cycle.selectedChoice())].label; };
    // Right opens the choice list of the row. The choices are read after that, and Return takes
    // the one reached; the dialog itself stays open for further rows.
    pressKey(vk::Right);
    for (size_t i = 0; i < cycle.choices().size() && choice() != label; ++i) {
        pressKey(vk::Down);
    }
    EXPECT_EQ(choice(), label);
    pressKey(vk::Return);
}

// Common ground of the scenarios: one emulated unit at table position 0, one AC sensor, an
// existing recorder folder and the page factory. The helpers that return a value use EXPECT,
// because gtest's ASSERT can stand only in functions that return nothing. An ASSERT in a void
// helper leaves that helper, not the test that called it.
class RecorderScenarioTest : public ::testing::Test {
protected:
    // dataDisc finds the data disc; without, the path table's substitute folder serves.
    explicit RecorderScenarioTest(std::function<std::wstring()> dataDisc = {})
        : fixture(800, 600, {}, 50, std::move(dataDisc))
    {
        // Freed from real-time pace, the unit can deliver the samples of a ten-second recording
        // faster than ten seconds.
        driver.add("EMU0001")->setRealTimePace(false);
        table.set(0, "EMU0001");
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        k6200::SensorAC sensor;
        // This value comes back in the properties test, where the AC1 row has to begin with
        // "on/100[mV/".
        sensor.sensitivity = 100.0f;
        state.setAcSensor(0, sensor);
        // Tests put records here before the page is opened, so the folder has to exist from the
        // start.
        fs::create_directories(folder());
        // The factory captures this fixture and hands the page its driver and table. The
        // assignment to lastPage also yields the pointer that is returned to the caller.
        COrvDlg::registerModulePage(ModuleRecorder, [this](const std::wstring& start) {
            return lastPage = new EmulatedRecorderPage(start, driver, table);
        });
    }
    // The registered factory refers to this fixture, so it is taken out again before the fixture
    // goes; left in place, a later opening of the module would use a destroyed driver and table.
    ~RecorderScenarioTest() override { COrvDlg::registerModulePage(ModuleRecorder, nullptr); }

    fs::path folder() const { return platform::fsPath(k6200::PathTable::current().recorderFolder); }
    fs::path disc() const { return platform::fsPath(k6200::PathTable::current().discFolder); }

    // From the launcher, with the arrows to the recorder's icon and Enter.
    EmulatedRecorderPage& enterFromLauncher()
    {
        // The namespace is written out because the member of the same name hides the free
        // function.
        EXPECT_TRUE(guitest::enterFromLauncher(fixture.window(), ModuleRecorder));
        return *lastPage;
    }
    std::vector<std::wstring> rows(const ScreenModulRecorder& page) const
    {
        std::vector<std::wstring> labels;
        // While a record is open there may be no list at all, and a list in its empty state is not
        // asked for its items. Both give an empty result, which is what a test compares against
        // for a folder without records.
        if (page.list() != nullptr && !page.list()->isEmptyState()) {
            for (int i = 0; i < page.list()->count(); ++i) {
                labels.push_back(page.list()->item(i).label);
            }
        }
        return labels;
    }
    void select(ScreenModulRecorder& page, const std::wstring& name)
    {
        // Looks at the selected row before each key, so a row that is already selected costs no
        // key press. Only Down is used: a row above the current one is reached only if the list
        // goes round at its end.
        for (int i = 0; i < page.list()->count() && page.list()->selectedText() != name; ++i) {
            pressKey(vk::Down);
        }
        ASSERT_EQ(page.list()->selectedText(), name);
    }
    std::vector<std::pair<std::wstring, bool>> menuItems(ScreenModulRecorder& page)
    {
        // Opens the menu, copies label and selectable state of its items and closes it with Esc,
        // so the page is left as it was. If no menu comes up the result is empty and the caller's
        // comparison fails.
        pressKey(vk::F5);
        std::vector<std::pair<std::wstring, bool>> items;
        for (int i = 0; page.menu() != nullptr && i < page.menu()->count(); ++i) {
            items.emplace_back(page.menu()->item(i).label, page.menu()->item(i).selectable);
        }
        pressKey(vk::Escape);
        return items;
    }
    bool choose(ScreenModulRecorder& page, const LocalizedText& item)
    {
        return guitest::chooseMenuItem(page, vk::F5, item.str());
    }
    // The record's settings as the record settings dialog would leave them: AC1 for the seconds.
    void setRecordLength(const std::wstring& name, double seconds)
    {
        // The header is read, changed and written back as a whole, so the fields not touched here
        // keep the values the record was created with. Callers do this before Enter opens the
        // record, so that the page opens it with the new length.
        k6200::RecorderHeader header;
        ASSERT_EQ(k6200::readHeaderFile(k6200::PathTable::current().recorderFolder, name, header), 0);
        header.settings.samplingRate = 65536;
        header.settings.acEnable = { 1, 0, 0, 0 };
        // The limit is kept in minutes as a float: 0.5 seconds becomes about 0.00833, and 10
        // seconds about 0.16667, which is not exact and decides the block count expected in the
        // first scenario.
        header.trigger.lengthLimit = static_cast<float>(seconds / 60.0);
        ASSERT_EQ(k6200::writeHeaderFile(k6200::PathTable::current().recorderFolder, name, header), 0);
    }
    // Enter opens the selected record, and its settings with it when it holds no data; the key
    // ends them. The number of settings dialogs that came up.
    int openSelectedRecord(uint32_t key = vk::Escape)
    {
        // Counts the settings dialogs, which tells the two cases apart: 1 for a record without
        // data, 0 for one that goes straight to its preview. Other dialogs are neither counted nor
        // given the key.
        int shown = 0;
        DialogAnswerer answerer([&shown, key](QWidget& dialog) {
            if (dynamic_cast<RecSettingsDlg*>(&dialog) != nullptr) {
                ++shown;
                pressKey(key);
            }
        });
        pressKey(vk::Return);
        processEvents();
        return shown;
    }
    void waitForTheEnd(ScreenModulRecorder& page)
    {
        // The events are processed inside the condition because the page does its work in timer
        // events on this thread; merely sleeping would never see the recording end. The two
        // minutes are a ceiling for a hang, not an expected duration.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !page.isMeasuring();
        }, std::chrono::seconds(120)));
    }
    // A new record "run" of half a second, opened from the launcher and recorded to its end.
    EmulatedRecorderPage& recordHalfASecond()
    {
        // The first Enter, inside openSelectedRecord, opens the record and the second starts the
        // recording. The length has to be set before that. Afterwards the record is still open on
        // the page, so a test that needs the list presses Esc first.
        EXPECT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"run"), 0);
        setRecordLength(L"run", 0.5);
        EmulatedRecorderPage& page = enterFromLauncher();
        EXPECT_EQ(openSelectedRecord(), 1);
        pressKey(vk::Return);
        waitForTheEnd(page);
        return page;
    }
    int64_t blocksOf(const std::wstring& name)
    {
        // Opens the record anew from the disk, independent of the page's own object, so the count
        // is what was really written.
        k6200::ProjectRecorder record;
        EXPECT_EQ(record.open(k6200::PathTable::current().recorderFolder, name), 0);
        return record.getBlockCount();
    }

    // Members are destroyed in reverse order: the fixture with its window goes first, then the
    // table and the driver, which the page and its engine hold by reference. Moving the fixture
    // above them would turn that round.
    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    MainWindowFixture fixture;
};

} // namespace

TEST_F(RecorderScenarioTest, RecordReplayRenameConvertAndDelete)
{
    // Ten seconds are 655360 samples, exactly 80 blocks of 8192. The float minutes come out
    // slightly above ten seconds, so the limit is passed only with one block more.
    constexpr int64_t recordedBlocks = 81;
    EmulatedRecorderPage& page = enterFromLauncher();
    ASSERT_EQ(fixture.window().currentPage(), &page);
    ASSERT_NE(page.list(), nullptr);
    EXPECT_TRUE(rows(page).empty());
    EXPECT_FALSE(SoftKeyBar::IsKeyEnabled(SoftKeyBar::normal(), vk::Escape)) << "nothing to cancel";

    // New: "Recorder01" proposed and taken.
    Answers answers;
    answers.names = { QStringLiteral("Recorder01") };
    {
        // Passed by reference so that the proposals and messages land in the test's own object; a
        // copy inside the handler would keep them to itself.
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.New));
    }
    EXPECT_EQ(answers.proposals, (std::vector<std::wstring> { L"Recorder01" }));
    ASSERT_EQ(rows(page), (std::vector<std::wstring> { L"Recorder01" }));
    EXPECT_TRUE(fs::exists(folder() / "Recorder01" / "header"));
    setRecordLength(L"Recorder01", 10.0);

    // Enter opens the empty record (its settings come up and are left with Esc); Enter again
    // records ten seconds.
    EXPECT_EQ(openSelectedRecord(), 1);
    ASSERT_TRUE(page.record().isOpen);
    EXPECT_EQ(page.title(), L"Recorder01");
    EXPECT_EQ(page.preview(), nullptr);
    pressKey(vk::Return);
    ASSERT_TRUE(page.isMeasuring());
    EXPECT_NE(page.liveGraph(), nullptr);
    waitForTheEnd(page);
    // 65536 samples a second in blocks of 8192, up to the block that passes the limit: ten
    // seconds kept as float minutes lie a hair above 80 blocks.
    EXPECT_EQ(blocksOf(L"Recorder01"), recordedBlocks);
    EXPECT_EQ(page.liveGraph(), nullptr);
    ASSERT_NE(page.preview(), nullptr) << "the record just written is played back in the preview";
    // The first 13 characters are the ten of the name and the three of " - ". The test leaves open
    // what stands between them and the length, which is looked for separately.
    EXPECT_EQ(page.statusBar()->row(0).left.substr(0, 13), L"Recorder01 - ");
    EXPECT_NE(page.statusBar()->row(0).left.find(L"(00:00:10)"), std::wstring::npos) << page.statusBar()->row(0).left;

    // The arrows move the preview's selection (the middle half at first) and Tab switches them to
    // zooming; F2 saves the selection's blocks as a new record; a taken name is refused.
    LayerWndRecPreviewAll& preview = *page.preview();
    // Taken before the key press, since Right in the initial arrow mode moves the selection's
    // start. Tab then changes what the same arrows do, and the soft key bar has to follow.
    const int64_t start = preview.selectionStart();
    pressKey(vk::Right);
    EXPECT_GT(preview.selectionStart(), start);
    pressKey(vk::Tab);
    EXPECT_EQ(preview.arrowMode(), LayerWndRecPreviewAll::ModeZoom);
    EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(SoftKeyBar::normal(), vk::Left)) << "zooming into the selection";
    int64_t first = 0;
    int64_t last = 0;
    ASSERT_TRUE(preview.selectionBlocks(first, last));
    // The selection has to lie strictly inside the record, blocks 1 to 79 at most. Otherwise
    // saving it could not be told from copying the whole.
    EXPECT_GT(first, 0);
    EXPECT_LT(last, recordedBlocks - 1);
    answers = {};
    // The first name is taken and brings "Invalid name.", the second is accepted. This makes two
    // editors, both with the same proposal, and two messages.
    answers.names = { QStringLiteral("Recorder01"), QStringLiteral("part") };
    {
        DialogAnswerer answerer(std::ref(answers));
        pressKey(vk::F2);
        processEvents();
    }
    EXPECT_EQ(answers.proposals, (std::vector<std::wstring> { L"Recorder01_", L"Recorder01_" }));
    EXPECT_EQ(answers.messages, (std::vector<std::wstring> { L"Invalid name.", L"Selection saved" }));
    // Both ends of the selection belong to it, hence the added one: blocks 20 to 60, say, would
    // give 41.
    EXPECT_EQ(blocksOf(L"part"), last - first + 1);

    // Esc closes the record back to the list with it selected.
    pressKey(vk::Escape);
    processEvents();
    EXPECT_FALSE(page.record().isOpen);
    ASSERT_NE(page.list(), nullptr);
    EXPECT_EQ(page.list()->selectedText(), L"Recorder01");

    // Rename: the record's folder moves.
    answers = {};
    answers.names = { QStringLiteral("pump run") };
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.Rename));
    }
    EXPECT_EQ(answers.proposals, (std::vector<std::wstring> { L"Recorder01" }));
    EXPECT_FALSE(fs::exists(folder() / "Recorder01"));
    // The data has moved along with the folder: the record opens under the new name with its full
    // 81 blocks.
    EXPECT_EQ(blocksOf(L"pump run"), recordedBlocks);
    EXPECT_EQ(page.list()->selectedText(), L"pump run");

    // Export to WAV: a file on the data disc that sox reads as the recorded seconds.
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuMeasTexts.ExportToWav));
    }
    const fs::path wav = disc() / "wav" / "pump run.wav";
    ASSERT_TRUE(fs::exists(wav));
    const std::string duration = soxi("-D", wav);
    // 81 blocks of 8192 samples at 65536 a second are 10.125 seconds, longer than the ten that
    // were asked for. The small tolerance allows for the printed digits but not for a lost block.
    EXPECT_NEAR(std::stod(duration), recordedBlocks * 8192 / 65536.0, 1e-6) << duration;

    // Delete, after the question.
    answers = {};
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.Delete));
    }
    EXPECT_EQ(answers.messages, (std::vector<std::wstring> { L"Delete pump run?" }));
    EXPECT_FALSE(fs::exists(folder() / "pump run"));
    // The saved selection is the one record left, so the list's selection has to fall to it.
    EXPECT_EQ(rows(page), (std::vector<std::wstring> { L"part" }));
    EXPECT_EQ(page.list()->selectedText(), L"part");
}

namespace {

// Four bytes that are no recording. As "data" inside a record's folder they make the record count
// as holding data; as a plain file in the recorder folder they appear in the list as a record of
// the old format.
void writeData(const fs::path& file)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("data", out);
    std::fclose(out);
}

} // namespace

// Export copies the record into the disc's recorder folder. Started with the data folder as the
// disc, that folder is the record's own: the record stays whole and nothing is reported.
class RecorderExportTest : public RecorderScenarioTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base class needs the disc before this object exists in full, which works because the
    // parameter is read through static functions. The data folder is asked for when the function
    // is called, not when it is built here.
    RecorderExportTest()
        : RecorderScenarioTest(discIsDataFolder() ? std::function<std::wstring()>(
                                                        [] { return k6200::PathTable::current().dataFolder; })
                                                  : std::function<std::wstring()>())
    {
    }
    static bool discIsDataFolder() { return GetParam(); }
};

TEST_P(RecorderExportTest, ExportKeepsTheRecordWhole)
{
    EmulatedRecorderPage& page = recordHalfASecond();
    const fs::path record = folder() / "run";
    // Sizes are kept under paths relative to the record, so that the same table can be held
    // against the original and against the exported copy.
    std::map<fs::path, uintmax_t> before;
    for (const auto& file : fs::recursive_directory_iterator(record)) {
        if (file.is_regular_file()) {
            before[file.path().lexically_relative(record)] = file.file_size();
        }
    }
    // Guards against a comparison that proves nothing: a missing "data" entry would be created
    // here with size 0 and fail.
    ASSERT_GT(before[fs::path("data")], 0u);
    // Esc closes the record back to the list.
    pressKey(vk::Escape);
    processEvents();
    ASSERT_NE(page.list(), nullptr);
    select(page, L"run");
    Answers answers;
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.Export));
        processEvents();
    }
    // The text after the expectation is evaluated only when it fails, so the first message is read
    // only if there is one.
    EXPECT_TRUE(answers.messages.empty()) << platform::toUtf8(answers.messages.front());
    const fs::path exported = discIsDataFolder() ? record : disc() / "Orvrecorder" / "run";
    // With the data folder as the disc both entries name the same folder, and the loop then checks
    // that exporting a record onto itself has neither removed nor shortened its files.
    for (const fs::path& copy : { record, exported }) {
        for (const auto& [name, size] : before) {
            EXPECT_TRUE(fs::is_regular_file(copy / name)) << copy / name;
            // Asking for the size of a missing file would throw and end the test early; taking 0
            // instead lets the remaining files be reported too.
            EXPECT_EQ(fs::is_regular_file(copy / name) ? fs::file_size(copy / name) : 0, size) << copy / name;
        }
    }
    EXPECT_GT(blocksOf(L"run"), 0) << "the record still opens with its data";
}

INSTANTIATE_TEST_SUITE_P(Disc, RecorderExportTest, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "DataFolder" : "SeparateDisc"; });

// A name of white space only would show as a blank row: New, Copy and Rename refuse it as they
// refuse an empty one, and the record keeps its name.
TEST_F(RecorderScenarioTest, BlankNamesAreRefusedForNewCopyAndRename)
{
    ASSERT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"run"), 0);
    EmulatedRecorderPage& page = enterFromLauncher();
    ASSERT_EQ(rows(page), (std::vector<std::wstring> { L"run" }));
    for (const LocalizedText* item : { &MenuProjectTexts.New, &MenuProjectTexts.Copy, &MenuProjectTexts.Rename }) {
        for (const QString& blank : { QStringLiteral(""), QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\t") }) {
            SCOPED_TRACE(platform::toUtf8(item->str()) + " \"" + blank.toStdString() + "\"");
            Answers answers;
            // Just one answer: the blank name is refused with a message, the editor returns and
            // finds no name left, and Esc ends the operation.
            answers.names = { blank };
            {
                DialogAnswerer answerer(std::ref(answers));
                ASSERT_TRUE(choose(page, *item));
                processEvents();
            }
            EXPECT_EQ(answers.messages.size(), 1u) << "why it was refused";
            EXPECT_EQ(answers.proposals.size(), 2u) << "the editor again after the refusal, then Esc";
            EXPECT_EQ(rows(page), (std::vector<std::wstring> { L"run" }));
        }
    }
    // Counts the entries of the folder itself and not the rows, so a record created under a blank
    // name would be found even if the list did not show it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder()), fs::directory_iterator()), 1);
}

TEST_F(RecorderScenarioTest, TheMenuFollowsTheSelectionAndClearKeepsTheHeader)
{
    const std::wstring root = k6200::PathTable::current().recorderFolder;
    ASSERT_EQ(k6200::createRecord(root, L"a"), 0);
    ASSERT_EQ(k6200::createRecord(root, L"b"), 0);
    writeData(folder() / "a" / "data");
    EmulatedRecorderPage& page = enterFromLauncher();
    using Items = std::vector<std::pair<std::wstring, bool>>;
    ASSERT_EQ(page.list()->selectedText(), L"a");
    EXPECT_EQ(menuItems(page),
        (Items { { L"New", true }, { L"Copy", true }, { L"Rename", true }, { L"Delete", true }, { L"Clear Data", true },
            { L"Notices", true }, { L"Export", true }, { L"Export to wav", true }, { L"Export to wav Settings", true } }));
    pressKey(vk::Down);
    // Record b has no data, which switches off clearing and the WAV export. The plain export stays
    // on, since a record's settings can be exported without a recording.
    EXPECT_EQ(menuItems(page),
        (Items { { L"New", true }, { L"Copy", true }, { L"Rename", true }, { L"Delete", true }, { L"Clear Data", false },
            { L"Notices", true }, { L"Export", true }, { L"Export to wav", false }, { L"Export to wav Settings", true } }));

    // Copy: the settings without the data, under the first free "_copy" name.
    Answers answers;
    answers.names = { QStringLiteral("b_copy01") };
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.Copy));
    }
    EXPECT_EQ(answers.proposals, (std::vector<std::wstring> { L"b_copy01" }));
    EXPECT_TRUE(fs::exists(folder() / "b_copy01" / "header"));
    EXPECT_FALSE(k6200::recordHasData(root, L"b_copy01"));
    EXPECT_EQ(page.list()->selectedText(), L"b_copy01");

    // Clear: everything but the header goes; the record then opens empty.
    select(page, L"a");
    answers = {};
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.ClearData));
    }
    EXPECT_EQ(answers.messages, (std::vector<std::wstring> { L"Clear a?" }));
    EXPECT_FALSE(fs::exists(folder() / "a" / "data"));
    EXPECT_TRUE(fs::exists(folder() / "a" / "header"));
    EXPECT_EQ(page.list()->selectedText(), L"a");

    // Two checked rows: only the operations on several records are offered.
    pressKey(vk::F3);
    pressKey(vk::Down);
    pressKey(vk::Down);
    ASSERT_TRUE(page.list()->hasCheckedItems());
    // With several rows checked, the entries that need one definite record are off. Delete and
    // Export remain, as do the two entries that do not depend on the selection.
    EXPECT_EQ(menuItems(page),
        (Items { { L"New", true }, { L"Copy", false }, { L"Rename", false }, { L"Delete", true }, { L"Clear Data", false },
            { L"Notices", false }, { L"Export", true }, { L"Export to wav", false }, { L"Export to wav Settings", true } }));
    answers = {};
    {
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuProjectTexts.Delete));
    }
    // For several records the question gives their number in place of a name. Only b_copy01 is
    // left afterwards, so the two checked rows were a and b.
    EXPECT_EQ(answers.messages, (std::vector<std::wstring> { L"Delete (2 items)?" }));
    EXPECT_EQ(rows(page), (std::vector<std::wstring> { L"b_copy01" }));
}

TEST_F(RecorderScenarioTest, TheWavExportSettingsAreSavedAndUsedByTheNextExport)
{
    // These settings are shared by the whole process. They are put back to their defaults here and
    // again at the end, so that neither an earlier test nor this one affects another.
    ModuleSettings::live().wavExport = {};
    testing_support::writeSawRecord(folder(), L"saw", 20);
    EmulatedRecorderPage& page = enterFromLauncher();
    ASSERT_EQ(page.list()->selectedText(), L"saw");

    // The menu's settings: the second input's factor becomes 0, which leaves it out.
    std::wstring statusRow;
    bool saved = false;
    {
        DialogAnswerer answerer([&](QWidget& dialog) {
            auto* settings = dynamic_cast<WavExportDlg*>(&dialog);
            // The keys pressed below can bring the handler up again while the dialog is still
            // open; the flag makes it act once. Setting it before the first key is what matters.
            if (settings == nullptr || saved) {
                return;
            }
            saved = true;
            statusRow = page.statusBar()->row(page.statusBar()->lastRow()).left;
            chooseInRow(settings->cycle(), MenuSensorsTexts.Ac.str() + L"2", L"0");
            // Left ends the dialog and saves it. The status row is read before that, while the
            // dialog still stands.
            pressKey(vk::Left);
        });
        ASSERT_TRUE(choose(page, RecorderTexts.ExportToWavSettings));
    }
    ASSERT_TRUE(saved);
    EXPECT_EQ(statusRow, L"Export to wav Settings");
    EXPECT_EQ(ModuleSettings::live().wavExport.gains[1], 0.0);
    const fs::path settingsFile = platform::fsPath(k6200::PathTable::current().settingsFile);
    // The fallback values are chosen against the expectation: 1 where 0 is expected and 0 where 1
    // is. A key missing from the file therefore fails and cannot pass by its default.
    EXPECT_EQ(readIniDouble(L"Wav Export", L"ac2", 1.0, settingsFile), 0.0);
    EXPECT_EQ(readIniDouble(L"Wav Export", L"ac1", 0.0, settingsFile), 1.0);

    // The record has two inputs; the export writes only the first.
    {
        Answers answers;
        DialogAnswerer answerer(std::ref(answers));
        ASSERT_TRUE(choose(page, MenuMeasTexts.ExportToWav));
    }
    const fs::path wav = disc() / "wav" / "saw.wav";
    ASSERT_TRUE(fs::exists(wav));
    EXPECT_EQ(std::stoi(soxi("-c", wav)), 1);
    ModuleSettings::live().wavExport = {};
}

TEST_F(RecorderScenarioTest, ARecordWithDataIsRewrittenOnlyAfterYes)
{
    EmulatedRecorderPage& page = recordHalfASecond();
    ASSERT_NE(page.preview(), nullptr);
    const auto size = fs::file_size(folder() / "run" / "data");

    Answers answers;
    {
        // A handler of its own, because the general one would confirm the box with Enter and start
        // the recording that this half of the test must not see.
        DialogAnswerer answerer([&](QWidget& dialog) {
            if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
                answers.messages.push_back(box->mainText());
                pressKey(vk::Escape);
            }
        });
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_EQ(answers.messages, (std::vector<std::wstring> { L"Record contains data.\nData will be rewritten." }));
    EXPECT_FALSE(page.isMeasuring());
    EXPECT_NE(page.preview(), nullptr);
    EXPECT_EQ(fs::file_size(folder() / "run" / "data"), size);

    {
        DialogAnswerer answerer(std::ref(answers));
        pressKey(vk::Return);
        processEvents();
    }
    waitForTheEnd(page);
    // Half a second is 32768 samples, four blocks. The old data has been replaced; a recording
    // added to it would have given more.
    EXPECT_EQ(blocksOf(L"run"), 4);
}

// With no unit, recording ends at once with the message that no unit answers, which sends the user
// to no other source (the page records from a unit only), and the record is again one without
// data: no empty recording is kept, the settings and notices are.
TEST_F(RecorderScenarioTest, WithoutAUnitTheRecordingEndsSayingSoAndKeepsNoEmptyRecording)
{
    // The driver still has its emulated unit, but the table no longer names it, so the page finds
    // no unit to record from.
    table.clear();
    ASSERT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"run"), 0);
    setRecordLength(L"run", 10.0);
    // The temporary stream is closed at the end of the statement, so the notices are on disk
    // before the page opens the record.
    std::ofstream(folder() / "run" / "notices.txt") << "pump 3";
    EmulatedRecorderPage& page = enterFromLauncher();
    EXPECT_EQ(openSelectedRecord(), 1);
    ASSERT_TRUE(page.record().isOpen);

    Answers answers;
    {
        DialogAnswerer answerer(std::ref(answers));
        pressKey(vk::Return);
        // Both conditions are awaited, since the message and the end of the recording need not
        // come in the same round of events. Checking the files after just one of them could be too
        // early.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !answers.messages.empty() && !page.isMeasuring();
        }));
    }
    EXPECT_EQ(answers.messages,
        (std::vector<std::wstring> { L"No measuring unit answers.\nThis page measures with a measuring unit only." }));
    for (const char* file : { "data", "preview", "tail" }) {
        EXPECT_FALSE(fs::exists(folder() / "run" / file)) << file;
    }
    EXPECT_TRUE(fs::exists(folder() / "run" / "header"));
    EXPECT_TRUE(fs::exists(folder() / "run" / "notices.txt"));
    EXPECT_FALSE(k6200::recordHasData(k6200::PathTable::current().recorderFolder, L"run"));
}

// A disc that takes no more samples stops the recording and says so when it has ended, as a disc
// without room does; what was recorded until then stays and is previewed.
TEST_F(RecorderScenarioTest, AWriteErrorStopsTheRecordingWithItsMessage)
{
    ASSERT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"run"), 0);
    // A minute at 65536 samples a second is 3932160 samples, far more than the room given below,
    // so the recording can end only through the write error and not by its length.
    setRecordLength(L"run", 60.0);
    EmulatedRecorderPage& page = enterFromLauncher();
    EXPECT_EQ(openSelectedRecord(), 1);
    constexpr uintmax_t room = 100000;
    Answers answers;
    {
        DialogAnswerer answerer(std::ref(answers));
        // Lives only in this block: the limit holds while recording and is gone before the record
        // is opened again for the checks. The header was written before it as well.
        testing_support::FileSizeLimit full(room);
        pressKey(vk::Return);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !answers.messages.empty() && !page.isMeasuring();
        }));
    }
    EXPECT_EQ(answers.messages, std::vector<std::wstring> { interfaceErrorText(InterfaceError::Write) });
    EXPECT_GT(blocksOf(L"run"), 0);
    EXPECT_LE(fs::file_size(folder() / "run" / "data"), room);
    EXPECT_NE(page.preview(), nullptr);
}

TEST_F(RecorderScenarioTest, TheReplayedRecordIsPreselectedAndReplayedAgainAfterThePage)
{
    const std::wstring root = k6200::PathTable::current().recorderFolder;
    for (const wchar_t* name : { L"first", L"second" }) {
        ASSERT_EQ(k6200::createRecord(root, name), 0);
        setRecordLength(name, 0.5);
    }
    EmulatedRecorderPage& page = enterFromLauncher();
    select(page, L"second");
    EXPECT_EQ(openSelectedRecord(), 1);
    pressKey(vk::Return);
    waitForTheEnd(page);
    // Two presses because a record is still open on the page; from the list, further below, a
    // single F9 leaves for the launcher.
    pressKey(vk::F9);
    pressKey(vk::F9);
    processEvents();
    ASSERT_NE(fixture.window().launcher(), nullptr);

    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Makes the recorded signals of "second" the signal source, as if the user were replaying it.
    // Entering the recorder has to set that source aside and leaving has to bring it back, under
    // the same name.
    ASSERT_TRUE(state.openRecordUnit(root, L"second", true));
    EmulatedRecorderPage& again = enterFromLauncher();
    EXPECT_FALSE(state.hasRecordUnit()) << "the recorder records from the hardware";
    EXPECT_EQ(again.list()->selectedText(), L"second");
    pressKey(vk::F9);
    processEvents();
    EXPECT_TRUE(state.hasRecordUnit());
    ASSERT_NE(state.recordPlayer(), nullptr);
    EXPECT_EQ(state.recordPlayer()->name, L"second");
    // The instrument state is shared by the process, so the hardware is made the source again for
    // the tests that follow.
    state.useHardwareUnits();
}

// A termination signal on the page leaves it as F9 does before the settings are written: the
// next start replays the record that was the signal source, not the hardware the page records
// from. Such an end is for good, so it runs in a process of its own; the process's code says what
// went wrong.
TEST_F(RecorderScenarioTest, ATerminationSignalOnThePageKeepsTheReplayedRecordAsTheSource)
{
    // In this style gtest starts the test program afresh for the child instead of merely forking,
    // which is the suited way when threads may be running. The child runs this test from its
    // beginning, so the record written before the statement exists for it too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The codes run on from 3, which gives NotReplayed 4, StillOpen 5 and SourceLost 6. Any of
    // them makes the exit expectation fail and names the step that went wrong.
    enum Outcome { Kept = 0, HungUp = 3, NotReplayed, StillOpen, SourceLost };
    testing_support::writeSawRecord(folder(), L"saw", 20);
    EXPECT_EXIT(
        {
            QTimer::singleShot(std::chrono::seconds(60), [] { std::_Exit(HungUp); });
            if (!k6200::InstrumentState::instance().openRecordUnit(folder().wstring(), L"saw", true)) {
                // Ends the process at once, without destructors or exit handlers, so the code is
                // not changed by anything that would run on the way out.
                std::_Exit(NotReplayed);
            }
            enterFromLauncher();
            fixture.endOnTerminationSignals();
            std::raise(SIGTERM);
            if (!testing_support::waitUntil([&] {
                    // The signal is acted on while events are processed, and the hidden window
                    // shows that the page has been left. The settings file is read only after
                    // that.
                    processEvents();
                    return !fixture.window().isVisible();
                })) {
                std::_Exit(StillOpen);
            }
            const std::wstring& settingsFile = k6200::PathTable::current().settingsFile;
            std::_Exit(readIniText(L"globals", L"record", L"", settingsFile) == L"saw" ? Kept : SourceLost);
        },
        testing::ExitedWithCode(Kept), "");
}

TEST_F(RecorderScenarioTest, AStartItemThatDoesNotOpenLeavesTheList)
{
    const std::wstring root = k6200::PathTable::current().recorderFolder;
    ASSERT_EQ(k6200::createRecord(root, L"kept"), 0);
    Answers answers;
    {
        DialogAnswerer answerer(std::ref(answers));
        // Opened directly with a start item that has no record behind it, not through the
        // launcher, which would bring up the list without one.
        fixture.window().OpenModule(ModuleRecorder, L"gone");
        processEvents();
    }
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], L"Cannot open");
    ASSERT_NE(lastPage->list(), nullptr);
    EXPECT_EQ(rows(*lastPage), (std::vector<std::wstring> { L"kept" }));
    EXPECT_FALSE(lastPage->record().isOpen);
}

TEST_F(RecorderScenarioTest, ARecordOfTheOldFormatIsOfferedForConversion)
{
    // A plain file and not a folder; this is what makes the list offer it as a record of the old
    // format.
    writeData(folder() / "legacy");
    EmulatedRecorderPage& page = enterFromLauncher();
    ASSERT_EQ(rows(page), (std::vector<std::wstring> { L"legacy" }));
    // First the conversion is declined, then accepted. Both rounds end alike because the file's
    // content is no record: nothing is opened and the file stays where it was.
    for (const uint32_t reply : { vk::Escape, vk::Return }) {
        std::vector<std::wstring> messages;
        {
            DialogAnswerer answerer([&](QWidget& dialog) {
                if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
                    messages.push_back(box->mainText());
                    // The reply under test goes to the question alone. A message that follows it,
                    // such as one about the failed conversion, is closed with Enter.
                    pressKey(messages.size() == 1 ? reply : vk::Return);
                }
            });
            pressKey(vk::Return);
            processEvents();
        }
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0], L"Old format. Convert?");
        EXPECT_FALSE(page.record().isOpen);
        // A file that holds no record is not converted: it stays in the list, selected.
        ASSERT_NE(page.list(), nullptr);
        EXPECT_EQ(rows(page), (std::vector<std::wstring> { L"legacy" }));
        EXPECT_EQ(page.list()->selectedText(), L"legacy");
    }
}

TEST_F(RecorderScenarioTest, F7EditsTheOpenRecordsSettingsAndATypedLevelOfZeroIsRefused)
{
    ASSERT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"r"), 0);
    EmulatedRecorderPage& page = enterFromLauncher();
    EXPECT_EQ(openSelectedRecord(), 1);
    ASSERT_TRUE(page.record().isOpen);
    std::vector<std::wstring> messages;
    bool started = false;
    DialogAnswerer answerer([&messages, &started](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
            messages.push_back(box->detailText());
            pressKey(vk::Return);
        } else if (auto* entry = dynamic_cast<CTextEditDlg*>(&dialog)) {
            // The one text editor expected here is that of the trigger level, so any text entry
            // gets the zero that has to be refused.
            entry->entryField().setText(QStringLiteral("0"));
            pressKey(vk::Return);
        } else if (auto* settings = dynamic_cast<RecSettingsDlg*>(&dialog); settings != nullptr && !started) {
            started = true;
            // From a timer of its own, so that the answerer is free for the dialogs it opens: rate
            // 16384, DC 1 on, start on an amplitude, its level typed as 0, then Save.
            QTimer::singleShot(0, [settings] {
                const ParamEditCycle& cycle = settings->cycle();
                // The rows are asked for in the dialog's order from top to bottom, because the row
                // search presses only Down. The start mode comes before the level that belongs to
                // it.
                chooseInRow(cycle, L"Sampling Frequency[Hz]", L"16384");
                chooseInRow(cycle, L"DC1", L"on");
                chooseInRow(cycle, L"Start of Rec", L"amplitude");
                toRow(cycle, L"Ampl Trig Level [");
                pressKey(vk::Right);
                // Left saves the dialog after the refused level, so the other three changes have
                // to reach the header although the zero did not.
                pressKey(vk::Left);
            });
        }
    });
    pressKey(vk::F7);
    processEvents();
    k6200::RecorderHeader header;
    ASSERT_EQ(k6200::readHeaderFile(k6200::PathTable::current().recorderFolder, L"r", header), 0);
    EXPECT_EQ(header.settings.samplingRate, 16384u);
    EXPECT_EQ(header.settings.dcEnable[0], 1);
    EXPECT_EQ(header.trigger.mode, k6200::TriggerAmplitude);
    // The level keeps the 1 it had before: the refused zero was not stored, and saving the rest
    // did not bring it back.
    EXPECT_FLOAT_EQ(header.trigger.level, 1.0f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(L"Ampl Trig Level"), std::wstring::npos) << messages[0];
}

TEST_F(RecorderScenarioTest, TheRecordsPropertiesShowFromThePreviewAndTheList)
{
    EmulatedRecorderPage& page = recordHalfASecond();
    ASSERT_NE(page.preview(), nullptr);

    // Read-only rows; Enter closes the dialog.
    std::vector<std::vector<std::pair<std::wstring, std::wstring>>> shown;
    // Stays in place to the end of the test and so collects both dialogs, the one from the preview
    // and the one from the list.
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* properties = dynamic_cast<RecPropertiesDlg*>(&dialog)) {
            std::vector<std::pair<std::wstring, std::wstring>> rows;
            for (const ParamRow& row : properties->cycle().rows()) {
                rows.emplace_back(row.label, row.valueText);
            }
            shown.push_back(rows);
            pressKey(vk::Return);
        }
    });
    pressKey(vk::F3);
    processEvents();
    ASSERT_EQ(shown.size(), 1u);
    // Reads from the dialog shown last. A label that is missing gives a marker text, which can be
    // told from a row whose value is empty.
    const auto value = [&](const std::wstring& label) {
        for (const auto& [rowLabel, rowValue] : shown.back()) {
            if (rowLabel == label) {
                return rowValue;
            }
        }
        return std::wstring(L"<absent>");
    };
    EXPECT_EQ(value(L"Sampling Frequency[Hz]"), L"65536  Frequency Range=25600Hz");
    // The recording is half a second long and the length is shown in whole seconds, so zero is
    // right here and does not mean that data is missing.
    EXPECT_EQ(value(L"Length"), L"00:00:00");
    EXPECT_EQ(value(L"AC1").rfind(L"on/100[mV/", 0), 0u) << value(L"AC1");
    EXPECT_EQ(value(L"AC2"), L"off");
    EXPECT_EQ(value(L"Trigger Channel"), L"on") << "a new record records its trigger input";
    EXPECT_NE(value(L"Date"), L"<absent>");

    // Right in the list shows the selected record's.
    pressKey(vk::Escape);
    processEvents();
    ASSERT_NE(page.list(), nullptr);
    select(page, L"run");
    pressKey(vk::Right);
    processEvents();
    ASSERT_EQ(shown.size(), 2u);
    // Row by row the same labels and values, whether the open record is asked from its preview or
    // the closed one from the list.
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_NE(page.list(), nullptr);
}

TEST_F(RecorderScenarioTest, ARecordWithoutDataOpensItsSettingsByItself)
{
    const std::wstring root = k6200::PathTable::current().recorderFolder;
    ASSERT_EQ(k6200::createRecord(root, L"fresh"), 0);
    setRecordLength(L"fresh", 0.5);
    EmulatedRecorderPage& page = enterFromLauncher();

    // Enter opens the record and, as it holds no data, its settings: rate 16384, then Save.
    std::wstring statusRow;
    bool shown = false;
    {
        DialogAnswerer answerer([&](QWidget& dialog) {
            auto* settings = dynamic_cast<RecSettingsDlg*>(&dialog);
            if (settings == nullptr || shown) {
                return;
            }
            shown = true;
            statusRow = page.statusBar()->row(page.statusBar()->lastRow()).left;
            // The keys are sent from a timer so that the handler can return first. The choice list
            // opened from this dialog can then be dealt with while the flag keeps the handler from
            // starting over.
            QTimer::singleShot(0, [settings] {
                chooseInRow(settings->cycle(), L"Sampling Frequency[Hz]", L"16384");
                pressKey(vk::Left);
            });
        });
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(statusRow, L"Edit Record Settings");
    ASSERT_TRUE(page.record().isOpen);
    EXPECT_EQ(page.preview(), nullptr);
    EXPECT_EQ(page.statusBar()->row(0).left, L"fresh");
    EXPECT_TRUE(SoftKeyBar::IsKeyEnabled(SoftKeyBar::normal(), vk::Escape)) << "the record can be closed";
    k6200::RecorderHeader header;
    ASSERT_EQ(k6200::readHeaderFile(root, L"fresh", header), 0);
    EXPECT_EQ(header.settings.samplingRate, 16384u);
    // Changing the sampling rate in the dialog has to leave the length alone, which also keeps the
    // recording below at half a second.
    EXPECT_FLOAT_EQ(header.trigger.lengthLimit, static_cast<float>(0.5 / 60.0)) << "the rest is kept";

    // Recorded, closed and opened again: the record shows its preview, and no settings.
    pressKey(vk::Return);
    waitForTheEnd(page);
    EXPECT_GT(blocksOf(L"fresh"), 0);
    pressKey(vk::Escape);
    processEvents();
    ASSERT_EQ(page.list()->selectedText(), L"fresh");
    // The same key on the same record as before, but it now holds data: no settings dialog comes
    // up and the preview opens instead.
    EXPECT_EQ(openSelectedRecord(), 0);
    EXPECT_NE(page.preview(), nullptr);
}

// A low battery and a missing driver of the measuring units each stop a recording before it
// starts, with their message; a battery that falls during a recording is told when it ends.
TEST_F(RecorderScenarioTest, TheBatteryAndTheUnitsDriverAreCheckedAroundARecording)
{
    ASSERT_EQ(k6200::createRecord(k6200::PathTable::current().recorderFolder, L"run"), 0);
    setRecordLength(L"run", 0.5);
    EmulatedRecorderPage& page = enterFromLauncher();
    EXPECT_EQ(openSelectedRecord(), 1);
    ASSERT_TRUE(page.record().isOpen);
    BatteryChecker& battery = *fixture.window().batteryIndicator();
    platform::PowerStatus power { true, 100, false };
    battery.setPowerSource([&power] { return power; });
    // Polls at once after changing the charge, so the test need not wait for the checker's own
    // turn, and then lets any message it raises come up.
    const auto setBattery = [&](int percent) {
        power.percent = percent;
        battery.poll();
        processEvents();
    };
    Answers answers;
    DialogAnswerer answerer(std::ref(answers));
    struct Case {
        const char* name;
        // Called with true to bring the fault about and with false to remove it again, so each
        // case starts from a charged battery and a loaded driver.
        std::function<void(bool)> fault;
        std::wstring message;
    };
    const Case cases[] = {
        { "battery low", [&](bool on) { setBattery(on ? 5 : 100); }, MessagesTexts.BatteryLow.str() },
        { "no driver", [&](bool on) { driver.setLoaded(!on); }, MessagesTexts.SignalBoardNotConnected.str() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(true);
        // Cleared after the fault is set, so a message shown by the fault itself does not count.
        // What remains is the answer to the key that tries to record.
        answers.messages.clear();
        pressKey(vk::Return);
        processEvents();
        EXPECT_FALSE(page.isMeasuring());
        EXPECT_EQ(answers.messages, std::vector<std::wstring> { c.message });
        EXPECT_FALSE(k6200::recordHasData(k6200::PathTable::current().recorderFolder, L"run"));
        // Taken back within the loop, so that the next case is refused for its own reason and the
        // recording after the loop can start.
        c.fault(false);
    }

    answers.messages.clear();
    pressKey(vk::Return);
    // Checked before any further events are processed: the recording has started within the key
    // press, and the battery falls while it runs.
    EXPECT_TRUE(page.isMeasuring());
    setBattery(5);
    waitForTheEnd(page);
    processEvents();
    // Counted and not compared as a whole list, so other messages may come as well; the low
    // battery has to be told exactly once, and the recording still runs to its end.
    EXPECT_EQ(std::count(answers.messages.begin(), answers.messages.end(), MessagesTexts.BatteryLow.str()), 1);
}
