#include <QSize>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/settings/GlobalSettings.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphValues.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "platform/WideText.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/WaitUntil.h"
#include "text/format/UnitText.h"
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
        k6200::InstrumentState::instance().useHardwareUnits();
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

// On the demo tone, chosen from the main screen's signal sources, every dial shows its input's peak
// in volts and in the unit of its sensor under the picture, at the handheld's size and larger; the
// texts go when listening stops.
TEST_F(StethoscopeModule, TheDialsShowTheirValuesOnTheDemoTone)
{
    COrvDlg& window = fixture->window();
    for (const QSize shown : { QSize(800, 600), QSize(1024, 768) }) {
        const std::string size = std::to_string(shown.width()) + "x" + std::to_string(shown.height());
        SCOPED_TRACE(size);
        window.resize(shown);
        window.OpenModule(ModuleLauncher, {});
        processEvents();
        ASSERT_TRUE(chooseDemoTone(*window.currentPage()));
        window.OpenModule(ModuleStethoscope, {});
        processEvents();
        ASSERT_EQ(window.currentPage(), page);
        const CGraphValues& values = *page->values();
        ASSERT_EQ(values.dials().size(), 4u);
        EXPECT_EQ(values.valueText(0), L"") << "no value before listening";

        pressKey(vk::Return);
        ASSERT_TRUE(page->isMeasuring());
        ASSERT_TRUE(waitFor([&] { return values.dials()[0].value.value > 0.0; }));
        const k6200::SensorAC& sensor = *k6200::InstrumentState::instance().acSensor(0);
        const std::wstring unit = unitText(&sensor.unit);
        const CGraphValues::Value& first = values.dials()[0].value;
        // "1.41 V; 14.1 g": the peak in volts, then in the sensor's unit.
        const std::wstring text = values.valueText(0);
        const size_t volts = text.find(L" V; ");
        ASSERT_NE(volts, std::wstring::npos) << platform::toUtf8(text);
        EXPECT_TRUE(text.ends_with(L" " + unit)) << platform::toUtf8(text);
        EXPECT_NEAR(std::stod(text.substr(0, volts)), first.value * sensor.sensitivity / 1000.0, 0.01 * first.value * sensor.sensitivity / 1000.0);
        EXPECT_NEAR(std::stod(text.substr(volts + 4)), first.value, 0.01 * first.value);
        for (int i = 1; i < 4; ++i) {
            EXPECT_NE(values.valueText(i).find(L" V; "), std::wstring::npos) << i;
        }
        // The picture once the needle has risen to the tone's level.
        EXPECT_TRUE(waitFor([&] { return values.dials()[0].level.displayed > 20.0; }));
        savePicture(("stethoscope-demo-tone-" + size + ".png").c_str());

        pressKey(vk::Return);
        ASSERT_TRUE(waitFor([&] { return !page->isMeasuring(); }));
        EXPECT_EQ(values.valueText(0), L"");
    }
}
