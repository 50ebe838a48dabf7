#pragma once

// The fault-source expert page: Enter first finds the machine speed (tacho, a peak of the spectrum
// or the user's entry), then runs the expert measurement on the chosen channel and shows its
// picture, the spectrum and the verdict.

#include <QPointer>

#include <memory>
#include <string>

#include "module/faultexpert/model/MoravExpert.h"
#include "module/faultexpert/page/WndMorav.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class FtdiDriver;
class UsbUnitTable;

class ScreenModulMorav : public ScreenModulDiagnostic {
public:
    ScreenModulMorav();
    ScreenModulMorav(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulMorav() override;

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

    WndMorav* window() const { return window_.data(); }
    const MoravExpert& expert() const { return expert_; }
    bool speedDetectionPending() const { return speedDetectionPending_; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    void createWindow();
    void layoutWindow();
    // Without a known speed the speed detection runs first, and this start goes on when it ends.
    void start(bool speedKnown);
    bool startExpertRun();
    void endFailedStart();

    MoravExpert expert_;
    QPointer<WndMorav> window_;
    bool speedDetectionPending_ = false;
};
