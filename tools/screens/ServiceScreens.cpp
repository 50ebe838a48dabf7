


/*
 * Takes six modules through their screens on an emulated unit with a fixed signal, saving a
 * picture at each stage. The page factories capture the driver, the unit table and the speaker by
 * reference, so these locals must exist until the launcher has replaced the last page and the
 * factories are withdrawn. Dialogs that block in an event loop of their own are answered by a
 * DialogAnswers object set up beforehand. Between the steps the run functions keep events moving,
 * for a set time or until a measurement has stopped.
 */
#include "app/COrvDlg.h"
#include "core/instrument/InstrumentState.h"
#include "core/records/RecordPlayer.h"
#include "device/audio/tests/FakeSink.h"
#include "device/usb/UsbUnitTable.h"
#include "graph/CGraphWnd.h"
#include "graph/model/GraphEditState.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "module/faultexpert/page/WndMorav.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "module/ultrasound/page/ScreenModulUltrasound.h"
#include "platform/FsPath.h"
#include "testing/EmulatedUnit.h"
#include "tools/screens/ServiceScreens.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/keys/KeyRouting.h"
#include "ui/model/ModuleTable.h"
#include "ui/model/VirtualKeys.h"
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <utility>

namespace {

// Runs events until the condition holds, at most the time given.
template <typename Condition> void runEventsUntil(Condition condition, std::chrono::seconds most)
{
    // The condition is tested first, so one that already holds returns without running events. The
    // time is checked every 50 ms, and running out of it is not reported: the caller goes on as if
    // the condition held.
    const auto end = std::chrono::steady_clock::now() + most;
    while (!condition() && std::chrono::steady_clock::now() < end) {
        runEventsFor(std::chrono::milliseconds(50));
    }
}

// Saves the dialogs that open, one after the other, and answers each with its key.
class DialogAnswers {
public:
    DialogAnswers(const std::function<void(const char*)>& save, std::deque<std::pair<std::string, uint32_t>> answers)
        : save_(save)
        , answers_(std::move(answers))
    {
        // The timer is a member, so the captured this stays valid for as long as the timer can
        // fire.
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }

private:
    void answer()
    {
        auto* dialog = dynamic_cast<MyDialog*>(keyrouting::modalDialog());
        // The timer keeps ticking while a dialog is open; the comparison with last_ stops that
        // dialog from using up the next dialog's answer. When the answers have run out, further
        // dialogs are left alone.
        if (answers_.empty() || dialog == nullptr || !dialog->isRunning() || !dialog->isVisible() || dialog == last_) {
            return;
        }
        // The dialog is noted and its answer removed before the save and the key, because either
        // may run events and bring the timer back in here.
        last_ = dialog;
        const auto [name, key] = answers_.front();
        answers_.pop_front();
        save_(name.c_str());
        KeyMessage message { key, 0, true, dialog };
        dialog->preTranslateKey(message);
    }

    // A reference, so the caller's function must outlive this object.
    const std::function<void(const char*)>& save_;
    std::deque<std::pair<std::string, uint32_t>> answers_;
    QTimer timer_;
    MyDialog* last_ = nullptr;
};

void press(COrvDlg& main, uint32_t key)
{
    main.currentPage()->handleKey(key, 0);
    runEventsFor(std::chrono::milliseconds(50));
}

} // namespace

void runEventsFor(std::chrono::milliseconds time)
{
    // Pausing 10 ms between rounds leaves time to other threads without keeping a processor busy.
    // A time of zero returns at once, with no events handled.
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void runSignalFor(std::chrono::milliseconds signalTime)
{
    // The unit plays its signal signalPace times faster than real time, so the wait shrinks alike:
    // at a pace of 5, 1500 ms of signal would take 300 ms.
    runEventsFor(signalTime / signalPace);
}

void saveServiceScreens(
    COrvDlg& main, const std::function<void(const char*)>& save, const std::filesystem::path& recordRoot)
{
    testing_support::EmulatedUnitDriver driver;
    // A machine at 25 Hz with bearing noise high up on the first input, a tone on the others.
    testing_support::EmulatedSignal signal;
    // The second number of each tone is its frequency in Hz, here 25 and 4000.
    signal.tones[0] = { { 50.0, 25.0, 0.0 }, { 20.0, 4000.0, 0.0 } };
    for (size_t input = 1; input < signal.tones.size(); ++input) {
        signal.tones[input] = { { 100.0, 120.0, 0.0 } };
    }
    const auto unit = driver.add("EMU0001");
    unit->setSignal(signal);
    // Has to be the factor that runSignalFor divides by, or the waits would not match the signal.
    unit->setPaceFactor(signalPace);
    UsbUnitTable table;
    // The same serial as the one added to the driver; it ties the table's first place to the
    // emulated unit.
    table.set(0, "EMU0001");
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    state.createUnits(1, 1);
    state.useHardwareUnits();
    audio_test::FakeSpeaker speaker;

    COrvDlg::registerModulePage(ModuleBumpTest, [&](const std::wstring&) { return new ScreenModulBumpTest(driver, table); });
    {
        // Set up before the module opens, as the settings dialog appears during the opening. The
        // block ends the answering before the idle picture.
        const DialogAnswers answers(save, { { "bump-test-settings", vk::Left } });
        main.OpenModule(ModuleBumpTest, {});
        runEventsFor(std::chrono::milliseconds(200));
    }
    save("bump-test-idle");
    press(main, vk::Return);
    runSignalFor(std::chrono::milliseconds(1500));
    save("bump-test-level");
    press(main, vk::Escape);
    // Escape only asks for the stop, so the page is watched until the measurement has really
    // ended, for at most 20 seconds.
    runEventsUntil([&] { return !main.currentPage()->isMeasuring(); }, std::chrono::seconds(20));
    save("bump-test-stopped");
    // The Global Settings from the Global menu, cancelled: the status bar shows the page's rows again.
    press(main, vk::F8);
    press(main, vk::Down);
    {
        // In place only around Return, the key that opens the dialog; the menu keys before it need
        // no answer.
        const DialogAnswers answers(save, { { "bump-test-global-settings", vk::Escape } });
        press(main, vk::Return);
    }
    save("bump-test-after-global-settings");
    // The sample record as the signal source, chosen over the spectrum: its preview comes over the
    // spectrum, and Tab gives the preview the arrows. The record is shorter than the hits the
    // spectrum averages, so the spectrum stays the one measured above.
    if (std::filesystem::exists(recordRoot / "Sample" / "data")
        && state.openRecordUnit(platform::widePath(recordRoot), L"Sample", true)) {
        // A cast to a reference throws if another page is current, so the page needs no null check
        // below.
        auto& page = dynamic_cast<ScreenModulBumpTest&>(*main.currentPage());
        page.onInputDeviceChanged();
        runEventsUntil([&] { return !state.recordPlayer()->streams().isBusy(); }, std::chrono::seconds(20));
        save("bump-test-spectrum-record");
        if (const CGraphWnd* graphs = page.graphs()) {
            // Limited to ten presses, so the loop ends even if the preview mode is not reached.
            for (int i = 0; i < 10 && graphs->editState().mode != ModeRecordPreview; ++i) {
                press(main, vk::Tab);
            }
            for (int i = 0; i < 40; ++i) {
                press(main, vk::Right);
            }
            save("bump-test-spectrum-record-preview");
        }
        // The units change first and the page is told afterwards, in the same order as when the
        // record was chosen.
        state.useHardwareUnits();
        page.onInputDeviceChanged();
    }

    COrvDlg::registerModulePage(ModuleMorav, [&](const std::wstring&) { return new ScreenModulMorav(driver, table); });
    {
        const DialogAnswers answers(save, { { "fault-source-settings", vk::Left } });
        main.OpenModule(ModuleMorav, {});
        runEventsFor(std::chrono::milliseconds(200));
    }
    save("fault-source-idle");
    {
        // Kept through the whole wait, because the speed selection may come up either during the
        // key press or later, while events run.
        const DialogAnswers answers(save, { { "fault-source-speed-selection", vk::Return } });
        auto* page = static_cast<ScreenModulMorav*>(main.currentPage());
        press(main, vk::Return);
        // The verdict is read only after the window is known to exist. The wait ends when the
        // speed detection is over and a verdict text is there, or after 30 seconds.
        runEventsUntil([&] { return !page->speedDetectionPending() && page->window() != nullptr
                                 && !page->window()->verdictText().empty(); },
            std::chrono::seconds(30));
    }
    save("fault-source-verdict");
    // The measurement may have ended by itself, so Escape is sent only while it still runs.
    if (main.currentPage()->isMeasuring()) {
        press(main, vk::Escape);
    }
    runEventsUntil([&] { return !main.currentPage()->isMeasuring(); }, std::chrono::seconds(20));

    COrvDlg::registerModulePage(ModuleLubri, [&](const std::wstring&) { return new ScreenModulLubri(driver, table); });
    {
        const DialogAnswers answers(save, { { "lubrication-settings", vk::Left } });
        main.OpenModule(ModuleLubri, {});
        runEventsFor(std::chrono::milliseconds(200));
    }
    save("lubrication-idle");
    press(main, vk::Return);
    runSignalFor(std::chrono::milliseconds(2000));
    save("lubrication-measuring");
    press(main, vk::Escape);
    runEventsUntil([&] { return !main.currentPage()->isMeasuring(); }, std::chrono::seconds(20));

    COrvDlg::registerModulePage(ModuleStethoscope, [&](const std::wstring&) {
        return new ScreenModulStethoscope(driver, table, audio_test::fakeSinks(speaker), {});
    });
    main.OpenModule(ModuleStethoscope, {});
    runEventsFor(std::chrono::milliseconds(200));
    save("stethoscope-idle");
    press(main, vk::Return);
    runSignalFor(std::chrono::milliseconds(1500));
    save("stethoscope-listening");
    // Return both starts and stops the listening here, where the bump test and the lubrication
    // page are stopped with Escape.
    press(main, vk::Return);
    runEventsUntil([&] { return !main.currentPage()->isMeasuring(); }, std::chrono::seconds(20));

    // The sound goes to the null device, which has no mixer to mute.
    COrvDlg::registerModulePage(ModuleUltrasound, [&](const std::wstring&) {
        return new ScreenModulUltrasound(
            driver, table, audio_test::fakeSinks(speaker), ScreenModulListening::speakerOf("null"));
    });
    main.OpenModule(ModuleUltrasound, {});
    runEventsFor(std::chrono::milliseconds(200));
    save("ultrasound-idle");
    {
        // Up brings the message that the null device cannot be muted; Return closes it, and the
        // next picture shows muting off.
        const DialogAnswers answers(save, { { "ultrasound-cannot-mute", vk::Return } });
        press(main, vk::Up);
    }
    save("ultrasound-mute-off");
    press(main, vk::Return);
    runSignalFor(std::chrono::milliseconds(1500));
    save("ultrasound-listening");
    press(main, vk::Return);
    runEventsUntil([&] { return !main.currentPage()->isMeasuring(); }, std::chrono::seconds(20));

    COrvDlg::registerModulePage(ModuleTests, [&](const std::wstring&) { return new ScreenModulTests(driver, table); });
    main.OpenModule(ModuleTests, {});
    runEventsFor(std::chrono::milliseconds(200));
    save("self-test-icp");
    press(main, vk::F6);
    save("self-test-calibration-ac");
    press(main, vk::F6);
    save("self-test-calibration-dc");

    // Replaces the last page while the driver and the table it was given still exist.
    main.OpenModule(ModuleLauncher, {});
    // Has to name each module registered above, or its factory would keep references to locals
    // that end with this function.
    for (const int module : { ModuleBumpTest, ModuleMorav, ModuleLubri, ModuleStethoscope, ModuleUltrasound, ModuleTests }) {
        COrvDlg::registerModulePage(module, nullptr);
    }
}
