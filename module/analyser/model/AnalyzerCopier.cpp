/*
 * Works through a list of project names: each project is opened from the source folder, checked to
 * be a single set and written to the target. One project object serves all names, one after the
 * other. What goes wrong with a name is turned into a Step, so a skipped project lets the loop go
 * on while a cancel ends it.
 */
#include "module/analyser/model/AnalyzerCopier.h"

#include "core/export/ExportJob.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "text/sections/AnalyzerExportTexts.h"

namespace k6200 {

AnalyzerCopier::~AnalyzerCopier()
{
    // Called here because run() and the members it reads are already gone when a base destructor
    // runs.
    shutdown();
}

void AnalyzerCopier::setJob(
    const std::vector<std::wstring>* names, const std::wstring* sourceFolder, const std::wstring* targetFolder)
{
    names_ = names;
    sourceFolder_ = sourceFolder;
    setTargetFolder(targetFolder != nullptr ? *targetFolder : std::wstring());
    setProgress(0);
    setTotal(names != nullptr ? static_cast<int64_t>(names->size()) : 0);
}

void AnalyzerCopier::run()
{
    ProjectAnalyser project;
    // A missing list or source folder counts as zero names, so only the closing steps run.
    const size_t count = names_ != nullptr && sourceFolder_ != nullptr ? names_->size() : 0;
    for (size_t n = 0; n < count; ++n) {
        setProgress(static_cast<int64_t>(n));
        if (!keepRunning()) {
            break;
        }
        const std::wstring& name = (*names_)[n];
        setCurrentName(name);
        Step step = Step::Write;
        const int32_t opened = project.open(*sourceFolder_, name);
        if (opened != InterfaceError::NoError) {
            step = askCancelOrSkip(printfText(std::wstring_view(AnalyzerExportTexts.CannotOpen.str()), name), opened);
        } else if (!project.nodes.empty() && project.nodes.front()->kind() < NodeMeasPlace) {
            step = askCancelOrSkip(printfText(std::wstring_view(AnalyzerExportTexts.CannotExport.str()), name) + L"\n"
                + AnalyzerExportTexts.ProjectIsStructured.str());
        } else {
            step = resolveTarget();
        }
        if (step == Step::Write) {
            const int32_t saved = writeSet(project);
            if (saved != InterfaceError::NoError) {
                step = askCancelOrSkip(printfText(std::wstring_view(AnalyzerExportTexts.CannotSave.str()), name), saved);
            }
        }
        if (step == Step::Cancel) {
            break;
        }
        // Skipped projects count as done too; a cancel at the third name leaves the progress at 2.
        setProgress(static_cast<int64_t>(n + 1));
    }
    pauseBeforeJobEnd(copyEndPause);
    project.clear();
}

} // namespace k6200
