#include "module/analyser/model/AnalyserMode.h"

#include "core/files/DiscNames.h"
#include "core/files/PathText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"

namespace k6200 {

AnalyserMode AnalyserMode::forModule(int moduleId)
{
    AnalyserMode mode;
    switch (moduleId) {
    case 2:
        mode.moduleId = 2;
        mode.route = true;
        mode.folderName = names::routeFolder;
        mode.listTitle = &AnalyzerTexts.RouteList;
        mode.itemWord = &MenuTexts.Route;
        mode.moduleTitle = &ModulsTexts.Route;
        break;
    case 3:
        mode.moduleId = 3;
        mode.runup = true;
        mode.folderName = names::runupFolder;
        mode.listTitle = &AnalyzerTexts.SetList;
        mode.itemWord = &MenuTexts.Set;
        mode.moduleTitle = &ModulsTexts.Runup;
        break;
    case 9:
        mode.moduleId = 9;
        mode.octave = true;
        mode.folderName = names::octaveFolder;
        mode.listTitle = &AnalyzerTexts.SetList;
        mode.itemWord = &MenuTexts.Project;
        mode.moduleTitle = &ModulsTexts.Octave;
        break;
    default:
        mode.moduleId = 1;
        mode.analyser = true;
        mode.folderName = names::analyserFolder;
        mode.listTitle = &MenuProjectTexts.ProjectList;
        mode.itemWord = &MenuTexts.Project;
        mode.moduleTitle = &ModulsTexts.Analyzer;
        break;
    }
    return mode;
}

const LocalizedText* AnalyserMode::levelWord(int level) const
{
    switch (level) {
    case 0:
        return route ? &MenuTexts.Route : &MenuTexts.Level2;
    case 1:
        return route ? &MenuTexts.Machine : &MenuTexts.Level1;
    case 2:
        return route ? &MenuTexts.Point : &MenuTexts.Set;
    case 3:
        return &MenuTexts.Meas;
    default:
        return nullptr;
    }
}

const LocalizedText* AnalyserMode::levelPrompt(int level) const
{
    switch (level) {
    case 0:
        return route ? &MessagesTexts.EnterRouteName : &MessagesTexts.EnterL2Name;
    case 1:
        return route ? &MessagesTexts.EnterMachineName : &MessagesTexts.EnterL1Name;
    case 2:
        return route ? &MessagesTexts.EnterPointName : &MessagesTexts.EnterSetName;
    case 3:
        return &MessagesTexts.EnterMeasName;
    default:
        return nullptr;
    }
}

std::wstring AnalyserMode::localFolder(const std::wstring& dataFolder) const
{
    return pathJoin(dataFolder, folderName);
}

} // namespace k6200
