// Checks that the module pages make before a measurement starts.

#include <filesystem>
#include <system_error>

#include "core/files/FileRemoval.h"
#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorTacho.h"
#include "core/notices/NoticesReader.h"
#include "core/notices/NoticesWriter.h"
#include "core/project/MeasurementSet.h"
#include "core/settings/GlobalSettings.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/GlobalDlgTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/MyDialogNotes.h"
#include "ui/pages/Screen.h"
#include "ui/windows/BatteryChecker.h"
#include "ui/windows/MainWindow.h"
#include "ui/windows/MainWindowChild.h"

// Programme end is tested first, so a battery warning does not come up while the program is
// closing. True means that the measurement must not start.
bool Screen::startRefused()
{
    return programEnding() || checkBatteryLow();
}

// Takes the answer from the battery checker among the main window's children. Without such a
// window the battery counts as good and the start goes on.
bool Screen::checkBatteryLow()
{
    BatteryChecker* battery = mainWindowChild<BatteryChecker>();
    return battery != nullptr && battery->warnIfLow();
}

// Looks through the tacho sensors of the units in turn and stops at the first that gives other
// than one pulse per rotation, so the user sees one message however many units are concerned. True
// means the trigger may be used.
bool Screen::checkTachoTrigger()
{
    const k6200::InstrumentState& state = k6200::InstrumentState::instance();
    for (int32_t u = 0; u < state.unitCount(); ++u) {
        const k6200::SensorTacho* tacho = state.speedSensor(u);
        // A unit without a speed sensor does not block the check. The comparison is exact: 1.0
        // passes, 2.0 or 0.5 is refused.
        if (tacho != nullptr && tacho->pulsesPerRotation != 1.0) {
            showMessage(MessagesTexts.TachoPulsesPerRotationTachoNotAvailable);
            return false;
        }
    }
    return true;
}

// Settles where the analysis of a record starts and hands the mode to the instrument state. When
// it returns early, the mode set before stays in force.
void Screen::askRecordAnalysisStart()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // Only a record that was read since its position was last set has a choice to make.
    if (!state.hasRecordUnit() || !state.anyRecordNotPositioned() || state.allRecordsAtStart()) {
        return;
    }
    constexpr int32_t fromHere = 0;
    constexpr int32_t fromBeginning = 1;
    constexpr int32_t again = 2;
    constexpr int32_t ask = 3;
    int32_t mode = GlobalSettings::live().recPlayStart;
    // The stored setting may itself mean "ask". That value is replaced by the answer, so the state
    // receives 0, 1 or 2 from the question and not 3.
    if (mode == ask) {
        CMsgDlg question(GlobalDlgTexts.RecAnalysisStart, answer::Custom1 | answer::Custom2 | answer::Custom3);
        question.customTexts.custom1 = &GlobalDlgTexts.RecAnalysisStartAgain;
        question.customTexts.custom2 = &GlobalDlgTexts.RecAnalysisStartBegin;
        question.customTexts.custom3 = &GlobalDlgTexts.RecAnalysisStartContinue;
        const uint32_t chosen = static_cast<uint32_t>(question.runModal());
        // The buttons do not follow the order of the modes: the first gives 2, the second 1.
        // Whatever else closes the question, the third button included, gives 0, so the record
        // goes on from where it stands.
        mode = chosen == answer::Custom1 ? again : chosen == answer::Custom2 ? fromBeginning : fromHere;
    }
    state.setRecordStartMode(mode);
}

// Reads the notes beside the item, lets the user edit them and stores the result. False means that
// a step failed or the user declined to replace unreadable notes; changed tells separately whether
// the file on the disc was touched.
bool Screen::editNotices(const std::wstring& path, const std::wstring& item, bool& changed)
{
    changed = false;
    setLastStatusRow(MenuProjectTexts.Notices);
    if (path.empty()) {
        showMessage(MessagesTexts.NoticesNotOpened);
        return false;
    }
    const std::filesystem::path file = platform::fsPath(path);
    std::error_code error;
    NoticeList read;
    // The error_code form does not throw. A file that is missing, or whose state cannot be found
    // out, gives an empty list to edit.
    if (std::filesystem::exists(file, error)) {
        NoticesReader reader;
        if (!reader.read(path, read)) {
            CMsgDlg question(MessagesTexts.NoticesNotOpened, answer::OkCancel, 0, platform::fromUtf8(reader.errorText()));
            if (question.runModal() != static_cast<int>(answer::Ok)) {
                return false;
            }
            // The notes that cannot be read are the user's still: they step aside for the new ones
            // rather than go with the file when no new notes are left.
            std::wstring kept;
            if (const int32_t code = k6200::moveApart(path, kept); code != InterfaceError::NoError) {
                showMessage(MessagesTexts.NoticesNotOpened, interfaceErrorText(code));
                return false;
            }
            showMessage(printfText(std::wstring_view(MessagesTexts.NoticesKeptApart), kept));
            // Set at once, because the old file has already moved even if the user then cancels
            // the dialog.
            changed = true;
            read = {};
        }
    }
    MyDialogNotes dialog(MenuProjectTexts.Notices, item, read);
    // Writes only after the dialog was confirmed, and only notes that differ from those read. An
    // empty list is left to the step below.
    if (dialog.runModal() == 1 && !dialog.notes().equals(read) && !dialog.notes().items.empty()) {
        NoticesWriter writer;
        if (!writer.write(path, dialog.notes())) {
            showMessage(MessagesTexts.NoticesNotSaved, platform::fromUtf8(writer.errorText()));
            return false;
        }
        changed = true;
    }
    // Having no notes is stored as having no file, so an existing file goes when the list ends up
    // empty.
    if (dialog.notes().items.empty() && std::filesystem::exists(file, error)) {
        if (!std::filesystem::remove(file, error)) {
            showMessage(MessagesTexts.NoticesNotSaved, platform::fromUtf8(error.message()));
            return false;
        }
        changed = true;
    }
    return true;
}
