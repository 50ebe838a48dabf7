/*
 * Runs the page on which a mesh is shown, a direction on it is picked and measured, and the stored
 * deflections are animated. Opening a project builds the mesh view, the graphs and the binder,
 * which ties the selected direction to the measured data; closing stores the settings and takes
 * them down again, graphs before binder because they use its buffer. Key handlers first ask
 * whether a run is on or the graphs are active and otherwise act on the mesh. Soft keys and status
 * bar are derived from that same state.
 */
#include "module/wex/page/ScreenModulWEX.h"

#include <exception>

#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/units/DisplayUnits.h"
#include "core/units/UnitConversion.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/CGraphWnd.h"
#include "module/wex/model/ProjectFiles.h"
#include "module/wex/model/WexException.h"
#include "module/wex/model/WexPageModes.h"
#include "text/format/FixedNumberText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/NumberText.h"
#include "text/format/UnitText.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/WEXTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/dialogs/ProcessorsDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ColourScheme.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/WindowBases.h"

using namespace softkeys;

namespace {

constexpr wchar_t moduleFolder[] = L"Orvwex";
constexpr int panelFrame = 3;
// Up multiplies the scale by this and Down by its inverse, so one press undoes the other: 1.5 * (1
// / 1.5) = 1.
constexpr double zoomIn = 1.5;
constexpr double shiftStep = 10;
constexpr double rotateStep = 0.1;
constexpr int directionDigits = 6;
// 180 / pi, because phases are stored in radians and shown in degrees: 1.5708 becomes 90.
constexpr double radiansToDegrees = 57.29577951308232;
// The key bar is given the address of a caption, so the empty one lives at namespace scope and not
// inside a function that returns.
const LocalizedText noText;

// Given to the project manager as its way to run a job. The job is passed by reference and has to
// outlive the modal dialog.
void runCopyJob(const std::wstring& title, Processor& job)
{
    ProcessorsDlg dialog;
    dialog.setJob(title, job);
    dialog.runModal();
}

} // namespace

ScreenModulWEX::ScreenModulWEX(std::wstring startProject)
    : ScreenModulProject(std::move(startProject))
    , projects_(screenDataDisc(), runCopyJob)
{
    projects_.rootFolder = k6200::pathJoin(k6200::PathTable::current().dataFolder, moduleFolder);
    projects_.moduleFolder = moduleFolder;
    // This and the next line hand over pointers to strings held by the text sections, not copies.
    projects_.listTitle = &MenuProjectTexts.ProjectList.str();
    projects_.menuCaption = &MenuTexts.Project.str();
    useManager(projects_);
}

ScreenModulWEX::~ScreenModulWEX()
{
    // The run and the graphs use the binder's buffer: both go before it.
    if (MeasEngine* engine = runEngine()) {
        engine->stopAndFreeAll();
    }
    clearRunObjects();
    deleteGraphs();
    deleteMeshView();
}

// Runs the work and turns any exception into a message and a false result. What the work did
// before it threw is not undone; a caller that needs that, such as openProject, cleans up when it
// gets false.
bool ScreenModulWEX::guarded(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (...) {
        reportError();
        return false;
    }
}

// Must be called from inside a catch block: it rethrows the current exception to find out its
// type, and a bare throw with none in flight ends the program. A wex exception keeps its own code,
// the others get Unknown. An exception of unknown type leaves the message empty, and its detail
// goes to the log alone.
void ScreenModulWEX::reportError()
{
    std::wstring codeText;
    std::wstring message;
    std::wstring detail;
    try {
        throw;
    } catch (const wex::Exception& e) {
        writeInterfaceErrorText(e.code(), codeText);
        message = std::wstring(e.text().begin(), e.text().end());
        detail = printfText(std::wstring_view(L"code: %ddetail: %s file: %s line: %d"), e.code(), message,
            std::wstring(e.sourceName().begin(), e.sourceName().end()), e.line());
    } catch (const std::exception& e) {
        writeInterfaceErrorText(InterfaceError::Unknown, codeText);
        const std::string what = e.what();
        message = std::wstring(what.begin(), what.end());
        detail = message;
    } catch (...) {
        writeInterfaceErrorText(InterfaceError::Unknown, codeText);
        detail = L"unknown exception";
    }
    Log::instance().print(0, L"WEX ERROR: %s", detail);
    showMessage(codeText, message);
}

// The area below the status bar over the full width, or the whole page when there is no bar.
QRect ScreenModulWEX::viewArea() const
{
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    return QRect(0, top, width(), height() - top);
}

// The steps build on each other: the mesh view needs the folder of the open project, and the
// binding needs the view's selection. If one throws, what was built so far is removed in the same
// order as in closeProject, but nothing is stored.
bool ScreenModulWEX::openProject(const std::wstring& name)
{
    BusyNotice notice(MessagesTexts.Loading);
    phaseShift180_ = false;
    const bool opened = guarded([&] {
        project_.open(projects_.projectPath(name));
        definitionDirty_ = true;
        createMeshView();
        createGraphs();
        bindDirection();
    });
    if (!opened) {
        deleteGraphs();
        binder_.reset();
        BtnWindows::instance().setKeyCaptionsVisible(false);
        deleteMeshView();
        project_.close();
    }
    return opened;
}

void ScreenModulWEX::onProjectOpened()
{
    arrowMode_ = wexmodes::Point;
    setLayout(MeshOnly);
    // A project made from an imported mesh holds only the mesh until it is first opened.
    if (!k6200::isExistingFile(wex::treeFilePath(project_.folder()))) {
        guarded([&] { project_.create(project_.folder()); });
        editSettings();
    }
    // Comes after the settings dialog, so that the view gets the reference direction and marks as
    // they stand once it is closed.
    applyProjectState();
    updateSoftKeys();
    updateStatusBar();
}

// Storing comes first because it reads the view and writes to the project, which are both gone
// further down. A failure to store is reported and the closing goes on.
void ScreenModulWEX::closeProject()
{
    guarded([&] { storeViewSettings(); });
    storeBinderWindows();
    deleteGraphs();
    binder_.reset();
    BtnWindows::instance().setKeyCaptionsVisible(false);
    deleteMeshView();
    project_.close();
}

void ScreenModulWEX::createMeshView()
{
    deleteMeshView();
    auto* panel = new CWndFramed(this, viewArea());
    panel->setFrameWidth(panelFrame);
    panel->setFrameColor(GuiResources::instance().scheme().graph[ColourScheme::GraphNotSelected]);
    panel->show();
    panel_ = panel;
    view_ = new WexWindow(panel, panel->innerRect());
    // The mesh comes before the fit, which measures its vertices, and before the selection, which
    // is refused for a direction the mesh lacks. In that case the view keeps its own choice.
    view_->setMesh(wex::meshFilePath(project_.folder()));
    view_->fitToWindow();
    view_->setShowNumbers(true);
    selectDirection(project_.viewSettings().currentDirection);
}

void ScreenModulWEX::deleteMeshView()
{
    // The view is a child of the panel, and a Qt parent deletes its children, so the child goes
    // first. Deleting null does nothing, which allows the call when no view exists.
    delete view_.data();
    delete panel_.data();
}

void ScreenModulWEX::applyProjectState()
{
    if (!view_) {
        return;
    }
    // Guarded one by one, so that a failure to read the reference or the measured directions is
    // reported without skipping the remaining steps.
    guarded([&] { view_->setReference(project_.referenceDirection()); });
    guarded([&] { view_->setMeasured(project_.measuredDirections()); });
    guarded([&] {
        view_->setHideMeasured(project_.viewSettings().hideMeasured != 0);
        view_->setBlinkUnmeasured(project_.viewSettings().blinkUnmeasured != 0);
    });
}

void ScreenModulWEX::storeViewSettings()
{
    if (!view_) {
        return;
    }
    // Starts from the project's present settings so that the fields the view does not hold, such
    // as the animation frequency, are kept.
    WexViewSettings settings = project_.viewSettings();
    settings.currentDirection = view_->selectedDirection();
    settings.hideMeasured = view_->hideMeasured() ? 1 : 0;
    settings.blinkUnmeasured = view_->blinkUnmeasured() ? 1 : 0;
    project_.setViewSettings(settings);
}

void ScreenModulWEX::selectDirection(int number)
{
    // A refused number changes neither the view nor the direction stored in the project.
    if (view_ && view_->selectDirection(number)) {
        rememberSelection();
    }
}

// Requires a view; the callers check for it. A failed store is reported, but the selection on the
// screen stays.
void ScreenModulWEX::rememberSelection()
{
    guarded([&] { project_.setCurrentDirection(view_->selectedDirection()); });
}

void ScreenModulWEX::startAnimation()
{
    const WexDeflection* deflection = nullptr;
    // The pointer carries the result out of the lambda and is still null if the call threw; the
    // order of the two tests keeps it from being followed then. With no deflections the mesh
    // simply stays still.
    if (!guarded([&] { deflection = &project_.deflectionCache(); }) || deflection->empty()) {
        return;
    }
    view_->setShowNumbers(false);
    view_->setShowDirections(false);
    view_->setDeflection(*deflection);
    view_->startAnimation();
}

// Undoes the two display switches of startAnimation. Directions have to be shown again, because
// the view refuses to select one while they are off.
void ScreenModulWEX::stopAnimation()
{
    view_->stopAnimation();
    view_->setShowNumbers(true);
    view_->setShowDirections(true);
}

bool ScreenModulWEX::onEnterKey()
{
    if (isMeasuring()) {
        closeRunWindows();
        return true;
    }
    if (!view_) {
        return false;
    }
    // After the cursor has moved, Enter confirms the new vertex; it takes another press to start a
    // measurement there.
    if (meshActive() && view_->cursorMoved()) {
        if (view_->selectCursorVertex()) {
            rememberSelection();
            bindDirection();
        }
        return true;
    }
    if (!binder_) {
        return true;
    }
    // The reference direction cannot be measured against itself, so the run stops here with a
    // notice.
    if (project_.referenceDirection() == view_->selectedDirection()) {
        CMsgDlg(WEXTexts.RefDirNtf.str(), answer::StopMeas).runModal();
        return true;
    }
    prepareBinder();
    // If mesh and graphs share the screen they still do so during the run, with the graphs layout
    // of that pair; from any other layout the graphs take the whole page. MeshOnly, for example,
    // becomes GraphsOnly.
    setLayout(layout_ == MeshOverGraphs || layout_ == GraphsUnderMesh ? GraphsUnderMesh : GraphsOnly);
    startMeasurement();
    return true;
}

// What Esc does depends on the state: during a run it stops or shows a notice, on the graphs it
// flips the 180° shift of a fresh result, and on the mesh it closes the project. On the graphs it
// does not close the project, even when there is no fresh result to flip.
bool ScreenModulWEX::onEscKey()
{
    if (isMeasuring()) {
        if (!stopIfRunPanelShown()) {
            showRunNotice(DeviceMsgTexts.MeasNotComplet.str());
        }
        return true;
    }
    if (graphsActive()) {
        if (freshResult()) {
            phaseShift180_ = !phaseShift180_;
        }
        return true;
    }
    closeAndListProjects();
    return true;
}

bool ScreenModulWEX::onTabKey()
{
    // Asked before the run test, so the graphs keep their mode key during a measurement while the
    // mesh does not react.
    if (graphsActive()) {
        graphs_->onModeKey();
        return true;
    }
    if (!view_ || isMeasuring()) {
        return false;
    }
    arrowMode_ = wexmodes::nextArrowMode(arrowMode_, view_->isAnimating());
    return true;
}

bool ScreenModulWEX::onF10Key()
{
    if (graphsActive()) {
        graphs_->onSubModeKey();
        return true;
    }
    if (view_ && !isMeasuring()) {
        view_->fitToWindow();
    }
    return view_ != nullptr;
}

bool ScreenModulWEX::onF2Key()
{
    if (isMeasuring()) {
        return true;
    }
    if (graphsActive()) {
        storeResult();
        return true;
    }
    if (!view_) {
        return false;
    }
    if (view_->isAnimating()) {
        stopAnimation();
    } else {
        startAnimation();
    }
    return true;
}

bool ScreenModulWEX::onF3Key()
{
    if (isMeasuring()) {
        return true;
    }
    if (graphsActive()) {
        if (graphs_->showProperties() && binder_) {
            // Stored only after showProperties returned true, and only with a binder, whose
            // measurement holds the view settings.
            guarded([&] { project_.setGraphViewSettings(binder_->node().content.measurement()->view); });
        }
        return true;
    }
    if (!view_) {
        return false;
    }
    CTextEditDlg editor(WEXTexts.DirectionNumber, L"", directionDigits, {}, true);
    if (editor.runModal() == 1) {
        const double entered = editor.number();
        // A fraction is cut off and anything under 1 becomes 0: 7.9 selects 7, and -3 asks for 0.
        // A direction that cannot be selected leaves the selection as it was.
        selectDirection(entered < 1 ? 0 : static_cast<int>(entered));
        bindDirection();
    }
    return true;
}

// Right has no test of its own: it is whatever is not Up, Down or Left, so the key must be one of
// the four arrows.
bool ScreenModulWEX::onArrowKey(uint32_t key)
{
    const bool up = key == vk::Up;
    const bool down = key == vk::Down;
    const bool left = key == vk::Left;
    if (graphsActive()) {
        graphs_->onArrowKey(key, arrowRepeatCount());
        return true;
    }
    if (!view_ || isMeasuring()) {
        return false;
    }
    switch (arrowMode_) {
    case wexmodes::Point:
        if (up || down) {
            // Moves the cursor alone. The selection, the stored direction and the binding follow
            // when Enter confirms the vertex.
            up ? view_->previousVertex() : view_->nextVertex();
        } else if (!view_->cursorMoved() && (left ? view_->previousDirection() : view_->nextDirection())) {
            rememberSelection();
            bindDirection();
        }
        break;
    case wexmodes::Zoom:
        if (up || down) {
            view_->zoom(up ? zoomIn : 1 / zoomIn);
        }
        break;
    case wexmodes::Move:
        if (up || down) {
            // Window y grows downwards, so Up is the negative step.
            view_->shift(0, up ? -shiftStep : shiftStep);
        } else {
            view_->shift(left ? -shiftStep : shiftStep, 0);
        }
        break;
    case wexmodes::Rotate:
        if (up || down) {
            view_->rotate(0, up ? -rotateStep : rotateStep);
        } else {
            view_->rotate(left ? rotateStep : -rotateStep, 0);
        }
        break;
    case wexmodes::Marks:
        if (up) {
            // Both marks are changed in the view here; storeViewSettings copies them to the
            // project.
            view_->setBlinkUnmeasured(!view_->blinkUnmeasured());
            view_->update();
        } else if (down) {
            view_->setHideMeasured(!view_->hideMeasured());
        }
        break;
    default:
        break;
    }
    return true;
}

// With a project list or without a view the key opens the base class menu. Otherwise it steps
// through the layouts, and the remainder leads from the last one back to 0.
bool ScreenModulWEX::openMenu1()
{
    if (list() != nullptr || !view_) {
        return ScreenModulProject::openMenu1();
    }
    setLayout((layout_ + 1) % LayoutCount);
    return true;
}

bool ScreenModulWEX::openMenu3()
{
    if (!view_ || isMeasuring()) {
        return false;
    }
    const bool animating = view_->isAnimating();
    if (animating) {
        stopAnimation();
    }
    editSettings();
    // The dialog may have changed what is open, so the view is tested again. startAnimation
    // fetches the deflections anew and does not reuse those from before the dialog.
    if (animating && view_ && !view_->isAnimating()) {
        startAnimation();
    }
    return true;
}

// Settings can change while no project is open, hence the tests for graphs and view here and in
// the handlers below.
void ScreenModulWEX::onSettingsChanged()
{
    if (graphs_) {
        graphs_->reloadAll();
    }
    if (view_) {
        view_->update();
    }
}

void ScreenModulWEX::onChannelSettingsChanged()
{
    if (graphs_) {
        graphs_->reloadAll();
    }
}

void ScreenModulWEX::onSpecSettingsChanged()
{
    if (graphs_) {
        graphs_->reloadAll();
    }
}

void ScreenModulWEX::onInputDeviceChanged()
{
    if (graphs_) {
        graphs_->onSignalSourceChanged();
    }
}

// Requires a view. The captions and pictures mirror what onArrowKey does in the same mode, so a
// change to one needs the other changed too.
void ScreenModulWEX::setArrowKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    BtnWindows& captions = BtnWindows::instance();
    captions.setKeyCaptionsVisible(true);
    const bool onDirection = !view_->cursorMoved();
    switch (arrowMode_) {
    case wexmodes::Point:
        keys.setKey(LeftKey, KeyPictureId::Left, &noText, onDirection);
        keys.setKey(RightKey, KeyPictureId::Right, &noText, onDirection);
        // Up and Down step back and forth through the vertices and do not move anything up or
        // down, hence the Left and Right pictures.
        keys.setKey(UpKey, KeyPictureId::Left, &noText, true);
        keys.setKey(DownKey, KeyPictureId::Right, &noText, true);
        captions.setFirstKeyCaption(onDirection ? WEXTexts.Direction.str() : std::wstring());
        captions.setSecondKeyCaption(WEXTexts.Point);
        break;
    case wexmodes::Marks:
        keys.setKey(LeftKey, KeyPictureId::None, &noText, false);
        keys.setKey(RightKey, KeyPictureId::None, &noText, false);
        // The caption names what the next press does, so it reads "off" while the mark is on.
        keys.setKey(UpKey, KeyPictureId::None, view_->blinkUnmeasured() ? &WEXTexts.ButtonBlinkOff : &WEXTexts.ButtonBlinkOn, true);
        keys.setKey(DownKey, KeyPictureId::None, view_->hideMeasured() ? &WEXTexts.ButtonHideOff : &WEXTexts.ButtonHideOn, true);
        captions.setFirstKeyCaption({});
        captions.setSecondKeyCaption({});
        break;
    default: {
        // Zoom works with Up and Down alone; Move and Rotate use all four arrows.
        const bool sideways = arrowMode_ != wexmodes::Zoom;
        keys.setKey(LeftKey, KeyPictureId::Left, &noText, sideways);
        keys.setKey(RightKey, KeyPictureId::Right, &noText, sideways);
        keys.setKey(UpKey, KeyPictureId::Up, &noText, true);
        keys.setKey(DownKey, KeyPictureId::Down, &noText, true);
        const LocalizedText& name = arrowMode_ == wexmodes::Zoom ? WEXTexts.Zoom
            : arrowMode_ == wexmodes::Move                      ? WEXTexts.Move
                                                                : WEXTexts.Rotate;
        captions.setFirstKeyCaption(sideways ? name.str() : std::wstring());
        captions.setSecondKeyCaption(name);
        break;
    }
    }
}

void ScreenModulWEX::setGraphKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    // The graphs set their keys first; the page then sets Enter, Esc and F2 itself, so its
    // settings stand.
    graphs_->updateSoftKeys();
    const bool fresh = freshResult();
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, true);
    keys.setKey(EscKey, KeyPictureId::None, phaseShift180_ ? &WEXTexts.Button180Off : &WEXTexts.Button180On, fresh);
    keys.setKey(F2Key, KeyPictureId::None, phaseShift180_ ? &WEXTexts.ButtonSave180 : &WEXTexts.ButtonSave, fresh);
}

// Goes through the states from the most to the least specific, and the first match returns: run
// panel, running measurement, project menu, no open project, graphs, mesh. Moving a test changes
// which keys win.
void ScreenModulWEX::updateSoftKeys()
{
    if (setRunPanelKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool open = !currentProject().empty() && view_;
    if (isMeasuring()) {
        SoftKeyBar::refreshStandardKeyIcons();
        keys.setKeyEnabled(EnterKey, false);
        keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, true);
        // The graphs stay usable during a run, so their keys are refreshed; without graphs those
        // keys are switched off.
        if (graphs_) {
            graphs_->updateMode();
            graphs_->updateSoftKeys();
        } else {
            BtnWindows::instance().setKeyCaptionsVisible(false);
            for (int key : { F10Key, TabKey, F2Key, F3Key, RightKey, LeftKey, DownKey, UpKey }) {
                keys.setKeyEnabled(key, false);
            }
        }
        keys.setKey(F5Key, KeyPictureId::None, &WEXTexts.ButtonView, true);
        for (int key : { F6Key, F7Key, F8Key, F9Key }) {
            keys.setKeyEnabled(key, false);
        }
        return;
    }
    // The caption follows openMenu1: the project menu while the list is shown, otherwise the
    // switch to the next layout.
    if (setProjectMenuKeys(list() != nullptr ? &MenuTexts.Project : &WEXTexts.ButtonView, list() != nullptr || open,
            WEXTexts.WEXSettings, open, open)) {
        return;
    }
    if (!open) {
        BtnWindows::instance().setKeyCaptionsVisible(false);
        for (int key : { F10Key, TabKey, EscKey, F2Key, F3Key, RightKey, LeftKey, EnterKey, DownKey, UpKey }) {
            keys.setKeyEnabled(key, false);
        }
        return;
    }
    SoftKeyBar::refreshStandardKeyIcons();
    if (graphsActive()) {
        setGraphKeys();
        return;
    }
    keys.setKey(EnterKey, KeyPictureId::Start, view_->cursorMoved() ? &ButtonsTexts.Ok : &ButtonsTexts.Start, true);
    keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, true);
    keys.setKey(F10Key, KeyPictureId::None, &WEXTexts.ButtonFit, true);
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.ArrowSwitch, true);
    keys.setKey(F2Key, KeyPictureId::None,
        view_->isAnimating() ? &WEXTexts.ButtonStopAnimation : &WEXTexts.ButtonStartAnimation, true);
    keys.setKey(F3Key, KeyPictureId::None, &WEXTexts.ButtonEnterDirection, true);
    setArrowKeys();
}

void ScreenModulWEX::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr || isMeasuring()) {
        return;
    }
    const int listRow = showListTitle();
    // The result tells which row the list title occupies: 0 keeps the project name out of row 0,
    // and 1 ends the update before row 1 is written.
    if (listRow != 0) {
        bar->setRowTextFitted(currentProject(), 0, CMyStatusBar::Left);
    }
    if (listRow == 1 || bar->rowCount() < 2) {
        return;
    }
    bar->setRowText(directionValueText(), 1, CMyStatusBar::Left);
    std::wstring marks;
    if (meshActive() && !view_->isAnimating()) {
        if (view_->hideMeasured()) {
            marks = WEXTexts.DirsHidden;
        } else if (view_->blinkUnmeasured()) {
            marks = WEXTexts.DirsBlinking;
        }
    } else if (graphsActive() && phaseShift180_ && freshResult()) {
        marks = WEXTexts.PhaseShift180;
    }
    // Written even when empty, which clears a mark left from an earlier state. If both marks are
    // set, hidden is shown and blinking is not.
    bar->setRowText(marks, 1, CMyStatusBar::Right);
}

// Gives the stored value of the selected direction as one line, or an empty text if there is none.
// A standard exception also yields an empty text, with no message box, because this runs on status
// bar updates.
std::wstring ScreenModulWEX::directionValueText()
{
    if (!view_ || !binder_) {
        return {};
    }
    try {
        const int direction = view_->selectedDirection();
        const WexDeflection& deflection = project_.deflectionCache();
        const auto found = deflection.find(direction);
        if (found == deflection.end() || found->second.empty()) {
            return {};
        }
        // A direction may hold several components; the line shows the first.
        const WexComponent& value = found->second.front();
        const k6200::Unit unit = binder_->commonUnit();
        // Copied to a local because the label function takes its address. The same value converts
        // the amplitude below, so that number and unit label agree.
        const uint32_t detection = binder_->detection();
        const std::wstring unitLabel = unit.type == k6200::UnitNotUnit
            ? std::wstring()
            : unitLabelText(&unit, &detection, nullptr, false, false, false, nullptr);
        return printfText(std::wstring_view(L"%d: A = %s %s, P = %s°, f = %s %s"), direction,
            graphNumberText(value.amplitude * k6200::detectorFactor(0, detection)), unitLabel,
            phaseText(value.phase * radiansToDegrees), frequencyText(value.frequency, 3, false), k6200::frequencyUnitName());
    } catch (const std::exception&) {
        return {};
    }
}
