/*
 * Drives the self-test module through key presses in a window against an emulated unit, then
 * checks the pages, the status bar and soft keys, and the commands or configuration block the unit
 * received. The fixture opens the module and pumps events while a test waits, because timers on
 * the GUI thread refresh and close runs. Modal dialogs are handled by a DialogAnswerer that must
 * exist before the key that opens them. The internalMonitoring setting is shared by the process
 * and must be set before opening, as it decides between three and six pages.
 */
#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>

#include "core/instrument/InstrumentState.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/IniValue.h"
#include "core/util/Printf.h"
#include "device/usb/DeviceCommand.h"
#include "frame/BlockHead.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "module/selftest/page/TestScreenCalibBat.h"
#include "module/selftest/page/TestScreenCalibDc.h"
#include "module/selftest/page/TestScreenIcp.h"
#include "module/selftest/page/TestScreenStrobo.h"
#include "module/selftest/page/TestScreenTmprAndBat.h"
#include "testing/EmulatedUnit.h"
#include "testing/GuiTestSupport.h"
#include "testing/ModulePageTest.h"
#include "testing/WaitUntil.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/CMyStatusBar.h"

using namespace guitest;

namespace {

// A configuration block as a unit carries it: some bytes of its own, the constants at defaults.
DeviceConfigBlock defaultBlock()
{
    // The pattern gives neighbouring bytes different values, wrapping at 256: index 200 gets 605 -
    // 512 = 93 before the constants go in. A byte lost or moved by a write then shows up in a
    // comparison.
    DeviceConfigBlock block;
    for (size_t i = 0; i < block.bytes.size(); ++i) {
        block.bytes[i] = static_cast<uint8_t>(i * 3 + 5);
    }
    for (int channel = 0; channel < 4; ++channel) {
        block.setAcFactor(channel, 1.0f);
        block.setDcFactor(channel, 1.0f);
        block.setDcOffset(channel, 0);
    }
    block.setBatteryFactor(1.0f);
    // Sealing comes last, since the check byte covers the constants set above.
    block.seal();
    return block;
}

DeviceConfigBlock blockOf(const testing_support::EmulatedUnit& unit)
{
    DeviceConfigBlock block;
    const auto bytes = unit.configBlock();
    std::copy(bytes.begin(), bytes.end(), block.bytes.begin());
    return block;
}

// The module's own pages are the tests' screens: the module page goes by "module" here.
class SelfTestModule : public ModulePageTest<WithCommittedCoefficients<ScreenModulTests>> {
protected:
    SelfTestModule()
        : ModulePageTest(ModuleTests)
    {
    }
    // The setting outlives the test, so it is put back for the next one, which would otherwise
    // find six pages where it expects three.
    ~SelfTestModule() override { GlobalSettings::live().internalMonitoring = false; }
    Page* makePage() override { return new Page(driver, table); }

    void openModule()
    {
        fixture.window().OpenModule(ModuleTests, {});
        processEvents();
        ASSERT_NE(module, nullptr);
        ASSERT_EQ(fixture.window().currentPage(), module);
    }
    std::wstring statusRow(int row) const { return module->statusBar()->row(row).left; }
    void waitForRunEnd()
    {
        // Events must be pumped inside the condition: the run is closed by a timer, which would
        // not fire while the test merely sleeps.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !module->isMeasuring();
        }));
        processEvents();
    }
    // The run has ended and the module's timer has closed it: the page keys are back.
    void waitForClosedRun()
    {
        ASSERT_TRUE(testing_support::waitUntil([&] {
            processEvents();
            return !module->isMeasuring() && SoftKeyBar::normal().entry(softkeys::F9Key).enabled;
        }));
    }

    // A reference, not a copy: page gets its value only when the module is opened, and module
    // follows it from null to the new page.
    Page*& module = page;
};

TEST_F(SelfTestModule, PagesThroughItsTestsWithF5AndF6)
{
    // Without internal monitoring the module has three pages, indexed from 0 but counted from 1 in
    // the status bar.
    openModule();
    ASSERT_EQ(module->pageCount(), 3);
    EXPECT_EQ(statusRow(0), L"Test 1 / 3");
    EXPECT_EQ(statusRow(1), L"ICP Separation");
    EXPECT_FALSE(SoftKeyBar::normal().entry(softkeys::F5Key).enabled);
    EXPECT_TRUE(SoftKeyBar::normal().entry(softkeys::F6Key).enabled);
    savePicture("tests-icp-idle.png");

    pressKey(vk::F6);
    EXPECT_EQ(statusRow(0), L"Test 2 / 3");
    EXPECT_EQ(statusRow(1), L"Calibration AC");
    savePicture("tests-calibration-ac-idle.png");
    pressKey(vk::F6);
    EXPECT_EQ(statusRow(1), L"Calibration DC");
    EXPECT_FALSE(SoftKeyBar::normal().entry(softkeys::F6Key).enabled);
    // At the last page F6 is disabled and swallowed.
    pressKey(vk::F6);
    EXPECT_EQ(module->currentIndex(), 2);
    pressKey(vk::F5);
    EXPECT_EQ(statusRow(1), L"Calibration AC");
}

TEST_F(SelfTestModule, IcpSeparationSwitchesTheSuppliesAndMovesThemOnAfterARun)
{
    openModule();
    auto& page = dynamic_cast<TestScreenIcp&>(*module->currentPage());
    EXPECT_EQ(unit->suppliesOn(), 0);
    pressKey(vk::F10);
    EXPECT_EQ(page.supplies(), (icpPattern::Supplies { true, false, false, false }));
    // The supply of channel 1 is the highest of four bits: 0x08 for channel 1, 0x04 for channel 2
    // and 0x0F for all.
    EXPECT_EQ(unit->suppliesOn(), 0x08);

    pressKey(vk::Return);
    ASSERT_TRUE(module->isMeasuring());
    // No other page while the test runs.
    pressKey(vk::F6);
    EXPECT_EQ(module->currentIndex(), 0);
    waitForRunEnd();
    // The end of the run moves the supply on by one channel, while the readings still belong to
    // the run made with channel 1 supplied.
    EXPECT_EQ(page.supplies(), (icpPattern::Supplies { false, true, false, false }));
    EXPECT_EQ(unit->suppliesOn(), 0x04);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_TRUE(page.readings()[static_cast<size_t>(channel)].complete) << channel;
    }
    savePicture("tests-icp-measured.png");
    // Channel 1 measured with its supply on, the others off: the fixed samples of the emulated unit
    // lie within the limits of an open supply and above those of a closed one.
    EXPECT_EQ(page.rowColour(0, page.readings()[0].value), toQColor(GuiResources::instance().colour(FixedColour::Black)));
    EXPECT_EQ(page.rowColour(1, page.readings()[1].value), toQColor(GuiResources::instance().colour(FixedColour::Red)));

    // ALL switches all four on, and again all four off.
    pressKey(vk::F3);
    EXPECT_EQ(unit->suppliesOn(), 0x0F);
    pressKey(vk::F3);
    EXPECT_EQ(unit->suppliesOn(), 0);
}

// A battery that falls during a test run is told when the run ends.
TEST_F(SelfTestModule, ABatteryThatFellDuringARunIsToldAtItsEnd)
{
    openModule();
    BatteryChecker& battery = *fixture.window().batteryIndicator();
    platform::PowerStatus power { true, 100, false };
    // The lambda holds power by reference, so the later change of its percent is what the next
    // poll sees.
    battery.setPowerSource([&power] { return power; });
    std::vector<std::wstring> messages;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* box = dynamic_cast<CMsgDlg*>(&open)) {
            messages.push_back(box->mainText());
            pressKey(vk::Return);
        }
    });
    pressKey(vk::Return);
    ASSERT_TRUE(module->isMeasuring());
    EXPECT_TRUE(messages.empty());
    // The fall to 5 percent is polled after the run has started; the list compared below must then
    // hold the message exactly once.
    power.percent = 5;
    battery.poll();
    waitForRunEnd();
    processEvents();
    EXPECT_EQ(messages, std::vector<std::wstring> { MessagesTexts.BatteryLow.str() });
}

TEST_F(SelfTestModule, DcOffsetCalibrationWritesTheUnitsConfigurationBlock)
{
    DeviceConfigBlock stored = defaultBlock();
    // One factor away from 1.0 is enough for the page to offer the defaults first; sealing again
    // keeps the check byte in step with the change.
    stored.setDcFactor(1, 0.98f);
    stored.seal();
    unit->setConfigBlock({ stored.bytes.begin(), stored.bytes.end() });
    unit->setDcWords({ 680, -680, 100, 0 });
    // Two averages keep the measurement short; the page finds the number in the settings file, so
    // it is written before the module opens.
    writeIniInt(L"TESTS", L"dc cal avgs", 2, Config::instance().currentFile());
    openModule();
    pressKey(vk::F6);
    pressKey(vk::F6);
    auto& page = dynamic_cast<TestScreenCalibDc&>(*module->currentPage());
    ASSERT_EQ(page.step(), 0);

    std::vector<std::wstring> asked;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            asked.push_back(message->mainText());
            // This dialog leaves two entries, its question and the offsets in its detail text, so
            // five dialogs make the six entries counted below.
            if (message->mainText() == L"Write dc offsets?") {
                asked.push_back(message->detailText());
            }
            pressKey(vk::Return);
        }
    });
    pressKey(vk::Return);
    // One Enter starts the whole sequence, and the answerer confirms each dialog in turn. This
    // wait ends no earlier than the request to short the channels, the next one only after the
    // offsets have been written.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return asked.size() >= 3 && !module->isMeasuring();
    }));
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return asked.size() >= 6;
    }));
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0], L"DC calibration constants are not default!!!\nWrite defaults?");
    EXPECT_EQ(asked[1], L"Writing successful");
    EXPECT_EQ(asked[2], L"SHORT ALL DC CHANNELS !!!");
    EXPECT_EQ(asked[3], L"Write dc offsets?");
    EXPECT_EQ(asked[5], L"Writing successful");
    EXPECT_EQ(page.step(), 1);

    // The offsets of the measured voltages, the defaults written before, every other byte kept.
    const auto readings = page.readings();
    const DeviceConfigBlock written = blockOf(*unit);
    std::wstring lines;
    for (int channel = 0; channel < 4; ++channel) {
        // The expected offset is the measured voltage in millivolts divided by the size of one
        // count, cut towards zero, so -3.7 counts would be stored as -3.
        const double volts = readings[static_cast<size_t>(channel)].value;
        EXPECT_EQ(written.dcOffset(channel), static_cast<int16_t>(std::trunc(volts * 1000.0 / DcMillivoltsPerCount)))
            << channel;
        // The 0.98 stored for channel 2 is gone, because the defaults were written before the
        // offsets.
        EXPECT_EQ(written.dcFactor(channel), 1.0f);
    }
    // Without this, offsets that were all zero could agree with zero readings and pass.
    EXPECT_NE(written.dcOffset(0), 0);
    EXPECT_EQ(asked[4].substr(0, 6), L"DC 1: ");
    // The check byte is the XOR of the bytes before it; the loop leaves out the last one, which is
    // the check byte itself.
    uint8_t check = 0;
    for (size_t i = 0; i + 1 < written.bytes.size(); ++i) {
        check ^= written.bytes[i];
    }
    EXPECT_EQ(written.bytes[527], check);
    EXPECT_EQ(written.bytes[200], stored.bytes[200]);
    savePicture("tests-calibration-dc-offsets.png");
}

TEST_F(SelfTestModule, AcCalibrationWithDefaultConstantsAsksForTheReferenceAndCancelRunsNothing)
{
    // All constants are at their defaults, so the page skips the question about writing defaults
    // and its first dialog is the request for the reference voltage.
    const DeviceConfigBlock stored = defaultBlock();
    unit->setConfigBlock({ stored.bytes.begin(), stored.bytes.end() });
    openModule();
    pressKey(vk::F6);
    std::vector<std::wstring> shown;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            shown.push_back(message->mainText());
            pressKey(vk::Escape);
        }
    });
    pressKey(vk::Return);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !shown.empty();
    }));
    processEvents();
    EXPECT_EQ(shown, std::vector<std::wstring> { L"SET 100 mV !!!" });
    EXPECT_FALSE(module->isMeasuring());
    EXPECT_EQ(blockOf(*unit).bytes, stored.bytes);
}

TEST_F(SelfTestModule, AUnitThatDoesNotGiveItsBlockCancelsTheCalibration)
{
    openModule();
    pressKey(vk::F6);
    std::vector<std::wstring> shown;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            shown.push_back(message->mainText());
            pressKey(vk::Return);
        }
    });
    // The unit falls silent only after the module has opened, so the first failure is the reading
    // of the block when the calibration starts.
    unit->setFaults({ .silent = true });
    pressKey(vk::Return);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return !shown.empty();
    }));
    EXPECT_EQ(shown, std::vector<std::wstring> { L"Error while reading flash!" });
    EXPECT_FALSE(module->isMeasuring());
}

} // namespace

namespace {

// The output requests the unit received: mode byte and value.
std::vector<std::pair<uint8_t, float>> outputRequests(const testing_support::EmulatedUnit& unit)
{
    // The requests keep the order in which the unit got them, so tests can index them. The mode is
    // at byte 4 and its value follows as a big-endian float from byte 5.
    std::vector<std::pair<uint8_t, float>> requests;
    for (const auto& command : unit.commands()) {
        if (command[0] == UnitCommand::SetOutput) {
            requests.emplace_back(command[4], readFloatBE(&command[5]));
        }
    }
    return requests;
}

} // namespace

TEST_F(SelfTestModule, TheLauncherOpensItWithF7WhileF10IsHeld)
{
    fixture.window().OpenModule(ModuleLauncher, {});
    processEvents();
    pressKey(vk::F7); // alone it does nothing
    processEvents();
    EXPECT_EQ(module, nullptr);
    // F10 stays down while F7 is pressed; the same F7 alone left module null above.
    keyDown(vk::F10);
    pressKey(vk::F7);
    keyUp(vk::F10);
    processEvents();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(fixture.window().currentPage(), module);
    EXPECT_EQ(statusRow(0), L"Test 1 / 3");
}

TEST_F(SelfTestModule, StatusPagesFollowTheUnitsReportsAndDriveTheStroboscope)
{
    GlobalSettings::live().internalMonitoring = true;
    unit->setStatusPeriod(std::chrono::milliseconds(20));
    // The period count, the battery word and two temperature words: 52428 reads as 6.84 V, 14658
    // as 20.0 °C, and 0xE12C is shown as an I2C error.
    unit->setStatusValues(0, 52428, 14658, 0xE12C);
    openModule();
    ASSERT_EQ(module->pageCount(), 6);
    EXPECT_EQ(statusRow(0), L"Test 1 / 6");
    EXPECT_EQ(statusRow(1), L"Temperature / Battery");
    auto* status = dynamic_cast<TestScreenTmprAndBat*>(module->currentPage());
    ASSERT_NE(status, nullptr);
    savePicture("tests-temperature-battery-idle.png");

    // Temperatures and battery until Enter stops the run.
    pressKey(vk::Return);
    EXPECT_TRUE(module->isMeasuring());
    EXPECT_FALSE(SoftKeyBar::normal().entry(softkeys::F6Key).enabled);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return status->values().readings >= 3;
    }));
    EXPECT_EQ(status->valueText(), L"Tin: 20.0 °C\nTout: error I2C (0xe12c)\nVbat: 6.84 V");
    savePicture("tests-temperature-battery-values.png");
    pressKey(vk::Return);
    // The stop key only asks the worker to end; the checks below need the run closed by the
    // module's timer.
    waitForClosedRun();
    EXPECT_FALSE(unit->isOpen());
    EXPECT_EQ(outputRequests(*unit).back().first, 0); // the output ended

    // The stroboscope: the arrows step the set frequency, the dialogs set it within its range.
    pressKey(vk::F6);
    EXPECT_EQ(statusRow(1), L"Strobo");
    auto* strobo = dynamic_cast<TestScreenStrobo*>(module->currentPage());
    ASSERT_NE(strobo, nullptr);
    EXPECT_EQ(strobo->valueText(), L"USER\n1.00 Hz\n60.0 RPM");
    pressKey(vk::Right); // stays at 1 Hz
    pressKey(vk::Left);
    pressKey(vk::Left);
    pressKey(vk::Up);
    // From 1 Hz, Right is held at the lower limit, Left twice gives 3 Hz or 180 RPM, and Up adds
    // one RPM.
    EXPECT_DOUBLE_EQ(strobo->output().hertz * 60, 181.0);
    std::vector<std::wstring> presets;
    std::vector<QString> answers { QStringLiteral("10000"), QStringLiteral("12.5") };
    {
        // The preset is read before the answer replaces it. 10000 RPM would be about 166.7 Hz and
        // is limited to 111 Hz, which the second dialog then presents; 12.5 is taken as typed.
        DialogAnswerer answerer([&](QWidget& open) {
            if (auto* editor = dynamic_cast<CTextEditDlg*>(&open)) {
                presets.push_back(editor->entryField().text().toStdWString());
                editor->entryField().setText(answers.front());
                answers.erase(answers.begin());
                pressKey(vk::Return);
            }
        });
        pressKey(vk::F10); // RPM
        EXPECT_EQ(strobo->output().hertz, 111.0);
        pressKey(vk::Tab); // Hz
    }
    EXPECT_EQ(presets, (std::vector<std::wstring> { L"181", L"111" }));
    EXPECT_EQ(strobo->output().hertz, 12.5);
    EXPECT_EQ(strobo->valueText(), L"USER\n12.5 Hz\n750 RPM");
    EXPECT_TRUE(SoftKeyBar::normal().entry(softkeys::UpKey).enabled);
    savePicture("tests-strobo-user.png");

    // Running, a change reaches the unit at its next report; TACHO shows what the tacho measures.
    pressKey(vk::Return);
    ASSERT_TRUE(module->isMeasuring());
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return strobo->values().readings > 0;
    }));
    pressKey(vk::Left);
    // The temperature run left two requests, its start and its end, so the stroboscope's start is
    // at index 2 and the stepped frequency at index 3.
    ASSERT_TRUE(testing_support::waitUntil([&] { return outputRequests(*unit).size() >= 4; }));
    EXPECT_EQ(outputRequests(*unit)[2], std::make_pair(uint8_t(65), 12.5f));
    EXPECT_EQ(outputRequests(*unit)[3], std::make_pair(uint8_t(65), 13.5f));
    // A period count of 4194304 is shown as 3 Hz; the set 13.5 Hz must no longer appear once TACHO
    // is chosen.
    unit->setStatusValues(4194304, 52428, 14658, 14658);
    pressKey(vk::Escape); // TACHO
    EXPECT_FALSE(SoftKeyBar::normal().entry(softkeys::UpKey).enabled);
    pressKey(vk::Up); // ignored in TACHO mode
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return strobo->valueText() == L"TACHO\n3.00 Hz\n180 RPM";
    }));
    EXPECT_EQ(outputRequests(*unit).back().first, 129);
    savePicture("tests-strobo-tacho.png");
    pressKey(vk::Return);
    waitForClosedRun();
    EXPECT_FALSE(unit->isOpen());
}

TEST_F(SelfTestModule, AStatusRunEndsByItselfWhenTheUnitFallsSilent)
{
    GlobalSettings::live().internalMonitoring = true;
    // Silent from the outset, so the worker gets no report at all and has to give up by itself.
    unit->setFaults({ .silent = true });
    openModule();
    const auto& page = dynamic_cast<TestScreenStat&>(*module->currentPage());
    // Sent straight to the window: the key is handled before any timer can close the run.
    keyDown(vk::Return);
    keyUp(vk::Return);
    // The worker may end at any moment, even before the key returns; the run stays open until the
    // module's timer, which waits for events, has closed it. Until then F6 keeps the page.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !page.isRunning(); }));
    ASSERT_TRUE(module->isMeasuring());
    pressKey(vk::F6);
    EXPECT_EQ(module->currentIndex(), 0);
    waitForClosedRun();
    // The run asked the unit for its output, got no answer, and let the unit go.
    EXPECT_FALSE(outputRequests(*unit).empty());
    EXPECT_FALSE(unit->isOpen());
    EXPECT_EQ(page.values().readings, 0);
}

TEST_F(SelfTestModule, BatteryCalibrationTakesOneReadingAndWritesTheFactor)
{
    GlobalSettings::live().internalMonitoring = true;
    DeviceConfigBlock stored = defaultBlock();
    // A factor other than 1.0 brings up the offer to write the default before the measurement.
    stored.setBatteryFactor(0.9f);
    stored.seal();
    unit->setConfigBlock({ stored.bytes.begin(), stored.bytes.end() });
    unit->setStatusPeriod(std::chrono::milliseconds(20));
    unit->setStatusValues(0, 52428, 14658, 14658);
    openModule();
    for (int page = 1; page < 6; ++page) {
        pressKey(vk::F6);
    }
    EXPECT_EQ(statusRow(0), L"Test 6 / 6");
    EXPECT_EQ(statusRow(1), L"Calibration Battery");
    auto& page = dynamic_cast<TestScreenCalibBat&>(*module->currentPage());
    ASSERT_EQ(page.step(), 0);

    std::vector<std::wstring> asked;
    DialogAnswerer answerer([&](QWidget& open) {
        if (auto* message = dynamic_cast<CMsgDlg*>(&open)) {
            asked.push_back(message->mainText());
            // As this dialog adds its detail text too, six entries come from five dialogs.
            if (message->mainText() == L"Write battery calibration constant?") {
                asked.push_back(message->detailText());
            }
            pressKey(vk::Return);
        }
    });
    pressKey(vk::Return);
    ASSERT_TRUE(testing_support::waitUntil([&] {
        processEvents();
        return asked.size() >= 6 && !module->isMeasuring();
    }));
    ASSERT_EQ(asked.size(), 6u);
    EXPECT_EQ(asked[0], L"Battery calibration constants is not default!!!\nWrite default?");
    EXPECT_EQ(asked[1], L"Writing successful");
    EXPECT_EQ(asked[2], L"SET 7.4 V !!!");
    EXPECT_EQ(asked[3], L"Write battery calibration constant?");
    EXPECT_EQ(asked[5], L"Writing successful");
    // The factor turns the reported voltage into the 7.4 V reference: 7.4 / 6.84 is about 1.08.
    const float factor = static_cast<float>(7.4 / statusValues::batteryVolts(52428));
    EXPECT_EQ(asked[4], printfText(L"battery: %g \n", factor));
    EXPECT_FLOAT_EQ(blockOf(*unit).batteryFactor(), factor);
    EXPECT_EQ(page.step(), 1);
    // The page goes on showing the voltage as reported, not multiplied by the new factor.
    EXPECT_EQ(page.valueText(), L"Vbat: 6.84 V");
    savePicture("tests-calibration-battery-written.png");
}
