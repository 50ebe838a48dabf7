#pragma once

#include <QPointer>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/model/SoftKeyBar.h"
#include "ui/pages/Screen.h"
#include "ui/windows/MeasCountDownWnd.h"

class CNotifyWnd;
class FtdiDriver;
class MeasEngine;
struct RunInputs;

namespace k6200 {
class DataBuffer;
class MeasParams;
class PrivateMeasurements;
class TreeNode;
} // namespace k6200

// The base of every module page: the main-screen key, the stop request, Space as pause and continue
// of the page's run, and the switch of the soft keys to the numeric keyboard. A module page implements onLeave, title, updateSoftKeys,
// updateStatusBar, stopMeasurement and onMeasurementFinished; one that overrides onEnter calls
// this one first.
class ScreenModul : public Screen {
public:
    ScreenModul();
    ~ScreenModul() override;

    void onEnter() override;
    // The battery is low: the measurement stops.
    void onStopRequest() override { stopMeasurement(); }
    // Pauses the run, or continues a paused one (only replayed and demo signals pause). Never
    // counts as consumed.
    bool onSpaceKey() override;

    virtual void stopMeasurement() = 0;
    // The devices of a run ended.
    virtual void onMeasurementFinished() = 0;

    // The soft keys become the numeric keyboard (once), and come back on leaving.
    void enterKeyboardMode();
    void leaveKeyboardMode();
    bool isKeyboardMode() const { return keyboardMode_; }

    // Asks for the machine speed in the speed display unit; a negative entry counts as positive.
    // True with the speed in base units; a speed above 100000 is refused and asked again; Cancel
    // leaves 0 and false.
    static bool enterSpeed(double& speed);
    static constexpr double maxSpeed = 100000.0;

    // Measures a spectrum on a channel of the nodes to find the machine speed: starts the run and
    // the page's run timer. This class has no handler for that timer: the page that runs a detection
    // handles runTimerId() in its timerEvent and calls finishSpeedDetection once the run ended. A
    // start that fails shows the reasons (the caller's list, added to) and clears the run objects.
    bool startSpeedDetection(const std::vector<const k6200::TreeNode*>& nodes, std::vector<std::wstring>& reasons);
    // The speed from the tacho, or chosen from the spectrum's peaks or typed in by the user (base
    // units); found is true only for a tacho speed. The run objects go.
    bool finishSpeedDetection(bool& found, double& speed);
    // The spectrum of the detection from the channels of the nodes whose sensor gives it by
    // integrating or as it is: the first velocity channel, else the last displacement channel.
    static bool prepareSpeedDetection(const std::vector<const k6200::TreeNode*>& nodes, k6200::MeasParams& params,
        std::vector<std::wstring>& reasons);
    // The result buffer of the running detection, null without one.
    k6200::DataBuffer* speedDetectionBuffer() const;
    // The page's timer that watches a run (125 ms), 0 while none runs.
    int runTimerId() const { return runTimer_; }

    // What a run started from this page measures with: the program's instrument and settings as
    // they are at the start, and the store trigger and trend clock its result buffers share.
    static RunInputs makeRunInputs();
    // The measuring engine of the page's current run, if any.
    MeasEngine* runEngine() const { return runEngine_.get(); }
    void setRunEngine(std::unique_ptr<MeasEngine> engine);
    // The run engine goes; the soft keys and the status bar show the page without it.
    void clearRunObjects();

    // While the measurement status panel shows its notice or ICP warning, the page shows only the
    // panel's keys: true when it set them.
    bool setRunPanelKeys();
    // The menu keys of a page that opens projects or records: while it measures F5 to F9 are off;
    // otherwise F5 and F7 are the page's own (no F5 text: F5 off), F6 and F8 the sensors and global
    // menus, and F9 closes the open project or goes to the main screen. An open menu or list then
    // sets the other keys: true when one did.
    bool setProjectMenuKeys(const LocalizedText* f5, bool f5Enabled, const LocalizedText& f7, bool f7Enabled, bool projectOpen);
    // "Stop\nMeas" of the panel: stops the measurement when the panel shows its notice or warning.
    bool stopIfRunPanelShown();
    // "Continue" of the panel: closes its notice and warning when it shows one.
    bool closeRunWindows();
    // A notice with the run keys over the running measurement.
    void showRunNotice(std::wstring_view text);

    // The count-down of the run's longest result in the status bar, made anew at a measurement
    // start from the count-down of the engine that runs it, refreshed from the page's timer
    // (nothing without an engine).
    void createCountDown(const MeasEngine& engine);
    void deleteCountDown();
    void refreshCountDown(const MeasEngine* engine);
    MeasCountDownWnd* countDown() const { return countDown_.data(); }

    std::wstring moduleName;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The engine of a run of this page; tests give one on emulated units.
    virtual std::unique_ptr<MeasEngine> makeRunEngine();
    // The driver of the bridges to the page's measuring units.
    virtual FtdiDriver& unitDriver() const;
    // Measuring units are configured but their driver is missing: says so and gives false.
    bool signalBoardReady() const;

private:
    bool runSpeedDetection(const std::vector<const k6200::TreeNode*>& nodes, std::vector<std::wstring>& reasons);
    bool evaluateSpeedDetection(bool& found, double& speed);
    static bool chooseDetectedSpeed(double& speed, const std::vector<double>& candidates, k6200::DataBuffer* spectrum);
    static void showSpeedNotDetected(std::wstring_view reason);

    std::unique_ptr<MeasEngine> runEngine_;
    std::unique_ptr<k6200::PrivateMeasurements> speedMeasurement_;
    QPointer<CNotifyWnd> notice_;
    int runTimer_ = 0;
    QPointer<MeasCountDownWnd> countDown_;
    bool keyboardMode_ = false;
    BtnKeyboardSwitcher keyboardSwitcher_;
};
