#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordBatch.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"
#include "module/common/page/CGraphDialog.h"
#include "platform/FsPath.h"
#include "testing/LogCapture.h"
#include "testing/SourceDir.h"
#include "testing/WaitUntil.h"
#include "text/format/UnitText.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

using namespace analyser_testing;
using guitest::pressKey;
using guitest::processEvents;

namespace {


int graphOfType(const CGraphWnd& graphs, k6200::DataType type)
{
    for (int i = 0; i < graphs.pageGraphCount(); ++i) {
        if (graphs.graphAt(i)->dataBuffer()->dataType() == type) {
            return i;
        }
    }
    return -1;
}

void selectGraph(const CGraphWnd& graphs, int index)
{
    while (graphs.selectedIndex() != index) {
        pressKey(graphs.selectedIndex() > index ? vk::Up : vk::Down);
    }
}

struct RunEnd {
    bool measuringAfterStart = false;
    // The messages the end showed, each answered with Enter.
    std::vector<std::wstring> reports;
};

// START, and the run to its end.
RunEnd measureToTheEnd(const ScreenModulAnalyser& page)
{
    RunEnd end;
    guitest::DialogAnswerer answerer([&](QWidget& dialog) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&dialog); box != nullptr && !dialog.property("answered").toBool()) {
            dialog.setProperty("answered", true);
            end.reports.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    pressKey(vk::Return);
    end.measuringAfterStart = page.isMeasuring();
    EXPECT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !end.reports.empty() && !page.isMeasuring();
    }));
    return end;
}

} // namespace

// What a new user does first: the shipped sample project measured from the shipped sample record,
// its overall value and its spectrum stored and exported, with the function keys only.
TEST(AnalyserNewUser, MeasuresStoresAndExportsAValueAndASpectrumOfTheSample)
{
    AnalyserScenario s;
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser");
    std::filesystem::copy(testing_support::sampleFolder() / "Orvanalyser/Sample", s.dataFolder() / "Orvanalyser/Sample",
        std::filesystem::copy_options::recursive);
    const std::filesystem::path records = platform::fsPath(k6200::PathTable::current().recorderFolder);
    std::filesystem::create_directories(records);
    std::filesystem::copy(testing_support::sampleFolder() / "Orvrecorder/Sample", records / "Sample", std::filesystem::copy_options::recursive);

    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    ASSERT_EQ(page->list()->selectedText(), L"Sample:");
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    CGraphWnd* graphs = page->graphs();
    const int rms = graphOfType(*graphs, k6200::DataTypeWideband);
    const int spectrum = graphOfType(*graphs, k6200::DataTypeSpec);
    ASSERT_GE(rms, 0);
    ASSERT_GE(spectrum, 0);

    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    CSelectDialog* sources = page->subList();
    ASSERT_NE(sources, nullptr);
    while (sources->selectedText() != L"Sample" && sources->selectedIndex() + 1 < sources->count()) {
        pressKey(vk::Down);
    }
    pressKey(vk::Return);
    ASSERT_TRUE(k6200::InstrumentState::instance().hasRecordUnit());
    EXPECT_NE(graphs->previewLayer(), nullptr) << "the record's strip shows over the graphs";

    // The record plays to its end, which the run reports.
    const RunEnd end = measureToTheEnd(*page);
    EXPECT_TRUE(end.measuringAfterStart);
    EXPECT_EQ(end.reports, std::vector<std::wstring> { L"End of Record" });
    graphs = page->graphs();
    const k6200::DataBuffer* value = graphs->graphAt(rms)->dataBuffer();
    EXPECT_TRUE(value->hasResult);
    EXPECT_TRUE(graphs->graphAt(spectrum)->dataBuffer()->hasResult);

    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.SaveData));
    const std::filesystem::path data = s.dataFolder() / "Orvanalyser/Sample/data";
    EXPECT_EQ(filesIn(data).size(), static_cast<size_t>(graphs->pageGraphCount())) << "a data file per measurement";

    // The spectrum's current result to UFF from the actual view.
    selectGraph(*graphs, spectrum);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToUff, { press(vk::Return), letRun() }));
    const auto uff = filesIn(s.discFolder() / "uff");
    ASSERT_EQ(uff.size(), 1u);
    EXPECT_EQ(linesOf(uff[0]).front(), "    -1");

    // A value has no waveform of its own: its stored results go to CSV from the history view.
    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.ViewTrend));
    ASSERT_TRUE(page->inHistoryView());
    graphs = page->graphs();
    selectGraph(*graphs, rms);
    ASSERT_TRUE(s.choose(vk::F7, MenuMeasTexts.ExportToCsv, { press(vk::Return), letRun() }));
    const auto csv = filesIn(s.discFolder() / "csv");
    ASSERT_EQ(csv.size(), 1u);
    EXPECT_EQ(csv[0].filename(), "overall_001.csv");
    const auto rows = linesOf(csv[0]);
    ASSERT_EQ(rows.size(), 2u) << "the column names and the one stored value";
    EXPECT_NE(rows[1].find("0.99"), std::string::npos) << rows[0] << " / " << rows[1];
}

// A batch of records: START measures the first, and each end saves the results, opens the next
// record and measures it, until "Multirecord done".
TEST(AnalyserNewUser, ARecordBatchMeasuresEveryRecordInTurn)
{
    AnalyserScenario s;
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser");
    std::filesystem::copy(testing_support::sampleFolder() / "Orvanalyser/Sample", s.dataFolder() / "Orvanalyser/Sample",
        std::filesystem::copy_options::recursive);
    const std::wstring recorder = k6200::PathTable::current().recorderFolder;
    const std::filesystem::path records = platform::fsPath(recorder);
    for (const char* name : { "First", "Second" }) {
        std::filesystem::create_directories(records);
        std::filesystem::copy(testing_support::sampleFolder() / "Orvrecorder/Sample", records / name, std::filesystem::copy_options::recursive);
    }
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    const int spectrum = graphOfType(*page->graphs(), k6200::DataTypeSpec);

    // The batch is chosen from the signal-source list, which opens its first record at once.
    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    CSelectDialog* sources = page->subList();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->item(sources->count() - 1).label, L"All records") << "after the records";
    while (sources->selectedIndex() + 1 < sources->count()) {
        pressKey(vk::Down);
    }
    pressKey(vk::Return);
    EXPECT_EQ(page->subList(), nullptr);
    ASSERT_NE(k6200::RecordBatch::running(), nullptr);
    EXPECT_EQ(k6200::RecordBatch::running()->nextIndex(), 1u);
    EXPECT_TRUE(k6200::InstrumentState::instance().isRecordOpen(recorder, L"First"));

    EXPECT_EQ(measureToTheEnd(*page).reports, std::vector<std::wstring> { L"Multirecord done" })
        << "no \"End of Record\" between the records";
    EXPECT_EQ(k6200::RecordBatch::running(), nullptr);

    ASSERT_TRUE(s.choose(vk::F5, ButtonsTexts.ViewTrend));
    ASSERT_TRUE(page->inHistoryView());
    EXPECT_EQ(page->graphs()->graphAt(spectrum)->dataBuffer()->getResultCount(), 2u) << "one result per record";
}

// A first measurement without a measuring unit: START on "Live" ends at once with a message that
// says no unit answers and where a demo source is chosen; the demo tone that is shipped beside the
// sample is in the signal-source list, and START on it measures.
TEST(AnalyserNewUser, WithoutAUnitStartSaysSoAndTheShippedDemoToneMeasures)
{
    AnalyserScenario s;
    s.table.clear();
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser");
    std::filesystem::copy(testing_support::sampleFolder() / "Orvanalyser/Sample", s.dataFolder() / "Orvanalyser/Sample",
        std::filesystem::copy_options::recursive);
    std::filesystem::copy(testing_support::sampleFolder() / "demo", platform::fsPath(k6200::PathTable::current().demoFolderPath()),
        std::filesystem::copy_options::recursive);
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);
    const int rms = graphOfType(*page->graphs(), k6200::DataTypeWideband);
    ASSERT_GE(rms, 0);

    EXPECT_EQ(measureToTheEnd(*page).reports,
        std::vector<std::wstring> { L"No measuring unit answers.\nTo measure without one, choose a demo file or a "
                                    L"record\nunder Global > Signal Source." });
    EXPECT_FALSE(page->graphs()->graphAt(rms)->dataBuffer()->hasResult);
    EXPECT_TRUE(filesIn(s.dataFolder() / "Orvanalyser/Sample/data").empty()) << "nothing stored";

    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    CSelectDialog* sources = page->subList();
    ASSERT_NE(sources, nullptr);
    while (sources->selectedText() != L"Tone 50 Hz.txt" && sources->selectedIndex() + 1 < sources->count()) {
        pressKey(vk::Down);
    }
    ASSERT_EQ(sources->selectedText(), L"Tone 50 Hz.txt");
    pressKey(vk::Return);
    EXPECT_EQ(k6200::InstrumentState::instance().firstUnitKind(), k6200::UnitKindDemo);
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    ASSERT_TRUE(s.waitForResult(*page->graphs()->graphAt(rms)->dataBuffer()));
    pressKey(vk::Escape);
    EXPECT_TRUE(s.waitForRunEnd());
}

// The notice that no unit answers comes while the user may still think the run goes: STOP, the key
// that ends an attempt, closes it as OK does, the page is idle again and takes the next keys.
TEST(AnalyserNewUser, StopClosesTheNoticeThatNoUnitAnswers)
{
    testing_support::LogCapture log;
    AnalyserScenario s;
    s.table.clear();
    std::filesystem::create_directories(s.dataFolder() / "Orvanalyser");
    std::filesystem::copy(testing_support::sampleFolder() / "Orvanalyser/Sample", s.dataFolder() / "Orvanalyser/Sample",
        std::filesystem::copy_options::recursive);
    s.openFromLauncher(ModuleAnalyser);
    ScreenModulAnalyser* page = s.page();
    pressKey(vk::Return);
    ASSERT_NE(page->graphs(), nullptr);

    std::vector<std::wstring> notices;
    bool openAfterStop = false;
    {
        guitest::DialogAnswerer answerer([&](QWidget& dialog) {
            auto* box = dynamic_cast<CMsgDlg*>(&dialog);
            if (box == nullptr) {
                return;
            }
            if (dialog.property("answered").toBool()) {
                // Still there after STOP: OK, so the test goes on to tell it.
                openAfterStop = true;
                pressKey(vk::Return);
                return;
            }
            dialog.setProperty("answered", true);
            notices.push_back(box->mainText());
            pressKey(vk::Escape);
        });
        pressKey(vk::Return);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return log.contains("Meas stopped");
        }, std::chrono::seconds(20)));
    }
    EXPECT_EQ(notices,
        std::vector<std::wstring> { L"No measuring unit answers.\nTo measure without one, choose a demo file or a "
                                    L"record\nunder Global > Signal Source." });
    EXPECT_FALSE(openAfterStop) << "STOP left the notice open";
    EXPECT_FALSE(page->isMeasuring());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The next key reaches the page.
    ASSERT_TRUE(s.choose(vk::F8, globalmenu::SignalSource));
    ASSERT_NE(page->subList(), nullptr);
    EXPECT_EQ(page->subList()->selectedText(), L"Live");
    pressKey(vk::Escape);
    EXPECT_EQ(page->subList(), nullptr);
}

// A name of white space only would show as a blank row: a new set, a copy and a new name refuse it
// as they refuse an empty one, and the one set keeps its name.
TEST(AnalyserNewUser, BlankNamesOfSetsAreRefused)
{
    AnalyserScenario s;
    s.openFromLauncher(ModuleAnalyser);
    ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(L"First") }));
    const std::filesystem::path projects = s.dataFolder() / "Orvanalyser";
    const auto folders = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(projects)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    };
    ASSERT_EQ(folders(), std::vector<std::string> { "First" });

    constexpr int32_t copyItem = 5;
    constexpr int32_t renameItem = 6;
    for (const wchar_t* blank : { L" ", L"  ", L"\t" }) {
        std::vector<std::wstring> told;
        const auto tell = [&told](QWidget& dialog) {
            if (auto* box = dynamic_cast<CMsgDlg*>(&dialog)) {
                told.push_back(box->mainText());
            }
            pressKey(vk::Return);
        };
        ASSERT_TRUE(s.choose(vk::F5, MenuAnalyzerTexts.NewSet, { typeText(blank), tell, press(vk::Escape) }));
        ASSERT_TRUE(s.choose(vk::F5, copyItem, { typeText(blank), tell, press(vk::Escape) }));
        ASSERT_TRUE(s.choose(vk::F5, renameItem, { typeText(blank), tell, press(vk::Escape) }));
        EXPECT_EQ(told, std::vector<std::wstring>(3, L"Invalid Name")) << static_cast<int>(blank[0]);
        EXPECT_EQ(folders(), std::vector<std::string> { "First" });
    }
}

namespace {

// The way to a set of each module, its measurement "New" taken as proposed (Save at once).
struct ModuleProposal {
    const char* name;
    int moduleId;
    // From the launcher (or the start's "open") to the new measurement, ready for START.
    std::function<void(AnalyserScenario&)> addProposed;
};

std::function<void(QWidget&)> saveAsProposed()
{
    return [](QWidget& dialog) {
        ASSERT_NE(dynamic_cast<CGraphDialog*>(&dialog), nullptr) << "not the measurement definition";
        pressKey(vk::Left);
    };
}

// The project's one set and its first measurement, by the labels the module's menus give them.
void newSetWithProposal(
    AnalyserScenario& s, int moduleId, const std::wstring& newSetItem, const std::wstring& newMeasurementItem)
{
    ASSERT_NO_FATAL_FAILURE(s.openFromLauncher(moduleId));
    ASSERT_TRUE(s.choose(vk::F5, newSetItem, { typeText(L"First") }));
    pressKey(vk::Return);
    ASSERT_TRUE(s.choose(vk::F7, newMeasurementItem, { saveAsProposed() }));
}

const ModuleProposal moduleProposals[] = {
    { "analyser", ModuleAnalyser,
        [](AnalyserScenario& s) {
            newSetWithProposal(s, ModuleAnalyser, MenuAnalyzerTexts.NewSet, MenuMeasTexts.NewAdvanced);
        } },
    { "runup", ModuleRunup,
        [](AnalyserScenario& s) {
            newSetWithProposal(s, ModuleRunup, MenuProjectTexts.New, MenuMeasTexts.NewAdvanced);
        } },
    { "octave", ModuleOctave,
        [](AnalyserScenario& s) { newSetWithProposal(s, ModuleOctave, MenuProjectTexts.New, MenuProjectTexts.New); } },
    { "route", ModuleRoute,
        [](AnalyserScenario& s) {
            // The launcher has no route icon: the route opens as the start's "open" setting opens it.
            s.fixture().window().OpenModule(ModuleRoute, {});
            processEvents();
            ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Round") }));
            pressKey(vk::Return);
            ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"Fan") }));
            pressKey(vk::Return);
            ASSERT_TRUE(s.choose(vk::F5, MenuProjectTexts.New, { typeText(L"P1") }));
            pressKey(vk::Right);
            ASSERT_TRUE(s.choose(vk::F5, MenuMeasTexts.NewAdvanced, { typeText(L"M"), saveAsProposed() }));
            pressKey(vk::Escape);
        } },
};

} // namespace

// What each module proposes as a new measurement measures on the instrument's default sensors:
// the demo source's tone gives a result, with no error on the way.
TEST(AnalyserNewUser, EachModulesProposedMeasurementMeasuresTheDemoSource)
{
    for (const ModuleProposal& module : moduleProposals) {
        SCOPED_TRACE(module.name);
        AnalyserScenario s(true);
        ASSERT_NO_FATAL_FAILURE(module.addProposed(s));
        ScreenModulAnalyser* page = s.page();
        ASSERT_NE(page, nullptr);
        s.pressAnswering(vk::Return, {});
        ASSERT_NE(page->graphs(), nullptr);
        ASSERT_EQ(page->graphs()->pageGraphCount(), 1);
        k6200::DataBuffer& buffer = *page->graphs()->graphAt(0)->dataBuffer();
        if (module.moduleId == ModuleOctave) {
            const k6200::Unit* unit = buffer.nodeParams().getUnit();
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unitText(unit), L"mV") << "the first of the octave units the accelerometer gives";
        }
        EXPECT_TRUE(s.waitForResult(buffer));
        s.savePicture((std::string(module.name) + "-proposed-measured").c_str());
        if (page->isMeasuring()) {
            s.pressAnswering(vk::Escape, {});
        }
        EXPECT_TRUE(s.waitForRunEnd());
    }
}
