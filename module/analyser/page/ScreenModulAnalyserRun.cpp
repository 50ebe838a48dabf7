// The analyser page around its run: Enter and the stop request handed to the run, the tree list
// after it, and the route's steps from point to point.

#include <algorithm>

#include "core/log/Log.h"
#include "core/project/TreeNode.h"
#include "core/settings/GlobalSettings.h"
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
        if (!showActualGraphs()) {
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

void ScreenModulAnalyser::showTreeAfterRun(bool step)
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
    if (!graphs_ || current == nullptr || place == nullptr) {
        return;
    }
    const bool atMeasurements = current->kind() == k6200::NodeMeasPlace;
    const uint32_t after = atMeasurements ? selectedNodeId() : place->id;
    const uint32_t placeId = place->id;
    uint32_t next = 0;
    if (!controller_.nextActiveChild(after, next)) {
        closeGraphSet();
        controller_.closeSet();
        const uint32_t former = current->id;
        goUpLevel();
        treeList_.fill();
        treeList_.select(former);
        return;
    }
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
    controller_.closeSet();
    const bool opened = atMeasurements ? openSetAtMeasurement(placeId, next) : openSet(next);
    bool sensorsShown = false;
    if (opened && showActualGraphs(&sensorsShown) && !sensorsShown) {
        run_.start(false);
    }
}

void ScreenModulAnalyser::startFromList()
{
    if (!mode_.route) {
        closeLists();
        showActualGraphs();
        return;
    }
    if (GlobalSettings::live().routeGraphVisibility) {
        closeLists();
        bool sensorsShown = false;
        if (showActualGraphs(&sensorsShown) && !sensorsShown) {
            run_.start(false);
        }
        return;
    }
    if (!routeCheckDone_ && checkRouteSettings()) {
        controller_.closeSet();
        return;
    }
    run_.start(false);
}
