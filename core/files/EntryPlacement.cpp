#include "core/files/EntryPlacement.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "core/files/FileQueries.h"
#include "core/files/FileRemoval.h"
#include "core/stream/InterfaceError.h"
#include "core/stream/StreamFile.h"
#include "platform/FileReplace.h"
#include "platform/FsPath.h"
#include "platform/SideName.h"

namespace k6200 {

namespace {

namespace fs = std::filesystem;

// One entry of a plan.
struct PlannedEntry {
    fs::path target;
    fs::path fresh;
    fs::path earlier;
    // Where the earlier entry stays; not in the plan, so a job stopped before it got there loses it.
    fs::path kept = {};
};

// A plan holds a few names; anything much larger is not one.
constexpr int64_t largestPlan = 1 << 16;

// Something has the name; where that cannot be told, as if it had.
bool isTaken(const fs::path& path)
{
    struct stat info { };
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

bool moveTo(const fs::path& from, const fs::path& to)
{
    return movePathNoReplace(platform::widePath(from), platform::widePath(to)) == InterfaceError::NoError;
}

bool removeEntry(const fs::path& path)
{
    return deletePath(platform::widePath(path), nullptr) == InterfaceError::NoError;
}

// The names of each entry's target, fresh entry and earlier entry, each ended by a 0 byte, and one
// more 0 byte at the end: a plan cut short by a crash lacks it, and its job has moved nothing yet.
bool writePlan(const fs::path& plan, const std::vector<PlannedEntry>& entries)
{
    std::string text;
    for (const PlannedEntry& entry : entries) {
        for (const fs::path* name : { &entry.target, &entry.fresh, &entry.earlier }) {
            text += name->filename().native();
            text += '\0';
        }
    }
    text += '\0';
    StreamFile file;
    const bool written = file.openCreate(plan) && file.write(text.data(), static_cast<uint32_t>(text.size()))
        && file.sync();
    file.close();
    return written && platform::syncFolderOf(plan);
}

enum class PlanRead { Whole, CutShort, Unreadable, Foreign };

// The entry has the job's side name of the kind for the target.
bool isJobsSideName(const fs::path& entry, platform::SideKind kind, const std::string& job, const fs::path& target)
{
    const std::optional<platform::SideName> side = platform::parseSideName(entry.filename().string());
    return side && side->kind == kind && side->job == job && !side->earlierForm && !side->beingRemoved
        && platform::isSideNameOf(*side, target.filename().string());
}

// A plan names only what its own job made: the plan lies beside its first target, and each fresh
// and earlier entry has the job's side name of its target. A user's own entry is never one of them.
bool namesOnlyItsJob(const platform::SideName& plan, const std::vector<PlannedEntry>& entries)
{
    return !entries.empty() && platform::isSideNameOf(plan, entries.front().target.filename().string())
        && std::all_of(entries.begin(), entries.end(), [&](const PlannedEntry& entry) {
               return isJobsSideName(entry.fresh, platform::SideKind::Fresh, plan.job, entry.target)
                   && isJobsSideName(entry.earlier, platform::SideKind::Earlier, plan.job, entry.target);
           });
}

PlanRead readPlan(const fs::path& plan, const platform::SideName& side, std::vector<PlannedEntry>& entries)
{
    StreamFile file;
    if (!file.openRead(plan, StreamFile::Links::Refuse)) {
        return PlanRead::Unreadable;
    }
    const int64_t size = file.length();
    if (size < 0 || size > largestPlan) {
        return PlanRead::Unreadable;
    }
    std::string text(static_cast<size_t>(size), '\0');
    if (!file.read(text.data(), static_cast<uint32_t>(size))) {
        return PlanRead::Unreadable;
    }
    if (text.size() < 2 || text.substr(text.size() - 2) != std::string(2, '\0')) {
        return PlanRead::CutShort;
    }
    std::vector<fs::path> names;
    for (size_t start = 0, end = 0; start + 1 < text.size(); start = end + 1) {
        end = text.find('\0', start);
        const std::string name = text.substr(start, end - start);
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
            return PlanRead::CutShort;
        }
        names.push_back(plan.parent_path() / name);
    }
    if (names.empty() || names.size() % 3 != 0) {
        return PlanRead::CutShort;
    }
    for (size_t i = 0; i < names.size(); i += 3) {
        entries.push_back({ names[i], names[i + 1], names[i + 2] });
    }
    return namesOnlyItsJob(side, entries) ? PlanRead::Whole : PlanRead::Foreign;
}

// The earlier entries go, then the plan; false, leaving the plan, when one of them cannot.
bool completePlan(const std::vector<PlannedEntry>& entries, const fs::path& plan)
{
    for (const PlannedEntry& entry : entries) {
        if (isTaken(entry.earlier) && !removeEntry(entry.earlier)) {
            return false;
        }
    }
    return removeEntry(plan);
}

// A fresh entry missing has taken its target's name: it goes back under its own, and every earlier
// entry gets its name again. Then the plan goes, and with it the fresh entries. False, leaving the
// plan for the next attempt, when a step fails.
bool undoPlan(const std::vector<PlannedEntry>& entries, const fs::path& plan)
{
    bool back = true;
    for (const PlannedEntry& entry : entries) {
        if (!isTaken(entry.fresh) && isTaken(entry.target)) {
            back = moveTo(entry.target, entry.fresh) && back;
        }
        if (isTaken(entry.earlier) && !isTaken(entry.target)) {
            back = moveTo(entry.earlier, entry.target) && back;
        }
    }
    if (!back || !platform::syncFolderOf(plan)) {
        return false;
    }
    // An earlier entry still aside lost its name to an entry that someone else made meanwhile.
    if (!completePlan(entries, plan)) {
        return false;
    }
    for (const PlannedEntry& entry : entries) {
        removeEntry(entry.fresh);
    }
    return true;
}

int32_t placeBesideEarlier(const std::vector<PlannedEntry>& entries, const fs::path& plan)
{
    if (!writePlan(plan, entries)) {
        removeEntry(plan);
        for (const PlannedEntry& entry : entries) {
            removeEntry(entry.fresh);
        }
        return InterfaceError::Write;
    }
    bool moved = true;
    for (const PlannedEntry& entry : entries) {
        moved = moved && (!isTaken(entry.target) || moveTo(entry.target, entry.earlier));
    }
    // On a disc that writes its folders back in any order, the new names must not come before the
    // earlier entries have stepped aside.
    moved = moved && platform::syncFolderOf(plan);
    for (const PlannedEntry& entry : entries) {
        moved = moved && moveTo(entry.fresh, entry.target);
    }
    for (const PlannedEntry& entry : entries) {
        moved = moved && (entry.kept.empty() || !isTaken(entry.earlier) || moveTo(entry.earlier, entry.kept));
    }
    if (!moved) {
        undoPlan(entries, plan);
        return InterfaceError::Write;
    }
    if (!platform::syncFolderOf(plan)) {
        return InterfaceError::Write;
    }
    completePlan(entries, plan);
    return InterfaceError::NoError;
}

// A file, or a folder where none is, in one rename.
int32_t placeAlone(const fs::path& fresh, const fs::path& target)
{
    if (movePath(platform::widePath(fresh), platform::widePath(target)) != InterfaceError::NoError) {
        removeEntry(fresh);
        return InterfaceError::Write;
    }
    return platform::syncFolderOf(target) ? InterfaceError::NoError : InterfaceError::Write;
}

// Swaps the names of two folders in one step where the file system can: the target is never
// missing, and the earlier folder then has the fresh one's name.
bool swapNames(const fs::path& fresh, const fs::path& target)
{
    return ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

} // namespace

platform::JobMark freeJobMark(const std::vector<std::wstring>& targets)
{
    constexpr platform::SideKind kinds[] = { platform::SideKind::Fresh, platform::SideKind::Earlier,
        platform::SideKind::Plan };
    platform::JobMark job;
    const auto taken = [&] {
        return std::any_of(targets.begin(), targets.end(), [&](const std::wstring& target) {
            return std::any_of(std::begin(kinds), std::end(kinds),
                [&](platform::SideKind kind) { return isTaken(job.sideName(platform::fsPath(target), kind)); });
        });
    };
    // Each mark is new, so only a leftover of an identical process of an earlier boot can be in the way.
    for (int attempt = 0; attempt < 100 && taken(); ++attempt) {
        job = platform::JobMark();
    }
    return job;
}

int32_t placeTogether(const std::vector<Placement>& placements, const platform::JobMark& job)
{
    if (placements.empty()) {
        return InterfaceError::NoError;
    }
    if (placements.size() == 1 && placements[0].keepEarlierAs.empty()) {
        const fs::path fresh = platform::fsPath(placements[0].fresh);
        const fs::path target = platform::fsPath(placements[0].target);
        if (!isExistingFolder(placements[0].fresh) || !isExistingFolder(placements[0].target)) {
            return placeAlone(fresh, target);
        }
        if (swapNames(fresh, target)) {
            // Until the new name is on the disc the earlier folder stays, for the clean-up of what
            // stopped jobs left to remove it.
            if (!platform::syncFolderOf(target)) {
                return InterfaceError::Write;
            }
            removeEntry(fresh);
            return InterfaceError::NoError;
        }
    }
    std::vector<PlannedEntry> entries;
    for (const Placement& placement : placements) {
        const fs::path target = platform::fsPath(placement.target);
        entries.push_back({ target, platform::fsPath(placement.fresh), job.sideName(target, platform::SideKind::Earlier),
            placement.keepEarlierAs.empty() ? fs::path() : platform::fsPath(placement.keepEarlierAs) });
    }
    return placeBesideEarlier(entries, job.sideName(entries.front().target, platform::SideKind::Plan));
}

void recoverPlacements(std::wstring_view folder)
{
    std::error_code error;
    std::vector<std::pair<fs::path, platform::SideName>> plans;
    for (const auto& entry : fs::directory_iterator(platform::fsPath(folder), error)) {
        const std::optional<platform::SideName> side = platform::parseSideName(entry.path().filename().string());
        if (side && side->kind == platform::SideKind::Plan && platform::hasStopped(*side, entry.path())) {
            plans.emplace_back(entry.path(), *side);
        }
    }
    for (const auto& [plan, side] : plans) {
        std::vector<PlannedEntry> entries;
        switch (readPlan(plan, side, entries)) {
        case PlanRead::Unreadable:
        case PlanRead::Foreign:
            break;
        case PlanRead::CutShort:
            removeEntry(plan);
            break;
        case PlanRead::Whole:
            // A fresh entry gone from under its name (removed on a PC that shows hidden names) has
            // not taken its target's name where that is missing: the earlier entries come back.
            if (std::none_of(entries.begin(), entries.end(), [](const PlannedEntry& entry) { return isTaken(entry.fresh); })
                && std::all_of(entries.begin(), entries.end(), [](const PlannedEntry& entry) { return isTaken(entry.target); })) {
                // The new entries have their names: once those are on the disc the earlier ones go.
                if (platform::syncFolderOf(plan)) {
                    completePlan(entries, plan);
                }
            } else {
                undoPlan(entries, plan);
            }
            break;
        }
    }
}

} // namespace k6200
