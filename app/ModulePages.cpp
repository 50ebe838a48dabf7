#include "app/ModulePages.h"

#include "app/COrvDlg.h"

void registerModulePages()
{
    // Each module page adds one line here: COrvDlg::registerModulePage with the module's id in the
    // module table and a factory of its page.
}
