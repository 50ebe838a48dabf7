/*
 * Runs a table or a finished catalogue through a BearingDatabase, then decides whether the source
 * file is deleted.
 */
#include "core/bearing/BearingDiscImport.h"

#include "core/bearing/BearingDatabase.h"
#include "core/files/FileRemoval.h"

bool importBearingTable(std::wstring_view csvPath, std::wstring_view databasePath, BearingConversion& report)
{
    BearingDatabase database;
    if (!database.ConvertCsv(csvPath, databasePath, report)) {
        return false;
    }
    k6200::deleteFile(csvPath, nullptr);
    return true;
}

bool importBearingDatabaseFile(std::wstring_view sourcePath, std::wstring_view databasePath, int32_t& error)
{
    BearingDatabase database;
    const bool installed = database.install(sourcePath, databasePath);
    if (!installed) {
        error = database.error();
    }
    // On success error keeps the caller's old value, so installed is tested first. A refused file
    // with code 4 goes, code 3 stays.
    if (installed || error != BearingDatabaseError::WriteFailed) {
        k6200::deleteFile(sourcePath, nullptr);
    }
    return installed;
}
