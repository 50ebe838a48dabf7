#include "module/analyser/page/ScreenModulAnalyser.h"

#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <mutex>

#include "core/buffer/DataBuffer.h"
#include "core/files/DataDiscTransfers.h"
#include "core/files/FileCreation.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/settings/Config.h"
#include "core/settings/GlobalSettings.h"
#include "core/settings/ModuleSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraph.h"
#include "graph/CGraphWnd.h"
#include "online/interface/OnlineInterface.h"
#include "text/format/DateText.h"
#include "text/format/NumberText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/ErrorTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/PageMetrics.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/pages/SensorsMenu.h"
#include "ui/resources/QtDrawing.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

const LocalizedText noText;

void disableGraphKeys()
{
    BtnWindows::instance().setKeyCaptionsVisible(false);
    SoftKeyBar& bar = SoftKeyBar::normal();
    for (int key : { F10Key, TabKey, F2Key, F3Key, RightKey, LeftKey, DownKey, UpKey }) {
        bar.setKeyEnabled(key, false);
    }
}

} // namespace

ScreenModulAnalyser::ScreenModulAnalyser(int moduleId, std::wstring project)
    : mode_(k6200::AnalyserMode::forModule(moduleId))
    , projectList_(*this, ProjectList, mode_)
    , treeList_(*this, TreeList, controller_, mode_, projectList_.folder(),
          { [this] { closeGraphSet(); },
              [this](k6200::MeasurementRecord& record) { return runGraphDialog(record, false, nullptr); } })
    , trendList_(*this, TrendList, controller_, mode_, { [this] { showActualGraphs(); }, [this] { showHistoryGraphs(); } })
    , projectToOpen_(mode_.octave ? std::wstring() : std::move(project))
{
    moduleName = mode_.moduleTitle->str();
    k6200::InstrumentState::instance().clearSensorTexts();
}

ScreenModulAnalyser::~ScreenModulAnalyser()
{
    delete graphs_.data();
    k6200::InstrumentState::instance().clearSensorTexts();
}

void ScreenModulAnalyser::onEnter()
{
    ScreenModul::onEnter();
    setRelativeTrendTime();
    projectList_.setDataFolder(k6200::PathTable::current().dataFolder);
    Log& log = Log::instance();
    log.print(0, L"importing from flash...");
    projectList_.importFromDisc();
    log.print(0, L"imported");
    setFocus();
    if (!projectToOpen_.empty() && openProject(projectToOpen_)) {
        onProjectOpened();
    } else {
        log.print(0, L"creating project list...");
        fillProjectList();
        log.print(0, L"created");
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulAnalyser::onLeave()
{
    closeProject(false);
}

std::wstring ScreenModulAnalyser::title() const
{
    return controller_.hasProject() ? controller_.projectNameText() : std::wstring();
}

void ScreenModulAnalyser::updateSoftKeys()
{
    if (setRunPanelKeys()) {
        return;
    }
    SoftKeyBar& bar = SoftKeyBar::normal();
    if (isMeasuring()) {
        triggerKey_ = runEngine()->anyUnitWaitsForTrigger();
        bar.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Trigger, triggerKey_);
        bar.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, true);
        if (graphs_) {
            graphs_->updateSoftKeys();
        } else {
            disableGraphKeys();
        }
        for (int key = F5Key; key <= F9Key; ++key) {
            bar.setKeyEnabled(key, false);
        }
        return;
    }
    const CSelectDialog* open = subList() != nullptr ? subList() : list();
    if (open != nullptr && open->id() == TrendList) {
        bar.setKey(F5Key, KeyPictureId::None, &MenuTexts.Trend, true);
    } else if (open != nullptr) {
        bar.setKey(F5Key, KeyPictureId::None, open->id() == ProjectList ? mode_.itemWord : &MenuTexts.Set, true);
    } else {
        bar.setKey(F5Key, KeyPictureId::None, &MenuTexts.Set, graphs_ != nullptr);
    }
    bar.setKey(F7Key, KeyPictureId::None, &MenuTexts.Meas, graphs_ != nullptr && open == nullptr);
    bar.setKey(F6Key, KeyPictureId::None, &MenuTexts.Sensors, true);
    bar.setKey(F8Key, KeyPictureId::None, &MenuTexts.Global, true);
    bar.setKey(F9Key, KeyPictureId::None, controller_.hasProject() ? &MenuTexts.CloseProject : &MenuTexts.MainScreen, true);
    if (menu() != nullptr) {
        setMenuSoftKeys();
    } else if (open != nullptr) {
        setListSoftKeys();
    } else if (graphs_) {
        if (canStartNext()) {
            bar.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.StartNext, true);
        } else {
            bar.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start,
                graphs_->selectedGraph() != nullptr && !inHistoryView());
        }
        const LocalizedText* esc = inHistoryView() ? &ButtonsTexts.ViewActual
            : controller_.isStructured()        ? &ButtonsTexts.Back
                                                : &MenuTexts.CloseProject;
        bar.setKey(EscKey, KeyPictureId::Stop, esc, true);
        graphs_->updateSoftKeys();
    } else {
        disableGraphKeys();
        bar.setKey(EnterKey, KeyPictureId::Start, &noText, false);
        bar.setKey(EscKey, KeyPictureId::Stop, &noText, false);
    }
}

void ScreenModulAnalyser::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr || isMeasuring()) {
        return;
    }
    // The graph page's number goes with the graphs.
    if (!graphs_) {
        bar->setRowText({}, 0, CMyStatusBar::Right);
    }
    const int listRow = showListTitle();
    if (listRow != 0) {
        std::wstring text;
        if (controller_.hasProject()) {
            text = controller_.isStructured() ? controller_.pathText() : controller_.projectNameText();
        }
        bar->setRowTextFitted(text, 0, CMyStatusBar::Left);
    }
    if (listRow != 1) {
        std::wstring text;
        if (inHistoryView()) {
            FILETIME first {};
            FILETIME last {};
            controller_.trendTimeRange(first, last);
            const std::wstring when = fileTimeGreater(first, last) ? ErrorTexts.NoData.str() : fileTimeText(first);
            text = printfText(std::wstring_view(L"%s - %s"), AnalyzerTexts.TrendHistory.str(), when);
        } else if (inActualView()) {
            text = AnalyzerTexts.Actual.str();
        }
        bar->setRowText(text, 1, CMyStatusBar::Left);
    }
    const bool treeOpen = list() != nullptr && list()->id() == TreeList;
    if (inActualView() || treeOpen) {
        const double speed = controller_.speed();
        std::wstring text;
        if (speed > 0) {
            text = printfText(std::wstring_view(L"%s: %s %s"), CommonTexts.Speed.str(),
                speedText(speed, 3, true), k6200::speedUnitName());
        }
        bar->setRowText(text, 1, CMyStatusBar::Right);
    }
}

bool ScreenModulAnalyser::goBack()
{
    if (isMeasuring()) {
        return true;
    }
    if (controller_.hasProject()) {
        closeProjectToList();
        return true;
    }
    return ScreenModul::goBack();
}

bool ScreenModulAnalyser::onArrowKey(uint32_t key)
{
    if (!graphs_) {
        return false;
    }
    const int repeats = arrowRepeatCount();
    switch (key) {
    case vk::Left:
        graphs_->cursorLeft(repeats);
        break;
    case vk::Right:
        graphs_->cursorRight(repeats);
        break;
    case vk::Up:
        graphs_->onUp(repeats);
        break;
    default:
        graphs_->onDown(repeats);
        break;
    }
    return true;
}

bool ScreenModulAnalyser::onEscKey()
{
    if (isMeasuring()) {
        stopMeasurement();
        return true;
    }
    if (!controller_.hasProject()) {
        return false;
    }
    if (inHistoryView()) {
        showActualGraphs();
        return true;
    }
    if (graphs_ && controller_.isStructured()) {
        const uint32_t select = controller_.currentNode() != nullptr
                && controller_.currentNode()->kind() == k6200::NodeMeasPlace
            ? selectedNodeId()
            : (controller_.setNode() != nullptr ? controller_.setNode()->id : 0);
        closeGraphSet();
        controller_.closeSet();
        treeList_.fill();
        treeList_.select(select);
        return true;
    }
    closeProjectToList();
    return true;
}

bool ScreenModulAnalyser::onTabKey()
{
    if (graphs_) {
        graphs_->onModeKey();
    }
    return true;
}

bool ScreenModulAnalyser::onF2Key()
{
    if (graphs_) {
        graphs_->toggleMaximised();
    }
    return true;
}

bool ScreenModulAnalyser::onF3Key()
{
    return !graphs_ || graphs_->showProperties();
}

bool ScreenModulAnalyser::onF10Key()
{
    return graphs_ && graphs_->onSubModeKey();
}

void ScreenModulAnalyser::onChannelSettingsChanged()
{
    if (graphs_) {
        graphs_->reloadAll();
    }
}

void ScreenModulAnalyser::onInputDeviceChanged()
{
    if (graphs_) {
        graphs_->onSignalSourceChanged();
    }
}

void ScreenModulAnalyser::onSettingsChanged()
{
    setRelativeTrendTime();
    if (graphs_) {
        graphs_->reloadAll();
        if (CGraph* graph = graphs_->selectedGraph()) {
            graph->syncLinked();
        }
        graphs_->update();
    }
    trendList_.refresh();
}

void ScreenModulAnalyser::onSpecSettingsChanged()
{
    if (graphs_) {
        graphs_->applySpecSettings();
        graphs_->reloadAll();
    }
}

void ScreenModulAnalyser::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    if (graphs_) {
        graphs_->setGeometry(toQRect(PageMetrics::current().workArea));
    }
}

// ---- graphs

void ScreenModulAnalyser::setRelativeTrendTime()
{
    trendState().relativeTime = mode_.relativeTrendTime(ModuleSettings::live().runup.trendAxe);
}

bool ScreenModulAnalyser::checkSetLoaded()
{
    if (controller_.set() == nullptr) {
        showMessage(MessagesTexts.MeasNotLoaded);
        return false;
    }
    return true;
}

CGraphWnd& ScreenModulAnalyser::graphContainer()
{
    if (!graphs_) {
        auto* container = new CGraphWnd(this, statusBar(), &controller_);
        container->setClassHeights(PageMetrics::current().graphHeights);
        container->setGeometry(toQRect(PageMetrics::current().workArea));
        container->show();
        graphs_ = container;
    }
    return *graphs_;
}

bool ScreenModulAnalyser::showActualGraphs(bool* sensorsShown)
{
    if (!checkSetLoaded()) {
        return false;
    }
    const uint32_t selected = selectedNodeId();
    const bool maximised = graphs_ && graphs_->isMaximised();
    CGraphWnd& container = graphContainer();
    container.clear();
    controller_.closeTrendSet();
    container.buildLive(selected, maximised);
    container.updateMode();
    if (!routeCheckDone_) {
        const bool shown = checkRouteSettings();
        if (sensorsShown != nullptr) {
            *sensorsShown = shown;
        }
    }
    return true;
}

bool ScreenModulAnalyser::checkRouteSettings()
{
    routeCheckDone_ = true;
    const k6200::TreeNode* place = controller_.setNode();
    const k6200::MeasurementSet* stored = place != nullptr ? place->content.measurementSet() : nullptr;
    const GlobalSettings& settings = GlobalSettings::live();
    if (stored == nullptr || !(AnalyserTreeList::isQtxItem(*place) ? settings.checkRouteSettings : settings.checkOffRouteSettings)) {
        return false;
    }
    k6200::AnalyzerSet::ChannelFlags ac {};
    k6200::AnalyzerSet::ChannelFlags dc {};
    k6200::AnalyzerSet::ChannelFlags acPairs {};
    k6200::AnalyzerSet::ChannelFlags dcPairs {};
    if (!controller_.usedChannels(ac, dc, acPairs, dcPairs)) {
        return false;
    }
    for (size_t p = 0; p < ac.size(); ++p) {
        ac[p] |= acPairs[p];
        dc[p] |= dcPairs[p];
    }
    bool shown = false;
    adoptRecordSensors(*this, *stored, ac, dc, shown);
    return shown;
}

void ScreenModulAnalyser::showHistoryGraphs()
{
    if (controller_.trendBuffers() == nullptr) {
        return;
    }
    CGraphWnd& container = graphContainer();
    container.rebuildTrend();
    container.updateMode();
}

void ScreenModulAnalyser::deleteGraphs()
{
    delete graphs_.data();
    trendState().mode = 0;
}

void ScreenModulAnalyser::closeGraphSet()
{
    if (mode_.asksToSave()) {
        askSaveData();
    }
    deleteGraphs();
}

uint32_t ScreenModulAnalyser::selectedNodeId() const
{
    const CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr;
    return graph != nullptr ? static_cast<uint32_t>(graph->nodeNumber()) : 0;
}

k6200::DataBuffer* ScreenModulAnalyser::selectedBuffer() const
{
    const CGraph* graph = graphs_ ? graphs_->selectedGraph() : nullptr;
    return graph != nullptr ? graph->dataBuffer() : nullptr;
}

void ScreenModulAnalyser::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != runTimer_ && event->timerId() != runTimerId()) {
        ScreenModul::timerEvent(event);
        return;
    }
    if (speedDetectionMode_ == 0) {
        rollContinuousSaving();
    }
    if (graphs_) {
        graphs_->refresh();
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested() && runEngine() != nullptr) {
            runEngine()->stopDevices(false);
        }
    }
    refreshCountDown();
    if (runEngine() != nullptr && runEngine()->anyUnitWaitsForTrigger() != triggerKey_) {
        updateSoftKeys();
    }
    if (runEngine() != nullptr && !runEngine()->isRunning()) {
        onMeasurementFinished();
    }
}
