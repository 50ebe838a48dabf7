#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module/analyser/page/AnalyserRunPage.h"

class AnalyserSetView;
class MeasEngine;
class ScreenModul;

namespace k6200 {
class AnalyzerController;
class OnlineInterface;
struct AnalyserMode;
} // namespace k6200

// The measurement run of the analyser page: the start with its checks and the speed it needs, the
// engine with its link to the online result queue, continuous saving while it goes, the stop
// request, and the end with what follows it (the run again after a speed detection, the next
// record of a batch, the route's report of the results).
class AnalyserRun {
public:
    // screen and page: the one page, with the run services every module page shares (engine, timer,
    // count-down, speed detection), and with what the run asks of it as the analyser's page.
    AnalyserRun(ScreenModul& screen, AnalyserRunPage& page, AnalyserSetView& set, k6200::AnalyzerController& controller,
        const k6200::AnalyserMode& mode);
    ~AnalyserRun();

    bool isRunning() const;
    // continuation: a restart the run makes by itself (after a speed detection, for the next record
    // of a batch), without the questions and the speed step.
    void start(bool continuation);
    void trigger();
    void stop();
    // The run's end; step: it went through, or had nothing to run or failed once its engine was
    // open while a result waits to be saved.
    void finish(bool step);
    // The page's timer event; false when the timer is not the run's.
    bool onTimer(int timerId);
    // The soft keys now show TRIGGER enabled or not; the timer sets them again when that changes.
    void setTriggerKeyShown(bool enabled) { triggerKey_ = enabled; }

private:
    // ---- the start, in its order
    // The battery, the signal board, the open set and the stored data question; false: no run.
    bool checkStart(bool continuation);
    // In route mode, a set that holds measured data: false when the user stops there.
    bool askAboutMeasuredData();
    // The speed the run needs, typed in or measured: true when a speed detection now runs in
    // place of the run, whose end starts the run again.
    bool detectSpeedFirst();
    // The trigger modes, the buffers, the text export and the manual values; false: no run.
    bool setUpWork(MeasEngine& engine, bool& allManual);
    // The manual speed and the online link given to the engine, which prepares its devices.
    bool prepareEngine(MeasEngine& engine, std::vector<std::wstring>& errors);
    // The set-up kept, continuous saving armed, the run panel and count-down shown, the engine
    // started with the page's timer.
    bool launch(MeasEngine& engine);

    // ---- the end
    // The run's windows, timer, engine and continuous saving end.
    void closeRun();
    // A speed detection ended: its speed kept; true when the run starts again.
    bool restartAfterDetection();
    // A record of a batch ended: its results saved; true when the next record runs.
    bool runNextRecord();
    // The route's overload and speed notes on the results, which are then saved.
    void reportResults();

    void storeSpeed(double speed, bool found);
    void rollContinuousSaving();

    ScreenModul& screen_;
    AnalyserRunPage& page_;
    AnalyserSetView& set_;
    k6200::AnalyzerController& controller_;
    const k6200::AnalyserMode& mode_;
    // 0 none, 1 for a fault-source expert measurement without a known speed, 2 the machine's speed.
    int speedDetectionMode_ = 0;
    bool triggerKey_ = false;
    // The run's link to the online result queue, when the online settings ask for it.
    std::unique_ptr<k6200::OnlineInterface> onlineLink_;
    // The page's timer of a run, 0 while none runs.
    int runTimer_ = 0;
    static constexpr int runTimerMs = 125;
};
