#pragma once

#include <string>
#include <string_view>

// The modules the main window opens, one page each; 0 is the launcher.
enum ModuleId : int {
    ModuleLauncher = 0,
    ModuleAnalyser = 1,
    ModuleRoute = 2,
    ModuleRunup = 3,
    ModuleBalancer = 4,
    ModuleRecorder = 5,
    ModuleStethoscope = 6,
    ModuleLubri = 7,
    ModuleMorav = 8,
    ModuleOctave = 9,
    ModuleCalib = 10,
    ModuleBumpTest = 11,
    ModuleWex = 12,
    ModuleTests = 13,
    ModuleUltrasound = 14,
    ModuleCount = 15,
};

// The log line written when a module opens ("opening analyzer"); empty for the launcher.
std::wstring_view moduleOpeningText(int id);
// Whether the module's page takes a project name.
bool moduleTakesProject(int id);

// The module and project that the "open" setting names: "<module>/<project>", the module name
// trimmed and lower-cased, the project trimmed. A name outside the table gives the launcher.
struct StartModule {
    int id = ModuleLauncher;
    std::wstring project;
};
StartModule parseStartModule(std::wstring_view openSetting);
