/*
 * Gives the local project folder of a module, creating it on the way, and runs a job under the
 * modal progress dialog. The job is used by reference and must outlive that dialog.
 */
#include "module/analyser/page/ModuleCopy.h"

#include "core/files/FileCreation.h"
#include "core/paths/PathTable.h"
#include "module/analyser/model/AnalyserMode.h"
#include "text/lang/LocalizedText.h"
#include "ui/dialogs/ProcessorsDlg.h"

namespace modulecopy {

std::wstring moduleFolder(int moduleId)
{
    const std::wstring folder
        = k6200::AnalyserMode::forModule(moduleId).localFolder(k6200::PathTable::current().dataFolder);
    k6200::ensureDirectory(folder);
    return folder;
}

void run(const LocalizedText& title, Processor& job)
{
    ProcessorsDlg dialog;
    dialog.setJob(title.str(), job);
    dialog.runModal();
}

} // namespace modulecopy
