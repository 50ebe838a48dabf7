/*
 * Maps a module id to the mode of the analyser page and gives the words that depend on that mode.
 * Two constant tables hold the differences: one row per module, copied into the AnalyserMode by
 * forModule, and one row per tree level, looked up on each call. Adding a module or a level means
 * adding a row, not a new branch.
 */
#include "module/analyser/model/AnalyserMode.h"

#include <iterator>

#include "core/files/DiscNames.h"
#include "core/files/PathText.h"
#include "text/sections/AnalyzerTexts.h"
#include "text/sections/MenuProjectTexts.h"
#include "text/sections/MenuTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/ModulsTexts.h"

namespace k6200 {

namespace {

struct ModeRow {
    int moduleId;
    // A pointer to the member to switch on, so forModule can set the right flag without a case per
    // module.
    bool AnalyserMode::*flag;
    const wchar_t* folderName;
    const LocalizedText* listTitle;
    const LocalizedText* itemWord;
    const LocalizedText* moduleTitle;
};

// The analyser first: it stands for any other module id.
const ModeRow modeRows[] = {
    { 1, &AnalyserMode::analyser, names::analyserFolder, &MenuProjectTexts.ProjectList, &MenuTexts.Project,
        &ModulsTexts.Analyzer },
    { 2, &AnalyserMode::route, names::routeFolder, &AnalyzerTexts.RouteList, &MenuTexts.Route, &ModulsTexts.Route },
    { 3, &AnalyserMode::runup, names::runupFolder, &AnalyzerTexts.SetList, &MenuTexts.Set, &ModulsTexts.Runup },
    { 9, &AnalyserMode::octave, names::octaveFolder, &AnalyzerTexts.SetList, &MenuTexts.Project, &ModulsTexts.Octave },
};

// A tree level's word and the prompt of its name dialog, in route mode and in the others.
struct LevelRow {
    const LocalizedText* routeWord;
    const LocalizedText* word;
    const LocalizedText* routePrompt;
    const LocalizedText* prompt;
};

// The level is the index, so the order matters. Outside route mode level 0 is called Level2 and
// level 1 Level1, against the direction of the index.
const LevelRow levelRows[] = {
    { &MenuTexts.Route, &MenuTexts.Level2, &MessagesTexts.EnterRouteName, &MessagesTexts.EnterL2Name },
    { &MenuTexts.Machine, &MenuTexts.Level1, &MessagesTexts.EnterMachineName, &MessagesTexts.EnterL1Name },
    { &MenuTexts.Point, &MenuTexts.Set, &MessagesTexts.EnterPointName, &MessagesTexts.EnterSetName },
    { &MenuTexts.Meas, &MenuTexts.Meas, &MessagesTexts.EnterMeasName, &MessagesTexts.EnterMeasName },
};

// Answers null for a negative level or one past the last row, such as 4; the callers pass that
// null on.
const LevelRow* levelRow(int level)
{
    return level >= 0 && level < static_cast<int>(std::size(levelRows)) ? &levelRows[level] : nullptr;
}

} // namespace

AnalyserMode AnalyserMode::forModule(int moduleId)
{
    const ModeRow* row = &modeRows[0];
    for (const ModeRow& candidate : modeRows) {
        if (candidate.moduleId == moduleId) {
            row = &candidate;
        }
    }
    AnalyserMode mode;
    // Taken from the row, not from the argument: an unlisted id such as 5 yields moduleId 1 with
    // the analyser flag set.
    mode.moduleId = row->moduleId;
    mode.*(row->flag) = true;
    mode.folderName = row->folderName;
    mode.listTitle = row->listTitle;
    mode.itemWord = row->itemWord;
    mode.moduleTitle = row->moduleTitle;
    return mode;
}

const LocalizedText* AnalyserMode::levelWord(int level) const
{
    const LevelRow* row = levelRow(level);
    return row == nullptr ? nullptr : route ? row->routeWord : row->word;
}

const LocalizedText* AnalyserMode::levelPrompt(int level) const
{
    const LevelRow* row = levelRow(level);
    return row == nullptr ? nullptr : route ? row->routePrompt : row->prompt;
}

std::wstring AnalyserMode::localFolder(const std::wstring& dataFolder) const
{
    return pathJoin(dataFolder, folderName);
}

} // namespace k6200
