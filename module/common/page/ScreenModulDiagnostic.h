#pragma once

// The base of the diagnostic pages that show one view of one run (bump test, calibration,
// fault-source expert, lubrication, stethoscope, ultrasound): their menu keys and channel status,
// the settings dialog with its title in the status bar, the run tick with the run panel, and the
// preview of a replayed record in a band above the view, to which F3 gives the arrows.

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "ui/pages/ScreenModul.h"

class FtdiDriver;
class LayerWndRecPreview;
class LocalizedText;
class QTimerEvent;
class UsbUnitTable;

class ScreenModulDiagnostic : public ScreenModul {
public:
    ScreenModulDiagnostic(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulDiagnostic() override;

    // Gives the preview the arrows, or takes them back.
    bool onF3Key() override;
    void onChannelSettingsChanged() override;

    LayerWndRecPreview* previewLayer() const;
    bool previewHasKeys() const;

protected:
    FtdiDriver& driver() const { return driver_; }
    const UsbUnitTable& units() const { return units_; }
    std::unique_ptr<MeasEngine> makeRunEngine() override;
    FtdiDriver& unitDriver() const override { return driver_; }

    // The run panel, a popup menu or a list shows its own keys: true when they took the bar.
    bool setOverlayKeys();
    // F5 blank; F6 "Sensors", F8 "Global" and F9 "Main Screen" while idle; F7 the page's settings
    // (blank without).
    void setMenuKeys(const LocalizedText* settings, bool settingsEnabled);
    // Enter "START" while idle and Esc "STOP" while measuring; F10, Tab and F2 blank; F3 and the
    // arrows the preview's. Without a view all of them are blank.
    void setStartStopKeys(bool hasView);
    // F3 "Record" while a preview shows; while it has the arrows, their keys are its own. True then.
    bool setPreviewKeys();
    // Status row 0: the module's name while a list is open, else "AC n" of the channel with the
    // last row's title emptied.
    void showChannelStatus(const LocalizedText& listTitle, int channel);
    // Runs a settings dialog with its title in the second status row; true when it was saved.
    bool runSettingsDialog(std::wstring_view title, const std::function<bool()>& run);

    // The page's own tick while a run goes (the base's run timer watches a speed detection).
    void startTick(int periodMs);
    void stopTick();
    bool isTick(const QTimerEvent* event) const;
    // The run panel goes; true when it reported a problem of the run.
    bool finishRunPanel();
    // The run panel's refresh; its stop request stops the measurement.
    void refreshRunPanel();

    // The page area below the status bar; with a replayed record as the input its top band holds
    // the preview, made anew with the arrows it had. The rest is the view's.
    QRect layoutPreview();
    void deletePreview();
    void refreshPreview();
    // While the preview has the arrows: Left and Right step the play position, Up and Down switch
    // the channel. False when it does not have them.
    bool previewArrowKey(uint32_t key);

private:
    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    QPointer<LayerWndRecPreview> preview_;
    bool previewActive_ = false;
    int tick_ = 0;
};
