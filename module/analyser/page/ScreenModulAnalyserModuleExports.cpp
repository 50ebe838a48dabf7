// The analyser page hands sets over between the analyser and the run-up modules.

#include "core/files/FileCreation.h"
#include "core/paths/PathTable.h"
#include "module/analyser/model/AnalyzerCopier.h"
#include "module/analyser/model/SetCopier.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "ui/model/ModuleTable.h"
#include "ui/dialogs/ProcessorsDlg.h"

namespace {

// The local project folder of the module, made when missing.
std::wstring moduleFolder(int moduleId)
{
    const std::wstring folder
        = k6200::AnalyserMode::forModule(moduleId).localFolder(k6200::PathTable::current().dataFolder);
    k6200::ensureDirectory(folder);
    return folder;
}

void runCopy(const LocalizedText& title, Processor& job)
{
    ProcessorsDlg dialog;
    dialog.setJob(title.str(), job);
    dialog.runModal();
}

} // namespace

void ScreenModulAnalyser::copyProjectsToModule(int moduleId, const LocalizedText& title)
{
    int first = 0;
    const std::vector<std::wstring> names = checkedProjects(first);
    if (names.empty()) {
        return;
    }
    const std::wstring target = moduleFolder(moduleId);
    k6200::AnalyzerCopier copier;
    copier.setJob(&names, &localFolder_, &target);
    runCopy(title, copier);
}

void ScreenModulAnalyser::exportToRunup()
{
    copyProjectsToModule(ModuleRunup, MenuAnalyzerTexts.ExportToRunup);
}

void ScreenModulAnalyser::exportToAnalyzer()
{
    copyProjectsToModule(ModuleAnalyser, MenuAnalyzerTexts.ExportToAnalyzer);
}

void ScreenModulAnalyser::exportSetsToRunup()
{
    const std::vector<uint32_t> ids = checkedTreeIds();
    if (ids.empty() || controller_.project() == nullptr) {
        return;
    }
    const std::wstring target = moduleFolder(ModuleRunup);
    k6200::SetCopier copier;
    copier.setJob(&ids, controller_.project(), &target);
    runCopy(MenuAnalyzerTexts.ExportToRunup, copier);
}
