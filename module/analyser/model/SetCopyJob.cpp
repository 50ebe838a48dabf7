/*
 * Settles the name an item is written under and then writes it. resolveTarget alternates between
 * testing the current name and asking the user until there is a decision; the copier then calls
 * writeSet, which reads that name again. The name is shared state behind nameLock_, while the
 * folder has no lock and is set before the copy.
 */
#include "module/analyser/model/SetCopyJob.h"

#include "core/files/FileQueries.h"
#include "core/files/FreshEntry.h"
#include "core/files/PathText.h"
#include "core/project/ProjectAnalyser.h"
#include "core/stream/InterfaceError.h"
#include "core/thread/QuestionButtons.h"
#include "core/util/Printf.h"
#include "text/format/InterfaceErrorText.h"
#include "text/sections/CommonTexts.h"

namespace k6200 {

namespace buttons = questionButtons;

std::wstring SetCopyJob::targetName() const
{
    return currentName();
}

bool SetCopyJob::isTargetFree(const std::wstring& name) const
{
    return isSafeProjectName(name) && !pathExists(pathJoin(targetFolder_, name));
}

void SetCopyJob::setCurrentName(std::wstring name)
{
    std::lock_guard guard(nameLock_);
    currentName_ = std::move(name);
}

std::wstring SetCopyJob::currentName() const
{
    std::lock_guard guard(nameLock_);
    return currentName_;
}

SetCopyJob::Step SetCopyJob::resolveTarget()
{
    for (;;) {
        const std::wstring name = currentName();
        if (isTargetFree(name)) {
            return Step::Write;
        }
        const int answer = ask(printfText(std::wstring_view(CommonTexts.Exists.str()), name),
            buttons::Cancel | buttons::Skip | buttons::Rewrite | buttons::Rename);
        if (answer == buttons::Cancel) {
            return Step::Cancel;
        }
        if (answer == buttons::Rename) {
            setCurrentName(text());
            continue;
        }
        // A name from the source that cannot become a folder here is only written when renamed.
        return answer == buttons::Rewrite && isSafeProjectName(name) ? Step::Write : Step::Skip;
    }
}

SetCopyJob::Step SetCopyJob::askCancelOrSkip(const std::wstring& text)
{
    // An answer other than Cancel counts as Skip, so the job goes on with the next item.
    return ask(text, buttons::Cancel | buttons::Skip) == buttons::Cancel ? Step::Cancel : Step::Skip;
}

SetCopyJob::Step SetCopyJob::askCancelOrSkip(const std::wstring& text, int32_t code)
{
    return askCancelOrSkip(text + L"\n" + interfaceErrorText(code));
}

int32_t SetCopyJob::writeSet(ProjectAnalyser& project)
{
    return writeSetProject(project, targetFolder_, currentName());
}

int32_t writeSetProject(ProjectAnalyser& project, const std::wstring& folder, const std::wstring& name)
{
    if (!isSafeProjectName(name)) {
        return InterfaceError::InvalidName;
    }
    FreshEntry fresh(pathJoin(folder, name));
    // The set is created in the destination folder but under the fresh entry's name; returning on
    // an error leaves replace() uncalled and an existing set in place.
    const int32_t created = project.create(folder, fileNameOf(fresh.path()));
    if (created != InterfaceError::NoError) {
        return created;
    }
    const int32_t code = fresh.replace();
    if (code == InterfaceError::NoError) {
        // create() was given the temporary name, so the project takes its final name once the
        // folder carries it.
        project.name = name;
    }
    return code;
}

} // namespace k6200
