// The built program folder and a data folder that the start makes: what a new user meets first.

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/COrvDlg.h"
#include "app/model/OrvStartup.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/settings/GlobalSettings.h"
#include "graph/GraphFactory.h"
#include "module/bumptest/page/BumpTestDialog.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "platform/FsPath.h"
#include "ui/windows/CDrwListBox.h"
#include "testing/GuiTestSupport.h"
#include "testing/TempDir.h"
#include "testing/WaitUntil.h"
#include "text/sections/SignalSourceTexts.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CSelectDialog.h"

namespace fs = std::filesystem;
using namespace guitest;

namespace {

// The window of the program's start, handed to the test's keys; the bump test is its one module.
class WindowForKeys : public OrvWindows {
public:
    explicit WindowForKeys(std::function<void(COrvDlg&)> keys)
        : keys_(std::move(keys))
    {
    }
    void refuseSecondInstance() override { ADD_FAILURE() << "refused as a second instance"; }
    void runMainWindow() override
    {
        registerGraphKinds(GraphFactory::instance());
        COrvDlg::registerModulePage(ModuleBumpTest, [](const std::wstring&) { return new ScreenModulBumpTest(); });
        {
            COrvDlg window;
            window.setPowerOffRequest([] { return true; });
            window.setDiscUsage([] { return 50; });
            window.setPowerSource([] { return platform::PowerStatus {}; });
            window.initDialog();
            window.show();
            QApplication::setActiveWindow(&window);
            processEvents();
            keys_(window);
            window.OpenModule(ModuleLauncher, {});
            processEvents();
        }
        processEvents();
        COrvDlg::registerModulePage(ModuleBumpTest, nullptr);
    }

private:
    std::function<void(COrvDlg&)> keys_;
};

// The built program started on a data folder in a temporary tree, with its own lock folder and disc.
struct NewUser {
    testing_support::TempDir temp;
    fs::path data = temp / "data";
    OrvStartupEnvironment environment;

    NewUser()
    {
        fs::create_directories(temp / "locks");
        fs::create_directories(temp / "disc");
        environment.programFile = platform::widePath(ORV_PROGRAM);
        environment.lockFolder = temp / "locks";
        environment.uptime = [] { return 3'600'000u; };
        environment.sleep = [](uint32_t) { };
        environment.dataDisc = [this] { return platform::widePath(temp / "disc"); };
        setScreenDataDiscFinder([this] { return platform::widePath(temp / "disc"); });
    }
    ~NewUser()
    {
        setScreenDataDiscFinder({});
        k6200::InstrumentState::instance().useHardwareUnits();
        GlobalSettings::live() = GlobalSettings::factory();
    }

    int start(const std::function<void(COrvDlg&)>& keys)
    {
        const std::string option = "-data:" + data.string();
        const char* argv[] = { "Orv", option.c_str() };
        WindowForKeys windows(keys);
        return startOrv(OrvCommandLine::parse(2, argv), windows, environment);
    }
};

// The labels of the signal-source list, opened from the global menu (F8) and left open.
std::vector<std::wstring> signalSources(COrvDlg& window)
{
    std::vector<std::wstring> labels;
    Screen* page = window.currentPage();
    pressKey(vk::F8);
    const CDrwListBox* menu = page->menu();
    // The item reads "Signal Source = <the source now>".
    for (int i = 0; menu != nullptr && i < menu->count(); ++i) {
        if (menu->item(i).label.starts_with(SignalSourceTexts.SignalSource.str())) {
            while (menu->selectedIndex() != i) {
                pressKey(vk::Down);
            }
            pressKey(vk::Return);
            break;
        }
    }
    if (page->subList() == nullptr) {
        ADD_FAILURE() << "no signal-source list";
        return labels;
    }
    for (int i = 0; i < page->subList()->count(); ++i) {
        labels.push_back(page->subList()->item(i).label);
    }
    return labels;
}

} // namespace

// A data folder made by the start holds the demo tone, which the signal sources offer and the bump
// test measures without a measuring unit.
TEST(NewDataFolder, OffersTheDemoToneAndMeasuresIt)
{
    NewUser user;
    bool measured = false;
    EXPECT_EQ(user.start([&](COrvDlg& window) {
        const std::vector<std::wstring> sources = signalSources(window);
        ASSERT_EQ(sources, (std::vector<std::wstring> { L"Live", L"Tone 50 Hz.txt" }));
        CSelectDialog& list = *window.currentPage()->subList();
        while (list.selectedText() != L"Tone 50 Hz.txt") {
            pressKey(vk::Down);
        }
        pressKey(vk::Return);
        ASSERT_EQ(k6200::InstrumentState::instance().firstUnitKind(), k6200::UnitKindDemo);

        {
            // The page opens with its settings, saved as they stand.
            DialogAnswerer save([](QWidget& open) {
                if (dynamic_cast<BumpTestDialog*>(&open) != nullptr) {
                    pressKey(vk::Left);
                }
            });
            ASSERT_TRUE(enterFromLauncher(window, ModuleBumpTest));
            processEvents();
        }
        auto* page = dynamic_cast<ScreenModulBumpTest*>(window.currentPage());
        ASSERT_NE(page, nullptr);
        pressKey(vk::Return);
        ASSERT_TRUE(page->isMeasuring());
        measured = testing_support::waitUntil([&] {
            processEvents();
            return page->peak().value > 0.5;
        });
        pressKey(vk::Escape);
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            if (page->isMeasuring() && page->view() == ScreenModulBumpTest::View::Spectrum) {
                pressKey(vk::Escape);
            }
            return !page->isMeasuring();
        }));
    }), 0);
    EXPECT_TRUE(measured);
}

// The demo folder comes only with a data folder that no start has used; one that is there, or a
// data folder started on before, stays as it is.
TEST(NewDataFolder, LeavesADemoFolderThatIsThereAlone)
{
    NewUser user;
    fs::create_directories(user.data / "demo");
    std::ofstream(user.data / "demo" / "own.txt") << "0 80 2\n";
    const auto sources = [&] {
        std::vector<std::wstring> labels;
        EXPECT_EQ(user.start([&](COrvDlg& window) {
            labels = signalSources(window);
            pressKey(vk::Escape);
        }), 0);
        return labels;
    };
    EXPECT_EQ(sources(), (std::vector<std::wstring> { L"Live", L"own.txt" }));
    EXPECT_FALSE(fs::exists(user.data / "demo" / "Tone 50 Hz.txt"));

    fs::remove_all(user.data / "demo");
    EXPECT_EQ(sources(), (std::vector<std::wstring> { L"Live" })) << "a data folder started on before";
    EXPECT_FALSE(fs::exists(user.data / "demo"));
}

