/*
 * Builds two balancing jobs on disk from typed readings, opens them in the balancer page and calls
 * a save callback whenever the page has reached a wanted state. Movement is by key codes sent to
 * the current page, so each picture depends on the state the step before it left behind.
 * saveBalancerScreens has to run before saveBalancerJobScreens, which opens the same jobs by name
 * and writes none itself. Both register the page factory first and open the launcher before they
 * withdraw it.
 */
#include "tools/screens/BalancerScreens.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <thread>

#include "app/COrvDlg.h"
#include "core/balancer/ProjectBalancer.h"
#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/paths/PathTable.h"
#include "core/records/RecordPlayer.h"
#include "core/util/FileTime.h"
#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/BalancerSession.h"
#include "module/balancer/page/BalBasicDialog.h"
#include "module/balancer/page/BalRotorDialog.h"
#include "module/balancer/page/BalUnitsDialog.h"
#include "module/balancer/page/BalancerMeasWnd.h"
#include "module/balancer/page/ScreenModulBalancer.h"
#include "ui/dialogs/MyDialog.h"
#include "ui/model/ModuleTable.h"
#include "platform/FsPath.h"
#include "ui/model/VirtualKeys.h"

namespace {

// A job balanced by typed runs: initial run, trial runs, the first correction run, and the rotor
// data for the quality grade.
void writeJob(const std::wstring& root, const std::wstring& name, int32_t arrangement, uint8_t blades)
{
    k6200::BalancerSettings settings;
    settings.rotorArrangement = arrangement;
    settings.bladeCount = blades;
    settings.rotorMass = 120.0;
    settings.correctionRadius = 250.0;
    settings.qualityGrade = 6.3;
    k6200::createBalancerProject(root, name, settings);
    k6200::BalancerSession session;
    bool convert = false;
    std::vector<std::wstring> messages;
    // Without an open session there is nothing to store runs in, so the job keeps its settings
    // only and the caller is not told.
    if (!session.open(root, name, convert, messages)) {
        return;
    }
    const FILETIME now = fileTimeNow();
    // The plane count sets both the readings per run and the number of trial runs. One plane gives
    // three runs with one reading each; two planes give four runs with two readings each, eight in
    // all.
    const uint32_t planes = session.project().planeCount();
    session.startAtFirstRun();
    session.storeValues(0, now, true, 7.8, 35.0, 2980.0);
    if (planes == 2) {
        session.storeValues(1, now, true, 5.1, 140.0, 2980.0);
    }
    for (uint32_t trial = 0; trial < planes; ++trial) {
        // next() leaves the run just stored, so it comes before the trial mass and the readings of
        // the following run. The trial number serves as the plane index of the mass.
        session.next();
        session.setTrialMassWeight(trial, 25.0);
        // A trial run must read differently from the initial one, since the influence of a mass is
        // worked out from the change of the vibration vector: here 7.8 at 35 degrees becomes 4.2
        // at 100.
        session.storeValues(0, now, true, trial == 0 ? 4.2 : 6.9, trial == 0 ? 100.0 : 20.0, 2985.0);
        if (planes == 2) {
            session.storeValues(1, now, true, trial == 0 ? 4.4 : 2.6, trial == 0 ? 160.0 : 95.0, 2985.0);
        }
    }
    session.next();
    session.storeValues(0, now, true, 1.1, 60.0, 2990.0);
    if (planes == 2) {
        session.storeValues(1, now, true, 0.9, 200.0, 2990.0);
    }
}

void press(COrvDlg& main, uint32_t key)
{
    main.currentPage()->handleKey(key, 0);
    // Several rounds, because handling one event can queue another, such as a repaint, that must
    // be done before a picture is taken.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Saves the first dialog that runs while the action runs, then ends it.
void saveRunningDialog(COrvDlg& main, const char* name, const std::function<void(const char*)>& save,
    const std::function<void()>& action)
{
    // The action is expected to block while its dialog runs an event loop of its own, so the
    // dialog can only be reached from a timer that fires inside that loop. If no dialog appears,
    // the timer ends with this scope and nothing is saved.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : main.findChildren<QWidget*>()) {
            auto* dialog = dynamic_cast<MyDialog*>(widget);
            if (dialog != nullptr && dialog->isRunning() && dialog->isVisible()) {
                // Stopped before saving, so that a timeout arriving during the save cannot take
                // the same dialog twice.
                timer.stop();
                save(name);
                dialog->endIfRunning(2);
                return;
            }
        }
    });
    timer.start(20);
    action();
}

void saveJobPages(COrvDlg& main, const std::wstring& name, const std::string& prefix,
    const std::function<void(const char*)>& save)
{
    main.OpenModule(ModuleBalancer, name);
    auto* page = dynamic_cast<ScreenModulBalancer*>(main.currentPage());
    if (page == nullptr || page->window() == nullptr) {
        return;
    }
    const auto saveAs = [&](const char* what) { save((prefix + what).c_str()); };
    // Also the number of the last trial run, as the initial run counts as 0: with two planes the
    // trials are runs 1 and 2 and the first correction is run 3.
    const auto planes = static_cast<int32_t>(page->session().project().planeCount());
    // The job opens on its last, open run: back to the result of the last trial run, then on to
    // the effect of the first correction.
    while (page->session().currentRun() > planes || page->window()->page() != k6200::ResultPage) {
        // The loop ends only on the result page of a run up to the last trial, so the job must
        // hold the runs that writeJob stores.
        press(main, vk::Up);
    }
    saveAs("-page4-result");
    press(main, vk::Down);
    saveAs("-page3-effect");
    // Further back to the run page of the first trial, run 1. In a one-plane job that is also the
    // last trial.
    while (page->session().currentRun() > 1 || page->window()->page() != k6200::RunPage) {
        press(main, vk::Up);
    }
    saveAs("-page3-trial-run");
    // The entry pages as the keys open them, without the question about the later runs.
    for (const auto& [entry, what] : { std::pair { k6200::InfluencePage, "-page2-influence" },
             std::pair { k6200::ValuesPage, "-page1-values" }, std::pair { k6200::TrialMassPage, "-page0-trial-mass" } }) {
        // The page is set on the window directly, past the key handling, so keyboard mode, soft
        // keys and status bar have to be brought into line by hand.
        page->window()->setPage(entry);
        page->enterKeyboardMode();
        page->updateSoftKeys();
        page->updateStatusBar();
        saveAs(what);
        press(main, vk::Escape);
    }
}

} // namespace

void saveBalancerScreens(COrvDlg& main, const std::function<void(const char*)>& save,
    const std::function<void(MyDialog&, const char*, std::function<void()>)>& saveDialog,
    const std::filesystem::path& recordRoot)
{
    const std::wstring root = k6200::pathJoin(k6200::PathTable::current().dataFolder, L"Orvbalancer");
    k6200::ensureDirectory(root);
    // The names must match those given to saveJobPages here and in saveBalancerJobScreens. The
    // arrangements differ so that one job has one plane and the other two.
    writeJob(root, L"Fan 1", k6200::OverhungRotorOnePlane, 0);
    writeJob(root, L"Blower 2", k6200::InsideRotorTwoPlanes, 6);
    COrvDlg::registerModulePage(ModuleBalancer, [](const std::wstring& project) { return new ScreenModulBalancer(project); });
    main.OpenModule(ModuleBalancer, {});
    save("balancer-project-list");

    saveJobPages(main, L"Fan 1", "balancer-1plane", save);
    saveJobPages(main, L"Blower 2", "balancer-2plane", save);
    // The page still holds Blower 2, the job opened last, so these pictures and dialogs show
    // two-plane data.
    if (auto* page = dynamic_cast<ScreenModulBalancer*>(main.currentPage())) {
        saveRunningDialog(main, "balancer-vectors", save, [page] { page->showVectors(); });
        saveRunningDialog(main, "balancer-total-mass", save, [page] { page->showTotalMass(); });
        const k6200::ProjectBalancer& project = page->session().project();
        BalBasicDialog basic(project.settings(), project.getPlaneTable());
        saveDialog(basic, "balancer-basic-settings", {});
        BalUnitsDialog units(project.settings());
        saveDialog(units, "balancer-units-settings", {});
        BalRotorDialog rotor(project.settings());
        saveDialog(rotor, "balancer-rotor-settings", {});
    }
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    if (!recordRoot.empty() && std::filesystem::exists(recordRoot / "Sample" / "data")) {
        state.createUnits(1, 1);
        if (state.openRecordUnit(platform::widePath(recordRoot), L"Sample", true)) {
            main.OpenModule(ModuleBalancer, L"Fan 1");
            // Waits for the record's streams for at most 200 rounds of 10 ms, about two seconds
            // plus the event handling, then goes on in either case.
            for (int i = 0; i < 200 && state.recordPlayer()->streams().isBusy(); ++i) {
                QApplication::processEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            press(main, vk::F3);
            for (int i = 0; i < 40; ++i) {
                press(main, vk::Right);
            }
            save("balancer-record-preview");
            press(main, vk::F3);
        }
        // Stands outside the inner condition, so the hardware units come back whether or not the
        // record could be opened.
        state.useHardwareUnits();
    }
    main.OpenModule(ModuleLauncher, {});
    COrvDlg::registerModulePage(ModuleBalancer, nullptr);
}

void saveBalancerJobScreens(COrvDlg& main, const std::function<void(const char*)>& save, const std::string& prefix)
{
    // Registered anew, because saveBalancerScreens withdraws the factory when it ends.
    COrvDlg::registerModulePage(ModuleBalancer, [](const std::wstring& project) { return new ScreenModulBalancer(project); });
    saveJobPages(main, L"Fan 1", prefix + "balancer-1plane", save);
    saveJobPages(main, L"Blower 2", prefix + "balancer-2plane", save);
    main.OpenModule(ModuleLauncher, {});
    COrvDlg::registerModulePage(ModuleBalancer, nullptr);
}
