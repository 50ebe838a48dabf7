/*
 * Fills the table in which COrvDlg::OpenModule looks up a page factory by module id. No page is
 * built here: OpenModule deletes the old page, then calls the factory, and the window deletes the
 * returned page later. An id left without a factory opens the launcher instead.
 */
#include "app/ModulePages.h"

#include "app/COrvDlg.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "module/balancer/page/ScreenModulBalancer.h"
#include "module/calibration/page/ScreenModulCalib.h"
#include "module/recorder/page/ScreenModulRecorder.h"
#include "module/bumptest/page/ScreenModulBumpTest.h"
#include "module/lubrication/page/ScreenModulLubri.h"
#include "module/faultexpert/page/ScreenModulMorav.h"
#include "module/stethoscope/page/ScreenModulStethoscope.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "module/ultrasound/page/ScreenModulUltrasound.h"
#include "module/wex/page/ScreenModulWEX.h"
#include "ui/model/ModuleTable.h"

void registerModulePages()
{
    // Each module page adds one line here: COrvDlg::registerModulePage with the module's id in the
    // module table and a factory of its page.
    COrvDlg::registerModulePage(ModuleCalib, [](const std::wstring&) { return new ScreenModulCalib(); });
    COrvDlg::registerModulePage(ModuleBumpTest, [](const std::wstring&) { return new ScreenModulBumpTest(); });
    COrvDlg::registerModulePage(ModuleLubri, [](const std::wstring&) { return new ScreenModulLubri(); });
    COrvDlg::registerModulePage(ModuleMorav, [](const std::wstring&) { return new ScreenModulMorav(); });
    COrvDlg::registerModulePage(ModuleStethoscope, [](const std::wstring&) { return new ScreenModulStethoscope(); });
    COrvDlg::registerModulePage(ModuleUltrasound, [](const std::wstring&) { return new ScreenModulUltrasound(); });
    COrvDlg::registerModulePage(ModuleTests, [](const std::wstring&) { return new ScreenModulTests(); });
    // The string is the name given to OpenModule, emptied when moduleTakesProject(id) is false. A
    // module opened by a posted WM_OPEN_MODULE gets an empty one too, so these pages must cope
    // with that.
    COrvDlg::registerModulePage(ModuleRecorder, [](const std::wstring& record) { return new ScreenModulRecorder(record); });
    COrvDlg::registerModulePage(ModuleBalancer, [](const std::wstring& project) { return new ScreenModulBalancer(project); });
    COrvDlg::registerModulePage(ModuleWex, [](const std::wstring& project) { return new ScreenModulWEX(project); });
    // Four modules share one page class and differ by the id passed to it. The id is captured by
    // value because the factory outlives the loop variable.
    for (int id : { ModuleAnalyser, ModuleRoute, ModuleRunup, ModuleOctave }) {
        COrvDlg::registerModulePage(id, [id](const std::wstring& project) { return new ScreenModulAnalyser(id, project); });
    }
}
