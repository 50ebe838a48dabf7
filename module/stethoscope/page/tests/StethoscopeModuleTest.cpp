
#include <gtest/gtest.h>

#include <optional>

#include "core/instrument/InstrumentState.h"
#include "core/settings/GlobalSettings.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphValues.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MyStaticDisplay.h"

using namespace guitest;

namespace {

// The program started with the stethoscope as its start module; the sound goes to a loudspeaker
// that only counts, and the mute switch is the test's.
class StethoscopeModule : public ::testing::Test {
protected:
    StethoscopeModule()
    {
        unit = driver.add("EMU0001");
        table.set(0, "EMU0001");
        AudioOutput::setGain(0);
        COrvDlg::registerModulePage(ModuleStethoscope, [this](const std::wstring&) {
            page = new ScreenModulStethoscope(driver, table, audio_test::fakeSinks(speaker),
                { [this](bool& state) {
                     state = mutedNow;
                     return 0;
                 },
                    [this](bool state) {
                        mutedNow = state;
                        return 0;
                    } });
            return page;
        });
        fixture.emplace(800, 600, [](GlobalSettings& settings) { settings.open = L"stethoscope"; });
        k6200::InstrumentState& state = k6200::InstrumentState::instance();
        state.createUnits(1, 1);
        state.useHardwareUnits();
        page->updateSoftKeys();
    }
    ~StethoscopeModule() override
    {
        fixture->window().OpenModule(ModuleLauncher, {});
        processEvents();
        fixture.reset();
        COrvDlg::registerModulePage(ModuleStethoscope, nullptr);
        AudioOutput::setGain(0);
    }

    static const SoftKeyEntry& key(int index) { return BtnWindows::instance().button(index)->entry(); }
    // The two halves of the caption over Left and Right.
    static const std::wstring& upperCaption() { return BtnWindows::instance().caption(1)->text(); }
    static const std::wstring& lowerCaption() { return BtnWindows::instance().caption(2)->text(); }
    bool waitFor(const std::function<bool()>& condition)
    {
        return testing_support::waitUntil([&] {
            processEvents();
            return condition();
        });
    }
    void savePicture(const char* name) { saveForReview(fixture->window(), name); }

    testing_support::EmulatedUnitDriver driver;
    std::shared_ptr<testing_support::EmulatedUnit> unit;
    UsbUnitTable table;
    audio_test::FakeSpeaker speaker;
    bool mutedNow = false;
    ScreenModulStethoscope* page = nullptr;
    std::optional<MainWindowFixture> fixture;
};

} // namespace

TEST_F(StethoscopeModule, ListensToTheSecondInputWithTheGainAndMuteKeys)
{
    testing_support::EmulatedSignal signal;
    signal.tones[1] = { { 500.0, 200.0, 0.0 } };
    unit->setSignal(signal);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(fixture->window().currentPage(), page);
    EXPECT_EQ(page->statusBar()->row(0).left, L"AC 1");

    // Tab picks the second input.
    pressKey(vk::Tab);
    EXPECT_EQ(page->selectedChannel(), 1);
    EXPECT_EQ(page->statusBar()->row(0).left, L"AC 2");

    pressKey(vk::Return);
    ASSERT_TRUE(page->isMeasuring());
    EXPECT_EQ(key(softkeys::EnterKey).labelText(), L"STOP");
    // Enter stands in the right column: the left column's stop picture would put its icon under
    // the label.
    EXPECT_EQ(key(softkeys::EnterKey).picture, KeyPictureId::MirroredStop);
    // The loudspeaker plays, and the second input's level rises above the others.
    ASSERT_TRUE(waitFor([&] {
        const auto& dials = page->values()->dials();
        return speaker.playing && dials[1].value.value > 10.0 * dials[0].value.value;
    }));
    savePicture("stethoscope-listening.png");

    // Left raises the gain up to its top, Right lowers it; Up mutes and unmutes the speaker.
    for (int i = 0; i < 3; ++i) {
        pressKey(vk::Left);
    }
    EXPECT_EQ(AudioOutput::gain(), 3);
    EXPECT_EQ(upperCaption(), L"Volume");
    EXPECT_EQ(lowerCaption(), L"53") << "the gain + 50";
    AudioOutput::setGain(100);
    pressKey(vk::Left);
    EXPECT_EQ(AudioOutput::gain(), 100);
    EXPECT_FALSE(key(softkeys::LeftKey).enabled);
    // At the top gain the sound clips, and the caption says so.
    ASSERT_TRUE(waitFor([&] { return lowerCaption() == L"overload"; })) << lowerCaption();
    EXPECT_EQ(upperCaption(), L"Volume");
    savePicture("stethoscope-overload.png");
    pressKey(vk::Right);
    EXPECT_EQ(AudioOutput::gain(), 99);
    EXPECT_EQ(key(softkeys::UpKey).labelText(), L"Mute");
    pressKey(vk::Up);
    EXPECT_TRUE(mutedNow);
    EXPECT_EQ(key(softkeys::UpKey).labelText(), L"Unmute");
    pressKey(vk::Up);
    EXPECT_FALSE(mutedNow);
    // Once the blocks play within full scale again, the gain comes back.
    AudioOutput::setGain(-50);
    ASSERT_TRUE(waitFor([&] { return lowerCaption() == L"0"; })) << lowerCaption();

    pressKey(vk::Return);
    ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
    EXPECT_EQ(key(softkeys::EnterKey).labelText(), L"START");
    EXPECT_GE(speaker.starts, 1);
}
