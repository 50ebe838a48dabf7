#pragma once

// The main window with the analyser pages registered, a page whose runs measure an emulated unit
// or the demo source, and the key paths a user takes through the lists, menus and dialogs.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "device/usb/UsbUnitTable.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"

class QWidget;
struct DrwListItem;

namespace k6200 {
class DataBuffer;
}

namespace analyser_testing {

// The analyser page with its runs on the emulated units of the test.
class EmulatedAnalyserPage : public ScreenModulAnalyser {
public:
    using ScreenModulAnalyser::ScreenModulAnalyser;

    static testing_support::EmulatedUnitDriver* driver;
    static UsbUnitTable* table;

protected:
    std::unique_ptr<MeasEngine> makeRunEngine() override;
    FtdiDriver& unitDriver() const override { return *driver; }
};

class AnalyserScenario {
public:
    // Registers the four modules' pages and starts the main window; with demo the instrument
    // measures the demo source's tone, else one emulated unit. The module settings start from
    // their defaults and are put back when the scenario ends.
    explicit AnalyserScenario(bool demo = false);
    ~AnalyserScenario();

    guitest::MainWindowFixture& fixture() { return *fixture_; }
    // The page the main window shows now, null when it is another one.
    ScreenModulAnalyser* page() const;
    // From the launcher, the module's icon with the arrow keys and Enter.
    void openFromLauncher(int moduleId);
    // Opens the popup menu of the key and chooses the item with the label by the arrows and Enter,
    // answering the dialogs that the choice opens in order. Fails, choosing nothing, when the menu
    // does not open or its item is missing or disabled: call it in ASSERT_TRUE, so that the
    // scenario stops there.
    [[nodiscard]] testing::AssertionResult choose(
        uint32_t menuKey, const std::wstring& label, std::vector<std::function<void(QWidget&)>> answers = {});
    // The same for the item with the id, for menus whose ids have names.
    [[nodiscard]] testing::AssertionResult choose(
        uint32_t menuKey, int32_t id, std::vector<std::function<void(QWidget&)>> answers = {});
    // The labels of the menu of the key, opened and closed again with Esc.
    std::vector<std::wstring> menuLabels(uint32_t menuKey);
    // Presses the key with the answerer answering the dialogs that open meanwhile in order.
    void pressAnswering(uint32_t key, std::vector<std::function<void(QWidget&)>> answers);
    // A new one-set project (the menu item that makes it, and its name) with one spectrum, its
    // graphs shown; the spectrum's buffer, or null with the failure added.
    k6200::DataBuffer* openSetWithSpectrum(const std::wstring& newItem, const wchar_t* name);
    // Opens the route page and makes a new route of the name with the machine Fan, its point P1
    // and the point's spectrum S; the page is left at Fan's points.
    [[nodiscard]] testing::AssertionResult makeRouteWithSpectrum(const std::wstring& route);
    // Waits for the end of the run.
    bool waitForRunEnd();
    // Waits for a result in the buffer while the run goes on.
    bool waitForResult(k6200::DataBuffer& buffer);
    std::filesystem::path dataFolder() const;
    std::filesystem::path discFolder() const;
    // The main window to a PNG in the folder that ORV_SCREENS names, when it names one.
    void savePicture(const char* name);

    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;

private:
    testing::AssertionResult chooseItem(uint32_t menuKey, const std::function<bool(const DrwListItem&)>& wanted,
        const std::string& name, std::vector<std::function<void(QWidget&)>> answers);

    std::unique_ptr<guitest::MainWindowFixture> fixture_;
    std::filesystem::path demoFolder_;
};

// The files of the folder in name order; none when it does not exist.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);
// The text file's lines without their line ends.
std::vector<std::string> linesOf(const std::filesystem::path& file);

// Answers a text entry with the text and Enter.
std::function<void(QWidget&)> typeText(std::wstring text);
// Lets the dialog run to its own end (a job's progress).
std::function<void(QWidget&)> letRun();
// Answers with the key.
std::function<void(QWidget&)> press(uint32_t key);
// In the measurement definition dialog: the type row's choice by its label, then Save.
std::function<void(QWidget&)> defineType(std::wstring typeLabel);

} // namespace analyser_testing
