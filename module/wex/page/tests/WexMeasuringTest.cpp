// The deflection-shape page's measuring path, driven by its keys: the settings dialog, a
// frequency response measured on an emulated unit, stored turned by 180 degrees, and a store
// that fails.

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/buffer/DataBuffer.h"
#include "core/buffer/DataBufferFresp.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "device/engine/MeasEngine.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "module/wex/model/Record.h"
#include "module/wex/model/WexMesh.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "module/wex/page/WexDialog.h"
#include "platform/FsPath.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/SourceDir.h"
#include "testing/WaitUntil.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/GlobalMenuItems.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"

using namespace guitest;
namespace fs = std::filesystem;

namespace {

testing_support::EmulatedUnitDriver* emulatedDriver = nullptr;
UsbUnitTable* emulatedTable = nullptr;

class EmulatedWexPage : public ScreenModulWEX {
public:
    using ScreenModulWEX::ScreenModulWEX;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override
    {
        auto engine = std::make_unique<MeasEngine>(nullptr, *emulatedDriver, *emulatedTable);
        engine->filterEnvironment() = filter_test::committedEnvironment();
        return engine;
    }
    FtdiDriver& unitDriver() const override { return *emulatedDriver; }
};

WexMesh lineMesh()
{
    WexMesh mesh;
    const char* names[] = { "A", "B", "C" };
    for (int i = 0; i < 3; ++i) {
        mesh.vertices.push_back({ names[i], 0.5 * i, 0, 0 });
        mesh.directions.push_back({ i + 1, names[i], 0, 0 });
    }
    mesh.edges.push_back({ "A", "B" });
    mesh.edges.push_back({ "B", "C" });
    return mesh;
}

// Each dialog that opens is handed to the next step, once it is of the step's kind. A step may
// open the next dialog itself.
class DialogSteps {
public:
    template <typename Dialog> void add(std::function<void(Dialog&)> step)
    {
        steps_.push_back({ [](QWidget& open) { return dynamic_cast<Dialog*>(&open) != nullptr; },
            [step](QWidget& open) { step(dynamic_cast<Dialog&>(open)); } });
    }
    bool done() const { return steps_.empty(); }

private:
    struct Step {
        std::function<bool(QWidget&)> takes;
        std::function<void(QWidget&)> run;
    };
    std::deque<Step> steps_;
    // The step runs from the event loop, not from inside the answerer, so that a dialog it opens
    // is answered in turn.
    DialogAnswerer answerer_ { [this](QWidget& open) {
        if (!steps_.empty() && steps_.front().takes(open)) {
            const Step step = steps_.front();
            steps_.pop_front();
            QTimer::singleShot(0, [step, dialog = QPointer<QWidget>(&open)] {
                if (dialog) {
                    step.run(*dialog);
                }
            });
        }
    } };
};

void typeEntry(CTextEditDlg& entry, const wchar_t* text)
{
    entry.entryField().setText(QString::fromWCharArray(text));
    pressKey(vk::Return);
}

// The header's count of averages done ("3/4") before its speed.
bool showsCount(const CGraph& graph)
{
    const std::wstring& text = graph.headerRightText();
    const size_t digits = text.find_first_not_of(L"0123456789");
    return digits != 0 && digits != std::wstring::npos && text[digits] == L'/';
}

// A frequency-response project over the line mesh, measured at direction 2 against the reference
// direction 1. Its response grows with the frequency: the real part is the line number.
void writeMeasuredProject(const fs::path& folder)
{
    fs::create_directories(folder);
    wex::Project project;
    project.create(platform::widePath(folder));
    ASSERT_TRUE(writeMeshFile(lineMesh(), platform::widePath(folder / "mesh")));
    const k6200::MeasParams& params = project.definition().params;
    const int values = params.getDataLength();
    wex::RecordFresp result(values);
    result.params() = params;
    result.header().nodeId = project.measurementNode().id;
    result.header().dataLength = static_cast<uint32_t>(values);
    for (int i = 0; i < values; ++i) {
        result.array(0)[i] = i;
        result.array(1)[i] = 0.0;
        result.array(2)[i] = 1.0;
    }
    const std::vector<double> reference(static_cast<size_t>(values), 1.0);
    project.storeResult(2, result, reference.data(), k6200::MeasurementSet {});
}

class WexMeasuringTest : public ::testing::Test {
protected:
    WexMeasuringTest()
    {
        driver.add("EMU0001");
        table.set(0, "EMU0001");
        emulatedDriver = &driver;
        emulatedTable = &table;
        registerGraphKinds(GraphFactory::instance());
        COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& project) { return new EmulatedWexPage(project); });
        fixture = std::make_unique<MainWindowFixture>();
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        k6200::SensorAC velocity;
        velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
        velocity.sensitivity = 100.0f;
        for (int32_t channel = 0; channel < state.acChannelCount(); ++channel) {
            state.setAcSensor(channel, velocity);
        }
    }
    ~WexMeasuringTest() override
    {
        if (ScreenModulWEX* shown = page()) {
            shown->clearRunObjects();
        }
        fixture.reset();
        COrvDlg::registerModulePage(ModuleWex, nullptr);
        emulatedDriver = nullptr;
        emulatedTable = nullptr;
    }

    fs::path disc() const { return platform::fsPath(k6200::PathTable::current().discFolder); }
    fs::path root() const { return fs::path(platform::fsPath(k6200::PathTable::current().dataFolder)) / "Orvwex"; }
    ScreenModulWEX* page() const { return dynamic_cast<ScreenModulWEX*>(fixture->window().currentPage()); }
    const CMyStatusBar::StatusRow& statusRow1() const { return page()->statusBar()->row(1); }

    // The module has no launcher icon: F8 while F10 is held opens it from the launcher.
    void openModule()
    {
        keyDown(vk::F10);
        pressKey(vk::F8);
        keyUp(vk::F10);
        processEvents();
        ASSERT_NE(page(), nullptr);
    }
    void savePicture(const char* name) { saveForReview(fixture->window(), std::string(name) + ".png"); }

    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
    std::unique_ptr<MainWindowFixture> fixture;
};

} // namespace

TEST_F(WexMeasuringTest, AResponseIsMeasuredAgainstTheReferenceAndStoredTurned)
{
    fs::create_directories(disc() / "Orvwex");
    ASSERT_TRUE(writeMeshFile(lineMesh(), platform::widePath(disc() / "Orvwex" / "frame.wex")));
    openModule();
    ScreenModulWEX& wex = *page();
    ASSERT_NE(wex.list(), nullptr);

    // The first open of an imported mesh asks for the settings: a reference direction below 1 is
    // refused, 2 is taken.
    std::vector<std::wstring> refusals;
    {
        DialogSteps steps;
        steps.add<WexDialog>([](WexDialog& dialog) {
            EXPECT_TRUE(guitest::toParamRow(dialog, WexDialog::ReferenceRow));
            pressKey(vk::Right);
        });
        steps.add<CTextEditDlg>([](CTextEditDlg& entry) { typeEntry(entry, L"0"); });
        steps.add<CMsgDlg>([&](CMsgDlg& box) {
            refusals.push_back(box.detailText());
            pressKey(vk::Return);
        });
        steps.add<WexDialog>([](WexDialog& dialog) {
            EXPECT_EQ(dialog.viewSettings().referenceDirection, 1);
            pressKey(vk::Right);
        });
        steps.add<CTextEditDlg>([](CTextEditDlg& entry) { typeEntry(entry, L"2"); });
        steps.add<WexDialog>([](WexDialog&) { pressKey(vk::Left); });
        pressKey(vk::Return);
        processEvents();
        EXPECT_TRUE(steps.done());
    }
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals[0].find(L"Reference Direction"), std::wstring::npos) << refusals[0];
    ASSERT_NE(wex.binder(), nullptr);
    EXPECT_EQ(wex.project().viewSettings().referenceDirection, 2);
    {
        wex::Project onDisc;
        onDisc.open(platform::widePath(root() / "frame"));
        EXPECT_EQ(onDisc.viewSettings().referenceDirection, 2);
    }

    // F5 shows the graph under the mesh; Enter measures direction 1 into it.
    EXPECT_EQ(wex.meshView()->selectedDirection(), 1);
    pressKey(vk::F5);
    EXPECT_EQ(wex.layout(), ScreenModulWEX::MeshOverGraphs);
    pressKey(vk::Return);
    ASSERT_TRUE(wex.isMeasuring());
    EXPECT_EQ(wex.layout(), ScreenModulWEX::GraphsUnderMesh);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return wex.freshResult();
    }));
    savePicture("wex-measuring");
    // The first Esc asks, the second stops.
    pressKey(vk::Escape);
    EXPECT_TRUE(wex.isMeasuring());
    pressKey(vk::Escape);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !wex.isMeasuring();
    }));
    ASSERT_TRUE(wex.freshResult());

    // Esc turns the 180 degrees on; F2 stores the result turned and returns to the mesh.
    const wex::Record measured(*wex.binder());
    pressKey(vk::Escape);
    EXPECT_TRUE(wex.phaseShift180());
    EXPECT_EQ(statusRow1().right, L"Phase shift 180°");
    savePicture("wex-result-180");
    pressKey(vk::F2);
    EXPECT_FALSE(wex.freshResult());
    EXPECT_FALSE(wex.phaseShift180());
    EXPECT_EQ(wex.layout(), ScreenModulWEX::MeshOverGraphs);
    EXPECT_TRUE(fs::exists(root() / "frame" / "data" / "Data_00002.bin"));
    EXPECT_EQ(wex.project().measuredDirections(), (std::set<int> { 1, 2 }));
    EXPECT_EQ(statusRow1().left.rfind(L"1: A = ", 0), 0u) << statusRow1().left;
    {
        wex::Project onDisc;
        onDisc.open(platform::widePath(root() / "frame"));
        wex::RecordFresp stored(onDisc.definition().params.getDataLength());
        stored.params() = onDisc.definition().params;
        onDisc.readResult(1, stored);
        const int line = 10;
        EXPECT_EQ(stored.array(0)[line], -measured.array(0)[line]);
        EXPECT_EQ(stored.array(1)[line], -measured.array(1)[line]);
        EXPECT_EQ(stored.array(2)[line], measured.array(2)[line]);
        wex::RecordFresp reference(onDisc.definition().params.getDataLength());
        reference.params() = onDisc.definition().params;
        onDisc.readResult(2, reference);
        EXPECT_EQ(reference.header().averages, 1);
        EXPECT_GT(reference.array(0)[line], 0.0) << "the reference spectrum survived the turn";
    }
    // The graph shows what was stored.
    EXPECT_EQ(wex.binder()->array(0)[10], -measured.array(0)[10]);
    savePicture("wex-stored");

    // The measured direction's graph counts its averages; the reference direction's, the mean of
    // every reference stored, does not.
    CGraph* graph = wex.graphs()->selectedGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(showsCount(*graph)) << graph->headerRightText();

    // The reference direction is not measured.
    std::vector<std::wstring> notices;
    {
        DialogSteps steps;
        steps.add<CTextEditDlg>([](CTextEditDlg& entry) { typeEntry(entry, L"2"); });
        steps.add<CMsgDlg>([&](CMsgDlg& box) {
            notices.push_back(box.mainText());
            pressKey(vk::Escape);
        });
        pressKey(vk::F3);
        EXPECT_EQ(wex.meshView()->selectedDirection(), 2);
        ASSERT_EQ(wex.graphs()->selectedGraph(), graph);
        EXPECT_FALSE(graph->showAverages);
        EXPECT_FALSE(showsCount(*graph)) << graph->headerRightText();
        savePicture("wex-reference-direction");
        pressKey(vk::Return);
        processEvents();
        EXPECT_TRUE(steps.done());
    }
    EXPECT_EQ(notices, std::vector<std::wstring> { L"Reference direction selected.\nMeasurement is not possible." });
    EXPECT_FALSE(wex.isMeasuring());

    // F2 on the mesh animates the shape of the stored results.
    pressKey(vk::F2);
    EXPECT_TRUE(wex.meshView()->isAnimating());
    pressKey(vk::F2);
    pressKey(vk::Escape);
    processEvents();
    EXPECT_EQ(wex.meshView(), nullptr);
}

// The sample data folder's mesh, lying where a data disc's would (with "-data:" the data folder is
// the disc), comes in as a project that a new user opens and measures with the keys alone.
TEST_F(WexMeasuringTest, TheSampleMeshComesInAndIsMeasured)
{
    fs::copy_file(testing_support::sampleFolder() / "Sample.wex", disc() / "Sample.wex");
    openModule();
    ScreenModulWEX& wex = *page();
    ASSERT_NE(wex.list(), nullptr);
    EXPECT_EQ(wex.list()->selectedText(), L"Sample");
    {
        DialogSteps steps;
        steps.add<WexDialog>([](WexDialog&) { pressKey(vk::Left); });
        pressKey(vk::Return);
        processEvents();
        EXPECT_TRUE(steps.done()) << "the first open asks for the settings";
    }
    ASSERT_NE(wex.meshView(), nullptr);
    EXPECT_EQ(wex.meshView()->view().mesh().vertices.size(), 6u);
    EXPECT_EQ(wex.meshView()->view().mesh().directions.size(), 8u);

    // Direction 1 is the reference: F3 goes to direction 2, which Enter measures.
    {
        DialogSteps steps;
        steps.add<CTextEditDlg>([](CTextEditDlg& entry) { typeEntry(entry, L"2"); });
        pressKey(vk::F3);
        processEvents();
        EXPECT_TRUE(steps.done());
    }
    EXPECT_EQ(wex.meshView()->selectedDirection(), 2);
    pressKey(vk::F5);
    pressKey(vk::Return);
    ASSERT_TRUE(wex.isMeasuring());
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return wex.freshResult();
    }));
    pressKey(vk::Escape);
    pressKey(vk::Escape);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !wex.isMeasuring();
    }));
    pressKey(vk::F2);
    EXPECT_TRUE(wex.project().measuredDirections().contains(2));
}

// Without a measuring unit a new user measures the sample mesh from the sample's shaker record,
// chosen under Global > Signal Source: its second input answers its first at half the level, which
// the stored response of direction 2 holds.
TEST_F(WexMeasuringTest, TheSampleShakerRecordIsMeasuredAndItsResponseStored)
{
    const fs::path records = platform::fsPath(k6200::PathTable::current().recorderFolder);
    fs::create_directories(records);
    fs::copy(testing_support::sampleFolder() / "Orvrecorder", records, fs::copy_options::recursive);
    fs::copy_file(testing_support::sampleFolder() / "Sample.wex", disc() / "Sample.wex");
    openModule();
    ScreenModulWEX& wex = *page();
    {
        DialogSteps steps;
        steps.add<WexDialog>([](WexDialog&) { pressKey(vk::Left); });
        pressKey(vk::Return);
        processEvents();
    }
    ASSERT_NE(wex.meshView(), nullptr);

    ASSERT_TRUE(chooseMenuItem(wex, vk::F8, globalmenu::SignalSource));
    CSelectDialog* sources = wex.subList();
    ASSERT_NE(sources, nullptr);
    for (int i = 0; i < sources->count() && sources->selectedText() != L"Shaker"; ++i) {
        pressKey(vk::Down);
    }
    ASSERT_EQ(sources->selectedText(), L"Shaker");
    pressKey(vk::Return);
    ASSERT_TRUE(k6200::InstrumentState::instance().isRecordOpen(k6200::PathTable::current().recorderFolder, L"Shaker"));

    {
        DialogSteps steps;
        steps.add<CTextEditDlg>([](CTextEditDlg& entry) { typeEntry(entry, L"2"); });
        pressKey(vk::F3);
        processEvents();
    }
    ASSERT_EQ(wex.meshView()->selectedDirection(), 2);
    pressKey(vk::F5);
    // The record plays to its end, which ends the run; no message comes on the way.
    std::vector<std::wstring> messages;
    {
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* box = dynamic_cast<CMsgDlg*>(&open); box != nullptr && !open.property("answered").toBool()) {
                open.setProperty("answered", true);
                messages.push_back(box->mainText());
                pressKey(vk::Return);
            }
        });
        pressKey(vk::Return);
        ASSERT_TRUE(wex.isMeasuring());
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !wex.isMeasuring();
        }));
    }
    EXPECT_EQ(messages, std::vector<std::wstring> {});
    ASSERT_TRUE(wex.freshResult());
    pressKey(vk::F2);
    ASSERT_FALSE(wex.freshResult());
    savePicture("wex-shaker-stored");

    wex::Project onDisc;
    onDisc.open(platform::widePath(root() / "Sample"));
    wex::RecordFresp stored(onDisc.definition().params.getDataLength());
    stored.params() = onDisc.definition().params;
    onDisc.readResult(2, stored);
    // Every line of the band but the constant one.
    const int values = stored.valueCount();
    ASSERT_GT(values, 100);
    for (int line = 1; line < values; ++line) {
        SCOPED_TRACE(line);
        ASSERT_NEAR(std::hypot(stored.array(0)[line], stored.array(1)[line]), 0.5, 0.005);
        ASSERT_GT(stored.array(2)[line], 0.99);
    }
}

TEST_F(WexMeasuringTest, AFailedStoreLeavesTheResultAsMeasuredAndTheTurnOff)
{
    fs::create_directories(root() / "pump");
    {
        wex::Project project;
        project.create(platform::widePath(root() / "pump"));
        k6200::MeasurementRecord definition = project.definition();
        definition.params = k6200::MeasParams(k6200::DataTypeAps);
        project.setDefinition(definition);
        ASSERT_TRUE(writeMeshFile(lineMesh(), platform::widePath(root() / "pump" / "mesh")));
    }
    openModule();
    ScreenModulWEX& wex = *page();
    pressKey(vk::Return);
    processEvents();
    ASSERT_NE(wex.binder(), nullptr);
    pressKey(vk::F5);
    pressKey(vk::F5);
    ASSERT_EQ(wex.layout(), ScreenModulWEX::GraphsUnderMesh);

    // A measured 1x result with an overload: the project refuses it.
    wex::Binder& binder = *wex.binder();
    {
        std::lock_guard lock(binder.buffer());
        binder.array(0)[0] = 0.004;
        binder.array(1)[0] = 30.0;
        binder.header().nodeId = 2;
        binder.header().dataLength = 1;
        binder.header().status = 1u << 1;
        binder.buffer().hasResult = true;
        binder.buffer().unsaved = true;
    }
    // The end of a run shows the keys of the fresh result.
    wex.updateSoftKeys();
    pressKey(vk::Escape);
    ASSERT_TRUE(wex.phaseShift180());
    std::vector<std::wstring> errors;
    {
        DialogSteps steps;
        steps.add<CMsgDlg>([&](CMsgDlg& box) {
            errors.push_back(box.mainText());
            pressKey(vk::Return);
        });
        pressKey(vk::F2);
        processEvents();
    }
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(binder.array(1)[0], 30.0) << "the result is not turned";
    EXPECT_FALSE(wex.phaseShift180());
    EXPECT_TRUE(wex.freshResult());
    EXPECT_EQ(wex.layout(), ScreenModulWEX::GraphsUnderMesh);
    EXPECT_FALSE(fs::exists(root() / "pump" / "data" / "Data_00002.bin"));

    // Without the fault a second F2 stores it as measured, turned by nothing.
    {
        std::lock_guard lock(binder.buffer());
        binder.header().status = 0;
    }
    pressKey(vk::F2);
    EXPECT_FALSE(wex.freshResult());
    wex::Project onDisc;
    onDisc.open(platform::widePath(root() / "pump"));
    wex::RecordOrda stored(1);
    stored.params() = onDisc.definition().params;
    onDisc.readResult(1, stored);
    EXPECT_EQ(stored.array(1)[0], 30.0);
}

TEST_F(WexMeasuringTest, ChangedSettingsAskBeforeTheyDeleteTheMeasurements)
{
    writeMeasuredProject(root() / "frame");
    openModule();
    ScreenModulWEX& wex = *page();
    pressKey(vk::Return);
    processEvents();
    ASSERT_NE(wex.binder(), nullptr);
    ASSERT_EQ(wex.project().measuredDirections(), (std::set<int> { 1, 2 }));
    const double resolution = wex.project().definition().params.getResolution();
    ASSERT_GT(resolution, 0.0);

    std::vector<std::wstring> questions;
    // F7, a value typed into a row, Save, and the answer to a question if one comes.
    const auto editSettings = [&](int32_t row, const wchar_t* text, uint32_t answerKey) {
        DialogSteps steps;
        steps.add<WexDialog>([row](WexDialog& dialog) {
            ASSERT_TRUE(guitest::toParamRow(dialog, row));
            pressKey(vk::Right);
        });
        steps.add<CTextEditDlg>([text](CTextEditDlg& entry) { typeEntry(entry, text); });
        steps.add<WexDialog>([](WexDialog&) { pressKey(vk::Left); });
        steps.add<CMsgDlg>([&questions, answerKey](CMsgDlg& box) {
            questions.push_back(box.mainText());
            pressKey(answerKey);
        });
        pressKey(vk::F7);
        processEvents();
    };
    const auto onDisc = [&] {
        auto project = std::make_unique<wex::Project>();
        project->open(platform::widePath(root() / "frame"));
        return project;
    };

    // A new animation frequency alone asks nothing, keeps the measurements and takes the shape at
    // the new frequency.
    editSettings(WexDialog::FrequencyRow, L"60", vk::Return);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(wex.project().measuredDirections(), (std::set<int> { 1, 2 }));
    const double line = std::floor(60.0 / resolution);
    const WexComponent& shape = wex.project().deflectionCache().at(2).front();
    EXPECT_DOUBLE_EQ(shape.frequency, line * resolution);
    EXPECT_DOUBLE_EQ(shape.amplitude, line);
    EXPECT_EQ(onDisc()->viewSettings().animationFrequency, 60.0);
    EXPECT_EQ(onDisc()->measuredDirections(), (std::set<int> { 1, 2 }));

    // Another reference direction asks first: No keeps everything.
    const std::vector<std::wstring> asked { L"Parameters was changed. All measurements will be deleted." };
    editSettings(WexDialog::ReferenceRow, L"3", vk::Escape);
    EXPECT_EQ(questions, asked);
    EXPECT_EQ(wex.project().viewSettings().referenceDirection, 1);
    EXPECT_EQ(wex.project().measuredDirections(), (std::set<int> { 1, 2 }));
    EXPECT_EQ(onDisc()->viewSettings().referenceDirection, 1);

    // Yes takes it and deletes the measurements; the graph is made anew.
    questions.clear();
    editSettings(WexDialog::ReferenceRow, L"3", vk::Return);
    EXPECT_EQ(questions, asked);
    EXPECT_TRUE(wex.project().measuredDirections().empty());
    EXPECT_FALSE(fs::exists(root() / "frame" / "data"));
    EXPECT_EQ(onDisc()->viewSettings().referenceDirection, 3);
    EXPECT_TRUE(onDisc()->measuredDirections().empty());
    ASSERT_NE(wex.binder(), nullptr);
    EXPECT_NE(wex.graphs(), nullptr);
}

// Measuring units are set up but their driver is missing: Enter says so and nothing runs.
TEST_F(WexMeasuringTest, WithoutTheUnitsDriverNoMeasurementStarts)
{
    fs::create_directories(root() / "pump");
    {
        wex::Project project;
        project.create(platform::widePath(root() / "pump"));
        k6200::MeasurementRecord definition = project.definition();
        definition.params = k6200::MeasParams(k6200::DataTypeAps);
        project.setDefinition(definition);
        ASSERT_TRUE(writeMeshFile(lineMesh(), platform::widePath(root() / "pump" / "mesh")));
    }
    openModule();
    ScreenModulWEX& wex = *page();
    pressKey(vk::Return);
    processEvents();
    ASSERT_NE(wex.binder(), nullptr);
    pressKey(vk::F5);
    ASSERT_EQ(wex.layout(), ScreenModulWEX::MeshOverGraphs);
    driver.setLoaded(false);
    std::vector<std::wstring> told;
    {
        DialogSteps steps;
        steps.add<CMsgDlg>([&](CMsgDlg& box) {
            told.push_back(box.mainText());
            pressKey(vk::Return);
        });
        pressKey(vk::Return);
        processEvents();
    }
    EXPECT_EQ(told, std::vector<std::wstring> { MessagesTexts.SignalBoardNotConnected.str() });
    EXPECT_FALSE(wex.isMeasuring());
    EXPECT_EQ(wex.runEngine(), nullptr);
}
