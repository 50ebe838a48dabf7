/*
 * Saves a data buffer into the analyser folder of the data disc. It waits for the disc, ensures
 * the folder exists, then lets the name entry loop call back with each entered name until one is
 * free, and runs the export job behind a modal progress dialog.
 */
#include "module/common/page/AnalyserExport.h"

#include "core/files/DiscNames.h"
#include "core/files/FileQueries.h"
#include "core/files/PathText.h"
#include "core/stream/InterfaceError.h"
#include "module/common/model/AnalyzerBufExporter.h"
#include "module/common/page/NameEntry.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ProcessorsDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"

bool exportBufferToAnalyser(k6200::DataBuffer& buffer, std::wstring_view baseName)
{
    DataDiscAccess& disc = screenDataDisc();
    const std::wstring root = disc.waitForDataDisc();
    if (root.empty()) {
        return false;
    }
    const std::wstring folder = k6200::pathJoin(root, k6200::names::analyserFolder);
    if (!disc.ensureFolderExists(folder)) {
        return false;
    }
    bool exported = false;
    runNameEntry(k6200::uniqueNumberedName(folder, baseName), [&](const std::wstring& name, std::wstring&) {
        // Returning false keeps the name editor going; retryText is left alone, so the refused
        // name comes back for editing.
        if (k6200::pathExists(k6200::pathJoin(folder, name))) {
            showMessage(interfaceErrorText(InterfaceError::ItemExists));
            return false;
        }
        k6200::AnalyzerBufExporter job;
        job.setJob(folder, name, &buffer);
        ProcessorsDlg dialog;
        dialog.setJob(MessagesTexts.SavingToQtx.str(), job);
        dialog.runModal();
        exported = true;
        return true;
    });
    return exported;
}
