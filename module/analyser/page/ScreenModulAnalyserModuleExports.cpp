// The analyser page hands the marked places of a tree level over to the run-up module.

#include "module/analyser/model/SetCopier.h"
#include "module/analyser/page/ModuleCopy.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "ui/model/ModuleTable.h"

void ScreenModulAnalyser::exportSetsToRunup()
{
    const std::vector<uint32_t> ids = checkedTreeIds();
    if (ids.empty() || controller_.project() == nullptr) {
        return;
    }
    const std::wstring target = modulecopy::moduleFolder(ModuleRunup);
    k6200::SetCopier copier;
    copier.setJob(&ids, controller_.project(), &target);
    modulecopy::run(MenuAnalyzerTexts.ExportToRunup, copier);
}
