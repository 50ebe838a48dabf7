// The pages that measure the measuring unit whatever the signal source: the recorder and the
// calibration page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "device/usb/UsbUnitTable.h"
#include "module/calibration/page/ScreenModulCalib.h"
#include "module/recorder/page/ScreenModulRecorder.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/model/ModuleTable.h"

using namespace guitest;

namespace {

struct HardwarePage {
    const char* name;
    int module;
};

void PrintTo(const HardwarePage& page, std::ostream* out)
{
    *out << page.name;
}

class HardwareOnlyPages : public ::testing::TestWithParam<HardwarePage> {
protected:
    HardwareOnlyPages()
    {
        k6200::InstrumentState::instance().createUnits(1, 1);
        COrvDlg::registerModulePage(
            ModuleRecorder, [](const std::wstring& record) { return new ScreenModulRecorder(record); });
        COrvDlg::registerModulePage(
            ModuleCalib, [this](const std::wstring&) { return new ScreenModulCalib(driver, table, station); });
    }
    ~HardwareOnlyPages() override
    {
        fixture.window().OpenModule(ModuleLauncher, {});
        processEvents();
        COrvDlg::registerModulePage(ModuleRecorder, nullptr);
        COrvDlg::registerModulePage(ModuleCalib, nullptr);
        k6200::InstrumentState::instance().useHardwareUnits();
    }

    // The page opens as from the launcher; the settings dialog the calibration page opens with is
    // left by Esc.
    void enterPage()
    {
        const DialogAnswerer answers([](QWidget& open) {
            if (auto* dialog = dynamic_cast<MyDialog*>(&open)) {
                dialog->endIfRunning(2);
            }
        });
        fixture.window().OpenModule(GetParam().module, {});
        processEvents();
    }

    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    testing_support::EmulatedUnitDriver station;
    UsbUnitTable table;
};

} // namespace

// The demo tone is the signal source: the page measures the hardware, and leaving it, by its key
// or by the program's end, makes the tone the source again, also for the next start.
TEST_P(HardwareOnlyPages, GiveTheDemoToneBackAsTheSignalSource)
{
    const std::filesystem::path demo = platform::fsPath(k6200::PathTable::current().demoFolderPath());
    std::filesystem::create_directories(demo);
    std::ofstream(demo / "Tone.txt") << "1000 50 1\n";
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    GlobalSettings::live().demoFile = L"Tone.txt";
    state.useDemoUnits();

    enterPage();
    ASSERT_EQ(fixture.window().launcher(), nullptr);
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);
    fixture.window().OpenModule(ModuleLauncher, {});
    processEvents();
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"Tone.txt");

    enterPage();
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindHardware);
    fixture.restart();
    EXPECT_EQ(state.firstUnitKind(), k6200::UnitKindDemo);
    EXPECT_EQ(GlobalSettings::live().demoFile, L"Tone.txt");
}

INSTANTIATE_TEST_SUITE_P(Pages, HardwareOnlyPages,
    ::testing::Values(HardwarePage { "Recorder", ModuleRecorder }, HardwarePage { "Calibration", ModuleCalib }),
    [](const ::testing::TestParamInfo<HardwarePage>& info) { return std::string(info.param.name); });
