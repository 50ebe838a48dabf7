/*
 * Ties the settings, one view and a run together: the stored channel decides which view is made,
 * Enter starts a run on it, and each layout gives it the area the record preview leaves free. A
 * change of channel deletes the view before another is made. view_ is a QPointer and turns null by
 * itself when the view is deleted, which is what the null tests rely on.
 */
#include "module/common/page/ScreenModulChannelView.h"

#include "device/engine/MeasEngine.h"
#include "module/common/page/ChannelSettingsDialog.h"
#include "text/lang/LocalizedText.h"

ScreenModulChannelView::ScreenModulChannelView(FtdiDriver& driver, const UsbUnitTable& units, const Texts& texts)
    : ScreenModulDiagnostic(driver, units)
    , texts_(texts)
{
}

ScreenModulChannelView::~ScreenModulChannelView() = default;

void ScreenModulChannelView::onEnter()
{
    ScreenModul::onEnter();
    updateSoftKeys();
    updateStatusBar();
}

bool ScreenModulChannelView::openMenu3()
{
    if (!isMeasuring()) {
        openSettings();
    }
    return true;
}

bool ScreenModulChannelView::onEnterKey()
{
    // When this returns true the key press is used up, so the same Enter does not also start a
    // run.
    if (closeRunWindows()) {
        return true;
    }
    if (!view_) {
        return false;
    }
    startRun();
    return true;
}

bool ScreenModulChannelView::onEscKey()
{
    if (!isMeasuring()) {
        return false;
    }
    stopMeasurement();
    return true;
}

void ScreenModulChannelView::onSettingsChanged()
{
    if (view_) {
        view_->refreshAll();
    }
    layoutView();
}

void ScreenModulChannelView::updateSoftKeys()
{
    if (setOverlayKeys()) {
        return;
    }
    setMenuKeys(&texts_.settingsKey, !isMeasuring());
    setStartStopKeys(view_ != nullptr);
}

void ScreenModulChannelView::updateStatusBar() { showChannelStatus(texts_.name, channelSetting()); }

void ScreenModulChannelView::stopMeasurement()
{
    if (MeasEngine* engine = runEngine()) {
        engine->stopDevices(false);
    }
}

void ScreenModulChannelView::resizeEvent(QResizeEvent* event)
{
    ScreenModulDiagnostic::resizeEvent(event);
    layoutView();
}

void ScreenModulChannelView::dropView()
{
    deletePreview();
    delete view_.data();
}

void ScreenModulChannelView::openSettings()
{
    const std::unique_ptr<ChannelSettingsDialog> dialog = makeSettingsDialog(channelSetting());
    const bool saved = runSettingsDialog(texts_.settingsTitle.str(), [&] { return dialog->runParams(); });
    if (saved && dialog->channel() != channelSetting()) {
        channelSetting() = dialog->channel();
        dropView();
    }
    // Reached after a cancelled dialog too, so the first opening from onCreated still ends with a
    // view for the stored channel.
    if (!view_) {
        remakeView();
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulChannelView::remakeView()
{
    delete view_.data();
    view_ = makeView();
    view_->show();
    layoutView();
}

void ScreenModulChannelView::layoutView()
{
    if (!view_) {
        return;
    }
    // layoutPreview does more than measure: it deletes the preview and makes it again, and may
    // refresh the soft keys.
    view_->setGeometry(layoutPreview());
}
