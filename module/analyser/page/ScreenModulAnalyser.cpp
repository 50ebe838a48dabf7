/*
 * Drives the analyser page from one state value. The popup callback writes which list or menu is
 * open into state_, and state() adds what the run, the controller and the graphs tell at that
 * moment. Key handlers ask that state what a key means and pass the work to the graphs, the set's
 * view, the tree list or the run, while the soft keys and the status bar are drawn from the same
 * state. Entering opens the project given at construction or falls back to the project list;
 * leaving closes the project without showing the list.
 */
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
#include "ui/model/SoftKeyBar.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

using PageKey = k6200::AnalyserPageState::Key;
using PageAction = k6200::AnalyserPageState::Action;

// A null label means the state names no caption for the key: picture and caption then stay as they
// are and just the enabled flag changes.
void setStateKey(int key, KeyPictureId picture, const k6200::AnalyserPageState::SoftKey& state)
{
    SoftKeyBar& bar = SoftKeyBar::normal();
    if (state.label != nullptr) {
        bar.setKey(key, picture, state.label, state.enabled);
    } else {
        bar.setKeyEnabled(key, state.enabled);
    }
}

// F5 to F9: the menus and the way off the page.
void setMenuKeys(const k6200::AnalyserPageState& state, const k6200::AnalyserMode& mode)
{
    // The key number is computed as F5Key + k, so this order must follow consecutive key numbers:
    // k = 0 sets F5 and k = 4 sets F9.
    const PageKey keys[] = { PageKey::F5, PageKey::F6, PageKey::F7, PageKey::F8, PageKey::F9 };
    for (int k = 0; k < 5; ++k) {
        setStateKey(F5Key + k, KeyPictureId::None, state.softKey(keys[k], mode));
    }
}

// Enter and Esc as the state names them.
void setOwnKeys(const k6200::AnalyserPageState& state, const k6200::AnalyserMode& mode)
{
    setStateKey(EnterKey, KeyPictureId::Start, state.softKey(PageKey::Enter, mode));
    setStateKey(EscKey, KeyPictureId::Stop, state.softKey(PageKey::Esc, mode));
}

// For a page on which no graph takes the keys. Enter and Esc are left out on purpose, since
// setOwnKeys sets them from the state.
void disableGraphKeys()
{
    BtnWindows::instance().setKeyCaptionsVisible(false);
    SoftKeyBar& bar = SoftKeyBar::normal();
    for (int key : { F10Key, TabKey, F2Key, F3Key, RightKey, LeftKey, DownKey, UpKey }) {
        bar.setKeyEnabled(key, false);
    }
}

} // namespace

// Members are built in the order the header declares them, so a part that is handed another part
// must be declared after it. The lambda reaches measurements_, which is built after treeList_, so
// it may run only once the page is constructed. In octave mode the project name is dropped, and
// the page then starts with the project list.
ScreenModulAnalyser::ScreenModulAnalyser(int moduleId, std::wstring project)
    : mode_(k6200::AnalyserMode::forModule(moduleId))
    , projectList_(*this, ProjectList, mode_)
    , setView_(*this, controller_, mode_, projectList_.folder(), state_)
    , run_(*this, *this, setView_, controller_, mode_)
    , treeList_(*this, TreeList, controller_, mode_, projectList_.folder(), setView_, run_,
          [this](k6200::MeasurementRecord& record) { return measurements_.define(record, false, nullptr); })
    , trendList_(*this, TrendList, controller_, mode_, setView_)
    , measurements_(*this, TreeList, BasicKindList, controller_, mode_, treeList_, setView_)
    , projectToOpen_(mode_.octave ? std::wstring() : std::move(project))
{
    moduleName = mode_.moduleTitle->str();
    k6200::InstrumentState::instance().clearSensorTexts();
}

ScreenModulAnalyser::~ScreenModulAnalyser()
{
    // The instrument state is one shared instance, so the sensor texts are cleared on the way in
    // and again here; texts set while the page was open do not outlast it.
    k6200::InstrumentState::instance().clearSensorTexts();
}

void ScreenModulAnalyser::onEnter()
{
    ScreenModul::onEnter();
    setView_.setRelativeTrendTime();
    // Must come before the import and before openProject, which takes its folder from
    // projectList_.
    projectList_.setDataFolder(k6200::PathTable::current().dataFolder);
    Log& log = Log::instance();
    log.print(0, L"importing from flash...");
    projectList_.importFromDisc();
    log.print(0, L"imported");
    setFocus();
    // An empty name skips the attempt. When openProject fails it has already told the user why, so
    // the page just falls back to the list.
    if (projectToOpen_.empty() || !openProject(projectToOpen_)) {
        log.print(0, L"creating project list...");
        // Closes popups, view and project without opening the list, so the list opened next does
        // not start over remains of an earlier project.
        onLeave();
        projectList_.open();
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

// Refreshes the live fields on each call and leaves the view and popup fields as they were last
// set. The result refers to the member itself, so the next call changes it under the holder;
// callers that need one steady answer copy it.
const k6200::AnalyserPageState& ScreenModulAnalyser::state()
{
    // Set first, because the trigger test below relies on it: running means runEngine() is not
    // null, so the short circuit also guards the engine pointer.
    state_.running = isMeasuring();
    state_.projectOpen = controller_.hasProject();
    state_.structured = controller_.isStructured();
    state_.graphSelected = graphs() != nullptr && graphs()->selectedGraph() != nullptr;
    // The buffers are asked only while they matter: not while the units write them.
    state_.triggerWaiting = state_.running && runEngine()->anyUnitWaitsForTrigger();
    state_.nextPointReady
        = !state_.running && mode_.route && GlobalSettings::live().routeStartButton == 1 && controller_.anyNewResult();
    return state_;
}

// Closing resets the entry whatever its kind. An open list of an unlisted kind counts as no view,
// while an open sublist of an unlisted kind counts as Shared: kind 4 gives Trend, 7 gives Kinds, 5
// gives Shared.
void ScreenModulAnalyser::onPopupChanged(Popup popup, int kind, bool open)
{
    using State = k6200::AnalyserPageState;
    switch (popup) {
    case Popup::Menu:
        state_.menuOpen = open;
        break;
    case Popup::List:
        state_.showList(!open         ? State::View::Nothing
                : kind == ProjectList ? State::View::ProjectList
                : kind == TreeList    ? State::View::TreeLevel
                                      : State::View::Nothing);
        break;
    case Popup::SubList:
        state_.subList = !open      ? State::SubList::None
            : kind == TrendList     ? State::SubList::Trend
            : kind == BasicKindList ? State::SubList::Kinds
                                    : State::SubList::Shared;
        break;
    }
}

// The order of the tests is the priority: run panel, running measurement, menu, list, graphs, bare
// page. A menu open during a run therefore does not change the keys of the run.
void ScreenModulAnalyser::updateSoftKeys()
{
    if (setRunPanelKeys()) {
        return;
    }
    // A copy, so that calls below which ask state() again cannot change the answer halfway
    // through.
    const k6200::AnalyserPageState s = state();
    if (s.running) {
        run_.setTriggerKeyShown(s.triggerWaiting);
        setOwnKeys(s, mode_);
        if (graphs()) {
            graphs()->updateSoftKeys();
        } else {
            disableGraphKeys();
        }
        setMenuKeys(s, mode_);
        return;
    }
    setMenuKeys(s, mode_);
    if (s.menuOpen) {
        setMenuSoftKeys();
    } else if (s.listOpen()) {
        setListSoftKeys();
    } else if (s.showsGraphs()) {
        setOwnKeys(s, mode_);
        graphs()->updateSoftKeys();
    } else {
        disableGraphKeys();
        setOwnKeys(s, mode_);
    }
}

void ScreenModulAnalyser::updateStatusBar()
{
    using View = k6200::AnalyserPageState::View;
    CMyStatusBar* bar = statusBar();
    const k6200::AnalyserPageState s = state();
    if (bar == nullptr || s.running) {
        return;
    }
    // The graph page's number goes with the graphs.
    if (!s.showsGraphs()) {
        bar->setRowText({}, 0, CMyStatusBar::Right);
    }
    // The row returned here is left alone below: 0 skips the left text of row 0, 1 skips that of
    // row 1, and another value lets both be written.
    const int listRow = showListTitle();
    if (listRow != 0) {
        std::wstring text;
        if (s.projectOpen) {
            text = s.structured ? controller_.pathText() : controller_.projectNameText();
        }
        bar->setRowTextFitted(text, 0, CMyStatusBar::Left);
    }
    if (listRow != 1) {
        std::wstring text;
        if (s.view == View::History) {
            FILETIME first {};
            FILETIME last {};
            controller_.trendTimeRange(first, last);
            // A range that starts after it ends holds no entries, so the no-data text takes the
            // place of the start time.
            const std::wstring when = fileTimeGreater(first, last) ? ErrorTexts.NoData.str() : fileTimeText(first);
            text = printfText(std::wstring_view(L"%s - %s"), AnalyzerTexts.TrendHistory.str(), when);
        } else if (s.view == View::Set) {
            text = AnalyzerTexts.Actual.str();
        }
        bar->setRowText(text, 1, CMyStatusBar::Left);
    }
    if (s.view == View::Set || s.view == View::TreeLevel) {
        const double speed = controller_.speed();
        std::wstring text;
        // Without a positive speed the text stays empty and is still written, which wipes an
        // earlier reading.
        if (speed > 0) {
            text = printfText(std::wstring_view(L"%s: %s %s"), CommonTexts.Speed.str(),
                speedText(speed, 3, true), k6200::speedUnitName());
        }
        bar->setRowText(text, 1, CMyStatusBar::Right);
    }
}

// Only NotHandled reaches the base class. Other actions count as done, so going back has no effect
// when the state names nothing to close.
bool ScreenModulAnalyser::goBack()
{
    switch (state().onKey(PageKey::F9)) {
    case PageAction::CloseProject:
        closeProject(true);
        return true;
    case PageAction::NotHandled:
        return ScreenModul::goBack();
    default:
        return true;
    }
}

// The graphs are used unchecked here and in the key handlers below, so the state must answer
// Graphs only while a graph window is open.
bool ScreenModulAnalyser::onArrowKey(uint32_t key)
{
    if (state().onKey(PageKey::Arrow) != PageAction::Graphs) {
        return false;
    }
    graphs()->onArrowKey(key, arrowRepeatCount());
    return true;
}

// The state chooses between four meanings of Esc; with another answer the key is reported as not
// handled.
bool ScreenModulAnalyser::onEscKey()
{
    switch (state().onKey(PageKey::Esc)) {
    case PageAction::Stop:
        stopMeasurement();
        return true;
    case PageAction::ViewActual:
        setView_.showActual();
        return true;
    case PageAction::BackToTree:
        treeList_.returnFromSet();
        return true;
    case PageAction::CloseProject:
        closeProject(true);
        return true;
    default:
        return false;
    }
}

// Consumes the key even when no graph can use it; F2 behaves the same way.
bool ScreenModulAnalyser::onTabKey()
{
    if (state().onKey(PageKey::Tab) == PageAction::Graphs) {
        graphs()->onModeKey();
    }
    return true;
}

bool ScreenModulAnalyser::onF2Key()
{
    if (state().onKey(PageKey::F2) == PageAction::Graphs) {
        graphs()->toggleMaximised();
    }
    return true;
}

// Without graphs the key is consumed; with graphs their own answer is returned. F10 differs:
// without graphs it reports false.
bool ScreenModulAnalyser::onF3Key()
{
    return state().onKey(PageKey::F3) != PageAction::Graphs || graphs()->showProperties();
}

bool ScreenModulAnalyser::onF10Key()
{
    return state().onKey(PageKey::F10) == PageAction::Graphs && graphs()->onSubModeKey();
}

void ScreenModulAnalyser::onChannelSettingsChanged()
{
    if (graphs()) {
        graphs()->reloadAll();
    }
}

void ScreenModulAnalyser::onInputDeviceChanged()
{
    if (graphs()) {
        graphs()->onSignalSourceChanged();
    }
}

// The time display of trends is set before the graphs reload. The trend list is refreshed even
// when no set is open.
void ScreenModulAnalyser::onSettingsChanged()
{
    setView_.setRelativeTrendTime();
    if (graphs()) {
        graphs()->reloadAll();
        if (CGraph* graph = graphs()->selectedGraph()) {
            graph->syncLinked();
        }
        graphs()->update();
    }
    trendList_.refresh();
}

void ScreenModulAnalyser::onSpecSettingsChanged()
{
    if (graphs()) {
        graphs()->applySpecSettings();
        graphs()->reloadAll();
    }
}

// The history flag is asked here and again at the choice, so an id is carried out for the view
// that is open at that moment.
void ScreenModulAnalyser::fillMenu3(CDrwListBox& menu)
{
    measurements_.fillMenu(menu, inHistoryView());
}

void ScreenModulAnalyser::onMenu3Choice(int, int32_t id, const std::wstring&)
{
    measurements_.onMenuChoice(id, inHistoryView());
}

void ScreenModulAnalyser::resizeEvent(QResizeEvent* event)
{
    ScreenModul::resizeEvent(event);
    setView_.fitToPage();
}

// The run sees each timer first; ids it does not claim go on to the base class.
void ScreenModulAnalyser::timerEvent(QTimerEvent* event)
{
    if (!run_.onTimer(event->timerId())) {
        ScreenModul::timerEvent(event);
    }
}
