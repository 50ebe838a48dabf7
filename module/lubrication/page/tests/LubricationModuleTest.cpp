#include <gtest/gtest.h>

#include <cmath>

#include "core/settings/Config.h"
#include "core/settings/IniValue.h"
#include "graph/model/OilMeter.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ModulePageTest.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"

using namespace guitest;

namespace {

// A tone of the given RMS level in g on the second input, behind a 100 mV/g sensor.
testing_support::EmulatedSignal toneOf(double levelG)
{
    testing_support::EmulatedSignal signal;
    signal.tones[1] = { { levelG * 100.0 * std::sqrt(2.0), 5000.0, 0.0 } };
    return signal;
}

class LubricationModule : public ModulePageTest<WithCommittedCoefficients<ScreenModulLubri>> {
protected:
    LubricationModule()
        : ModulePageTest(ModuleLubri)
    {
        fitAccelerometers();
    }
    Page* makePage() override { return new Page(driver, table); }
};

} // namespace

TEST_F(LubricationModule, AFallingLevelTurnsGreaseIntoGreased)
{
    unit->setSignal(toneOf(1.0));
    // From the launcher's Lubri icon; the settings open with the page: the second channel, saved.
    ASSERT_NE(fixture.window().launcher(), nullptr);
    for (int i = 0; i < 8 && focusedModule() != ModuleLubri; ++i) {
        pressKey(vk::Right);
    }
    ASSERT_EQ(focusedModule(), ModuleLubri);
    DialogAnswerer settings([](QWidget& open) {
        if (dynamic_cast<LubriDialog*>(&open) != nullptr) {
            for (uint32_t key : { vk::Right, vk::Down, vk::Return, vk::Left }) {
                pressKey(key);
            }
        }
    });
    pressKey(vk::Return);
    processEvents();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fixture.window().currentPage(), page);
    ASSERT_NE(page->window(), nullptr);
    EXPECT_EQ(page->statusBar()->row(0).left, L"AC 2");
    EXPECT_EQ(page->window()->valueText(), L"- g RMS");
    savePicture("lubrication-idle.png");

    // The first level is the reference.
    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    ASSERT_TRUE(waitFor([&] { return page->measurement()->hasValue(); }));
    EXPECT_NEAR(page->measurement()->reference(), 1.0, 0.02);

    // 70 % of it: grease, quickly blinking.
    unit->setSignal(toneOf(0.7));
    ASSERT_TRUE(waitFor([&] { return page->window()->valueText().find(L"/ 70% of") != std::wstring::npos; }))
        << page->window()->valueText();
    EXPECT_EQ(page->window()->state(), lubri::GreaseFast);
    EXPECT_EQ(litOilBars(page->measurement()->ratio()), 14);
    ASSERT_TRUE(waitFor([&] { return page->window()->stateText().rfind(L"Grease.", 0) == 0; }))
        << page->window()->stateText();
    savePicture("lubrication-grease.png");

    // Half of it: still grease; then below the low level: greased.
    unit->setSignal(toneOf(0.5));
    ASSERT_TRUE(waitFor([&] { return page->window()->state() == lubri::Grease; }));
    unit->setSignal(toneOf(0.15));
    ASSERT_TRUE(waitFor([&] { return page->window()->state() == lubri::Greased; }));
    EXPECT_EQ(page->window()->stateText(), L"Greased");
    EXPECT_NEAR(page->measurement()->reference(), 1.0, 0.02);
    savePicture("lubrication-greased.png");

    pressKey(vk::Escape);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    EXPECT_EQ(page->window()->stateText(), L"Greased") << "the end of the run keeps what it said";

    // The channel is kept in the settings file on leaving.
    pressKey(vk::F9);
    processEvents();
    EXPECT_EQ(readIniInt(L"LUBRI", L"channel", -1, Config::instance().currentFile()), 1);
}

// Without a measuring unit, STOP pressed while the run still tries to reach one ends it at every
// moment of that: the page is idle again, and no notice about the missing unit follows.
TEST_F(LubricationModule, StopSoonAfterStartWithoutAUnitEndsTheStartQuietly)
{
    table.clear();
    {
        DialogAnswerer settings([](QWidget& open) {
            if (dynamic_cast<LubriDialog*>(&open) != nullptr) {
                pressKey(vk::Left);
            }
        });
        fixture.window().OpenModule(ModuleLubri, {});
        processEvents();
    }
    ASSERT_EQ(fixture.window().currentPage(), page);
    for (const int delayMs : { 0, 50, 100 }) {
        SCOPED_TRACE(delayMs);
        std::vector<std::wstring> messages;
        const StopAfterStart outcome
            = startAndStopAfter(*page, vk::Return, vk::Escape, std::chrono::milliseconds(delayMs), messages);
        ASSERT_NE(outcome, StopAfterStart::Failed);
        if (outcome == StopAfterStart::EndedFirst) {
            continue; // the attempt was over before the stop: nothing here was stopped
        }
        EXPECT_FALSE(page->isMeasuring());
        EXPECT_EQ(messages, std::vector<std::wstring> {});
    }
}
