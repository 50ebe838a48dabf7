// The pages that write their settings as the user leaves them: a write the disc does not take is
// told, not only logged.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/ModuleSettings.h"
#include "device/usb/UsbUnitTable.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "testing/FileSizeLimit.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"

using namespace guitest;

namespace {

struct SettingsPage {
    const char* name;
    int module;
};

void PrintTo(const SettingsPage& page, std::ostream* out)
{
    *out << page.name;
}

class PageLeaveSettings : public ::testing::TestWithParam<SettingsPage> {
protected:
    PageLeaveSettings()
    {
        k6200::InstrumentState::instance().createUnits(1, 1);
        ModuleSettings::live() = ModuleSettings {};
        COrvDlg::registerModulePage(
            ModuleBumpTest, [this](const std::wstring&) { return new ScreenModulBumpTest(driver, table); });
        COrvDlg::registerModulePage(
            ModuleLubri, [this](const std::wstring&) { return new ScreenModulLubri(driver, table); });
        COrvDlg::registerModulePage(
            ModuleMorav, [this](const std::wstring&) { return new ScreenModulMorav(driver, table); });
    }
    ~PageLeaveSettings() override
    {
        fixture.window().OpenModule(ModuleLauncher, {});
        processEvents();
        for (const int module : { ModuleBumpTest, ModuleLubri, ModuleMorav }) {
            COrvDlg::registerModulePage(module, nullptr);
        }
        ModuleSettings::live() = ModuleSettings {};
    }

    MainWindowFixture fixture;
    testing_support::EmulatedUnitDriver driver;
    UsbUnitTable table;
};

} // namespace

// The page's settings, changed as it opens, are written as the user leaves it: on a disc without
// room that says "Settings not saved", the page is left all the same and the file stays as it was.
TEST_P(PageLeaveSettings, AWriteWithoutRoomIsTold)
{
    {
        // The settings that open with the page: the next input, saved.
        const DialogAnswerer settings([](QWidget& open) {
            if (dynamic_cast<ChannelSettingsDialog*>(&open) != nullptr) {
                for (const uint32_t key : { vk::Right, vk::Down, vk::Return, vk::Left }) {
                    pressKey(key);
                }
            }
        });
        ASSERT_TRUE(enterFromLauncher(fixture.window(), GetParam().module));
    }
    ASSERT_EQ(fixture.window().launcher(), nullptr);
    const std::filesystem::path file = platform::fsPath(k6200::PathTable::current().settingsFile);
    const auto before = testing_support::readBytes(file);
    std::vector<std::wstring> messages;
    {
        const DialogAnswerer answers = answerMessages(messages);
        const testing_support::FileSizeLimit full(1024);
        pressKey(vk::F9);
        processEvents();
    }
    EXPECT_EQ(messages, std::vector<std::wstring> { L"Settings not saved" });
    EXPECT_NE(fixture.window().launcher(), nullptr);
    EXPECT_EQ(testing_support::readBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLeaveSettings,
    ::testing::Values(SettingsPage { "BumpTest", ModuleBumpTest }, SettingsPage { "Lubrication", ModuleLubri },
        SettingsPage { "FaultSourceExpert", ModuleMorav }),
    [](const ::testing::TestParamInfo<SettingsPage>& info) { return std::string(info.param.name); });
