/*
 * Tests AnalyserRun on its own against a page that counts what the run asks for and keeps how each
 * run ended. The fixture registers that page for the analyser module and opens it in a real main
 * window, then hands the same object to the run for both of its page parameters. The tests call
 * the run directly and read the page's counters afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/engine/MeasEngine.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserPageState.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/page/AnalyserRun.h"
#include "module/analyser/page/AnalyserSetView.h"
#include "testing/GuiTestSupport.h"
#include "ui/model/ModuleTable.h"

using namespace guitest;

namespace {

// A module page that answers what the analyser run asks of its page and keeps what it is told.
class RunHostPage : public RecordingPage, public AnalyserRunPage {
public:
    bool unitsReady() override
    {
        ++readinessChecks;
        return ready;
    }
    std::unique_ptr<MeasEngine> newRunEngine() override
    {
        ++enginesMade;
        return std::make_unique<MeasEngine>();
    }
    void onRunEnded(bool step) override { ends.push_back(step); }

    // Starts as false, so a test that leaves it alone gets a start refused before an engine is
    // made.
    bool ready = false;
    int readinessChecks = 0;
    int enginesMade = 0;
    std::vector<bool> ends;
};

// Set by the registered factory while the window opens the module; the fixture's constructor takes
// the page from here and does not own it.
RunHostPage* runHostPage = nullptr;

// The members are destroyed in reverse order, so run and set, which were built on the page, go
// before the window fixture that shows it.
class AnalyserRunTest : public ::testing::Test {
protected:
    AnalyserRunTest()
    {
        COrvDlg::registerModulePage(ModuleAnalyser, [](const std::wstring&) {
            runHostPage = new RunHostPage();
            return runHostPage;
        });
        fixture.window().OpenModule(ModuleAnalyser, {});
        processEvents();
        page = runHostPage;
        set = std::make_unique<AnalyserSetView>(*page, controller, mode, folder, state);
        run = std::make_unique<AnalyserRun>(*page, *page, *set, controller, mode);
    }
    ~AnalyserRunTest() override { COrvDlg::registerModulePage(ModuleAnalyser, nullptr); }

    MainWindowFixture fixture;
    RunHostPage* page = nullptr;
    k6200::AnalyzerController controller;
    const k6200::AnalyserMode mode = k6200::AnalyserMode::forModule(ModuleAnalyser);
    const std::wstring folder;
    k6200::AnalyserPageState state;
    std::unique_ptr<AnalyserSetView> set;
    std::unique_ptr<AnalyserRun> run;
};

TEST_F(AnalyserRunTest, AStartThePageFindsNoUnitsForMakesNoEngine)
{
    run->start(false);
    EXPECT_EQ(page->readinessChecks, 1);
    EXPECT_EQ(page->enginesMade, 0);
    EXPECT_FALSE(run->isRunning());
    EXPECT_TRUE(page->ends.empty());
}

TEST_F(AnalyserRunTest, TheEndOfARunTellsThePageWhetherItWentThrough)
{
    // No start comes first: finish reports its argument to the page each time, in call order, and
    // there is still no engine.
    run->finish(true);
    run->finish(false);
    EXPECT_EQ(page->ends, (std::vector<bool> { true, false }));
    EXPECT_EQ(page->runEngine(), nullptr);
}

} // namespace
