// The analyser page around its run: Enter and the stop request handed to the run, the tree list
// after it, and the route's steps from point to point.

#include <algorithm>

#include "core/log/Log.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraphWnd.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "ui/windows/CSelectDialog.h"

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
        startNext();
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
    if (state().view != k6200::AnalyserPageState::View::TreeLevel) {
        return;
    }
    controller_.closeSet();
    const int index = list()->selectedIndex();
    treeList_.fill();
    if (list() != nullptr && list()->count() > 0) {
        list()->select(std::min(index + (step ? 1 : 0), list()->count() - 1));
    }
}

void ScreenModulAnalyser::startNext()
{
    const k6200::TreeNode* current = controller_.currentNode();
    const k6200::TreeNode* place = controller_.setNode();
    if (graphs() == nullptr || current == nullptr || place == nullptr) {
        return;
    }
    const bool atMeasurements = current->kind() == k6200::NodeMeasPlace;
    const uint32_t after = atMeasurements ? setView_.selectedNodeId() : place->id;
    const uint32_t placeId = place->id;
    uint32_t next = 0;
    if (!controller_.nextActiveChild(after, next)) {
        setView_.close();
        controller_.closeSet();
        const uint32_t former = current->id;
        goUpLevel();
        treeList_.fill();
        treeList_.select(former);
        return;
    }
    setView_.close();
    controller_.closeSet();
    const bool opened = atMeasurements ? setView_.openSetAtMeasurement(placeId, next) : setView_.openSet(next);
    bool sensorsShown = false;
    if (opened && setView_.showActual(&sensorsShown) && !sensorsShown) {
        run_.start(false);
    }
}

void ScreenModulAnalyser::startFromList()
{
    if (!mode_.route) {
        closeLists();
        setView_.showActual();
        return;
    }
    if (GlobalSettings::live().routeGraphVisibility) {
        closeLists();
        bool sensorsShown = false;
        if (setView_.showActual(&sensorsShown) && !sensorsShown) {
            run_.start(false);
        }
        return;
    }
    if (setView_.checkRouteSettingsOnce()) {
        controller_.closeSet();
        return;
    }
    run_.start(false);
}
