/*
 * Supplies what a page with one run and one view needs around them: key captions, status rows, the
 * run tick and a preview band for a replayed record. layoutPreview is the centre of the preview's
 * life: it deletes the old layer, makes a new one when there is a record player and returns the
 * rest of the page for the view. previewActive_ carries the arrow ownership from the old layer to
 * the new one. Key captions depend on that ownership, so the code that changes it calls
 * updateSoftKeys afterwards.
 */
#include "module/common/page/ScreenModulDiagnostic.h"

#include <QTimerEvent>

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/LayerWndRecPreview.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

ScreenModulDiagnostic::ScreenModulDiagnostic(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
{
}

ScreenModulDiagnostic::~ScreenModulDiagnostic() = default;

bool ScreenModulDiagnostic::onF3Key()
{
    if (preview_) {
        preview_->setActive(!preview_->isActive(), true);
        updateSoftKeys();
    }
    return true;
}

void ScreenModulDiagnostic::onChannelSettingsChanged()
{
    if (preview_) {
        preview_->refreshAll();
    }
}

LayerWndRecPreview* ScreenModulDiagnostic::previewLayer() const { return preview_.data(); }

bool ScreenModulDiagnostic::previewHasKeys() const { return preview_ && preview_->isActive(); }

std::unique_ptr<MeasEngine> ScreenModulDiagnostic::makeRunEngine()
{
    return std::make_unique<MeasEngine>(nullptr, driver_, units_);
}

bool ScreenModulDiagnostic::setOverlayKeys()
{
    // The run panel comes first; an open menu or list gets the bar only when the panel did not
    // take it.
    if (setRunPanelKeys()) {
        return true;
    }
    return setOpenMenuOrListKeys();
}

void ScreenModulDiagnostic::setMenuKeys(const LocalizedText* settings, bool settingsEnabled)
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool idle = !isMeasuring();
    keys.setKeyText(F5Key, KeyPictureId::None, L"", false);
    keys.setKey(F6Key, KeyPictureId::None, &MenuTexts.Sensors, idle);
    if (settings != nullptr) {
        keys.setKey(F7Key, KeyPictureId::None, settings, settingsEnabled);
    } else {
        keys.setKeyText(F7Key, KeyPictureId::None, L"", false);
    }
    keys.setKey(F8Key, KeyPictureId::None, &MenuTexts.Global, idle);
    keys.setKey(F9Key, KeyPictureId::None, &MenuTexts.MainScreen, idle);
}

void ScreenModulDiagnostic::setStartStopKeys(bool hasView)
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool measuring = isMeasuring();
    for (int key : { F10Key, TabKey, F2Key, F3Key }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
    if (hasView) {
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, !measuring);
        keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, measuring);
    } else {
        keys.setKeyText(EnterKey, KeyPictureId::None, L"", false);
        keys.setKeyText(EscKey, KeyPictureId::None, L"", false);
    }
    SoftKeyBar::refreshStandardKeyIcons();
    // The arrows are switched off before setPreviewKeys runs, since that call may hand them to the
    // preview; the other way round its keys would be lost.
    for (int key : { RightKey, LeftKey, DownKey, UpKey }) {
        keys.setKeyEnabled(key, false);
    }
    if (hasView) {
        setPreviewKeys();
    }
}

bool ScreenModulDiagnostic::setPreviewKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    // F3 is set before the test below, so it can be pressed to activate a preview that does not
    // have the arrows yet.
    keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, preview_ != nullptr);
    if (!previewHasKeys()) {
        return false;
    }
    for (int key : { RightKey, LeftKey, DownKey, UpKey }) {
        keys.setKeyEnabled(key, false);
    }
    preview_->updateSoftKeys();
    return true;
}

void ScreenModulDiagnostic::showChannelStatus(const LocalizedText& listTitle, int channel)
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    if (openedList() != nullptr) {
        bar->setRowText(listTitle.str(), 0, CMyStatusBar::Left);
        return;
    }
    // Channels count from 0 in the settings and from 1 on the screen, so channel 0 is shown as
    // number 1.
    bar->setRowText(printfText(L"%s %d", MenuSensorsTexts.Ac.str(), channel + 1), 0, CMyStatusBar::Left);
    // The title a menu's dialog wrote there has gone with the dialog.
    if (bar->lastRow() > 0) {
        // The test keeps a bar whose last row is row 0 from losing the channel text just written
        // there.
        bar->setRowText(L"", bar->lastRow(), CMyStatusBar::Left);
    }
}

bool ScreenModulDiagnostic::runSettingsDialog(std::wstring_view title, const std::function<bool()>& run)
{
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(std::wstring(title), 1, CMyStatusBar::Left);
    }
    const bool saved = run();
    // The bar is fetched again because the whole dialog ran in between.
    if (CMyStatusBar* bar = statusBar()) {
        bar->setRowText(L"", 1, CMyStatusBar::Left);
    }
    return saved;
}

void ScreenModulDiagnostic::startTick(int periodMs)
{
    // A tick still running is killed first; overwriting its id would leave a timer that nobody can
    // stop. Zero stands for no timer, which is also what startTimer returns on failure.
    stopTick();
    tick_ = startTimer(periodMs);
}

void ScreenModulDiagnostic::stopTick()
{
    if (tick_ != 0) {
        killTimer(tick_);
        tick_ = 0;
    }
}

bool ScreenModulDiagnostic::isTick(const QTimerEvent* event) const { return tick_ != 0 && event->timerId() == tick_; }

bool ScreenModulDiagnostic::finishRunPanel()
{
    MeasStatusPanel* panel = measStatusPanel();
    if (panel == nullptr) {
        return false;
    }
    // The result is read before the panel is destroyed, as it cannot be asked for afterwards.
    const bool problem = panel->finish();
    destroyMeasStatusPanel();
    return problem;
}

void ScreenModulDiagnostic::refreshRunPanel()
{
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested()) {
            stopMeasurement();
        }
    }
}

QRect ScreenModulDiagnostic::layoutPreview()
{
    // Remembered before deletePreview, which turns preview_ null; the test further down needs to
    // know that a layer went even if no new one came.
    const bool hadPreview = preview_ != nullptr;
    deletePreview();
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    // On a page shorter than the status bar's bottom edge the height becomes 0 instead of
    // negative: height 100 with top 130 gives 0, not -30.
    QRect area(0, top, width(), std::max(0, height() - top));
    if (k6200::RecordPlayer* player = k6200::InstrumentState::instance().recordPlayer()) {
        preview_ = new LayerWndRecPreview;
        // QRect::bottom() is the last row inside the rectangle. A band that starts at 30 and is 40
        // high ends at 69, so the view starts at 71 and row 70 stays free. setTop keeps the lower
        // edge, so the view's area shrinks by the band and the gap.
        preview_->create(player, this, QRect(area.left(), area.top(), area.width(), GuiResources::instance().valueBoxHeight()));
        preview_->setActive(previewActive_, true);
        // One pixel of the page between the two.
        area.setTop(preview_->geometry().bottom() + 2);
    }
    if (hadPreview || preview_) {
        // The layer that went took its key captions along.
        updateSoftKeys();
    }
    return area;
}

void ScreenModulDiagnostic::deletePreview()
{
    if (preview_) {
        // Saved before the layer goes, so that the next layoutPreview, for example after a resize,
        // leaves the arrows where they were. Without a preview the last saved value stays.
        previewActive_ = preview_->isActive();
        delete preview_.data();
    }
}

void ScreenModulDiagnostic::refreshPreview()
{
    if (preview_) {
        preview_->refresh();
    }
}

bool ScreenModulDiagnostic::previewArrowKey(uint32_t key)
{
    if (!previewHasKeys()) {
        return false;
    }
    // A held key moves the position by several steps at once; the channel keys ignore the count
    // and go one channel per call.
    const int repeats = arrowRepeatCount();
    switch (key) {
    case vk::Left:
        preview_->stepBack(repeats);
        break;
    case vk::Right:
        preview_->stepForward(repeats);
        break;
    case vk::Up:
        preview_->previousChannel();
        break;
    case vk::Down:
        preview_->nextChannel();
        break;
    default:
        break;
    }
    updateSoftKeys();
    return true;
}
