// The analyser page around its run: Enter and the stop request handed to the run, and what the
// run asks of the page.

#include "core/log/Log.h"
#include "device/engine/MeasEngine.h"
#include "module/analyser/page/ScreenModulAnalyser.h"

bool ScreenModulAnalyser::onEnterKey()
{
    using Action = k6200::AnalyserPageState::Action;
    if (closeRunWindows()) {
        return true;
    }
    Action action = state().onKey(k6200::AnalyserPageState::Key::Enter);
    if (action == Action::Trigger) {
        run_.trigger();
        return true;
    }
    if (action == Action::NotHandled) {
        return false;
    }
    if (action == Action::Start && !inActualView()) {
        if (!setView_.showActual()) {
            return true;
        }
        // The actual graphs may offer the next point.
        action = state().onKey(k6200::AnalyserPageState::Key::Enter);
    }
    if (action == Action::StartNext) {
        treeList_.measureNext();
    } else {
        run_.start(false);
    }
    return true;
}

void ScreenModulAnalyser::stopMeasurement()
{
    run_.stop();
}

void ScreenModulAnalyser::onMeasurementFinished()
{
    run_.finish(true);
    Log::instance().print(0, L"Meas stopped");
}

std::unique_ptr<MeasEngine> ScreenModulAnalyser::newRunEngine()
{
    return makeRunEngine();
}

void ScreenModulAnalyser::onRunEnded(bool step)
{
    if (state().view == k6200::AnalyserPageState::View::TreeLevel) {
        treeList_.afterRun(step);
    }
}
