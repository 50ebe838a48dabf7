#include "app/ModulePages.h"

#include "app/COrvDlg.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "ui/model/ModuleTable.h"

void registerModulePages()
{
    // Each module page adds one line here: COrvDlg::registerModulePage with the module's id in the
    // module table and a factory of its page.
    for (int id : { ModuleAnalyser, ModuleRoute, ModuleRunup, ModuleOctave }) {
        COrvDlg::registerModulePage(id, [id](const std::wstring& project) { return new ScreenModulAnalyser(id, project); });
    }
}
