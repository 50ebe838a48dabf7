/*
 * Runs the recorder page, which shows either the list of records or one open record. Opening a
 * record leads to its preview if it holds data, else to its settings. Starting a run replaces the
 * preview with a live graph fed through buffers_, and the end of the run leads back to the
 * preview. The page has one record_, one player_ and one engine_, so what is open is closed before
 * the next takes its place. Menus, keys and status bar are worked out anew from these after a
 * change.
 */
#include "module/recorder/page/ScreenModulRecorder.h"

#include <QTimerEvent>

#include <mutex>

#include "core/files/DataDiscTransfers.h"
#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasurementChecks.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "core/project/Project.h"
#include "core/convert/RecConverter.h"
#include "core/records/RecordFolder.h"
#include "core/util/Printf.h"
#include "device/engine/MeasEngineRec.h"
#include "module/common/page/NameEntry.h"
#include "module/recorder/model/RecordList.h"
#include "module/recorder/model/SelectionRecord.h"
#include "text/format/DateText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/format/ParamText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/sections/ButtonsTexts.h"
#include "text/sections/MenuMeasTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/RecorderTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/RecPropertiesDlg.h"
#include "ui/dialogs/RecSettingsDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/dialogs/ScreenPrompts.h"
#include "ui/dialogs/WavExportDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/ShellMessages.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/UserPrompts.h"
#include "ui/model/VirtualKeys.h"
#include "ui/windows/CMyStatusBar.h"
#include "ui/windows/CSelectDialog.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MeasStatusPanel.h"

using namespace softkeys;

namespace {

constexpr int recordTimerMs = 125;
const LocalizedText noText;

// A failed name: the storage error's text as the title, with OK.
void showStorageError(int32_t code)
{
    std::wstring text;
    writeInterfaceErrorText(code, text);
    showMessage(text);
}

} // namespace

ScreenModulRecorder::ScreenModulRecorder(std::wstring startItem)
    : startItem_(std::move(startItem))
    , folder_(k6200::PathTable::current().recorderFolder)
    , projects_(screenDataDisc(), folder_)
    , records_(*this, recordListId, projects_)
{
    projects_.listTitle = &MenuProjectTexts.ProjectList.str();
    records_.rowProperties = true;
}

ScreenModulRecorder::~ScreenModulRecorder()
{
    // The engine goes first, as it was given record_ and the buffers; then the views, which draw
    // from player_ and the buffers; the record and the player are closed last.
    engine_.reset();
    delete preview_.data();
    delete liveGraph_.data();
    record_.close();
    player_.close();
}

std::unique_ptr<MeasEngineRec> ScreenModulRecorder::makeRecordEngine()
{
    return std::make_unique<MeasEngineRec>();
}

void ScreenModulRecorder::onEnter()
{
    ScreenModul::onEnter();
    // Done before anything is opened or listed, since both need the folder.
    k6200::ensureDirectory(folder_);
    // A start item that can't be opened falls back to the list, just as if none had been given.
    if (!startItem_.empty() && openRecord(startItem_)) {
        showRecord();
    } else {
        records_.reopenAt(source_.previousRecord());
        setFocus();
    }
    updateSoftKeys();
    updateStatusBar();
}

// Takes down whatever the page shows, in the order engine, timer, panel, views, record.
// closeRecord() and onListSelect() use it too, so it must work with nothing open and leave the
// page fit for another record.
void ScreenModulRecorder::onLeave()
{
    if (engine_) {
        engine_.reset();
        if (timer_ != 0) {
            killTimer(timer_);
            timer_ = 0;
        }
        destroyMeasStatusPanel();
    }
    closePreview();
    deleteLiveGraph();
    record_.close();
}

std::wstring ScreenModulRecorder::title() const
{
    return record_.isOpen ? record_.name : std::wstring();
}

QRect ScreenModulRecorder::viewArea() const
{
    // The views start below the status bar, or at the top when there is none.
    const int top = statusBar() != nullptr ? statusBar()->bottomEdge() : 0;
    return QRect(0, top, width(), height() - top);
}

// ---- the record list ----

bool ScreenModulRecorder::selectionHasData()
{
    // One record with data is enough, so the search ends at the first.
    for (const std::wstring& name : records_.selection()) {
        if (projects_.isValidProject(name)) {
            return true;
        }
    }
    return false;
}

void ScreenModulRecorder::fillMenu1(CDrwListBox& menu)
{
    if (!records_.isOpen()) {
        return;
    }
    recordlist::Selection state;
    state.hasRecords = records_.hasItems();
    state.anyChecked = list()->hasCheckedItems();
    state.hasData = selectionHasData();
    const std::pair<int32_t, const LocalizedText*> items[] = {
        { recordlist::New, &MenuProjectTexts.New },
        { recordlist::Copy, &MenuProjectTexts.Copy },
        { recordlist::Rename, &MenuProjectTexts.Rename },
        { recordlist::Delete, &MenuProjectTexts.Delete },
        { recordlist::ClearData, &MenuProjectTexts.ClearData },
        { recordlist::Notices, &MenuProjectTexts.Notices },
        { recordlist::Export, &MenuProjectTexts.Export },
        { recordlist::ExportToWav, &MenuMeasTexts.ExportToWav },
        { recordlist::ExportToWavSettings, &RecorderTexts.ExportToWavSettings },
    };
    for (const auto& [id, text] : items) {
        // Items that don't apply are still added, but disabled, so the menu keeps its order.
        menu.addTextItem(text->str(), id, recordlist::menuItemEnabled(id, state));
    }
}

void ScreenModulRecorder::onMenu1Choice(int, int32_t id, const std::wstring&)
{
    if (!records_.isOpen()) {
        return;
    }
    switch (id) {
    case recordlist::New:
        newRecord();
        break;
    case recordlist::Copy:
        copyRecord();
        break;
    case recordlist::Rename:
        renameRecord();
        break;
    case recordlist::Delete:
        records_.deleteSelection();
        break;
    case recordlist::ClearData:
        records_.clearSelection();
        break;
    case recordlist::Notices:
        editRecordNotices();
        break;
    case recordlist::Export:
        records_.exportSelection();
        break;
    case recordlist::ExportToWav:
    case recordlist::ExportToWavAgain:
        exportRecordsToWav();
        break;
    case recordlist::ExportToWavSettings:
        editWavExportSettings();
        break;
    default:
        break;
    }
}

void ScreenModulRecorder::onListSelect(int action, int listId, int32_t itemId, int, const std::wstring&)
{
    if (listId != recordListId || (action != 1 && action != 4)) {
        return;
    }
    // An item without a name is no record; leaving here keeps the page as it is.
    const std::wstring name = records_.nameOf(itemId);
    if (name.empty()) {
        return;
    }
    // Closes the current record first, because record_ can hold just one. If the new one then
    // fails to open, the list is not closed.
    onLeave();
    if (openRecord(name)) {
        closeLists();
        showRecord();
    }
}

// ---- one record ----

bool ScreenModulRecorder::openRecord(const std::wstring& name)
{
    int code = 0;
    {
        // The inner scope takes the notice away before a question or an error message comes up.
        BusyNotice notice(MessagesTexts.Loading);
        code = record_.open(folder_, name);
    }
    if (code == 0) {
        Log::instance().print(0, L"project \"%s\" opened", name);
        return true;
    }
    // This code leads to the offer to convert the record. Even after a conversion the result is
    // false: the list is reopened at the record, and the user opens it from there.
    if (code == 4) {
        if (askYesNo(MessagesTexts.Convert)) {
            k6200::RecConverter converter(folder_, name, nullptr);
            screenPrompts().runLongProcess(MessagesTexts.Converting, converter);
            records_.reopenAt(name);
        }
        return false;
    }
    showMessage(MessagesTexts.CannotOpen, interfaceErrorText(code));
    return false;
}

void ScreenModulRecorder::closeRecord()
{
    if (!record_.isOpen) {
        return;
    }
    // Copied before onLeave() closes the record, as the list needs the name afterwards.
    const std::wstring name = record_.name;
    onLeave();
    records_.reopenAt(name);
}

void ScreenModulRecorder::showRecord()
{
    if (!record_.isOpen) {
        return;
    }
    openPreview();
    // A record without data has nothing to show; what it needs first are its settings.
    if (!preview_) {
        editRecordSettings();
        updateStatusBar();
        updateSoftKeys();
    }
}

bool ScreenModulRecorder::openMenu3()
{
    // Settings can't be changed during a run, but the key counts as handled either way.
    if (record_.isOpen && !isMeasuring()) {
        editRecordSettings();
    }
    return true;
}

void ScreenModulRecorder::editRecordSettings()
{
    setLastStatusRow(RecordDlgTexts.EditRecord);
    RecSettingsDlg dialog;
    dialog.load(&record_.getHeader().settings, &record_.getHeader().trigger);
    // The dialog has its own copy to work on: cancelled, it leaves through here before anything
    // reaches the record.
    if (!dialog.runParams()) {
        return;
    }
    // Trigger and settings are both set before the header is written, so one write stores the two
    // together.
    record_.setTriggerParams(&dialog.trigger());
    record_.setRecordParams(&dialog.settings());
    const int code = record_.writeHeader();
    if (code != 0) {
        showStorageError(code);
    }
}

void ScreenModulRecorder::editWavExportSettings()
{
    setLastStatusRow(RecorderTexts.ExportToWavSettings);
    editWavExport();
    updateSoftKeys();
    updateStatusBar();
}

void ScreenModulRecorder::editRecordNotices()
{
    int first = -1;
    const std::vector<std::wstring> names = records_.selection(first);
    // Notices belong to one record, so with none or several selected nothing happens.
    if (names.size() != 1) {
        return;
    }
    bool changed = false;
    editNotices(k6200::recordNoticesPath(folder_, names.front()), names.front(), changed);
    // Goes back to the place that selection() reported through first.
    records_.reopenAt(first);
}

// Without data, or when the player can't open the record, no preview is made; showRecord() takes a
// missing preview as the sign to offer the settings.
void ScreenModulRecorder::openPreview()
{
    if (!record_.isOpen || record_.getBlockCount() <= 0) {
        return;
    }
    // Both old views go before the player is opened again, as the old preview still draws from it.
    deleteLiveGraph();
    closePreview();
    if (!player_.open(folder_, record_.name, true)) {
        return;
    }
    preview_ = new LayerWndRecPreviewAll;
    preview_->create(&player_, this, viewArea());
}

void ScreenModulRecorder::closePreview()
{
    if (preview_) {
        BtnWindows::instance().setKeyCaptionsVisible(false);
        delete preview_.data();
    }
    // Closed after the view that uses it, and also when there was no preview.
    player_.close();
}

void ScreenModulRecorder::deleteLiveGraph()
{
    delete liveGraph_.data();
    // The lock guards the clearing against others that use the buffers. The graph is deleted
    // before it is taken.
    std::lock_guard lock(buffers_);
    buffers_.clear();
}

// Passes the change on to whichever view exists.
void ScreenModulRecorder::onSettingsChanged()
{
    if (liveGraph_) {
        liveGraph_->redraw();
    }
    if (preview_) {
        preview_->refresh();
    }
}

// ---- recording ----

void ScreenModulRecorder::startRecording()
{
    // A second start during a run is ignored.
    if (engine_) {
        return;
    }
    updateStatusBar();
    // These checks come before anything is changed, so a refused start leaves the preview
    // standing.
    if (startRefused() || !signalBoardReady()) {
        return;
    }
    Log::instance().print(0, L"Starting meas");
    std::vector<std::wstring> errors;
    k6200::InstrumentState::instance().resetUnitStatus();
    const k6200::RecorderHeader& header = record_.getHeader();
    k6200::RecorderCheck found;
    // The findings are turned into lines of text and shown together, so the user sees them at
    // once.
    if (!k6200::checkRecorderSettings(header.trigger, header.settings, found, true)) {
        appendRecorderCheckTexts(errors, found);
        showMessageLines(MessagesTexts.RecordError, errors);
        return;
    }
    // Asked after the settings have passed, so nobody agrees to lose data for a run that can't
    // start, and before the preview is closed, so that No changes nothing on the screen.
    if (record_.hasData() && !askYesNo(MessagesTexts.RecordContainsDataRewrite)) {
        return;
    }
    // The player has the same record open for reading, so it is closed before the run rewrites the
    // data.
    closePreview();
    deleteLiveGraph();
    const k6200::InstrumentState& instrument = k6200::InstrumentState::instance();
    liveGraph_ = new CGraphRecActual(&buffers_, instrument.acChannelsPerUnit(), instrument.dcChannelsPerUnit(), this);
    liveGraph_->setGeometry(viewArea());
    liveGraph_->show();
    engine_ = makeRecordEngine();
    if (engine_->prepare(makeRunInputs(), record_, 0, &buffers_, errors)) {
        createMeasStatusPanel(statusBar(), true).setUnitOnly();
        // The engine reports its end by a message to the main window, not by a return value here;
        // start() gives back just whether the run began.
        if (engine_->start(mainWindowTarget(), shellmsg::WM_MEAS_THREAD_ENDED)) {
            timer_ = startTimer(recordTimerMs);
            // A started run ends here. If prepare() or start() failed, the lines below show the
            // errors and clean up as after a finished run.
            return;
        }
    }
    showMessageLines(MessagesTexts.Error, errors);
    onMeasurementFinished();
}

// Asks the engine to stop but keeps it; onMeasurementFinished() releases it later. Esc and the
// panel's stop request both end in the same stop() call.
void ScreenModulRecorder::stopMeasurement()
{
    if (engine_) {
        engine_->stop();
    }
}

void ScreenModulRecorder::timerEvent(QTimerEvent* event)
{
    // Timers that aren't this page's own go to the base class.
    if (event->timerId() != timer_) {
        ScreenModul::timerEvent(event);
        return;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->refresh();
        if (panel->stopRequested() && engine_) {
            engine_->stop();
        }
    }
    // Taken after the panel's part, which doesn't need the buffers, and held until the flag is
    // cleared.
    std::lock_guard lock(buffers_);
    // No new data since the last tick means there is nothing to draw.
    if (!buffers_.updated) {
        return;
    }
    const std::wstring elapsed = durationText(buffers_.recordedTime);
    // Without a limit the row shows the elapsed time alone; with one, the limit follows in
    // brackets.
    const std::wstring row = buffers_.lengthLimit <= 0
        ? elapsed
        : printfText(std::wstring_view(L"%s (%s)"), elapsed, durationText(buffers_.lengthLimit));
    if (statusBar() != nullptr && statusBar()->rowCount() > 1) {
        statusBar()->setRowText(row, 1, CMyStatusBar::Left);
    }
    if (liveGraph_) {
        liveGraph_->redraw();
    }
    // Cleared under the same lock as it was read, so an update can't slip in between and be lost.
    buffers_.updated = false;
}

// Cleans up after a run and after a failed start, so each part is checked for being there. The
// timer ends first, the engine is released before the record is looked at, and the preview comes
// last but for the keys and the status bar.
void ScreenModulRecorder::onMeasurementFinished()
{
    if (timer_ != 0) {
        killTimer(timer_);
        timer_ = 0;
    }
    if (MeasStatusPanel* panel = measStatusPanel()) {
        panel->finish();
        destroyMeasStatusPanel();
    }
    if (statusBar() != nullptr) {
        statusBar()->setRowText(L"", statusBar()->lastRow(), CMyStatusBar::Right);
    }
    if (engine_) {
        engine_->release();
        engine_.reset();
    }
    checkBatteryLow();
    if (record_.isOpen) {
        // Must come before openPreview(), which decides by the record's blocks whether there is
        // anything to show.
        k6200::dropEmptyRecording(folder_, record_.name);
    }
    openPreview();
    updateStatusBar();
    updateSoftKeys();
    Log::instance().print(0, L"Meas stopped");
}

// ---- keys ----

bool ScreenModulRecorder::goBack()
{
    // The first step back goes from the record to its list; the next one leaves the page through
    // the base class.
    if (record_.isOpen) {
        closeRecord();
        return true;
    }
    return ScreenModul::goBack();
}

bool ScreenModulRecorder::onArrowKey(uint32_t key)
{
    if (!preview_) {
        return false;
    }
    const int repeats = arrowRepeatCount();
    switch (key) {
    case vk::Left:
        preview_->onLeft(repeats);
        break;
    case vk::Right:
        preview_->onRight(repeats);
        break;
    case vk::Up:
        preview_->onUp(repeats);
        break;
    case vk::Down:
        preview_->onDown(repeats);
        break;
    default:
        // Other keys do nothing, yet count as handled while a preview is open.
        break;
    }
    updateSoftKeys();
    return true;
}

bool ScreenModulRecorder::onTabKey()
{
    if (!preview_) {
        return false;
    }
    preview_->nextArrowMode();
    // The keys depend on the arrow mode just changed, so they are set again.
    updateSoftKeys();
    return true;
}

bool ScreenModulRecorder::onEnterKey()
{
    // Windows left from a run are closed first; that Enter does not start a new one.
    if (closeRunWindows()) {
        return true;
    }
    if (!record_.isOpen) {
        return false;
    }
    startRecording();
    return true;
}

bool ScreenModulRecorder::onEscKey()
{
    // During a run Esc only stops it and the record stays open; closing the record takes another
    // press.
    if (engine_) {
        stopMeasurement();
    } else {
        closeRecord();
    }
    return true;
}

bool ScreenModulRecorder::onF3Key()
{
    // No properties while an engine exists, as the run is using the record.
    if (!record_.isOpen || engine_) {
        return false;
    }
    showRecordProperties(record_);
    return true;
}

bool ScreenModulRecorder::onListRight()
{
    if (!records_.isOpen()) {
        return false;
    }
    const std::wstring name = records_.nameOf(list()->selectedItemId());
    // With no record on the selected row nothing is shown, though the key counts as handled.
    if (!name.empty()) {
        showRecordProperties(name);
    }
    return true;
}

bool ScreenModulRecorder::onF2Key()
{
    if (!preview_) {
        return false;
    }
    // The result is dropped, since the user has been told of it by message; the key is handled in
    // any case.
    saveSelectionAs();
    return true;
}

void ScreenModulRecorder::updateSoftKeys()
{
    // The cases are tried in order of rank: the run's panel, the project menu, the preview, then a
    // page with no preview. The first two set the keys themselves and end the method.
    if (setRunPanelKeys()) {
        return;
    }
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool measuring = isMeasuring();
    if (setProjectMenuKeys(&MenuTexts.Project, records_.isOpen(), ModulsTexts.Recorder, record_.isOpen, record_.isOpen)) {
        return;
    }
    SoftKeyBar::refreshStandardKeyIcons();
    // Switched off first, so that no key of an earlier state stays active; a preview then sets its
    // own.
    for (int key : { F10Key, TabKey, F3Key, RightKey, LeftKey, DownKey, UpKey }) {
        keys.setKeyEnabled(key, false);
    }
    if (preview_) {
        preview_->updateSoftKeys();
        keys.setKey(F3Key, KeyPictureId::None, &ButtonsTexts.Properties, true);
        keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, true);
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, true);
        return;
    }
    BtnWindows::instance().setKeyCaptionsVisible(false);
    keys.setKeyEnabled(F2Key, false);
    if (measuring) {
        keys.setKey(EscKey, KeyPictureId::Stop, &ButtonsTexts.Stop, true);
        // During a run Enter has no text and is off, which matches startRecording() ignoring a
        // second start.
        keys.setKey(EnterKey, KeyPictureId::Start, &noText, false);
    } else {
        keys.setKey(EscKey, KeyPictureId::Stop, &MenuTexts.CloseProject, record_.isOpen);
        keys.setKey(EnterKey, KeyPictureId::Start, &ButtonsTexts.Start, record_.isOpen);
    }
}

void ScreenModulRecorder::updateStatusBar()
{
    CMyStatusBar* bar = statusBar();
    if (bar == nullptr) {
        return;
    }
    const int listRow = showListTitle();
    // showListTitle() tells which row the list's title takes; that row must not be overwritten
    // here.
    if (listRow != 0) {
        std::wstring text;
        if (record_.isOpen) {
            text = record_.name;
            if (preview_) {
                text = printfText(std::wstring_view(L"%s - %s (%s)"), record_.name, fileTimeText(record_.getStartTime()),
                    durationText(record_.getDurationTicks()));
            }
        }
        // With no record open the text is empty, which wipes the name of the last one.
        bar->setRowTextFitted(text, 0, CMyStatusBar::Left);
    }
    // Row 1 is cleared just when no engine exists, because timerEvent() writes the elapsed time
    // there.
    if (listRow != 1 && bar->rowCount() > 1 && !engine_) {
        bar->setRowText(L"", 1, CMyStatusBar::Left);
    }
}

// ---- record management ----

void ScreenModulRecorder::newRecord()
{
    // Proposes a free name, so accepting it unchanged does not clash with a record already there.
    const std::wstring proposal = k6200::uniqueNumberedName(folder_, ModulsTexts.Recorder.str());
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring&) {
        const int code = projects_.createProject(name);
        if (code != 0) {
            // The callback gives false after a storage error, so the name entry learns that the
            // name was not used.
            showStorageError(code);
            return false;
        }
        records_.reopenAt(name);
        return true;
    });
}

void ScreenModulRecorder::copyRecord()
{
    const std::vector<std::wstring> names = records_.selection();
    // A copy needs exactly one source.
    if (names.size() != 1) {
        return;
    }
    const std::wstring source = names.front();
    const std::wstring proposal = k6200::uniqueNumberedName(folder_, k6200::makeCopyName(source));
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring&) {
        const int code = projects_.copyProject(source, name);
        if (code != 0) {
            showStorageError(code);
            return false;
        }
        records_.reopenAt(name);
        return true;
    });
}

void ScreenModulRecorder::renameRecord()
{
    const std::vector<std::wstring> names = records_.selection();
    if (names.size() != 1) {
        return;
    }
    const std::wstring old = names.front();
    runNameEntry(old, [&](const std::wstring& name, std::wstring&) {
        // An unchanged name counts as done; asking to rename a record to itself could only fail or
        // do nothing.
        if (name == old) {
            return true;
        }
        const int32_t code = projects_.renameProject(old, name);
        if (code != 0) {
            showStorageError(code);
            return false;
        }
        records_.reopenAt(name);
        return true;
    });
}

void ScreenModulRecorder::exportRecordsToWav()
{
    updateSoftKeys();
    updateStatusBar();
    // Works on the whole selection, so several records can go out in one export.
    const std::vector<std::wstring> names = records_.selection();
    if (!names.empty()) {
        screenDataDisc().exportRecordsToDataDisc(folder_, names);
    }
}

bool ScreenModulRecorder::saveSelectionAs()
{
    int64_t first = 0;
    int64_t last = 0;
    // Without a preview, or with no blocks selected, there is nothing to save and no name is asked
    // for.
    if (!preview_ || !preview_->selectionBlocks(first, last)) {
        return false;
    }
    // Adds an underscore to the open record's name: "run" gives "run_". It isn't checked for being
    // free; create() refuses a name that is taken.
    const std::wstring proposal = record_.name + L"_";
    bool saved = false;
    runNameEntry(proposal, [&](const std::wstring& name, std::wstring& retryText) {
        recordlist::SelectionRecord selection(folder_, name);
        if (!selection.create()) {
            showMessage(MessagesTexts.InvalidName);
            // Puts the proposal back for the next try, as the name typed in can't be used.
            retryText = proposal;
            return false;
        }
        {
            // The notice gets the first and last block as its range, and save() moves it on by one
            // step a block.
            BusyNotice notice(
                RecorderTexts.RecSavingSelection, false, true, static_cast<int>(first), static_cast<int>(last));
            saved = selection.save(record_, first, last, [&notice] { notice.step(); });
        }
        showMessage(saved ? MessagesTexts.RecSelSaved : MessagesTexts.RecSelNotSaved);
        // True even when the copy failed: the name was accepted and the message has told the
        // result, so there is nothing to ask again. The outcome itself goes back through saved.
        return true;
    });
    return saved;
}
