/*
 * Hosts the self-test pages and runs one test at a time on the page shown. Enter goes to
 * startTest(), which lets the page read its constants, starts it and then starts a timer; each
 * tick polls the page, and the first tick that finds its run ended calls onMeasurementFinished()
 * to close the run and evaluate it. The timer id doubles as the mark of an open run, and keys and
 * page changes depend on it. The sensor settings are restored on every page change and on leaving.
 */
#include "module/selftest/page/ScreenModulTests.h"

#include <QTimerEvent>

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "device/ftdi/FtdiLibrary.h"
#include "device/usb/SignalSourceHw.h"
#include "device/usb/UsbUnitTable.h"
#include "module/selftest/page/TestScreenCalibAc.h"
#include "module/selftest/page/TestScreenCalibBat.h"
#include "module/selftest/page/TestScreenCalibDc.h"
#include "module/selftest/page/TestScreenIcp.h"
#include "module/selftest/page/TestScreenStrobo.h"
#include "module/selftest/page/TestScreenTmprAndBat.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/TestsTexts.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

namespace {

// A run is polled eight times a second, so its close follows the end of the worker by about one
// tick.
constexpr int selfTestTickMs = 125;

} // namespace

ScreenModulTests::ScreenModulTests()
    : ScreenModulTests(FtdiLibrary::instance(), UsbUnitTable::instance())
{
}

ScreenModulTests::ScreenModulTests(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
{
}

ScreenModulTests::~ScreenModulTests()
{
    // The pages hold a reference to this module, so their runs are stopped while it still exists.
    for (TestScreen* page : pages_) {
        page->stop();
    }
}

void ScreenModulTests::onEnter()
{
    ScreenModul::onEnter();
    // Built at the first entry and kept. The monitoring setting is read only then: six pages with
    // it, three without, and a later change does not alter the list.
    if (pages_.empty()) {
        const bool monitored = GlobalSettings::live().internalMonitoring;
        if (monitored) {
            pages_ = { new TestScreenTmprAndBat(*this), new TestScreenStrobo(*this) };
        }
        pages_.insert(
            pages_.end(), { new TestScreenIcp(*this), new TestScreenCalibAc(*this), new TestScreenCalibDc(*this) });
        if (monitored) {
            pages_.push_back(new TestScreenCalibBat(*this));
        }
        placePages();
    }
    current_ = 0;
    showPage(0);
}

void ScreenModulTests::onLeave()
{
    // Stopped before the restore, which sends channel setups to the units.
    stopMeasurement();
    restoreSensors();
}

std::wstring ScreenModulTests::title() const
{
    return ModulsTexts.Tests;
}

TestScreen* ScreenModulTests::currentPage() const
{
    // Null until the first entry has built the pages, which is why the callers test for it.
    return current_ < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(current_)] : nullptr;
}

bool ScreenModulTests::isMeasuring() const
{
    // A run is open from its start until the timer has closed it, though the page's worker may
    // have ended before: until then its result is not evaluated, so the keys must neither start
    // anew nor move to another page, whose evaluation the close would run instead.
    return timer_ != 0;
}

void ScreenModulTests::updateSoftKeys()
{
    if (setRunPanelKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    TestScreen* page = currentPage();
    if (page == nullptr) {
        return;
    }
    const bool running = isMeasuring();
    keys.setKeyText(softkeys::F5Key, KeyPictureId::None, TestsTexts.Previous, !running && current_ > 0);
    keys.setKeyText(softkeys::F6Key, KeyPictureId::None, TestsTexts.Next, !running && current_ + 1 < pageCount());
    keys.setKeyText(softkeys::F7Key, KeyPictureId::None, L"", false);
    keys.setKeyText(softkeys::F8Key, KeyPictureId::None, L"", false);
    keys.setKeyEnabled(softkeys::F9Key, !running);
    if (setOpenMenuOrListKeys()) {
        return;
    }
    keys.setKey(softkeys::EnterKey, running ? KeyPictureId::MirroredStop : KeyPictureId::Start,
        running ? &ButtonsTexts.Stop : &ButtonsTexts.Start, true);
    // Comes last, so the page can still change keys set above.
    page->updateSoftKeys();
}

void ScreenModulTests::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    const TestScreen* page = currentPage();
    if (bar == nullptr || page == nullptr) {
        return;
    }
    bar->setRowText(
        printfText(std::wstring_view(TestsTexts.PageCounter.str()), current_ + 1, pageCount()), 0, CMyStatusBar::Left);
    bar->setRowText(page->title(), 1, CMyStatusBar::Left);
}

void ScreenModulTests::stopMeasurement()
{
    if (TestScreen* page = currentPage()) {
        page->stop();
    }
}

void ScreenModulTests::onMeasurementFinished()
{
    // A run that still goes is finished by the timer once it has ended, and evaluated only then,
    // once.
    const TestScreen* running = currentPage();
    // Without an open run there is nothing to close, so a second call does nothing and the
    // constants are not evaluated twice.
    if (timer_ == 0 || (running != nullptr && running->isRunning())) {
        return;
    }
    update();
    if (timer_ != 0) {
        killTimer(timer_);
        // Cleared before writeConstants(), so that a timer event or another call arriving in the
        // meantime finds no open run.
        timer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    // A battery that fell during the run is told now; the run's readings stand all the same.
    checkBatteryLow();
    if (TestScreen* page = currentPage()) {
        page->writeConstants();
        page->update();
    }
    // The timer is 0 by now, so Enter shows Start again and the page keys are enabled.
    updateSoftKeys();
    updateStatusBar();
}

bool ScreenModulTests::openMenu1()
{
    if (!isMeasuring()) {
        // At the first page this is -1, which showPage() ignores.
        showPage(current_ - 1);
    }
    return true;
}

bool ScreenModulTests::openMenu2()
{
    if (!isMeasuring()) {
        showPage(current_ + 1);
    }
    return true;
}

bool ScreenModulTests::onArrowKey(uint32_t key)
{
    if (TestScreen* page = currentPage()) {
        page->onArrow(key);
    }
    return true;
}

bool ScreenModulTests::onEnterKey()
{
    // An Enter that closes run windows is used up by that and starts no new test.
    if (closeRunWindows()) {
        return true;
    }
    TestScreen* page = currentPage();
    if (page == nullptr) {
        return true;
    }
    if (isMeasuring()) {
        // Only stops the page. The run stays open until a timer tick finds it ended and evaluates
        // it.
        page->stop();
    } else {
        startTest();
    }
    return true;
}

bool ScreenModulTests::onEscKey()
{
    // Esc reaches the page only when it was not used to stop a run with its panel shown.
    if (!stopIfRunPanelShown()) {
        if (TestScreen* page = currentPage()) {
            page->onKey(softkeys::EscKey);
        }
    }
    return true;
}

bool ScreenModulTests::onF10Key()
{
    if (TestScreen* page = currentPage()) {
        page->onKey(softkeys::F10Key);
    }
    return true;
}

bool ScreenModulTests::onTabKey()
{
    if (TestScreen* page = currentPage()) {
        page->onKey(softkeys::TabKey);
    }
    return true;
}

bool ScreenModulTests::onF2Key()
{
    if (TestScreen* page = currentPage()) {
        page->onKey(softkeys::F2Key);
    }
    return true;
}

bool ScreenModulTests::onF3Key()
{
    if (TestScreen* page = currentPage()) {
        page->onKey(softkeys::F3Key);
    }
    return true;
}

void ScreenModulTests::sendChannelSetupToUnits()
{
    if (!driver_.isLoaded()) {
        return;
    }
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    SignalSourceHw source(driver_, units_);
    for (int32_t index = 0; index < state.unitCount(); ++index) {
        k6200::MeasuringUnit* unit = state.unit(index);
        // Units whose ICP flags did not change are skipped and get no command.
        if (unit != nullptr && unit->icpFlagsChanged()) {
            source.configureUnitChannels(unit);
        }
    }
}

std::unique_ptr<MeasEngine> ScreenModulTests::newEngine()
{
    return makeRunEngine();
}

// Uses the driver and unit table the module was constructed with, so a driver passed in by the
// caller serves the runs too.
std::unique_ptr<MeasEngine> ScreenModulTests::makeRunEngine()
{
    return std::make_unique<MeasEngine>(nullptr, driver_, units_);
}

void ScreenModulTests::timerEvent(QTimerEvent* event)
{
    // Other timers belong to the base class.
    if (event->timerId() != timer_) {
        ScreenModul::timerEvent(event);
        return;
    }
    TestScreen* page = currentPage();
    if (page == nullptr) {
        return;
    }
    // Ticks before asking whether the run has ended, so the page gets one more tick after its
    // worker is done and before its result is evaluated.
    page->tick();
    if (!page->isRunning()) {
        onMeasurementFinished();
        return;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested()) {
            // The panel's stop request does not close the run here; a later tick does, once the
            // page no longer runs.
            stopMeasurement();
        }
    }
}

void ScreenModulTests::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    // After the base class has handled the resize, since the pages are placed below the status
    // bar.
    placePages();
}

void ScreenModulTests::showPage(int index)
{
    if (index < 0 || index >= pageCount()) {
        return;
    }
    // Puts back the stored sensor settings before the new page's onEnter(), so that changes made
    // by the page being left do not carry over.
    restoreSensors();
    if (TestScreen* shown = currentPage()) {
        shown->hide();
    }
    current_ = index;
    TestScreen* page = currentPage();
    page->show();
    page->onEnter();
    // Fills the page once without a run, so a page's tick() must also work while nothing is
    // measured.
    page->tick();
    BtnWindows::instance().setKeyCaptionsVisible(false);
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulTests::startTest()
{
    TestScreen* page = currentPage();
    // A page can refuse here, before anything has been started.
    if (page == nullptr || isMeasuring() || !page->readConstants()) {
        return;
    }
    Log::instance().print(0, L"ScreenModulTests starting meas");
    if (!page->start()) {
        // The page may have opened the panel before its start failed. No timer runs then to close
        // it, so it is closed here.
        if (MeasStatusPanel* panel = measStatusPanel()) {
            panel->finish();
            destroyMeasStatusPanel();
        }
        return;
    }
    if (timer_ == 0) {
        // From here isMeasuring() is true until onMeasurementFinished() clears the timer.
        timer_ = startTimer(selfTestTickMs);
    }
}

void ScreenModulTests::restoreSensors()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // The order matters: the flags are remembered before the settings are read again and forgotten
    // only after the send, which asks each unit whether its flags changed.
    state.rememberIcpFlags();
    Config::instance().readSensors();
    Config::instance().readDcSensors();
    sendChannelSetupToUnits();
    state.forgetIcpFlags();
}

void ScreenModulTests::placePages()
{
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    for (TestScreen* page : pages_) {
        // The height is held at 0 when the window is lower than the bar: a height of 20 under a
        // bar edge at 30 gives 0, not -10.
        page->setGeometry(0, top, width(), std::max(0, height() - top));
    }
}
