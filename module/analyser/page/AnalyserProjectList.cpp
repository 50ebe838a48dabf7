/*
 * Carries out the "Project" menu on the projects of one module folder. A menu id leads to a
 * handler, which takes the names from view_'s selection, lets projects_ do the work on the folder
 * and reopens the list where the user should land. New, copy and rename share one pattern: a
 * proposed name goes into a prompt, whose callback does the operation itself and tells whether the
 * typed name worked. The folder comes from setDataFolder, so that has to run before the work can
 * land in that data folder.
 */
#include "module/analyser/page/AnalyserProjectList.h"

#include "core/files/FileCreation.h"
#include "core/files/PathText.h"
#include "core/project/ProjectFolder.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "module/analyser/model/AnalyserMode.h"
#include "module/analyser/model/AnalyzerCopier.h"
#include "module/analyser/model/LevelTemplate.h"
#include "module/analyser/page/ModuleCopy.h"
#include "module/analyser/page/NamePrompt.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/MenuAnalyzerTexts.h"
#include "text/sections/MessagesTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/dialogs/ScreenDataDisc.h"
#include "ui/model/ModuleTable.h"
#include "ui/pages/Screen.h"
#include "ui/windows/CSelectDialog.h"

using nameprompt::askName;
using nameprompt::reportCode;

// view_ is built from projects_, so projects_ must stay declared before it in the class.
AnalyserProjectList::AnalyserProjectList(Screen& page, int listId, const k6200::AnalyserMode& mode)
    : page_(page)
    , mode_(mode)
    , projects_(screenDataDisc(), mode)
    , view_(page, listId, projects_)
{
    // This keeps the address of the mode's text, not a copy, so the mode has to outlive the list.
    projects_.listTitle = &mode.listTitle->str();
}

void AnalyserProjectList::setDataFolder(const std::wstring& dataFolder)
{
    projects_.rootFolder = mode_.localFolder(dataFolder);
    // A data folder made by hand or wiped lacks it; a failure shows when a project is made.
    k6200::ensureDirectory(projects_.rootFolder);
}

void AnalyserProjectList::open(const std::wstring& selected)
{
    view_.reopenAt(selected);
}

std::wstring AnalyserProjectList::chosenProject(int action, int32_t id) const
{
    return action == 1 || action == 4 ? nameOf(id) : std::wstring();
}

bool AnalyserProjectList::selectionHasData()
{
    // One valid project is enough: when the second of three selected names is valid, the third is
    // not looked at.
    for (const std::wstring& name : view_.selection()) {
        if (projects_.isValidProject(name)) {
            return true;
        }
    }
    return false;
}

void AnalyserProjectList::onMenuChoice(int32_t id)
{
    switch (id) {
    case 1:
        // Item 1 leaves the level to the mode: 0 when it has a route, else 2. Items 2, 3 and 4 ask
        // for levels 2, 1 and 0 outright.
        newProject(mode_.route ? 0 : 2);
        break;
    case 2:
        newProject(2);
        break;
    case 3:
        newProject(1);
        break;
    case 4:
        newProject(0);
        break;
    case 5:
        copyProject();
        break;
    case 6:
        renameProject();
        break;
    case 7:
        view_.deleteSelection();
        break;
    case 8:
        view_.clearSelection();
        break;
    case 9:
        clearChecks();
        break;
    case 10:
        editNotices();
        break;
    case 11:
        view_.exportSelection();
        break;
    case 14:
        copyToModule(ModuleAnalyser, MenuAnalyzerTexts.ExportToAnalyzer);
        break;
    case 15:
        copyToModule(ModuleRunup, MenuAnalyzerTexts.ExportToRunup);
        break;
    default:
        break;
    }
}

void AnalyserProjectList::changedAndClosed(const std::wstring& name, bool askExport)
{
    // Without askExport the dialog does not open, and an answer other than Yes counts as no; both
    // end in setCurrent.
    const bool toDisc = askExport
        && CMsgDlg(printfText(std::wstring_view(MessagesTexts.LoadToQtxQuestion.str()), name), answer::YesNo).runModal()
            == static_cast<int>(answer::Yes);
    if (toDisc) {
        projects_.copyToFlash({ name });
    } else {
        projects_.setCurrent(name);
    }
}

void AnalyserProjectList::newProject(int level)
{
    std::wstring name = k6200::uniqueNumberedName(folder(), mode_.moduleTitle->str());
    // createProject is given just the name, so the level's template has to be in place before the
    // prompt can call it.
    projects_.newProjectNode = k6200::levelTemplate(level);
    if (!askName(mode_.levelPrompt(level), name,
            [&](const std::wstring& typed) { return reportCode(projects_.createProject(typed)); })) {
        return;
    }
    projects_.setCurrent(name);
    view_.reopenAt(name);
}

void AnalyserProjectList::copyProject()
{
    const std::vector<std::wstring> names = view_.selection();
    // A copy has one source: with no project or several selected the item does nothing.
    if (names.size() != 1) {
        return;
    }
    const std::wstring source = names.front();
    std::wstring name = k6200::uniqueNumberedName(folder(), k6200::makeCopyName(source));
    if (!askName(mode_.levelPrompt(projects_.firstLevel(source)), name,
            [&](const std::wstring& typed) { return reportCode(projects_.copyProject(source, typed)); })) {
        return;
    }
    projects_.setCurrent(name);
    view_.reopenAt(name);
}

void AnalyserProjectList::renameProject()
{
    const std::vector<std::wstring> names = view_.selection();
    if (names.size() != 1) {
        return;
    }
    const std::wstring old = names.front();
    std::wstring name = old;
    const bool renamed = askName(mode_.levelPrompt(projects_.firstLevel(old)), name, [&](const std::wstring& typed) {
        // Keeping the old name counts as success but touches no folder; the test after the prompt
        // then skips the reopening.
        if (typed == old) {
            return true;
        }
        // The local folder is renamed first. If that fails, the data disc has not been touched.
        if (!reportCode(projects_.renameProject(old, typed))) {
            return false;
        }
        // The disc tells its own failure; the local folder gets its old name back.
        if (screenDataDisc().renameOnDataDisc(projects_.moduleFolder, old, typed)) {
            return true;
        }
        projects_.renameProject(typed, old);
        return false;
    });
    if (renamed && name != old) {
        view_.reopenAt(name);
    }
}

void AnalyserProjectList::clearChecks()
{
    int first = -1;
    for (const std::wstring& name : view_.selection(first)) {
        // The first failure ends the loop. If the second of three projects fails, the first stays
        // cleared, the third is left as it was, and the list is still reopened.
        if (const int32_t code = projects_.clearChecks(name); code != InterfaceError::NoError) {
            showMessage(MessagesTexts.CannotClearItem, interfaceErrorText(code));
            break;
        }
    }
    view_.reopenAt(first);
}

void AnalyserProjectList::editNotices()
{
    int first = -1;
    const std::vector<std::wstring> names = view_.selection(first);
    // Notes belong to one project, the selected row. Any check mark refuses the item, even when
    // just one project is checked.
    if (names.size() != 1 || page_.list()->hasCheckedItems()) {
        return;
    }
    const std::wstring& name = names.front();
    bool changed = false;
    page_.editNotices(k6200::firstNodeNoticesPath(folder(), name), name, changed);
    view_.reopenAt(first);
    if (changed) {
        changedAndClosed(name, true);
    }
}

void AnalyserProjectList::copyToModule(int moduleId, const LocalizedText& title)
{
    const std::vector<std::wstring> names = view_.selection();
    if (names.empty()) {
        return;
    }
    const std::wstring target = modulecopy::moduleFolder(moduleId);
    const std::wstring source = folder();
    k6200::AnalyzerCopier copier;
    // The copier receives the addresses of these three locals, so they must stay alive until run()
    // has returned.
    copier.setJob(&names, &source, &target);
    modulecopy::run(title, copier);
}
