// The notes the user keeps on the analyser page's open set (or single-set project).

#include "core/project/ProjectFolder.h"
#include "module/analyser/page/ScreenModulAnalyser.h"
#include "ui/windows/CSelectDialog.h"

// Picks the notes file and its caption by the kind of project, lets editNotices work on them and
// saves the project only if it reports a change; a structured project with no set loaded ends
// early.
void ScreenModulAnalyser::editSetNotices()
{
    std::wstring path;
    std::wstring item;
    if (controller_.isStructured()) {
        if (!checkSetLoaded()) {
            return;
        }
        path = k6200::noticesFilePathFor(projectList_.folder(), controller_.projectNameText(), controller_.setNode()->id);
        item = controller_.pathText();
    } else {
        item = controller_.projectNameText();
        // The path is built from item, so the name is read first.
        path = k6200::firstNodeNoticesPath(projectList_.folder(), item);
    }
    bool changed = false;
    editNotices(path, item, changed);
    if (changed) {
        controller_.saveProject();
    }
}
