/*
 * Takes the analyser page through whole user sessions by key presses: making projects, defining
 * measurements, running them on the emulated unit, saving, browsing the history and clearing it.
 * Each test builds its own AnalyserScenario, reaches a set through the launcher and the menus, and
 * checks lists, graphs and buffers after each stage. Runs follow one pattern: Enter starts,
 * waitForResult makes sure something was measured, Esc stops, and waitForRunEnd comes before the
 * next step. Definitions are checked twice in two of the tests, once in the page and once in the
 * project read back from disk.
 */
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/buffer/DataBuffer.h"
#include "core/measure/RecordChecks.h"
#include "core/measure/TypeParams.h"
#include "core/measure/WindowParam.h"
#include "core/project/ProjectAnalyser.h"
#include "core/units/Unit.h"
#include "core/util/FileTime.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "module/common/page/CGraphDialog.h"
#include "platform/FsPath.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CDrwListBox.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace analyser_testing;
using guitest::pressKey;

namespace {

// Counts the direct entries only, subfolders included but not their contents. A missing folder
// counts as 0, because the directory iterator would throw on it.
size_t fileCount(const std::filesystem::path& folder)
{
    if (!std::filesystem::is_directory(folder)) {
        return 0;
    }
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

} // namespace

// A project that is a single set skips the tree: Enter on it in the project list goes straight to
// the graphs. The folder is checked as soon as the project is made, and its data folder must hold
// one entry after the one save.
TEST(AnalyserScenario, ANewSetIsMeasuredAndSaved)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->id(), ScreenModulAnalyser::ProjectList);
    EXPECT_EQ(page->list()->title, L"Project List");
    s.savePicture("analyser-project-list-empty");

    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Pump") }));
    const std::filesystem::path project = s.dataFolder() / "Orvanalyser" / "Pump";
    EXPECT_TRUE(std::filesystem::exists(project / "script"));
    ASSERT_NE(page->list(), nullptr);
    // Stops the test here when the list is empty, since the next lines read item 0.
    ASSERT_EQ(page->list()->count(), 1);
    EXPECT_EQ(page->list()->item(0).label, L"Pump:");
    EXPECT_EQ(page->list()->item(0).valueText, L"S") << "a project that is one set";

    pressKey(vk::Return);
    EXPECT_EQ(page->title(), L"Pump");
    ASSERT_NE(page->graphs(), nullptr) << "a single set shows its graphs at once";
    EXPECT_EQ(page->list(), nullptr);

    // The page has no graph until a measurement is defined, so this must come before selectedGraph
    // is used.
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    k6200::DataBuffer* spectrum = page->graphs()->selectedGraph()->dataBuffer();
    EXPECT_EQ(spectrum->dataType(), k6200::DataTypeSpec);
    s.savePicture("analyser-set-before-run");

    // The empty answer list is a check of its own: starting the run must not open a dialog.
    s.pressAnswering(vk::Return, {});
    EXPECT_TRUE(page->isMeasuring());
    // Stopping before the first result would leave nothing for the save below to write.
    ASSERT_TRUE(s.waitForResult(*spectrum));
    s.savePicture("analyser-set-during-run");
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    s.savePicture("analyser-set-after-run");

    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.SaveData));
    EXPECT_EQ(fileCount(project / "data"), 1u);
}

namespace {

// Answers the question with Yes.
std::function<void(QWidget&)> yes()
{
    return press(vk::Return);
}

size_t storedResults(const k6200::DataBuffer& buffer)
{
    // The cast is needed because getResultCount cannot be called on a const buffer, while the
    // tests hold const pointers to the history's buffer.
    return const_cast<k6200::DataBuffer&>(buffer).getResultCount();
}

} // namespace

// Builds project Plant, Fan on the first level and set Bearing below it, then measures and saves
// twice so that the history has two results to step between. After one of them is cleared, Esc is
// pressed until the project list is back, which checks every level on the way up.
TEST(AnalyserScenario, AStructuredProjectIsWalkedLevelByLevelAndItsHistoryCleared)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewLevel2, { typeText(L"Plant") }));
    ASSERT_EQ(page->list()->count(), 1);
    // A two-level project shows L2 where a single set shows S. Its first level is the L1 List, its
    // second the Set List.
    EXPECT_EQ(page->list()->item(0).valueText, L"L2");
    s.savePicture("analyser-project-list");

    pressKey(vk::Return);
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->id(), ScreenModulAnalyser::TreeList);
    EXPECT_EQ(page->list()->title, L"L1 List");
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Fan") }));
    ASSERT_EQ(page->list()->count(), 1);
    EXPECT_EQ(page->list()->item(0).label, L"Fan");
    s.savePicture("analyser-tree-level-0");

    pressKey(vk::Return);
    EXPECT_EQ(page->list()->title, L"Set List");
    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Bearing") }));
    s.savePicture("analyser-tree-level-1");

    // Outside the route Enter on a set opens it in its graphs, where measurements are defined.
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    EXPECT_EQ(page->list(), nullptr);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    EXPECT_EQ(page->controller().setTitleText(), L"Bearing");
    k6200::DataBuffer* spectrum = page->graphs()->selectedGraph()->dataBuffer();

    // Two runs, each saved.
    for (int run = 0; run < 2; ++run) {
        // Each round waits for the run to end before saving, so the history gets one result per
        // round, two in all.
        s.pressAnswering(vk::Return, {});
        ASSERT_TRUE(s.waitForResult(*spectrum));
        s.pressAnswering(vk::Escape, {});
        ASSERT_TRUE(s.waitForRunEnd());
        ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.SaveData));
    }

    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.ViewTrend));
    ASSERT_TRUE(page->inHistoryView());
    // Asked for again after the switch, because the history view's graph need not use the buffer
    // the runs were measured into.
    const k6200::DataBuffer* history = page->graphs()->selectedGraph()->dataBuffer();
    EXPECT_EQ(storedResults(*history), 2u);
    // The whole menu is compared, order included, so an item added to the history view has to be
    // added here too.
    EXPECT_EQ(s.menuLabels(vk::F5), (std::vector<std::wstring> { L"Notices", L"Clear Data", L"Clear Last Data", L"View Actual" }));
    s.savePicture("analyser-history");

    // The container's trend mode steps between the two stored results: Up back, Down forward.
    auto shownTime = [&] {
        // Fetched from the graph on every call, so the time belongs to whatever result is shown
        // after the last key.
        const k6200::DataBuffer* shown = page->graphs()->selectedGraph()->dataBuffer();
        return fileTimeTicks(shown->currentHeader->timeStamp);
    };
    auto position = [&] { return page->statusBar()->row(1).right; };
    const std::wstring firstRow = page->statusBar()->row(1).left;
    const int64_t latest = shownTime();
    // The history opens on the latest result, so the position reads 2 of 2 before a key is
    // pressed.
    EXPECT_NE(position().find(L"(2/2)"), std::wstring::npos) << position();
    EXPECT_TRUE(history->hasResult);
    pressKey(vk::Up);
    const int64_t earlier = shownTime();
    EXPECT_LT(earlier, latest);
    EXPECT_NE(position().find(L"(1/2)"), std::wstring::npos) << position();
    // A second Up at the first result must neither wrap round to the latest nor leave the history,
    // so the time stays the same.
    pressKey(vk::Up);
    EXPECT_EQ(shownTime(), earlier) << "nothing before the first";
    pressKey(vk::Down);
    EXPECT_EQ(shownTime(), latest);
    EXPECT_NE(position().find(L"(2/2)"), std::wstring::npos) << position();
    EXPECT_EQ(page->statusBar()->row(1).left, firstRow) << "the history's first result stays on the left";

    ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.ClearLastData, { yes() }));
    ASSERT_TRUE(page->inHistoryView());
    // Asks the graph for its buffer again instead of using the earlier history pointer, which may
    // not have survived the clearing. One of the two results is left, and the view stays in the
    // history.
    EXPECT_EQ(storedResults(*page->graphs()->selectedGraph()->dataBuffer()), 1u) << "the latest result went";

    // Esc: the actual view, then the tree with the set selected, then one level up.
    pressKey(vk::Escape);
    EXPECT_TRUE(page->inActualView());
    pressKey(vk::Escape);
    EXPECT_EQ(page->graphs(), nullptr);
    ASSERT_NE(page->list(), nullptr);
    EXPECT_EQ(page->list()->title, L"Set List");
    // Leaving the graphs must return to the row that was entered, so that Enter would open the
    // same set again.
    EXPECT_EQ(page->list()->selectedText(), L"Bearing:");
    pressKey(vk::Escape);
    EXPECT_EQ(page->list()->title, L"L1 List");
    pressKey(vk::Escape);
    EXPECT_EQ(page->list()->id(), ScreenModulAnalyser::ProjectList);
    // The title carries a project's name only while one is open, so it is empty again in the
    // project list.
    EXPECT_EQ(page->title(), L"");
}

// Fills the page with four spectra, measures them in one run, and opens the two dialogs that
// belong to a selected graph. The menu is compared with a graph present, as most of its items act
// on a measurement.
TEST(AnalyserScenario, FourGraphsTheMeasurementMenuAndTheDefinitionDialog)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Four") }));
    pressKey(vk::Return);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") }));
    }
    ASSERT_EQ(page->graphs()->pageGraphCount(), 4);
    // Compared in full and in order, disabled items included, since menuLabels reads every row.
    EXPECT_EQ(s.menuLabels(vk::F7),
        (std::vector<std::wstring> { L"New Basic", L"New Advanced", L"Copy", L"Info", L"Edit", L"Delete", L"Export to uff",
            L"Export to wav", L"Export to csv", L"Export to csv (all)" }));
    pressKey(vk::F7);
    s.savePicture("analyser-measurement-menu");
    pressKey(vk::Escape);

    s.pressAnswering(vk::Return, {});
    for (int i = 0; i < 4; ++i) {
        // Every graph must get its own result before the stop; waiting for the first alone would
        // not show that all four measure.
        ASSERT_TRUE(s.waitForResult(*page->graphs()->graphAt(i)->dataBuffer()));
    }
    s.savePicture("analyser-four-graphs-during-run");
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
    s.savePicture("analyser-four-graphs-after-run");

    // Edit: the definition dialog over the graphs; Esc leaves the measurement as it was.
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.Edit, { [&](QWidget&) {
        // The picture is taken while the dialog is open, before Esc closes it.
        s.savePicture("graph-settings-dialog");
        pressKey(vk::Escape);
    } }));
    EXPECT_EQ(page->graphs()->pageGraphCount(), 4);

    // F3: the selected graph's properties.
    std::string properties;
    s.pressAnswering(vk::F3, { [&](QWidget& dialog) {
        // The class name only proves that a dialog came up; which class it is depends on the graph
        // and is left open. The string outlives the answer, because pressAnswering returns after
        // the dialog was dealt with.
        properties = dialog.metaObject()->className();
        s.savePicture("analyser-graph-properties");
        pressKey(vk::Escape);
    } });
    EXPECT_FALSE(properties.empty());
}

// "New Basic" lists the basic kinds by name; Right shows a kind's definition, Enter defines it.
TEST(AnalyserScenario, ABasicMeasurementIsChosenByItsName)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Basic") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewBasic));
    // The kinds come up in the page's sub list, over the graphs, and not in its main list.
    CSelectDialog* kinds = page->subList();
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->id(), ScreenModulAnalyser::BasicKindList);
    EXPECT_EQ(kinds->title, L"Select required measurement");
    ASSERT_EQ(kinds->count(), 15);
    EXPECT_EQ(kinds->item(0).label, L"SPEED");
    // Fifteen kinds run from index 0 to 14, so this is the last one.
    EXPECT_EQ(kinds->item(14).label, L"OVERALL SPECTRUM");
    s.savePicture("analyser-basic-kinds");

    // The list opens on its first row, index 0, so two presses reach index 2.
    pressKey(vk::Down);
    pressKey(vk::Down);
    ASSERT_EQ(kinds->selectedText(), L"BEARING RMS");
    bool shown = false;
    s.pressAnswering(vk::Right, { [&](QWidget& dialog) {
        shown = dynamic_cast<CGraphDialog*>(&dialog) != nullptr;
        pressKey(vk::Escape);
    } });
    EXPECT_TRUE(shown);
    // The same list object must still be there: after Right and Esc the choice is open as before
    // and no graph was made.
    ASSERT_EQ(page->subList(), kinds) << "Right only shows the definition";
    EXPECT_EQ(page->graphs()->pageGraphCount(), 0);

    // Enter opens the definition filled in for the chosen kind, and Left accepts it unchanged. The
    // values checked below are therefore the kind's own defaults.
    s.pressAnswering(vk::Return, { press(vk::Left) });
    EXPECT_EQ(page->subList(), nullptr);
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    const k6200::MeasParams& params = *page->graphs()->graphAt(0)->dataBuffer()->currentParams;
    EXPECT_EQ(params.dataType(), k6200::DataTypeWideband);
    EXPECT_FLOAT_EQ(*params.getBandFmax(), 12800.0f);
    EXPECT_TRUE(*params.getUnit() == k6200::unitG);
    // The set must hold the measurement as well as the page showing a graph for it.
    EXPECT_EQ(page->controller().set()->buffers().size(), 1u);
}

// A spectrum with a transient window whose shift is typed in: the rows of the window appear with
// it, and the definition is stored with the project.
TEST(AnalyserScenario, TheDefinitionDialogTakesAWindowAndATypedShift)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Gear") }));
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);

    // Filled by the keys inside the dialog and read after choose has returned. They are declared
    // out here so that the references the timer captures stay valid while the dialog is open.
    std::vector<int32_t> rows;
    std::wstring linesUnitColumn;
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced,
        { [&](QWidget& dialog) {
             auto* definition = dynamic_cast<CGraphDialog*>(&dialog);
             ASSERT_NE(definition, nullptr);
             // The keys run from a timer of their own, so that the answerer is free for the text
             // entry of the shift.
             QTimer::singleShot(0, [definition, &rows, &linesUnitColumn] {
                 // The type comes first because it decides which rows the dialog has, and the
                 // window comes before its shift, whose row appears only with a window that has
                 // one.
                 EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowType, L"spectrum"));
                 EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowWindow, L"transient"));
                 EXPECT_TRUE(guitest::toParamRow(*definition, k6200::MeasRowWindowShift));
                 // Opens the text entry, which is the second dialog of this choice and gets the
                 // second answer, typeText with 12.5.
                 pressKey(vk::Return);
                 EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowUnit, L"V"));
                 EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowBandFmax, L"400"));
                 // Chosen after the band, as the resolution follows from both: 400 Hz over 400
                 // lines gives df = 1 Hz, and one block takes t = 1/df = 1 s. The unit column
                 // checked below shows this pair.
                 EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowLines, L"400"));
                 // The rows are collected before Left closes the dialog, because they belong to
                 // it.
                 for (const ParamRow& row : definition->cycle().rows()) {
                     rows.push_back(row.id);
                 }
                 const CDrwListBox& shown = definition->rowList();
                 for (int i = 0; i < shown.count(); ++i) {
                     if (shown.item(i).id == k6200::MeasRowLines) {
                         linesUnitColumn = shown.item(i).unitText;
                     }
                 }
                 pressKey(vk::Left);
             });
         },
            typeText(L"12.5") }));
    EXPECT_NE(std::find(rows.begin(), rows.end(), k6200::MeasRowWindowLength), rows.end());
    EXPECT_EQ(linesUnitColumn, L"t=1s,df=1Hz");
    ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
    const k6200::MeasParams& shown = *page->graphs()->graphAt(0)->dataBuffer()->currentParams;
    EXPECT_EQ(shown.dataType(), k6200::DataTypeSpec);
    EXPECT_EQ(*shown.getWindowType(), k6200::WindowTransient);
    EXPECT_FLOAT_EQ(*shown.getWindowShift(), 12.5f);

    // Pressed before the project is opened a second time, since the checks below read what is on
    // disk and not the page's own copy.
    s.pressAnswering(vk::F9, {});
    k6200::ProjectAnalyser stored;
    ASSERT_EQ(stored.open(platform::widePath(s.dataFolder() / "Orvanalyser"), L"Gear"), 0);
    // The set itself is node 0 and its only measurement node 1.
    ASSERT_EQ(stored.nodes.size(), 2u);
    const k6200::MeasurementRecord* record = stored.nodes[1]->content.measurement();
    ASSERT_NE(record, nullptr);
    // The same values as in the page, now from the stored record, so a field that is shown but not
    // written would fail here.
    EXPECT_EQ(*record->params.getWindowType(), k6200::WindowTransient);
    EXPECT_FLOAT_EQ(*record->params.getWindowShift(), 12.5f);
    EXPECT_TRUE(*record->params.getUnit() == k6200::Unit(k6200::UnitVolt));
}

// A record takes the recorder's rows in the definition dialog, and its sampling rate is chosen there.
TEST(AnalyserScenario, TheDefinitionDialogGivesARecordTheRecorderRows)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"Rec") }));
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);

    std::vector<int32_t> rows;
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.NewAdvanced, { [&](QWidget& dialog) {
        auto* definition = dynamic_cast<CGraphDialog*>(&dialog);
        ASSERT_NE(definition, nullptr);
        // The keys can run directly in the answer here, without a timer, because no row opens a
        // text entry that would need the answerer.
        EXPECT_TRUE(guitest::chooseParam(*definition, k6200::MeasRowType, L"record"));
        EXPECT_TRUE(guitest::chooseParam(*definition, k6200::RowRecordSamplingRate, L"8192"));
        for (const ParamRow& row : definition->cycle().rows()) {
            rows.push_back(row.id);
        }
        pressKey(vk::Left);
    } }));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), k6200::MeasRowType);
    EXPECT_NE(std::find(rows.begin(), rows.end(), k6200::RowRecordTriggerMode), rows.end());
    // A record has no single channel row, so the rows of the other types must be gone and not
    // merely followed by the recorder's.
    EXPECT_EQ(std::find(rows.begin(), rows.end(), k6200::MeasRowChannel1), rows.end());

    s.pressAnswering(vk::F9, {});
    k6200::ProjectAnalyser stored;
    ASSERT_EQ(stored.open(platform::widePath(s.dataFolder() / "Orvanalyser"), L"Rec"), 0);
    ASSERT_EQ(stored.nodes.size(), 2u);
    const k6200::MeasurementRecord* record = stored.nodes[1]->content.measurement();
    ASSERT_NE(record, nullptr);
    // Gives null when the stored measurement is of another type, so the check also proves that it
    // was stored as a record.
    const auto* recorded = record->params.params<k6200::RecordParams>();
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->recordSettings.samplingRate, 8192u);
}

// Measuring units are set up but their driver is missing: Enter says so and nothing runs; with the
// driver back the same set measures.
TEST(AnalyserScenario, WithoutTheUnitsDriverTheRunDoesNotStart)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    k6200::DataBuffer* spectrum = s.openSetWithSpectrum(MenuAnalyzerTexts.NewSet, L"Pump");
    ASSERT_NE(spectrum, nullptr);
    // Unloaded only after the set is defined, so that the start of the run is the first step to
    // meet the missing driver.
    s.driver.setLoaded(false);
    std::wstring told;
    s.pressAnswering(vk::Return, { [&told](QWidget& dialog) {
        if (const auto* box = dynamic_cast<const CMsgDlg*>(&dialog)) {
            // Stays empty when the dialog is of another kind, and the comparison below then fails.
            told = box->mainText();
        }
        pressKey(vk::Return);
    } });
    EXPECT_EQ(told, MessagesTexts.SignalBoardNotConnected.str());
    EXPECT_FALSE(s.page()->isMeasuring());

    s.driver.setLoaded(true);
    // The same page and the same set as before: the refused start must leave nothing behind that
    // blocks the next one, and this time no dialog may open.
    s.pressAnswering(vk::Return, {});
    EXPECT_TRUE(s.page()->isMeasuring());
    ASSERT_TRUE(s.waitForResult(*spectrum));
    s.pressAnswering(vk::Escape, {});
    ASSERT_TRUE(s.waitForRunEnd());
}
