/*
 * Turns the system calls of a traced child into a list of DiscCall entries and then judges their
 * order. runNotingSyncs fills the list while the child runs; the fault functions are called
 * afterwards and compare the list with target, source or folder, resolved in the file system as it
 * then stands. They give an empty string when the order holds, otherwise a sentence for the test's
 * message. Paths match only when they are equal as names, so both sides must be absolute with
 * links resolved.
 */
#include "testing/SyncTrace.h"

#include <fcntl.h>
#include <set>
#include <sys/syscall.h>
#include <system_error>

namespace testing_support {

namespace {

namespace fs = std::filesystem;

// A path argument of the child's call as the child sees it: relative ones from its working folder.
fs::path absolutePath(const TracedCall& call, const std::string& path)
{
    // Read while the child is stopped at the call, so this is the working folder the call itself
    // will use. An absolute path replaces cwd in cwd / path: from "/a", "b" becomes "/a/b", while
    // "/c/b" stays as it is. weakly_canonical accepts a last part that does not exist yet, such as
    // the new name of a rename or a folder about to be made.
    std::error_code error;
    const fs::path cwd = fs::read_symlink("/proc/" + std::to_string(call.child) + "/cwd", error);
    return fs::weakly_canonical(cwd / path, error);
}

// Fills noted and returns true for a call that belongs in the trace; for others it returns false
// and leaves noted alone. It runs at the call's entry, while the old name of a rename or the entry
// to be removed can still be resolved.
bool noted(const TracedCall& call, DiscCall& noted)
{
    switch (call.number) {
    case SYS_fsync:
    case SYS_fdatasync:
        noted.kind = DiscCall::Kind::Sync;
        noted.path = call.descriptorPath(0);
        return true;
    case SYS_syncfs:
    case SYS_sync:
        noted.kind = DiscCall::Kind::SyncAll;
        return true;
    case SYS_rename:
        noted.kind = DiscCall::Kind::Rename;
        noted.path = absolutePath(call, call.pathArgument(0));
        noted.to = absolutePath(call, call.renamedTo());
        return true;
    case SYS_renameat:
    case SYS_renameat2:
        noted.kind = DiscCall::Kind::Rename;
        noted.path = absolutePath(call, call.pathArgument(1));
        noted.to = absolutePath(call, call.renamedTo());
        return true;
    case SYS_unlink:
    case SYS_rmdir:
        noted.kind = DiscCall::Kind::Remove;
        noted.path = absolutePath(call, call.pathArgument(0));
        return true;
    case SYS_unlinkat:
        noted.kind = DiscCall::Kind::Remove;
        // The descriptor is an int in a 64-bit argument, so it is cut down to int before the
        // comparison with the negative AT_FDCWD. With a folder's descriptor instead, path stays
        // empty, but the entry still counts as a removal in durabilityFault.
        if (static_cast<int>(call.args[0]) == AT_FDCWD) {
            noted.path = absolutePath(call, call.pathArgument(1));
        }
        return true;
    case SYS_mkdir:
        noted.kind = DiscCall::Kind::Make;
        noted.path = absolutePath(call, call.pathArgument(0));
        return true;
    case SYS_mkdirat:
        noted.kind = DiscCall::Kind::Make;
        if (static_cast<int>(call.args[0]) == AT_FDCWD) {
            noted.path = absolutePath(call, call.pathArgument(1));
        }
        return true;
    default:
        return false;
    }
}

} // namespace

int runNotingSyncs(const std::function<int()>& work, std::vector<DiscCall>& trace,
    const std::function<TraceStep(const TracedCall&)>& step)
{
    trace.clear();
    return runTraced(work, [&](const TracedCall& call) {
        DiscCall discCall;
        // Noted before step decides, so a call at which step kills the child or makes the call
        // fail is in the trace too, as its last entry or among the others.
        if (noted(call, discCall)) {
            trace.push_back(discCall);
        }
        return step ? step(call) : TraceStep::Go;
    });
}

namespace {

// The index of the last rename to target, trace.size() when there is none.
size_t lastRenameTo(const std::vector<DiscCall>& trace, const fs::path& placed)
{
    // trace.size() is past every index, so a caller's test i > rename never holds when there was
    // no such rename.
    size_t rename = trace.size();
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind == DiscCall::Kind::Rename && trace[i].to == placed) {
            rename = i;
        }
    }
    return rename;
}

} // namespace

std::string sourceDeletionFault(const std::vector<DiscCall>& trace, const fs::path& source, const fs::path& target)
{
    std::error_code error;
    const fs::path placed = fs::weakly_canonical(target, error);
    const fs::path taken = fs::weakly_canonical(source, error);
    const size_t rename = lastRenameTo(trace, placed);
    for (size_t i = 0; i < trace.size(); ++i) {
        const DiscCall& call = trace[i];
        // Tested before the removal check, and it ends the search: what happens to source later no
        // longer matters. With the last rename at 3 and the folder's sync at 5, a removal of
        // source at 6 is accepted and one at 4 is a fault. A sync before the rename does not
        // count, as the folder did not yet hold the new name.
        if (i > rename
            && (call.kind == DiscCall::Kind::SyncAll
                || (call.kind == DiscCall::Kind::Sync && call.path == placed.parent_path()))) {
            return {};
        }
        // Renaming source itself onto target is a fault as well, since the old name of that rename
        // is source.
        if ((call.kind == DiscCall::Kind::Rename || call.kind == DiscCall::Kind::Remove) && call.path == taken) {
            return taken.string() + " taken away before " + placed.string() + " was on the disc under its name";
        }
    }
    return placed.string() + " never on the disc under its name";
}

std::string durabilityFault(const std::vector<DiscCall>& trace, const std::filesystem::path& target)
{
    std::error_code error;
    const fs::path placed = fs::weakly_canonical(target, error);
    const size_t rename = lastRenameTo(trace, placed);
    // Must come before trace[rename] is read below, which would otherwise be past the end.
    if (rename == trace.size()) {
        return "nothing renamed to " + placed.string();
    }
    std::set<fs::path> synced;
    bool all = false;
    // Only syncs before the last rename count here; a later one comes after the entry has taken
    // its name. One SyncAll stands for every entry.
    for (size_t i = 0; i < rename; ++i) {
        if (trace[i].kind == DiscCall::Kind::Sync) {
            synced.insert(trace[i].path);
        }
        all = all || trace[i].kind == DiscCall::Kind::SyncAll;
    }
    const fs::path written = trace[rename].path;
    std::vector<fs::path> entries { written };
    if (fs::is_directory(fs::symlink_status(placed, error))) {
        for (const auto& entry : fs::recursive_directory_iterator(placed, error)) {
            const fs::file_status status = entry.symlink_status(error);
            if (fs::is_regular_file(status) || fs::is_directory(status)) {
                // The folder is walked under its present name, but its entries were synced under
                // the old one. With written "/d/tmp" and placed "/d/out", the entry "/d/out/a/b"
                // is looked up as "/d/tmp/a/b". Links and special files are not asked for.
                entries.push_back(written / entry.path().lexically_relative(placed));
            }
        }
    }
    for (const fs::path& entry : entries) {
        if (!all && synced.count(entry) == 0) {
            return entry.string() + " not synced before it took its name";
        }
    }
    // Whichever comes first decides: the folder's sync gives success, a removal of anything at all
    // gives a fault.
    for (size_t i = rename + 1; i < trace.size(); ++i) {
        const DiscCall& call = trace[i];
        if (call.kind == DiscCall::Kind::SyncAll
            || (call.kind == DiscCall::Kind::Sync && call.path == placed.parent_path())) {
            return {};
        }
        if (call.kind == DiscCall::Kind::Remove) {
            return "a removal before " + placed.parent_path().string() + " was synced";
        }
    }
    return placed.parent_path().string() + " not synced after the rename";
}

std::string madeFolderFault(const std::vector<DiscCall>& trace, const fs::path& folder)
{
    std::error_code error;
    const fs::path made = fs::weakly_canonical(folder, error);
    size_t make = trace.size();
    // The last making counts: a folder made, removed and made again needs its parent synced after
    // the second time.
    for (size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind == DiscCall::Kind::Make && trace[i].path == made) {
            make = i;
        }
    }
    if (make == trace.size()) {
        return made.string() + " not made";
    }
    for (size_t i = make + 1; i < trace.size(); ++i) {
        const DiscCall& call = trace[i];
        if (call.kind == DiscCall::Kind::SyncAll
            || (call.kind == DiscCall::Kind::Sync && call.path == made.parent_path())) {
            return {};
        }
    }
    return made.parent_path().string() + " not synced after " + made.string() + " was made";
}

} // namespace testing_support
