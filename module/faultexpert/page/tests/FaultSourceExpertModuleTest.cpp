/*
 * Drives the fault-source expert page by key presses against an emulated unit, from the launcher
 * to leaving the page. One Enter has to carry the run through speed detection, the choice of a
 * peak and the expert measurement up to a verdict. The dialogs that open on the way are answered
 * by a handler that stays installed for the whole test.
 */
#include <gtest/gtest.h>

#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "graph/CGraphSpectrum.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ModulePageTest.h"
#include "ui/dialogs/DlgSelectSpeed.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"

using namespace guitest;

namespace {

class FaultSourceExpertModule : public ModulePageTest<WithCommittedCoefficients<ScreenModulMorav>> {
protected:
    FaultSourceExpertModule()
        : ModulePageTest(ModuleMorav)
    {
        fitAccelerometers();
    }
    Page* makePage() override { return new Page(driver, table); }
};

} // namespace

TEST_F(FaultSourceExpertModule, OneEnterFindsTheSpeedThenRunsTheExpert)
{
    // A machine running at 25 Hz: a strong 1x line and some bearing noise high up.
    testing_support::EmulatedSignal signal;
    // The 25 Hz tone has the larger amplitude, 50 against 20, so the first entry of the peak list
    // should be the running speed.
    signal.tones[0] = { { 50.0, 25.0, 0.0 }, { 20.0, 4000.0, 0.0 } };
    unit->setSignal(signal);
    ASSERT_NE(fixture.window().launcher(), nullptr);
    // The loop is bounded, so a missing icon fails the check below instead of hanging the test.
    for (int i = 0; i < 8 && focusedModule() != ModuleMorav; ++i) {
        pressKey(vk::Right);
    }
    ASSERT_EQ(focusedModule(), ModuleMorav);
    std::vector<std::wstring> peaks;
    // Installed before the page opens, because the settings dialog comes up with it; the speed
    // list follows only after the second Enter.
    DialogAnswerer answers([&](QWidget& open) {
        if (dynamic_cast<MoravDialog*>(&open) != nullptr) {
            pressKey(vk::Left); // saved as it stands
        } else if (auto* list = dynamic_cast<DlgSelectSpeed*>(&open)) {
            for (int i = 0; i < list->list().count(); ++i) {
                // The labels are kept to prove afterwards that the speed list was really offered.
                peaks.push_back(list->list().item(i).label);
            }
            pressKey(vk::Return); // the strongest peak
        }
    });
    pressKey(vk::Return);
    processEvents();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fixture.window().currentPage(), page);
    ASSERT_NE(page->window(), nullptr);
    EXPECT_EQ(page->statusBar()->row(0).left, L"AC 1");
    savePicture("fault-source-expert-idle.png");

    pressKey(vk::Return);
    EXPECT_TRUE(page->speedDetectionPending());
    // Both conditions are needed: the end of the detection alone would also hold if no expert run
    // followed it.
    ASSERT_TRUE(waitFor([&] { return !page->speedDetectionPending() && page->isMeasuring(); }));
    ASSERT_FALSE(peaks.empty());
    EXPECT_NEAR(page->expert().speed, 25.0, 0.5);
    ASSERT_TRUE(waitFor([&] { return page->expert().buffer().hasResult && !page->window()->verdictText().empty(); }));
    savePicture("fault-source-expert-verdict.png");
    // The run may have ended by itself by now, so Escape is sent only while it still measures.
    if (page->isMeasuring()) {
        pressKey(vk::Escape);
    }
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    // The spectrum shows up to 200 Hz, the first range whose half is not above five times 25 Hz.
    const ViewWindow& view = page->window()->spectrum().view();
    EXPECT_NEAR(view.end() * view.resolution(), 200.0, 2.0);
    EXPECT_FALSE(page->window()->verdictText().empty());

    pressKey(vk::F9);
    processEvents();
    // The stored channel counts from 0, so AC 1 is saved as 0; the default of -1 tells a missing
    // entry from that 0.
    EXPECT_EQ(readIniInt(L"MORAV", L"channel", -1, Config::instance().currentFile()), 0);
}
