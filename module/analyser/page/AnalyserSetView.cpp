/*
 * Owns the container of the open set's graphs and switches it between the live graphs and the
 * history, with state_ recording which of them shows. The container is made when first needed and
 * goes with deleteGraphs. Opening a set first closes the one before: unsaved data may be offered
 * for saving, the graphs are deleted, and then the controller loads the new set. Saving and
 * clearing are the controller's work; here the user is asked, the view brought in line and
 * failures are told.
 */
#include "module/analyser/page/AnalyserSetView.h"

#include <QThread>

#include "core/project/ProjectFolder.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "graph/model/TrendWindow.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyserPageState.h"
#include "module/analyser/model/AnalyzerController.h"
#include "module/analyser/page/AnalyserTreeList.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/PageMetrics.h"
#include "ui/pages/Screen.h"
#include "ui/pages/SensorsMenu.h"
#include "ui/resources/QtDrawing.h"

AnalyserSetView::AnalyserSetView(Screen& page, k6200::AnalyzerController& controller, const k6200::AnalyserMode& mode,
    const std::wstring& projectFolder, k6200::AnalyserPageState& state)
    : page_(page)
    , controller_(controller)
    , mode_(mode)
    , projectFolder_(projectFolder)
    , state_(state)
{
}

AnalyserSetView::~AnalyserSetView()
{
    delete graphs_.data();
}

bool AnalyserSetView::inActualView() const
{
    return state_.graphView == k6200::AnalyserPageState::View::Set;
}

bool AnalyserSetView::inHistoryView() const
{
    return state_.graphView == k6200::AnalyserPageState::View::History;
}

bool AnalyserSetView::checkSetLoaded() const
{
    // The message is given here, so callers simply return on false.
    if (controller_.set() == nullptr) {
        showMessage(MessagesTexts.MeasNotLoaded);
        return false;
    }
    return true;
}

bool AnalyserSetView::openSet(uint32_t id)
{
    // The flag is reset so that the new set gets its own settings check. close() has to come
    // before the controller's call, because it may still save data of the set being replaced.
    routeCheckDone_ = false;
    close();
    return controller_.openSet(id);
}

bool AnalyserSetView::openSetAtMeasurement(uint32_t setId, uint32_t measurementId)
{
    routeCheckDone_ = false;
    // As in openSet, the old set is closed while the controller still holds it.
    close();
    return controller_.openSetAtMeasurement(setId, measurementId);
}

CGraphWnd& AnalyserSetView::container()
{
    if (!graphs_) {
        auto* container = new CGraphWnd(&page_, page_.statusBar(), &controller_);
        container->setClassHeights(PageMetrics::current().graphHeights);
        container->setGeometry(toQRect(PageMetrics::current().workArea));
        container->show();
        graphs_ = container;
    }
    return *graphs_;
}

bool AnalyserSetView::showActual(bool* sensorsShown)
{
    if (!checkSetLoaded()) {
        return false;
    }
    // The selection and the maximised state are read before clear() removes the graphs, then given
    // to buildLive. An id of 0 stands for no selected graph.
    const uint32_t selected = selectedNodeId();
    const bool maximised = graphs_ && graphs_->isMaximised();
    CGraphWnd& graphs = container();
    graphs.clear();
    // The trend set is closed after the graphs are cleared, so no graph is left showing its data.
    controller_.closeTrendSet();
    graphs.buildLive(selected, maximised);
    state_.showGraphs(k6200::AnalyserPageState::View::Set);
    graphs.updateMode();
    // The check runs even when the caller passes no pointer; sensorsShown just carries the outcome
    // out.
    const bool shown = checkRouteSettingsOnce();
    if (sensorsShown != nullptr) {
        *sensorsShown = shown;
    }
    return true;
}

void AnalyserSetView::showHistory()
{
    // Without trend buffers the present view stays as it is.
    if (controller_.trendBuffers() == nullptr) {
        return;
    }
    CGraphWnd& graphs = container();
    graphs.rebuildTrend();
    state_.showGraphs(k6200::AnalyserPageState::View::History);
    graphs.updateMode();
}

bool AnalyserSetView::checkRouteSettingsOnce()
{
    // checkRouteSettings sets the flag itself, so further calls return false until another set is
    // opened.
    return !routeCheckDone_ && checkRouteSettings();
}

bool AnalyserSetView::checkRouteSettings()
{
    // Marked before the conditions are tested: a set without stored settings, or with the check
    // switched off, is not tried again each time the graphs are shown.
    routeCheckDone_ = true;
    const k6200::TreeNode* place = controller_.setNode();
    const k6200::MeasurementSet* stored = place != nullptr ? place->content.measurementSet() : nullptr;
    const GlobalSettings& settings = GlobalSettings::live();
    // Two settings govern the check, and the origin of the set's item, route or off-route, picks
    // the one that counts.
    if (stored == nullptr
        || !(AnalyserTreeList::isQtxItem(*place) ? settings.checkRouteSettings : settings.checkOffRouteSettings)) {
        return false;
    }
    k6200::AnalyzerSet::ChannelFlags ac {};
    k6200::AnalyzerSet::ChannelFlags dc {};
    k6200::AnalyzerSet::ChannelFlags acPairs {};
    k6200::AnalyzerSet::ChannelFlags dcPairs {};
    if (!controller_.usedChannels(ac, dc, acPairs, dcPairs)) {
        return false;
    }
    // Use through a pair counts like direct use: if ac[1] is unset but acPairs[1] is set, ac[1]
    // ends up set.
    for (size_t p = 0; p < ac.size(); ++p) {
        ac[p] |= acPairs[p];
        dc[p] |= dcPairs[p];
    }
    bool shown = false;
    adoptRecordSensors(page_, *stored, ac, dc, shown);
    return shown;
}

uint32_t AnalyserSetView::selectedNodeId() const
{
    const CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr;
    return graph != nullptr ? static_cast<uint32_t>(graph->nodeNumber()) : 0;
}

void AnalyserSetView::deleteGraphs()
{
    delete graphs_.data();
    // The trend mode and the view state are reset together with the container, or inHistoryView()
    // could go on reporting a view that is gone.
    trendState().mode = 0;
    state_.showGraphs(k6200::AnalyserPageState::View::Nothing);
}

void AnalyserSetView::close()
{
    // The question comes first, while the set's results and view are still there.
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
}

void AnalyserSetView::fitToPage()
{
    if (graphs_) {
        graphs_->setGeometry(toQRect(PageMetrics::current().workArea));
    }
}

void AnalyserSetView::setRelativeTrendTime()
{
    trendState().relativeTime = mode_.relativeTrendTime(ModuleSettings::live().runup.trendAxe);
}

void AnalyserSetView::saveData()
{
    if (!controller_.anySaveRequest()) {
        return;
    }
    bool stored = false;
    {
        // The inner braces take the notice down before the error dialog can open; the pause keeps
        // it up for at least half a second.
        const BusyNotice saving(MessagesTexts.Saving);
        QThread::msleep(500);
        stored = controller_.storeSetResults();
    }
    if (!stored) {
        CMsgDlg(interfaceErrorText(24), answer::OkCancel).runModal();
    }
    // The history shows stored results, so its data files are opened again before the graphs are
    // rebuilt from them.
    if (inHistoryView() && controller_.trendSet() != nullptr) {
        controller_.openTrendDataFiles();
        showHistory();
    }
}

void AnalyserSetView::askSaveData()
{
    // The question appears only when the setting asks for it and something waits to be saved.
    if (GlobalSettings::live().askSaveData && controller_.anySaveRequest() && askYesNo(MessagesTexts.SaveData.str())) {
        saveData();
    }
}

void AnalyserSetView::clearSetData()
{
    if (controller_.set() == nullptr || controller_.isSingleMeasurementSet()) {
        return;
    }
    const std::wstring title = controller_.setTitleText();
    // An empty title ends the action without a question, and nothing is cleared.
    if (title.empty() || !askYesNo(printfText(std::wstring_view(L"%s %s?"), MessagesTexts.Clear.str(), title))) {
        return;
    }
    // Going back to the live graphs closes the trend set before the data behind it are cleared.
    if (inHistoryView()) {
        showActual();
    }
    std::vector<std::wstring> errors;
    // A failed clearing lists its own errors; whether the tree was written is asked only after a
    // successful one.
    if (!controller_.clearSetData(!mode_.continuousSaving(), errors)) {
        showMessageLines(MessagesTexts.CannotClearItem, errors);
    } else if (!controller_.treeWritten()) {
        showMessage(interfaceErrorText(InterfaceError::Write));
    }
}

void AnalyserSetView::clearLastData()
{
    if (!inHistoryView() || !askYesNo(MenuProjectTexts.ClearLastDataQuestion.str())) {
        return;
    }
    const BusyNotice clearing(MessagesTexts.Clearing);
    // The history view implies a container, since showHistory makes it and deleteGraphs resets the
    // view, so graphs_ needs no test here.
    graphs_->clearLastResult();
    controller_.setModified();
}

void AnalyserSetView::editNotices()
{
    std::wstring path;
    std::wstring item;
    // In a structured project the notes belong to the open set's place, so a set must be loaded.
    // Otherwise they belong to the project's first node and no set is needed.
    if (controller_.isStructured()) {
        if (!checkSetLoaded()) {
            return;
        }
        path = k6200::noticesFilePathFor(projectFolder_, controller_.projectNameText(), controller_.setNode()->id);
        item = controller_.pathText();
    } else {
        item = controller_.projectNameText();
        path = k6200::firstNodeNoticesPath(projectFolder_, item);
    }
    bool changed = false;
    page_.editNotices(path, item, changed);
    // Changed notes also cause the project to be saved; the user hears of it only if that fails.
    if (changed && !controller_.saveProject()) {
        showMessage(interfaceErrorText(InterfaceError::Write));
    }
}
