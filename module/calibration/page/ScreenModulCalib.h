#pragma once

// The calibration page: measures one AC input with a set procedure and shows the statistics of the
// measured levels and frequencies. The procedure runs from the keypad, or a calibration station
// drives it over its serial line once connected (F10). Every input gets a neutral sensor while the
// page is open; each run can append a line to a CSV report.

#include <QPointer>

#include <memory>
#include <string>

#include "device/calibration/CalibProcedureConfig.h"
#include "device/calibration/KpResult.h"
#include "module/calibration/page/KpWnd.h"
#include "module/common/model/HardwareSourceLease.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class BusyNotice;
class CommDevFtdi;
class FtdiDriver;
class KpEngine;
class KpThread;
class UsbUnitTable;

class ScreenModulCalib : public ScreenModulDiagnostic {
public:
    enum class Connection { Idle, Connecting, Connected };

    ScreenModulCalib();
    // The measuring units' bridges, and the bridge of the station's line.
    ScreenModulCalib(FtdiDriver& unitDriver, const UsbUnitTable& units, FtdiDriver& stationDriver);
    ~ScreenModulCalib() override;

    void onCreated() override;
    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool isMeasuring() const override;
    // The page measures its own neutral set-up on the hardware: no other source, trigger,
    // spectrum display or profile applies.
    bool signalSourceItemEnabled() const override { return false; }
    bool hasTriggerSettings() const override { return false; }
    bool hasSpecSettings() const override { return false; }
    bool hasProfilesAndNotices() const override { return false; }
    bool openMenu3() override;
    bool onEnterKey() override;
    bool onEscKey() override;
    bool onTabKey() override;
    bool onF10Key() override;
    void onSettingsChanged() override;
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    Connection connection() const { return connection_; }
    const CalibProcedureConfig& procedure() const { return config_; }
    const KpResult& result() const { return result_; }
    KpWnd* display() const { return display_.data(); }
    // The station's line is being served.
    bool stationServed() const { return station_ != nullptr; }
    // The report line of the last run waits for its pause to end.
    bool reportPending() const { return reportTimer_ != 0; }

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    // Writes calib.cfg whole; a failure, which leaves the file as it was, is told to the user.
    void saveSettingsFile();
    void rebuildDisplay();
    void neutralSensors();
    // A run from the keypad starts the measuring loop; after a station connected, the station
    // starts it. The engine made for the station's line is handed over.
    void start(std::unique_ptr<KpEngine> engine);
    void tryConnecting();
    void runTick();
    void dropStation();
    void beginReport();
    void writeReport();
    bool someIcpOn() const;

    // Calibrates the hardware; the source goes back when the page has gone.
    HardwareSourceLease source_;
    FtdiDriver& stationDriver_;
    CalibProcedureConfig config_;
    CommSettings comm_ = CommSettings::pageDefaults();
    KpResult result_;
    std::unique_ptr<KpEngine> engine_;
    // The thread serves the line of the device: the thread goes first.
    std::unique_ptr<CommDevFtdi> line_;
    std::unique_ptr<KpThread> station_;
    QPointer<KpWnd> display_;
    Connection connection_ = Connection::Idle;
    int connectTimer_ = 0;
    int reportTimer_ = 0;
    std::string reportLine_;
    std::unique_ptr<BusyNotice> reportNotice_;
};
