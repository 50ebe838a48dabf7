#pragma once

// Projects exchanged with the data disc: exported into the module's folder on the disc, imported
// from it when the PC database program prepared them, and announced there when changed. The user
// interface supplies what these ask of the user: waiting for the disc, the progress dialog that
// runs the copy, and the error messages.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k6200 {

class LongProcess;

// The transfers of whole projects, as the progress dialog's title names them.
enum class DiscTransfer {
    Export, // to the disc
    Import, // from the disc
};

class DataDiscUser {
public:
    virtual ~DataDiscUser() = default;
    // The disc root, after asking the user to unplug the cable as long as it is not reachable;
    // empty when the user gave up.
    virtual std::wstring waitForDataDisc() = 0;
    // Runs the job under the long-process dialog and gives its result code; the dialog shows
    // the job's errors.
    virtual int runTransfer(DiscTransfer transfer, LongProcess& job) = 0;
    // A message box with OK telling a storage error (core/stream/InterfaceError.h).
    virtual void showStorageError(int32_t code) = 0;
};

// The project's folder in the module's folder on the disc, with an empty "script.orv" so the PC
// side finds it; each made only when missing, failures not shown. Nothing without a disc.
void createProjectOnDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view projectName);
// Copies the named entries of sourceFolder into the module's folder on the disc (files too large
// for the disc refused); true when the copy succeeded.
bool exportToDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view sourceFolder,
    const std::vector<std::wstring>& names);
// Imports the project folders of the module's folder on the disc that hold "script.qtx" into
// localFolder, removing that marker from both copies.
void importFromDataDisc(DataDiscUser& user, std::wstring_view moduleFolder, std::wstring_view localFolder);

} // namespace k6200
