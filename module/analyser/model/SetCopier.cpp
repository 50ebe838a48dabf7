/*
 * Copies listed tree nodes, each with its subtree, into projects of their own. setJob stores
 * pointers and the target, and run later works from them. Each id is collected, its name settled
 * by resolveTarget and its set written; Skip goes on to the next id, Cancel ends the loop.
 */
#include "module/analyser/model/SetCopier.h"

#include "core/export/ExportJob.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "core/util/Printf.h"
#include "text/format/TreeNodeNameText.h"
#include "text/sections/AnalyzerExportTexts.h"

namespace k6200 {

SetCopier::~SetCopier()
{
    // run() is this class's override and reads its members, so the job is shut down before they
    // go.
    shutdown();
}

void SetCopier::setJob(const std::vector<uint32_t>* ids, const ProjectAnalyser* source, const std::wstring* targetFolder)
{
    ids_ = ids;
    source_ = source;
    hasTarget_ = targetFolder != nullptr;
    setTargetFolder(targetFolder != nullptr ? *targetFolder : std::wstring());
    setProgress(0);
    setTotal(ids != nullptr ? static_cast<int64_t>(ids->size()) : 0);
}

void SetCopier::run()
{
    if (ids_ != nullptr && source_ != nullptr && hasTarget_) {
        std::vector<const TreeNode*> subtree;
        for (size_t i = 0; i < ids_->size(); ++i) {
            setProgress(static_cast<int64_t>(i));
            if (!keepRunning()) {
                break;
            }
            if (!source_->collectSubtree((*ids_)[i], subtree) || subtree.empty()) {
                continue;
            }
            setCurrentName(treeNodeNameText(subtree.front()));
            Step step = resolveTarget();
            if (step == Step::Write) {
                ProjectAnalyser single;
                single.setFromMeasurementPlace(subtree);
                const int32_t saved = writeSet(single);
                if (saved != InterfaceError::NoError) {
                    // currentName() is read afresh here because a rename in resolveTarget may have
                    // changed it since the subtree was collected.
                    step = askCancelOrSkip(
                        printfText(std::wstring_view(AnalyzerExportTexts.CannotSave.str()), currentName()), saved);
                }
            }
            if (step == Step::Cancel) {
                break;
            }
            setProgress(static_cast<int64_t>(i + 1));
        }
    }
    pauseBeforeJobEnd(copyEndPause);
}

} // namespace k6200
