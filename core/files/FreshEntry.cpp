/*
 * Lets a job write its results under temporary names beside the targets and gives them the
 * targets' names at the end. A constructor first clears the folder of leftovers, then picks a job
 * mark that is free for the targets and derives the temporary paths from it. The job writes to
 * path(); replace or addNew then syncs what was written before any rename. The flag placed_ tells
 * drop, which the destructors call too, whether the temporaries are still its own to delete.
 */
#include "core/files/FreshEntry.h"

#include <utility>

#include "core/files/FileCreation.h"
#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/stream/InterfaceError.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

std::wstring freshPath(const platform::JobMark& job, const std::wstring& target)
{
    return platform::widePath(job.sideName(platform::fsPath(target), platform::SideKind::Fresh));
}

// Clears the folder of the targets before a job writes there.
void clearFolderOf(const std::wstring& target)
{
    const std::filesystem::path folder = platform::fsPath(target).parent_path();
    // A bare name such as "a.txt" has an empty parent path, so the current folder is cleared.
    clearLeftoversIn(folder.empty() ? L"." : platform::widePath(folder));
}

} // namespace

FreshEntry::FreshEntry(std::wstring target)
    : target_(std::move(target))
{
    clearFolderOf(target_);
    job_ = freeJobMark({ target_ });
    temporary_ = freshPath(job_, target_);
}

FreshEntry::~FreshEntry()
{
    drop();
}

int32_t FreshEntry::makeFolder()
{
    if (!isCreatableName(target_)) {
        return InterfaceError::InvalidName;
    }
    return makeDirectory(temporary_);
}

int32_t FreshEntry::replace(std::wstring keepEarlierAs)
{
    if (!platform::syncTree(platform::fsPath(temporary_))) {
        drop();
        return InterfaceError::Write;
    }
    // Set before the call and kept even when it fails: from here the placement looks after the
    // temporary, and drop must not delete it.
    placed_ = true;
    return placeTogether({ { temporary_, target_, std::move(keepEarlierAs) } }, job_);
}

int32_t FreshEntry::addNew()
{
    if (!isCreatableName(target_)) {
        drop();
        return InterfaceError::InvalidName;
    }
    if (!platform::syncTree(platform::fsPath(temporary_))) {
        drop();
        return InterfaceError::Write;
    }
    return placed(movePathNoReplace(temporary_, target_));
}

int32_t FreshEntry::placed(int32_t moved)
{
    // A refused move, such as 9 for a name already taken, leaves the temporary in place, so drop
    // deletes it; after a successful move drop does nothing.
    placed_ = moved == InterfaceError::NoError;
    drop();
    if (placed_ && !platform::syncFolderOf(platform::fsPath(target_))) {
        return InterfaceError::Write;
    }
    return moved;
}

void FreshEntry::drop()
{
    if (!placed_) {
        deletePath(temporary_, nullptr);
    }
}

FreshEntrySet::FreshEntrySet(std::vector<std::wstring> targets)
{
    if (!targets.empty()) {
        clearFolderOf(targets.front());
    }
    job_ = freeJobMark(targets);
    for (std::wstring& target : targets) {
        // The parts of a braced list are evaluated from left to right, so freshPath reads target
        // before it is moved away.
        entries_.push_back({ freshPath(job_, target), std::move(target) });
    }
}

FreshEntrySet::~FreshEntrySet()
{
    drop();
}

const std::wstring& FreshEntrySet::path(size_t i) const
{
    return entries_.at(i).fresh;
}

int32_t FreshEntrySet::replace()
{
    // All temporaries are synced before the first one is placed, so a failed sync of the second
    // leaves the first target untouched as well.
    for (const Placement& entry : entries_) {
        if (!platform::syncTree(platform::fsPath(entry.fresh))) {
            drop();
            return InterfaceError::Write;
        }
    }
    placed_ = true;
    return placeTogether(entries_, job_);
}

void FreshEntrySet::drop()
{
    if (!placed_) {
        for (const Placement& entry : entries_) {
            deletePath(entry.fresh, nullptr);
        }
    }
}

void clearLeftoversIn(std::wstring_view folder)
{
    // Comes before the loop, because completing a placement may need a temporary that the loop
    // would delete.
    recoverPlacements(folder);
    for (const std::filesystem::path& leftover : platform::leftoversIn(platform::fsPath(folder))) {
        deletePath(platform::widePath(leftover), nullptr);
    }
}

} // namespace k6200
