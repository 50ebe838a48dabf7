#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/DataDiscTransfers.h"
#include "core/files/DiscJobs.h"

class UserPrompts;

// The running program's disc without waiting, or empty: the command line's "data:" folder when one
// was given, else the labelled volume, else the path table's substitute folder.
std::wstring programDataDiscPath();

// The program's side of the data disc: finding it, asking the user to unplug the cable until it
// can be reached, and the transfers that run on it under the progress dialog. Every call finds the
// disc again. The exchanges of whole projects are the functions of core/files/DataDiscTransfers.h,
// called with this object.
class DataDiscAccess : public k6200::DataDiscUser {
public:
    // The disc root without waiting, or empty; tests give their own folder.
    using Finder = std::function<std::wstring()>;

    // Without a finder the disc is programDataDiscPath().
    explicit DataDiscAccess(
        UserPrompts& prompts, Finder finder = {}, std::chrono::milliseconds pollStep = std::chrono::milliseconds(200));

    std::wstring dataDiscPath() const;
    // Asks "Disconnect USB Cable." until the disc is reachable (Cancel offered from the third
    // question on); empty when the user cancels.
    std::wstring waitForDataDisc() override;
    int runTransfer(k6200::DiscTransfer transfer, k6200::LongProcess& job) override;
    void showStorageError(int32_t code) override;

    // True when the folder exists or could be made; a failure is shown.
    bool ensureFolderExists(std::wstring_view path);
    bool ensureDiscFolder(std::wstring_view name);
    // The records of the recorder folder as WAV files into the disc's "wav" folder.
    void exportRecordsToDataDisc(std::wstring_view recorderFolder, const std::vector<std::wstring>& records);
    // Deletes the entries from the module's disc folder (none when discFolderName is empty) and
    // then from the local folder, through deleteLocal when given. With a disc folder name and no
    // disc nothing happens.
    void deleteWithProgress(std::wstring_view discFolderName, std::wstring_view localFolder,
        const std::vector<std::wstring>& entries, k6200::Deleter::EntryDeletion deleteLocal = {});
    // True also when the disc holds nothing of the old name; false without a disc, for a name that
    // cannot be a folder name, or when the rename fails (shown).
    bool renameOnDataDisc(std::wstring_view moduleFolderName, std::wstring_view oldName, std::wstring_view newName);

private:
    int runJob(const std::wstring& title, k6200::LongProcess& job);
    // A message box with OK.
    void showError(const std::wstring& text, const std::wstring& detail);

    UserPrompts& prompts_;
    Finder finder_;
    std::chrono::milliseconds pollStep_;
};
