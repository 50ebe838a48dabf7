/*
 * Runs the balancing screen: it opens a project in a session, shows it in a measurement window,
 * and turns keys, menu choices and the engine's progress into calls on both. The session knows the
 * runs and the current one, while the window knows the page, and the page decides what Enter, Esc,
 * Tab and the F keys do. A measurement goes from startMeasurement through a live timer to
 * finishMeasurement, which stores or discards the run. The window comes and goes with projects and
 * settings, so window_ has to be tested before use. Soft keys and status bar are derived from this
 * state and must be refreshed after it changes.
 */
#include "module/balancer/page/ScreenModulBalancer.h"

#include <QBuffer>
#include <QPainter>
#include <QTimerEvent>

#include "core/balancer/PlaneRunVectors.h"
#include "core/convert/BalancerConverter.h"
#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/util/FileTime.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngine.h"
#include "graph/QtGraphCanvas.h"
#include "module/balancer/model/BalReport.h"
#include "module/balancer/model/BalanceResultPainter.h"
#include "module/balancer/model/BalancerMessages.h"
#include "module/balancer/model/BalancerSettingsRules.h"
#include "module/balancer/model/PolarRunDiagram.h"
#include "module/balancer/page/BalBasicDialog.h"
#include "module/balancer/page/BalRotorDialog.h"
#include "module/balancer/page/BalUnitsDialog.h"
#include "module/balancer/page/BalancerMeasWnd.h"
#include "module/balancer/page/BalancerPlaneWnd.h"
#include "module/common/page/NameEntry.h"
#include "text/format/BalancerEnumTexts.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/BalancerErrorTexts.h"
#include "text/sections/BalancerProtocolTexts.h"
#include "text/sections/BalancerTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/DeviceMsgTexts.h"
#include "text/sections/MenuBalancerSettingsTexts.h"
#include "text/sections/MenuBalancerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/SignalSourceTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/DlgImage.h"
#include "ui/dialogs/ScreenPrompts.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"
#include "ui/resources/GuiResources.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

constexpr wchar_t moduleFolder[] = L"Orvbalancer";
constexpr wchar_t protocolFolder[] = L"Orvbalancer_protocol";
// Milliseconds between two live updates during a measurement, which makes 8 a second.
constexpr int liveMs = 125;
constexpr int pictureInsetX = 25;
constexpr int pictureInsetY = 15;
// The arrow keys carry a picture and no caption, but setKey takes the address of a text. An object
// at namespace scope gives an address that stays valid as long as the program runs.
const LocalizedText noText;

} // namespace

ScreenModulBalancer::ScreenModulBalancer(std::wstring startProject)
    : ScreenModulProject(std::move(startProject))
    , projects_(screenDataDisc())
{
    // The manager gets its folder and texts before useManager hands it to the base class.
    projects_.rootFolder = k6200::pathJoin(k6200::PathTable::current().dataFolder, moduleFolder);
    // The address of the text is kept here and not a copy, so the string behind str() has to
    // outlive projects_. The same holds for the menu caption.
    projects_.listTitle = &MenuProjectTexts.ProjectList.str();
    projects_.menuCaption = &MenuTexts.Project.str();
    useManager(projects_);
    moduleName = ModulsTexts.Balancer.str();
    // The user balances on only knowing that the job is not stored.
    session_.onStoreFailure([](int32_t code) { showMessage(MessagesTexts.Error.str(), interfaceErrorText(code)); });
}

ScreenModulBalancer::~ScreenModulBalancer()
{
    // The engine's threads fill the session's buffers: they stop before the buffers go.
    if (runEngine() != nullptr) {
        runEngine()->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    session_.discardMeasurement();
    // Left to Qt, the window would go with the child widgets in the base destructor, after the
    // members of this class. It works on session_, so it is deleted here while the session still
    // exists.
    deleteWindow();
}

void ScreenModulBalancer::onCreated()
{
    const k6200::SensorTacho* tacho = k6200::InstrumentState::instance().speedSensor(0);
    // The comparison is exact: 2.0 and 0.5 both bring the message, and without a speed sensor
    // there is none.
    if (tacho != nullptr && tacho->pulsesPerRotation != 1.0) {
        CMsgDlg box(MessagesTexts.TachoPulsesPerRotationTachoNotAvailable.str(), answer::Ok | answer::Cancel);
        box.runModal();
    }
}

QRect ScreenModulBalancer::windowArea() const
{
    // With a page 480 high and a status bar ending at 60, the area starts at 60 and is 420 high.
    // Without a bar it is the whole page.
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    return QRect(0, top, width(), height() - top);
}

// Returns true only when the session has opened the project. A failure is either a project that
// needs conversion, reported through convert, or an error with messages, of which the first is
// shown.
bool ScreenModulBalancer::openProject(const std::wstring& name)
{
    bool convert = false;
    std::vector<std::wstring> messages;
    if (session_.open(projects_.rootFolder, name, convert, messages)) {
        Log::instance().print(0, L"project \"%s\" opened", name);
        return true;
    }
    if (convert) {
        if (askYesNo(MessagesTexts.Convert.str())) {
            k6200::BalancerConverter converter(projects_.rootFolder, name, nullptr);
            ScreenPrompts().runLongProcess(MessagesTexts.Converting.str(), converter);
        }
        // The answer is false even after a conversion has run, because this call does not try the
        // opening again. The user has to open the converted project anew.
        return false;
    }
    showMessage(MessagesTexts.CannotOpen.str(), messages.empty() ? std::wstring() : messages.front());
    return false;
}

void ScreenModulBalancer::onProjectOpened()
{
    afterOpening();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulBalancer::afterOpening()
{
    // A project without runs gets its settings first, and the window is then created by
    // applySettings. If the dialog is cancelled the project stays open without a window, a state
    // that onEscKey and updateSoftKeys handle.
    if (session_.project().getRunCount() == 0) {
        runBasicSettings();
        return;
    }
    // The run is chosen before the window is built on the session.
    session_.gotoFirstOpenRun();
    createWindow();
}

void ScreenModulBalancer::closeProject()
{
    if (isMeasuring()) {
        // The engine stops before the session drops the buffers it was filling.
        runEngine()->stopAndFreeAll();
        setRunEngine(nullptr);
        session_.discardMeasurement();
    }
    // The window shows the session's project, so it goes before the session is closed.
    deleteWindow();
    leaveKeyboardMode();
    session_.close();
}

// Also serves as a rebuild: a window that exists is deleted first, and the new one works on
// whatever the session holds now.
void ScreenModulBalancer::createWindow()
{
    BusyNotice notice(MessagesTexts.LoadingBitmaps);
    deleteWindow();
    window_ = new BalancerMeasWnd(this, session_, windowArea());
    layout();
}

void ScreenModulBalancer::deleteWindow()
{
    deletePreview();
    // window_ is a QPointer and becomes null by itself when its object is deleted, so the later
    // tests of window_ need no reset here. Deleting a null pointer does nothing.
    delete window_.data();
}

void ScreenModulBalancer::deletePreview()
{
    if (preview_) {
        // The active state is kept across the deletion, so the preview that layout builds next
        // takes it over and the user does not lose the selection made with F3.
        previewActive_ = preview_->isActive();
        delete preview_.data();
    }
}

// Builds the preview anew each time, so it follows the record player that is present now. Without
// a player there is no preview and the window takes the whole area.
void ScreenModulBalancer::layout()
{
    deletePreview();
    if (!window_) {
        return;
    }
    QRect area = windowArea();
    if (k6200::RecordPlayer* player = k6200::InstrumentState::instance().recordPlayer()) {
        preview_ = new LayerWndRecPreview;
        preview_->create(player, this, QRect(area.left(), area.top(), area.width(), GuiResources::instance().valueBoxHeight()));
        preview_->setActive(previewActive_, true);
        // One pixel of the page between the two.
        area.setTop(preview_->geometry().bottom() + 2);
    }
    window_->setGeometry(area);
}

void ScreenModulBalancer::fillMenu1(CDrwListBox& menu)
{
    // The same menu has two contents: results of the open project, or the project commands while
    // none is open. onMenu1Choice makes the same split, so a new entry has to go into the matching
    // branch of both.
    if (window_ || !currentProject().empty()) {
        menu.addTextItem(MenuBalancerTexts.BalancingReport.str(), ReportItem, true);
        menu.addTextItem(MenuBalancerTexts.BalancingVectors.str(), VectorsItem, true);
        menu.addTextItem(MenuBalancerTexts.TotalMass.str(), TotalMassItem, true);
        return;
    }
    menu.addTextItem(MenuProjectTexts.New.str(), NewItem, true);
    ScreenModulProject::fillMenu1(menu);
}

void ScreenModulBalancer::onMenu1Choice(int index, int32_t id, const std::wstring& text)
{
    if (currentProject().empty()) {
        if (id == NewItem) {
            newProject();
        } else {
            ScreenModulProject::onMenu1Choice(index, id, text);
        }
        return;
    }
    switch (id) {
    case ReportItem:
        writeReport();
        break;
    case VectorsItem:
        showVectors();
        break;
    case TotalMassItem:
        showTotalMass();
        break;
    default:
        break;
    }
}

void ScreenModulBalancer::fillMenu3(CDrwListBox& menu)
{
    if (currentProject().empty()) {
        return;
    }
    menu.addTextItem(MenuBalancerSettingsTexts.BasicSettings.str(), BasicSettingsItem, true);
    menu.addTextItem(MenuBalancerSettingsTexts.UnitsSettings.str(), UnitsSettingsItem, true);
    menu.addTextItem(MenuBalancerSettingsTexts.RotorSettings.str(), RotorSettingsItem, true);
}

void ScreenModulBalancer::onMenu3Choice(int, int32_t id, const std::wstring&)
{
    switch (id) {
    case BasicSettingsItem:
        runBasicSettings();
        break;
    case UnitsSettingsItem:
        runSettingsDialog<BalUnitsDialog>(MenuBalancerSettingsTexts.UnitsSettings);
        break;
    case RotorSettingsItem:
        runSettingsDialog<BalRotorDialog>(MenuBalancerSettingsTexts.RotorSettings);
        break;
    default:
        break;
    }
}

void ScreenModulBalancer::newProject()
{
    // The proposal is made against the folder of the projects, so that it does not collide with a
    // project already there.
    const std::wstring proposal = k6200::uniqueNumberedName(projects_.rootFolder, ModulsTexts.Balancer.str());
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring&) {
        const int32_t code = projects_.createProject(name);
        // Any code other than 0 is a failure. The callback then returns false and neither the
        // current project nor the list is touched.
        if (code != 0) {
            showMessage(interfaceErrorText(code));
            return false;
        }
        // The new name becomes the manager's current project before the list opens, and is then
        // looked up in the list by its text. The list is tested because it need not exist after
        // the call.
        projects_.setCurrent(name);
        openProjectList();
        if (list() != nullptr) {
            list()->selectByText(name);
        }
        return true;
    });
}

// ---- settings

void ScreenModulBalancer::applySettings(
    const k6200::BalancerSettings& settings, const std::vector<k6200::BalancerPlaneEntry>* table)
{
    const k6200::ProjectBalancer& project = session_.project();
    // The question comes only when the change would drop runs and the first run is really used. A
    // refusal leaves the settings and the runs as they were.
    if (project.settingsChangeDropsRuns(settings) && project.isRunUsed(0)) {
        if (!askYesNo(BalancerTexts.DeleteAll.str())) {
            return;
        }
        // The window goes before the runs it shows are dropped. Its absence then leads to the last
        // branch below, which builds a new one.
        deleteWindow();
        session_.applySettings(settings, table);
        session_.startAtFirstRun();
    } else {
        session_.applySettings(settings, table);
    }
    // A window that is still here means no runs were deleted above, so it is rebuilt without
    // moving the session to another run. Without one, after a deletion or in a new project, the
    // work starts at the first run.
    if (window_) {
        createWindow();
    } else {
        session_.startAtFirstRun();
        createWindow();
    }
}

void ScreenModulBalancer::runBasicSettings()
{
    if (session_.project().isOpen == 0) {
        return;
    }
    if (window_) {
        // The rotor animations stand still while the dialog is open.
        window_->stopAnimations();
    }
    BalBasicDialog dialog(session_.project().settings(), session_.project().getPlaneTable());
    setLastStatusRow(MenuBalancerSettingsTexts.BasicSettings.str());
    if (dialog.runParams()) {
        std::vector<k6200::BalancerPlaneEntry> table = dialog.table();
        // The table passed on has exactly one entry for each plane. Going from two planes to one
        // cuts the second entry off, and going from one to two appends a default entry.
        table.resize(dialog.settings().getPlaneCount());
        applySettings(dialog.settings(), &table);
    } else if (window_) {
        window_->restartAnimations();
    }
    updateSoftKeys();
    updateStatusBar();
}

// Common path of the units and rotor dialogs. A Dialog type must be constructible from the
// settings and offer runParams() and settings(). These dialogs have no plane table, so
// applySettings gets null for it.
template <typename Dialog> void ScreenModulBalancer::runSettingsDialog(const LocalizedText& title)
{
    if (!window_) {
        return;
    }
    window_->stopAnimations();
    Dialog dialog(session_.project().settings());
    setLastStatusRow(title.str());
    if (dialog.runParams()) {
        applySettings(dialog.settings(), nullptr);
    } else {
        window_->restartAnimations();
    }
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulBalancer::onSettingsChanged()
{
    if (window_) {
        createWindow();
    }
}

void ScreenModulBalancer::onChannelSettingsChanged()
{
    if (preview_) {
        preview_->refreshAll();
    }
}

void ScreenModulBalancer::onInputDeviceChanged()
{
    // A record player may have come or gone, which changes both the preview and the room left for
    // the window. The keys follow afterwards, because F3 is enabled by the presence of the
    // preview.
    layout();
    updateSoftKeys();
}

// ---- pictures and report

void ScreenModulBalancer::showPicture(const LocalizedText& title, const std::function<void(QPainter&, const QRect&)>& draw)
{
    const QRect area = windowArea();
    DlgImage dialog;
    // right() and bottom() of a QRect name the last pixel inside, so 1 is added to get the edge.
    // An area from 0 with width 800 has right() 799, and the dialog spans 25 to 775.
    dialog.setRect(area.left() + pictureInsetX, area.top() + pictureInsetY, area.right() + 1 - pictureInsetX,
        area.bottom() + 1 - pictureInsetY);
    dialog.setTitle(title.str());
    // The picture is drawn once, before the dialog is shown, so draw may refer to local variables
    // of the caller. Without a painter the dialog still opens, with nothing drawn by this screen.
    if (QPainter* painter = dialog.beginPicture()) {
        painter->setRenderHint(QPainter::Antialiasing);
        // The drawing starts at 0, 0 of the picture itself, not at its place in the dialog, so
        // only the size is taken over.
        draw(*painter, QRect(QPoint(0, 0), dialog.pictureRect().size()));
    }
    dialog.runModal();
}

void ScreenModulBalancer::showVectors()
{
    k6200::PlaneRunVectors vectors;
    session_.project().fillVectorPlot(vectors);
    showPicture(MenuBalancerTexts.BalancingVectors, [&](QPainter& painter, const QRect& rect) {
        const QtTextMeasure measure;
        QtGraphCanvas canvas(painter, measure, false);
        k6200::PolarRunDiagram(canvas, vectors).drawAllPlanes({ 0, 0, rect.width(), rect.height() });
    });
}

void ScreenModulBalancer::showTotalMass()
{
    showPicture(MenuBalancerTexts.TotalMass, [&](QPainter& painter, const QRect& rect) {
        const QtTextMeasure measure;
        QtGraphCanvas canvas(painter, measure, false);
        k6200::BalanceResultPainter(canvas, session_.project()).draw({ 0, 0, rect.width(), rect.height() });
    });
}

void ScreenModulBalancer::writeReport()
{
    const std::wstring disc = screenDataDisc().waitForDataDisc();
    // An empty path means no disc was obtained, and the report ends here without a message of its
    // own.
    if (disc.empty()) {
        return;
    }
    k6200::PlaneRunVectors vectors;
    session_.project().fillVectorPlot(vectors);
    // The report gets the diagram of a plane through this callback, as the bytes of a PNG picture
    // of 480 by 480 pixels. The vectors are collected once beforehand and shared by the calls.
    const k6200::BalReport report(session_.project(), [&](uint32_t plane) {
        constexpr int side = 480;
        QImage image(side, side, QImage::Format_RGB32);
        {
            // The inner block ends the painter before the image is saved; a painter still active
            // on the image could leave drawing unfinished.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const QtTextMeasure measure(1.0);
            QtGraphCanvas canvas(painter, measure, false);
            k6200::PolarRunDiagram(canvas, vectors).drawPlane(plane, { 0, 0, side, side });
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return std::vector<uint8_t>(png.begin(), png.end());
    });
    const bool saved = report.write(k6200::pathJoin(disc, protocolFolder), k6200::BalReport::templateFolders());
    const LocalizedText& format = saved ? BalancerProtocolTexts.Saved : BalancerProtocolTexts.NotSaved;
    showMessage(printfText(std::wstring_view(format.str()), MenuBalancerTexts.BalancingReport.str()));
}

// ---- keys

bool ScreenModulBalancer::checkBeforeTyping(bool trialTest, bool truncate)
{
    // Gate before a run is typed or measured. A false result means the caller must leave the run
    // alone, either because the user declined or because the trial mass page has been called up
    // instead.
    const k6200::ProjectBalancer& project = session_.project();
    // Trial run 1 looks at index 0 and trial run 2 at index 1. isTrialRun has to be tested first,
    // since run 0 would give -1, which wraps to a huge index in the cast.
    if (trialTest && session_.isTrialRun() && !project.trialMassDefined(static_cast<uint32_t>(session_.currentRun() - 1))) {
        showMessage(BalancerErrorTexts.TrialNotDefined.str());
        enterTrial();
        return false;
    }
    // Only the next run is tested, not the current one. When it is used, the user has to agree to
    // losing what follows.
    if (project.isRunUsed(session_.currentRun() + 1) && !askYesNo(BalancerTexts.DeleteNext.str())) {
        return false;
    }
    // startMeasurement passes false, so a start that fails after this point has not yet cost the
    // user the later runs.
    if (truncate) {
        session_.truncateAfterCurrent();
    }
    return true;
}

void ScreenModulBalancer::checkRun()
{
    k6200::BalancerRunCheck check = k6200::checkBalancerRun(session_.project(), session_.currentRun());
    // Errors come before warnings: when there are errors, they are shown alone and the user is
    // given no choice.
    if (!check.errors.empty()) {
        showMessageLines(BalancerTexts.Error.str(), check.errors);
        return;
    }
    if (check.warnings.empty()) {
        return;
    }
    CMsgDlg box(BalancerTexts.Warning.str(), answer::Continue | answer::Cancel);
    box.setTextLines(check.warnings);
    // Continue accepts the run as it is; only Cancel tells the session that the warnings were not
    // accepted. The session may change by this, so callers update the window after checkRun.
    if (box.runModal() == static_cast<int>(answer::Cancel)) {
        session_.rejectWarnings();
    }
}

// Starts the typing of a trial mass. Callers must have made sure that the window exists.
void ScreenModulBalancer::enterTrial()
{
    const k6200::ProjectBalancer& project = session_.project();
    const int32_t run = session_.currentRun();
    // The current run is tested as well as the next, unlike in checkBeforeTyping, because this
    // entry clears the current run too. One question covers both.
    if ((project.isRunUsed(run) || project.isRunUsed(run + 1)) && !askYesNo(BalancerTexts.DeleteNext.str())) {
        return;
    }
    session_.truncateAfterCurrent();
    session_.clearCurrentRun();
    window_->setPage(k6200::TrialMassPage);
    enterKeyboardMode();
}

// Leaves an entry page without storing what was typed. Runs removed when the entry began are not
// brought back here.
void ScreenModulBalancer::cancelEntry()
{
    window_->setPage(k6200::RunPage);
    leaveKeyboardMode();
    window_->setFocus();
}

// Checks and stores the typed page. When a value is refused the method returns early, so the page
// and the keyboard mode stay and the user can correct the entry.
void ScreenModulBalancer::storeEntry()
{
    const FILETIME now = fileTimeNow();
    switch (window_->page()) {
    case k6200::TrialMassPage:
        if (!window_->storeTrialMassWeight()) {
            return;
        }
        break;
    case k6200::ValuesPage:
        // All the fields are checked before the first is stored, so a refused entry leaves the
        // session untouched.
        if (!window_->validateValues()) {
            return;
        }
        window_->storeValues(now);
        break;
    case k6200::InfluencePage:
        if (!window_->validateInfluence()) {
            return;
        }
        window_->storeInfluence(now);
        break;
    default:
        return;
    }
    leaveKeyboardMode();
    window_->setPage(k6200::RunPage);
    // The run page is already showing when errors or warnings come up. The refresh is last because
    // a rejected warning may have changed the session.
    checkRun();
    window_->refresh();
}

void ScreenModulBalancer::stepDown()
{
    const k6200::ProjectBalancer& project = session_.project();
    const int32_t run = session_.currentRun();
    // An incomplete run cannot be left forwards. setRunKeys enables the Down key by the same
    // condition, and the two should stay alike.
    if (!project.isRunComplete(run)) {
        return;
    }
    // The reminder about the trial mass comes only with two planes, when leaving a trial run whose
    // mass is defined and whose next run is still unused. Stepping through runs already made
    // brings no message.
    if (project.planeCount() == 2 && window_->page() == k6200::RunPage && session_.isTrialRun()
        && project.trialMassDefined(static_cast<uint32_t>(run - 1)) && !project.isRunUsed(run + 1)) {
        showMessage(k6200::trialMassReminder(project.settings().trialMassKept));
    }
    // When there is no step left, the message names the kind of the current run on its first line
    // and says on the second that no more runs follow.
    if (!window_->stepForward()) {
        uint32_t kind = 0;
        uint32_t trim = 0;
        project.getRunKind(run, kind, trim);
        showMessage(printfText(std::wstring_view(L"%s\n%s"), balancerRunText(static_cast<int32_t>(kind), trim != 0),
            BalancerErrorTexts.NoMoreRuns.str()));
    }
}

bool ScreenModulBalancer::onArrowKey(uint32_t key)
{
    // An active preview takes all four arrows, so neither plane nor run changes. Left and Right
    // move in the record, Up and Down change its channel.
    if (previewHasKeys()) {
        if (key == vk::Left) {
            preview_->stepBack(1);
        } else if (key == vk::Right) {
            preview_->stepForward(1);
        } else if (key == vk::Up) {
            preview_->previousChannel();
        } else if (key == vk::Down) {
            preview_->nextChannel();
        }
        updateSoftKeys();
        return true;
    }
    // During a measurement the arrows count as handled but do nothing. Without a window the answer
    // is false.
    if (!window_ || isMeasuring()) {
        return window_ != nullptr;
    }
    const int32_t page = window_->page();
    if (key == vk::Left) {
        window_->selectLeftPlane();
    } else if (key == vk::Right) {
        // Left and Right also work on the entry pages, where Up and Down are ignored so that an
        // entry cannot be left for another run.
        window_->selectRightPlane();
    } else if (key == vk::Up && (page == k6200::RunPage || page == k6200::ResultPage)) {
        window_->stepBack();
    } else if (key == vk::Down && (page == k6200::RunPage || page == k6200::ResultPage)) {
        stepDown();
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::onEnterKey()
{
    if (!window_) {
        return false;
    }
    // Windows of the last run are closed first and use up the key, so the same press does not also
    // start a measurement.
    if (closeRunWindows()) {
        return true;
    }
    switch (window_->page()) {
    case k6200::TrialMassPage:
    case k6200::ValuesPage:
    case k6200::InfluencePage:
        storeEntry();
        break;
    case k6200::RunPage:
        // There is no test for a running measurement here because startMeasurement returns at once
        // in that case. An active preview does not block Enter either, and updateSoftKeys keeps
        // Start enabled for it.
        startMeasurement();
        break;
    default:
        break;
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::onEscKey()
{
    if (previewHasKeys()) {
        return true;
    }
    if (!window_) {
        // A new project whose basic settings were cancelled is open without a window.
        if (currentProject().empty()) {
            return false;
        }
        closeAndListProjects();
        return true;
    }
    // While measuring, Esc only asks for a stop. Closing the project takes another press once the
    // measurement has ended.
    if (isMeasuring()) {
        stopMeasurement();
        return true;
    }
    // Relies on the order of the page numbers: the entry pages go up to InfluencePage, the run and
    // result pages lie above it. preTranslateKey uses the same limit, so a new page must fit this
    // order.
    if (window_->page() <= k6200::InfluencePage) {
        cancelEntry();
    } else {
        closeAndListProjects();
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::onTabKey()
{
    if (previewHasKeys()) {
        return true;
    }
    if (!window_ || isMeasuring()) {
        return window_ != nullptr;
    }
    const int32_t page = window_->page();
    // Tab has two meanings: on these pages it moves to the next field, and on the run page of a
    // trial run it opens the influence coefficients.
    if (page == k6200::ValuesPage || page == k6200::InfluencePage) {
        window_->focusNextField();
    } else if (page == k6200::RunPage && session_.isTrialRun() && checkBeforeTyping(false)) {
        window_->setPage(k6200::InfluencePage);
        enterKeyboardMode();
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::preTranslateKey(KeyMessage& key)
{
    // Takes Tab on the entry pages before normal key handling, where Qt would use it to move the
    // focus in its own order. The trial mass page is included, though onTabKey moves nothing
    // there.
    if (key.virtualKey != vk::Tab || !window_ || window_->page() > k6200::InfluencePage) {
        return false;
    }
    // Release and auto-repeat are swallowed without effect, so a held key moves one field only.
    if (key.down && !key.isRepeat()) {
        onTabKey();
    }
    return true;
}

bool ScreenModulBalancer::onF2Key()
{
    if (previewHasKeys()) {
        return true;
    }
    if (!window_ || isMeasuring()) {
        return window_ != nullptr;
    }
    // With true a trial run without a trial mass leads to the trial mass page instead of the
    // values.
    if (window_->page() == k6200::RunPage && checkBeforeTyping(true)) {
        window_->setPage(k6200::ValuesPage);
        enterKeyboardMode();
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::onF3Key()
{
    if (!preview_) {
        return window_ != nullptr;
    }
    // Hands the arrow keys to the preview or back to the window. This is allowed during a
    // measurement too, so there is no test for one.
    preview_->setActive(!preview_->isActive(), true);
    updateSoftKeys();
    updateStatusBar();
    return true;
}

bool ScreenModulBalancer::onF10Key()
{
    if (previewHasKeys()) {
        return true;
    }
    if (!window_ || isMeasuring()) {
        return window_ != nullptr;
    }
    // Only a trial run has a trial mass to type; on other runs and pages the key just refreshes
    // the display.
    if (window_->page() == k6200::RunPage && session_.isTrialRun()) {
        enterTrial();
    }
    updateSoftKeys();
    updateStatusBar();
    return true;
}

// ---- measuring

void ScreenModulBalancer::startMeasurement()
{
    if (isMeasuring()) {
        return;
    }
    updateStatusBar();
    // The refusals up to the creation of the engine can simply return, as nothing has been set up
    // yet.
    if (startRefused() || !signalBoardReady()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    k6200::InstrumentState::instance().resetUnitStatus();
    if (!checkBeforeTyping(true, false)) {
        return;
    }
    // From here on each early exit goes through finishMeasurement, which frees the engine and
    // discards the session's measurement. A new check added below must do the same.
    setRunEngine(makeRunEngine());
    MeasEngine& engine = *runEngine();
    std::vector<std::wstring> errors;
    if (!engine.open(makeRunInputs(), errors)) {
        showMessageLines(MessagesTexts.Error.str(), errors);
        finishMeasurement();
        return;
    }
    engine.setUnitsStopMode(static_cast<int32_t>(k6200::unitStopModeFor(session_.project().settings().measMode)));
    engine.setUnitsTriggerMode(4);
    engine.setUnitsTriggerParam(0);
    if (!checkTachoTrigger()) {
        finishMeasurement();
        return;
    }
    for (k6200::DataBuffer* buffer : session_.prepareMeasurement()) {
        std::vector<std::wstring> warnings;
        int32_t status = 0;
        // A buffer that is refused or brings warnings does not end the start by itself: the user
        // may go on with the rest. If no buffer is left to measure, the hasWork test below ends
        // the start.
        const bool added = engine.addBuffer(buffer, status, errors, warnings);
        if (!added || !warnings.empty()) {
            CMsgDlg box(added ? MessagesTexts.Warning.str() : MessagesTexts.Error.str(), answer::RunMeas | answer::StopMeas);
            box.setTextLines(added ? warnings : errors);
            // The list is shared with the later steps, so what has been shown is removed or it
            // would appear again with the next error.
            errors.clear();
            if (box.runModal() == static_cast<int>(answer::StopMeas)) {
                finishMeasurement();
                return;
            }
        }
    }
    if (!engine.hasWork()) {
        showMessage(MessagesTexts.NoMeasurableGraph.str());
        finishMeasurement();
        return;
    }
    if (!engine.prepare(errors)) {
        showMessageLines(MessagesTexts.Error.str(), errors);
        finishMeasurement();
        return;
    }
    askRecordAnalysisStart();
    // The measuring view and the status panel are up before the engine starts, so they are ready
    // for the first data.
    window_->startMeasuringView();
    createMeasStatusPanel(statusBar(), false);
    if (!engine.start()) {
        showMessageLines(MessagesTexts.Error.str(), errors);
        finishMeasurement();
        return;
    }
    // Set only after the engine has really started. finishMeasurement stores a run only with this
    // flag, so the failures above all end in discarding.
    runStarted_ = true;
    liveTimer_ = startTimer(liveMs);
    updateSoftKeys();
}

void ScreenModulBalancer::timerEvent(QTimerEvent* event)
{
    // Timers of the base class arrive here as well and are passed on.
    if (event->timerId() != liveTimer_) {
        ScreenModulProject::timerEvent(event);
        return;
    }
    if (window_) {
        window_->showLiveValues();
    }
    if (preview_) {
        preview_->refresh();
    }
    MeasStatusPanel* panel = measStatusPanel();
    if (panel != nullptr) {
        panel->refresh();
        // The panel only notes the wish to stop. The devices are told here, and the end itself is
        // noticed by the test below, in this tick or a later one.
        if (panel->stopRequested() && runEngine() != nullptr) {
            runEngine()->stopDevices(false);
        }
    }
    // Polls for the end of the run. This has to stay the last step, because finishMeasurement
    // destroys the panel and frees the engine used above.
    if (runEngine() != nullptr && !runEngine()->isRunning()) {
        finishMeasurement();
    }
}

void ScreenModulBalancer::stopMeasurement()
{
    MeasEngine* engine = runEngine();
    if (engine == nullptr) {
        return;
    }
    const MeasStatusPanel* panel = measStatusPanel();
    // Stopping the devices does not finish the run; the timer does that once the engine is no
    // longer running. If all units run freely and the panel is not running, the user only gets a
    // notice and the measurement goes on.
    if ((panel != nullptr && panel->isRunning()) || !engine->allUnitsFreeRunning()) {
        engine->stopDevices(false);
        return;
    }
    showRunNotice(DeviceMsgTexts.MeasNotComplet.str());
}

void ScreenModulBalancer::onMeasurementFinished()
{
    finishMeasurement();
}

void ScreenModulBalancer::finishMeasurement()
{
    // The timer goes first: the message boxes below process events, and another tick would enter
    // this method again.
    if (liveTimer_ != 0) {
        killTimer(liveTimer_);
        liveTimer_ = 0;
    }
    if (preview_) {
        preview_->refresh();
    }
    bool panelShowedMessage = false;
    if (MeasStatusPanel* panel = measStatusPanel()) {
        // Tells whether the panel has already shown a message, so that the fault text below does
        // not come on top of it. It must be read before the panel is destroyed.
        panelShowedMessage = panel->finish();
        destroyMeasStatusPanel();
    }
    // The flag is read and cleared before any message box opens. A second call, from the timer or
    // from onMeasurementFinished, can then no longer store the same run twice.
    const bool started = runStarted_;
    runStarted_ = false;
    // The engine stops writing before the session stores or discards its buffers.
    if (runEngine() != nullptr) {
        runEngine()->stopAndFreeAll();
        setRunEngine(nullptr);
    }
    checkBatteryLow();
    if (started && window_ && window_->page() == k6200::RunPage) {
        // A fault is shown first but does not keep the run from being stored; checkRun then judges
        // the stored run. The measuring view ends last, after a possible rejection of the
        // warnings.
        const std::wstring fault = session_.firstFaultText();
        if (!panelShowedMessage && !fault.empty()) {
            showMessage(fault);
        }
        session_.storeMeasuredRun(fileTimeNow());
        checkRun();
        window_->endMeasuringView();
    } else {
        // A start that failed or was cancelled: the stored runs stay as they were.
        session_.discardMeasurement();
        if (window_) {
            window_->endMeasuringView();
        }
    }
    updateSoftKeys();
    updateStatusBar();
    Log::instance().print(0, L"Meas stopped");
}

// ---- soft keys and status bar

void ScreenModulBalancer::setEntryKeys(bool influence)
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    BtnWindows::instance().setKeyCaptionsVisible(false);
    // The entry pages enable these keys whatever the state of the run; only Tab depends on the
    // page.
    keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.EditTrial, true);
    for (int key : { RightKey, LeftKey, EnterKey, DownKey, UpKey }) {
        keys.setKeyEnabled(key, true);
    }
    keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Close, true);
    keys.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.Edit, true);
    keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, true);
    // The values and influence pages pass true, as Tab moves between their fields. The trial mass
    // page passes false.
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.EnterDF, influence);
}

void ScreenModulBalancer::setRunKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    BtnWindows::instance().setKeyCaptionsVisible(false);
    const k6200::ProjectBalancer& project = session_.project();
    const int32_t run = session_.currentRun();
    const bool trial = session_.isTrialRun();
    const bool complete = project.isRunComplete(run);
    // On the result page nothing can be measured, typed or selected, so only the steps between
    // pages, closing and the record key remain.
    if (window_->page() == k6200::ResultPage) {
        keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.EditTrial, false);
        keys.setKey(UpKey, KeyPictureId::Up, &noText, true);
        keys.setKey(DownKey, KeyPictureId::Down, &noText, complete);
        keys.setKey(LeftKey, KeyPictureId::Left, &noText, false);
        keys.setKey(RightKey, KeyPictureId::Right, &noText, false);
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, false);
        keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, true);
        keys.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.Edit, false);
        keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, preview_ != nullptr);
        keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.EnterDF, false);
        return;
    }
    // Selection 0 leaves Right enabled and 1 leaves Left enabled, so the arrow leads to the plane
    // not selected. Any other value disables both.
    const int32_t selection = session_.planeSelection();
    keys.setKey(F10Key, KeyPictureId::None, &ButtonsTexts.EditTrial, trial);
    // Run 0 is the first, so there is nothing above it.
    keys.setKey(UpKey, KeyPictureId::Up, &noText, run > 0);
    keys.setKey(DownKey, KeyPictureId::Down, &noText, complete);
    keys.setKey(LeftKey, KeyPictureId::Left, &noText, selection == 1);
    keys.setKey(RightKey, KeyPictureId::Right, &noText, selection == 0);
    keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, true);
    keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, true);
    keys.setKey(F2Key, KeyPictureId::None, &ButtonsTexts.Edit, true);
    keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, preview_ != nullptr);
    keys.setKey(TabKey, KeyPictureId::None, &ButtonsTexts.EnterDF, trial);
}

void ScreenModulBalancer::updateSoftKeys()
{
    // The cases below are tested in order and the first that applies sets the keys and returns.
    // Their order therefore decides which state wins, and moving one changes the keys.
    if (setRunPanelKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool open = !currentProject().empty();
    // The caption names the project menu while a list is open and this module while a window is;
    // with neither, no text is passed.
    const LocalizedText* f5 = list() != nullptr ? &MenuTexts.Project : window_ ? &ModulsTexts.Balancer : nullptr;
    if (setProjectMenuKeys(f5, true, MenuTexts.BalancerSettings, open, open)) {
        return;
    }
    SoftKeyBar::refreshStandardKeyIcons();
    // With no window only Esc works, and only while a project is open. This is the way out after
    // the basic settings of a new project were cancelled.
    if (!window_) {
        BtnWindows::instance().setKeyCaptionsVisible(false);
        for (int key : { F10Key, TabKey, F2Key, F3Key, RightKey, LeftKey, EnterKey, DownKey, UpKey }) {
            keys.setKeyEnabled(key, false);
        }
        keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, open);
        return;
    }
    // Comes before the measuring case, so an active preview keeps its keys during a measurement.
    if (previewHasKeys()) {
        for (int key : { F10Key, EscKey, F2Key, TabKey, RightKey, LeftKey, DownKey, UpKey }) {
            keys.setKeyEnabled(key, false);
        }
        keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, true);
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, true);
        // The preview sets its keys last, so that its choice stands over the arrows disabled just
        // before.
        preview_->updateSoftKeys();
        return;
    }
    if (isMeasuring()) {
        BtnWindows::instance().setKeyCaptionsVisible(false);
        for (int key : { F10Key, RightKey, LeftKey, EnterKey, DownKey, UpKey, F2Key, TabKey }) {
            keys.setKeyEnabled(key, false);
        }
        keys.setKey(F3Key, KeyPictureId::None, &SignalSourceTexts.Record, preview_ != nullptr);
        keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, true);
        return;
    }
    switch (window_->page()) {
    case k6200::TrialMassPage:
        setEntryKeys(false);
        break;
    case k6200::ValuesPage:
    case k6200::InfluencePage:
        setEntryKeys(true);
        break;
    default:
        setRunKeys();
        break;
    }
}

void ScreenModulBalancer::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    // The result tells which row the list title occupies. With 0 the first row is left alone and
    // the second written, with 1 it is the other way round, and with any other value both are
    // written.
    const int listRow = showListTitle();
    if (listRow != 0) {
        std::wstring row0;
        if (!currentProject().empty()) {
            row0 = currentProject();
            if (window_) {
                // An open window adds the title of the current run, so the row reads as project
                // name, dash, run title. Without a window the name stands alone.
                row0 = printfText(std::wstring_view(L"%s - %s"), currentProject(),
                    k6200::balancerRunTitle(session_.project().planeCount(), session_.currentRun()));
            }
        }
        bar->setRowTextFitted(row0, 0, CMyStatusBar::Left);
    }
    // The second row is skipped when the list title is there or the bar has only one row.
    if (listRow == 1 || bar->rowCount() < 2) {
        return;
    }
    // Without a window an empty text is written, so that the text of a page no longer shown does
    // not remain.
    const std::wstring text = window_
        ? k6200::balancerPageText(window_->page(), session_.project().planeCount(), session_.currentRun())
        : std::wstring();
    bar->setRowText(text, 1, CMyStatusBar::Left);
}
