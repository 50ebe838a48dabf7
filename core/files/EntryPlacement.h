#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SideName.h"

namespace k6200 {

// A fresh entry, whole and on the disc, and the name it is to take.
struct Placement {
    std::wstring fresh;
    std::wstring target;
    // Where the earlier entry stays, beside the new one; empty: it goes.
    std::wstring keepEarlierAs = {};
};

// A mark for a job that writes beside the targets, none of whose side names there is taken already.
platform::JobMark freeJobMark(const std::vector<std::wstring>& targets);

// Gives every fresh entry its target's name, all in one folder, as one result: after a failure, a
// kill or a pulled disc either every target has its new entry or every one its earlier one (or
// none, where it had none). A single file, or a folder where none is, takes its name in one rename;
// a folder over an earlier one swaps names with it where the file system can. Otherwise the job
// writes its plan beside the targets (the names of the targets, fresh and earlier entries, under a
// side name of the job), moves the earlier entries aside under side names of its own, then gives
// the fresh entries their names, and the earlier entries to be kept theirs, syncing the folder after
// each step; the other earlier entries and the plan go only after the last sync. The fresh entries are the placement's from the call on: what of
// them is not placed, it removes. 0, or 24 when a step failed: the earlier entries are then back,
// unless the failing step was the sync after the last rename (the new entries have their names but
// are not known to be on the disc, and the earlier ones stay aside until the job has ended and
// recoverPlacements finds the new ones whole), or taking back the new entries failed too (which
// recoverPlacements then completes).
int32_t placeTogether(const std::vector<Placement>& entries, const platform::JobMark& job);

// Completes or undoes, in folder, what placements of stopped jobs left part way: where every fresh
// entry of a plan has its name, the earlier entries go once the folder is synced; otherwise, also
// where a target is missing, the new entries placed are taken back and the earlier ones get their
// names again. A plan that names any entry but its own job's side names of its targets is left as
// it is, and so is everything it names.
void recoverPlacements(std::wstring_view folder);

} // namespace k6200
