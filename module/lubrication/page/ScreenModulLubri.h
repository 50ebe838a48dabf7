#pragma once

// The lubrication page: measures the high-frequency level of one channel while grease goes into
// a bearing; the first level of a run is the reference, and the window says whether to go on.

#include <QPointer>

#include <memory>
#include <string>

#include "module/lubrication/page/WndLubri.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class FtdiDriver;
class UsbUnitTable;

class ScreenModulLubri : public ScreenModulDiagnostic {
public:
    ScreenModulLubri();
    ScreenModulLubri(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulLubri() override;

    void onCreated() override;
    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool isMeasuring() const override { return runEngine() != nullptr; }
    bool openMenu3() override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onArrowKey(uint32_t key) override { return previewArrowKey(key); }
    void onSettingsChanged() override;
    void onInputDeviceChanged() override { layoutWindow(); }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    WndLubri* window() const { return window_.data(); }
    const LubriMeasurement* measurement() const { return measurement_.get(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    void destroyWindow();
    void layoutWindow();
    void start();
    // Shows the lines under "Error" and ends the run that could not start.
    void failStart(std::vector<std::wstring>& errors);

    std::unique_ptr<LubriMeasurement> measurement_;
    QPointer<WndLubri> window_;
};
