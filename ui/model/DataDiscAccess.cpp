/*
 * Carries out the work on the data disc that needs the user: waiting for the disc, running long
 * jobs with progress, and reporting errors. The disc operations first call waitForDataDisc, where
 * an empty path means the user gave up, and they then stop without a further message. Paths are
 * built from the disc path found at that moment, which is not kept between calls. Questions,
 * messages and jobs go through the UserPrompts object, so this code opens no window itself.
 */
#include "ui/model/DataDiscAccess.h"

#include <thread>

#include "core/files/DataDisc.h"
#include "core/files/DiscJobs.h"
#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/files/PathText.h"
#include "core/paths/PathTable.h"
#include "core/project/Project.h"
#include "core/export/RecordConverter.h"
#include "core/stream/InterfaceError.h"
#include "platform/WideFormat.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecorderTexts.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/UserPrompts.h"

namespace {

// Times the disc is looked for after each question, pollStep apart.
constexpr int pollsPerQuestion = 21;
// Questions that offer only OK before Cancel is offered too.
constexpr int questionsWithoutCancel = 2;

} // namespace

std::wstring programDataDiscPath()
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    k6200::DataDiscSources sources;
    sources.commandLineFolder = paths.dataFolderOption;
    return k6200::dataDiscPath(paths.discFolder, sources);
}

DataDiscAccess::DataDiscAccess(UserPrompts& prompts, Finder finder, std::chrono::milliseconds pollStep)
    : prompts_(prompts)
    , finder_(std::move(finder))
    , pollStep_(pollStep)
{
}

std::wstring DataDiscAccess::dataDiscPath() const
{
    // A finder given to the constructor replaces the program's own search; without one the path
    // table is used.
    return finder_ ? finder_() : programDataDiscPath();
}

std::wstring DataDiscAccess::waitForDataDisc()
{
    std::wstring path = dataDiscPath();
    // Runs until a disc turns up or the user cancels; there is no limit on the number of
    // questions. A disc present at the start is returned without asking.
    for (int tries = 0; path.empty(); ++tries) {
        // Tries 0 and 1 offer OK alone; from the third question on the user can cancel.
        const uint32_t answers = tries < questionsWithoutCancel ? answer::Ok : answer::OkCancel;
        if (prompts_.ask(MessagesTexts.DisconnectUsbCable, answers) == answer::Cancel) {
            return {};
        }
        // The disc may need time to appear after the answer, so each round sleeps before it looks.
        // A pollStep of 100 ms gives about 2.1 seconds before the next question. The sleep blocks
        // the calling thread.
        for (int poll = 0; poll < pollsPerQuestion && path.empty(); ++poll) {
            std::this_thread::sleep_for(pollStep_);
            path = dataDiscPath();
        }
    }
    return path;
}

int DataDiscAccess::runTransfer(k6200::DiscTransfer transfer, k6200::LongProcess& job)
{
    return runJob(
        transfer == k6200::DiscTransfer::Export ? MessagesTexts.SavingToQtx : MessagesTexts.LoadingFromQtx, job);
}

void DataDiscAccess::showStorageError(int32_t code)
{
    showError(interfaceErrorText(code), {});
}

int DataDiscAccess::runJob(const std::wstring& title, k6200::LongProcess& job)
{
    return prompts_.runLongProcess(title, job);
}

void DataDiscAccess::showError(const std::wstring& text, const std::wstring& detail)
{
    prompts_.ask(text, answer::Ok, detail);
}

bool DataDiscAccess::ensureFolderExists(std::wstring_view path)
{
    // This test asks whether something exists at the path, not whether it is a folder.
    if (k6200::pathExists(path)) {
        return true;
    }
    const int32_t code = k6200::makeDirectoryOnDisc(path);
    if (code == InterfaceError::NoError) {
        return true;
    }
    // The general message is the text; the detail names the path and the particular cause.
    showError(interfaceErrorText(InterfaceError::DirNotCreated),
        fmt::format(L"{}\n{}", path, interfaceErrorText(code)));
    return false;
}

bool DataDiscAccess::ensureDiscFolder(std::wstring_view name)
{
    const std::wstring disc = waitForDataDisc();
    // The order matters: with an empty disc path the join would not name a folder on the disc.
    return !disc.empty() && ensureFolderExists(k6200::pathJoin(disc, name));
}

void DataDiscAccess::exportRecordsToDataDisc(std::wstring_view recorderFolder, const std::vector<std::wstring>& records)
{
    const std::wstring disc = waitForDataDisc();
    if (disc.empty()) {
        return;
    }
    const std::wstring target = k6200::pathJoin(disc, L"wav");
    if (!ensureFolderExists(target)) {
        return;
    }
    // The converter gets the address of the caller's list, so records must stay alive and
    // unchanged until the job has ended.
    k6200::RecordConverter converter(std::wstring(recorderFolder), target, &records, nullptr);
    runJob(MessagesTexts.SavingToQtx, converter);
    // Read after the run, whose result is not looked at, so the overload warning can also follow a
    // run that did not complete.
    if (converter.clipped()) {
        prompts_.tell(MessagesTexts.Warning, RecorderTexts.WavOverload);
    }
}

void DataDiscAccess::deleteWithProgress(std::wstring_view discFolderName, std::wstring_view localFolder,
    const std::vector<std::wstring>& entries, k6200::Deleter::EntryDeletion deleteLocal)
{
    std::wstring discFolder;
    // An empty folder name means a purely local deletion: the user is not asked for a disc.
    if (!discFolderName.empty()) {
        const std::wstring disc = waitForDataDisc();
        if (disc.empty()) {
            return;
        }
        discFolder = k6200::pathJoin(disc, discFolderName);
        if (!k6200::pathExists(discFolder)) {
            // A folder missing on the disc does not stop the job; the deleter gets an empty disc
            // path and still receives the local entries.
            discFolder.clear();
        }
    }
    k6200::Deleter deleter(discFolder, std::wstring(localFolder), entries, std::move(deleteLocal));
    runJob(MessagesTexts.Deleting, deleter);
}

bool DataDiscAccess::renameOnDataDisc(
    std::wstring_view moduleFolderName, std::wstring_view oldName, std::wstring_view newName)
{
    // Both names are tested before the user is asked for a disc, and a refusal here shows no
    // message.
    if (!k6200::isSafeProjectName(oldName) || !k6200::isSafeProjectName(newName)) {
        return false;
    }
    const std::wstring disc = waitForDataDisc();
    if (disc.empty()) {
        return false;
    }
    const std::wstring folder = k6200::pathJoin(disc, moduleFolderName);
    const std::wstring from = k6200::pathJoin(folder, oldName);
    // An entry that is not on the disc needs no renaming and counts as success, so true does not
    // prove that the new name exists there.
    if (k6200::pathExists(from) && k6200::movePathNoReplace(from, k6200::pathJoin(folder, newName)) != InterfaceError::NoError) {
        showError(interfaceErrorText(InterfaceError::Write), {});
        return false;
    }
    return true;
}
