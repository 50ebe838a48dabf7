/*
 * Builds the surroundings for analyser tests and drives them by key presses, as a user would. An
 * AnalyserScenario resets the module settings, registers the page factories, starts the main
 * window and sets up one unit; its destructor takes this apart again. The choose overloads find a
 * menu item in chooseItem, which walks to it with the arrows and presses Enter through
 * pressAnswering, where the given answers deal with the dialogs in turn. The wait functions poll
 * while events are processed. Pages reach the emulated driver through static pointers, so one
 * scenario should exist at a time.
 */
#include "module/analyser/page/tests/AnalyserScenarioSupport.h"

#include <QTimer>
#include <QVariant>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraphDynamic.h"
#include "graph/CGraphWnd.h"
#include "graph/GraphFactory.h"
#include "module/common/page/CGraphDialog.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "signal/filter/tests/FilterTestSupport.h"
#include "testing/WaitUntil.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CDrwListBox.h"

using namespace guitest;

namespace analyser_testing {

// Static because the registered factories build a page from a module id and a project alone. The
// scenario points both at its own members, and they are null outside a scenario.
testing_support::EmulatedUnitDriver* EmulatedAnalyserPage::driver = nullptr;
UsbUnitTable* EmulatedAnalyserPage::table = nullptr;

std::unique_ptr<MeasEngine> EmulatedAnalyserPage::makeRunEngine()
{
    // Both pointers are dereferenced here, so an engine can only be made while a scenario exists.
    auto engine = std::make_unique<MeasEngine>(nullptr, *driver, *table);
    engine->filterEnvironment() = filter_test::committedEnvironment();
    return engine;
}

namespace {

// A graph that draws nothing, for the measurement types whose graph kinds are not built yet: the
// page shows, selects, runs and exports their measurements through it.
class BareGraph : public CGraphDynamic {
protected:
    void layout(int, int, int, int, int) override { }
    void draw(Canvas&) override { }
};

// Velocity sensors of 100 mV/(mm/s) on every input, the unit free-running.
void prepareInstrument()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    k6200::SensorAC velocity;
    velocity.unit = k6200::Unit(k6200::UnitMetrePerSecond, k6200::PrefixMilli);
    velocity.sensitivity = 100.0f;
    for (int32_t channel = 0; channel < state.acChannelCount(); ++channel) {
        state.setAcSensor(channel, velocity);
    }
    // Reads unit 0, so the units must have been created before this is called.
    state.unit(0)->workingTrigger.triggerSource = 0;
}

} // namespace

// The order matters: the static pointers and the factories are in place before the window starts,
// and the units are created before prepareInstrument reaches for unit 0.
AnalyserScenario::AnalyserScenario(bool demo)
{
    ModuleSettings::live() = ModuleSettings();
    driver.add("EMU0001");
    table.set(0, "EMU0001");
    EmulatedAnalyserPage::driver = &driver;
    EmulatedAnalyserPage::table = &table;
    GraphFactory& graphs = GraphFactory::instance();
    registerGraphKinds(graphs);
    for (int type : { k6200::DataTypeWideband, k6200::DataTypeTime }) {
        // The graph made here is only a probe and is dropped at once. A type the factory can
        // already make keeps its own graph, and an entry added by an earlier scenario is found
        // again instead of being added twice.
        if (!graphs.create(type, false)) {
            graphs.add(type, false, [] { return std::make_unique<BareGraph>(); });
        }
    }
    for (int id : { ModuleAnalyser, ModuleRoute, ModuleRunup, ModuleOctave }) {
        COrvDlg::registerModulePage(
            id, [id](const std::wstring& project) { return new EmulatedAnalyserPage(id, project); });
    }
    // Scenarios save through the menu themselves, and pressAnswering counts a dialog without an
    // answer as a failure, so askSaveData is switched off.
    fixture_ = std::make_unique<MainWindowFixture>(800, 600, [](GlobalSettings& settings) {
        settings.askSaveData = false;
    });
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    if (demo) {
        demoFolder_ = platform::fsPath(k6200::PathTable::current().demoFolderPath());
        std::filesystem::create_directories(demoFolder_);
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the demo units are switched on.
        std::ofstream(demoFolder_ / "tone.txt") << "0 100 1\n";
        GlobalSettings::live().demoFile = L"tone.txt";
        state.useDemoUnits();
    } else {
        state.useHardwareUnits();
    }
    prepareInstrument();
}

// Run objects go first, then the window with its pages. The static pointers are cleared only after
// that, because a page dereferences the driver; driver and table themselves are members and
// outlive this body.
AnalyserScenario::~AnalyserScenario()
{
    if (ScreenModulAnalyser* shown = page()) {
        shown->clearRunObjects();
    }
    fixture_.reset();
    for (int id : { ModuleAnalyser, ModuleRoute, ModuleRunup, ModuleOctave }) {
        COrvDlg::registerModulePage(id, nullptr);
    }
    EmulatedAnalyserPage::driver = nullptr;
    EmulatedAnalyserPage::table = nullptr;
    k6200::InstrumentState::instance().useHardwareUnits();
    ModuleSettings::live() = ModuleSettings();
}

ScreenModulAnalyser* AnalyserScenario::page() const
{
    // The cast gives null for a page of another kind, which callers use to tell that no analyser
    // page is shown.
    return dynamic_cast<ScreenModulAnalyser*>(fixture_->window().currentPage());
}

void AnalyserScenario::openFromLauncher(int moduleId)
{
    // A failed ASSERT returns from this function only; the calling test goes on, so it should
    // check page() before relying on it.
    ASSERT_TRUE(guitest::enterFromLauncher(fixture_->window(), moduleId));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->mode().moduleId, moduleId);
}

testing::AssertionResult AnalyserScenario::choose(
    uint32_t menuKey, const std::wstring& label, std::vector<std::function<void(QWidget&)>> answers)
{
    // The project menu shows a two-line text on one line.
    std::wstring shown = label;
    std::replace(shown.begin(), shown.end(), L'\n', L' ');
    return chooseItem(
        menuKey, [&](const DrwListItem& item) { return item.label == shown; }, platform::toUtf8(shown),
        std::move(answers));
}

testing::AssertionResult AnalyserScenario::choose(
    uint32_t menuKey, int32_t id, std::vector<std::function<void(QWidget&)>> answers)
{
    return chooseItem(
        menuKey, [&](const DrwListItem& item) { return item.id == id; }, std::to_string(id), std::move(answers));
}

// Finds the row first, then moves by counted key presses. The steps are the selectable rows above
// the target: with rows disabled, A, disabled, B and B wanted, only A counts, so the selection is
// brought from the disabled first row to A and one more Down has to reach B. This relies on Down
// passing over disabled rows, which the check before Enter confirms.
testing::AssertionResult AnalyserScenario::chooseItem(uint32_t menuKey,
    const std::function<bool(const DrwListItem&)>& wanted, const std::string& name,
    std::vector<std::function<void(QWidget&)>> answers)
{
    pressKey(menuKey);
    CDrwListBox* menu = page() != nullptr ? page()->menu() : nullptr;
    if (menu == nullptr) {
        return testing::AssertionFailure() << "no menu for the item " << name;
    }
    int index = -1;
    int steps = 0;
    for (int i = 0, selectable = 0; i < menu->count(); ++i) {
        // The first matching row wins; later rows with the same label are ignored.
        if (index < 0 && wanted(menu->item(i))) {
            index = i;
            steps = selectable;
        }
        selectable += menu->item(i).selectable ? 1 : 0;
    }
    if (index < 0 || !menu->item(index).selectable) {
        // Closes the menu again, so that the scenario's next key does not go to it.
        pressKey(vk::Escape);
        return testing::AssertionFailure() << "menu item " << name << (index < 0 ? " missing" : " disabled");
    }
    // The menu opens on its first row, which may be a disabled one.
    while (menu->selectedIndex() >= 0 && !menu->item(menu->selectedIndex()).selectable) {
        pressKey(vk::Down);
    }
    for (int i = 0; i < steps; ++i) {
        pressKey(vk::Down);
    }
    // Checked before Enter, so a miscounted walk ends in a failure instead of choosing another
    // item.
    if (menu->selectedIndex() != index) {
        pressKey(vk::Escape);
        return testing::AssertionFailure() << "the arrows did not reach the menu item " << name;
    }
    pressAnswering(vk::Return, std::move(answers));
    return testing::AssertionSuccess();
}

// Needs an analyser page to be shown. Disabled items are listed too, and the result is empty when
// the key opens no menu.
std::vector<std::wstring> AnalyserScenario::menuLabels(uint32_t menuKey)
{
    std::vector<std::wstring> labels;
    pressKey(menuKey);
    if (CDrwListBox* menu = page()->menu()) {
        for (int i = 0; i < menu->count(); ++i) {
            labels.push_back(menu->item(i).label);
        }
        pressKey(vk::Escape);
    }
    return labels;
}

// The answers run while the key press and the events after it are being processed. The number of
// dialogs must match exactly: one too many adds a failure and gets Esc, one too few fails the
// count at the end. An empty list therefore states that no dialog may open.
void AnalyserScenario::pressAnswering(uint32_t key, std::vector<std::function<void(QWidget&)>> answers)
{
    size_t next = 0;
    // Each dialog object is answered once, whatever address the next one takes.
    DialogAnswerer answerer([&](QWidget& dialog) {
        if (dialog.property("answered").toBool()) {
            return;
        }
        // Marked before the answer runs, so that a second visit to the same dialog in the meantime
        // returns at once.
        dialog.setProperty("answered", true);
        if (next < answers.size()) {
            // The index moves on before the answer is called, so a dialog that opens during the
            // answer is matched with the following entry.
            answers[next++](dialog);
            return;
        }
        // A dialog the scenario did not expect: told, and closed so that the test goes on.
        const auto* box = dynamic_cast<const CMsgDlg*>(&dialog);
        ADD_FAILURE() << "unexpected dialog " << (box != nullptr ? platform::toUtf8(box->mainText() + L" / " + box->detailText()) : std::string("?"));
        pressKey(vk::Escape);
    });
    pressKey(key);
    processEvents();
    EXPECT_EQ(next, answers.size()) << "dialogs answered";
}

// Each level is created with the same menu item and then entered, so the next New applies one
// level deeper. A level that fails returns at once and leaves the page where it stopped.
testing::AssertionResult AnalyserScenario::makeRouteWithSpectrum(const std::wstring& route)
{
    fixture().window().OpenModule(ModuleRoute, {});
    processEvents();
    if (page() == nullptr) {
        return testing::AssertionFailure() << "no route page";
    }
    // Route and machine are entered with Enter, the point with Right.
    const std::pair<std::wstring, uint32_t> levels[] = { { route, vk::Return }, { L"Fan", vk::Return }, { L"P1", vk::Right } };
    for (const auto& [name, enter] : levels) {
        if (testing::AssertionResult made = choose(vk::F5, MenuProjectTexts.New, { typeText(name) }); !made) {
            return made;
        }
        pressKey(enter);
    }
    testing::AssertionResult made = choose(vk::F5, MenuMeasTexts.NewAdvanced, { typeText(L"S"), defineType(L"spectrum") });
    // Goes back from the point's measurements to the points of Fan; the result of the last choice
    // is returned afterwards.
    pressKey(vk::Escape);
    return made;
}

k6200::DataBuffer* AnalyserScenario::openSetWithSpectrum(const std::wstring& newItem, const wchar_t* name)
{
    const testing::AssertionResult named = choose(vk::F5, newItem, { typeText(name) });
    if (!named) {
        ADD_FAILURE() << named.message();
        return nullptr;
    }
    pressKey(vk::Return);
    const testing::AssertionResult defined = choose(vk::F7, MenuMeasTexts.NewAdvanced, { defineType(L"spectrum") });
    if (!defined) {
        ADD_FAILURE() << defined.message();
        return nullptr;
    }
    CGraphWnd* graphs = page()->graphs();
    // The buffer belongs to the graph. Exactly one graph is expected, since the set was made just
    // now; otherwise the result is null.
    return graphs != nullptr && graphs->pageGraphCount() == 1 ? graphs->graphAt(0)->dataBuffer() : nullptr;
}

bool AnalyserScenario::waitForRunEnd()
{
    // The wait runs on the window's own thread, so each poll has to process events or the run's
    // end would never reach the page. A page that is not shown does not count as ended.
    return testing_support::waitUntil([&] {
        processEvents();
        return page() != nullptr && !page()->isMeasuring();
    });
}

bool AnalyserScenario::waitForResult(k6200::DataBuffer& buffer)
{
    return testing_support::waitUntil([&] {
        processEvents();
        // Locked only for the read, after the events are processed, so handlers that take the same
        // lock are not held up by it.
        std::lock_guard lock(buffer);
        return buffer.hasResult;
    });
}

std::filesystem::path AnalyserScenario::dataFolder() const
{
    return platform::fsPath(k6200::PathTable::current().dataFolder);
}

std::filesystem::path AnalyserScenario::discFolder() const
{
    return platform::fsPath(k6200::PathTable::current().discFolder);
}

void AnalyserScenario::savePicture(const char* name)
{
    saveForReview(fixture_->window(), std::string(name) + ".png");
}

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
    }
    // A directory iterator gives no fixed order; sorting makes comparisons by position repeatable.
    // Subfolders are listed as well as files.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> linesOf(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline removes only the line feed, so a line ending in CR LF still carries its CR: "a"
        // with both ends comes out as "a". Empty lines are kept.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

std::function<void(QWidget&)> typeText(std::wstring text)
{
    // The text is captured by value, because the answer runs long after this function has
    // returned.
    return [text](QWidget& dialog) {
        auto* entry = dynamic_cast<CTextEditDlg*>(&dialog);
        ASSERT_NE(entry, nullptr) << "not a text entry";
        entry->entryField().setText(QString::fromStdWString(text));
        pressKey(vk::Return);
    };
}

std::function<void(QWidget&)> letRun()
{
    // Does nothing to the dialog but still uses up one entry of the answers, so that the count in
    // pressAnswering comes out right.
    return [](QWidget&) { };
}

std::function<void(QWidget&)> press(uint32_t key)
{
    return [key](QWidget&) { pressKey(key); };
}

std::function<void(QWidget&)> defineType(std::wstring typeLabel)
{
    return [typeLabel](QWidget& dialog) {
        auto* definition = dynamic_cast<CGraphDialog*>(&dialog);
        ASSERT_NE(definition, nullptr) << "not the measurement definition";
        // Opens the choices of the selected row, so the type row has to be the selected one when
        // the dialog appears.
        pressKey(vk::Return);
        const CDrwListBox* choices = definition->choiceList();
        ASSERT_NE(choices, nullptr);
        int target = -1;
        for (int i = 0; i < choices->count(); ++i) {
            if (choices->item(i).label == typeLabel) {
                target = i;
            }
        }
        ASSERT_GE(target, 0) << "no type choice";
        // The list may open on either side of the target, hence a loop for each direction: from
        // row 4 to row 1 the first loop does nothing and the second presses Up three times.
        while (choices->selectedIndex() < target) {
            pressKey(vk::Down);
        }
        while (choices->selectedIndex() > target) {
            pressKey(vk::Up);
        }
        pressKey(vk::Return);
        pressKey(vk::Left);
    };
}

} // namespace analyser_testing
