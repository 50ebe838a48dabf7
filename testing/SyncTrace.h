#pragma once

// Notes, for a piece of work run in a traced child (TracedChild.h), the calls that put what it wrote
// on the disc, its renames, its removals and the folders it made, in their order: a test can then
// tell whether an entry was on the disc before it took its name, and its name after.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/TracedChild.h"

namespace testing_support {

struct DiscCall {
    enum class Kind { Sync, SyncAll, Rename, Remove, Make };
    Kind kind = Kind::Sync;
    // what a Sync syncs, the old name of a Rename, what a Remove removes, the folder a Make makes
    std::filesystem::path path;
    std::filesystem::path to; // the new name of a Rename
};

// Runs work as runTraced does, step deciding for each call as there (Go without one), and notes
// the calls in trace, paths made absolute with links resolved. Returns what runTraced returns.
int runNotingSyncs(const std::function<int()>& work, std::vector<DiscCall>& trace,
    const std::function<TraceStep(const TracedCall&)>& step = {});

// Empty when target, as it is now, took its name durably in the trace: the last rename to target
// came after a sync of every file and folder now under target (target included) under the name it
// was written under, and target's folder was synced after that rename, before anything was removed.
// Otherwise what was missing.
std::string durabilityFault(const std::vector<DiscCall>& trace, const std::filesystem::path& target);

// Empty when source, the file a job took in as target, kept its name until target was on the disc
// under its name: nothing renamed source away or removed it before target's folder was synced after
// target's last rename. Otherwise what came too early.
std::string sourceDeletionFault(
    const std::vector<DiscCall>& trace, const std::filesystem::path& source, const std::filesystem::path& target);

// Empty when folder, made in the trace, had the folder that holds it synced after it was last made:
// then it outlasts a power loss with its name. Otherwise what was missing.
std::string madeFolderFault(const std::vector<DiscCall>& trace, const std::filesystem::path& folder);

} // namespace testing_support
