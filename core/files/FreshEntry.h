#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/EntryPlacement.h"
#include "platform/SideName.h"

namespace k6200 {

// A file or folder written under a temporary name beside the entry it makes or replaces; it takes
// that entry's name only once it is whole and on the disc, so a failed or cancelled job, a crash or
// a pulled disc leaves the earlier entry as it was (or none at all) and drops its temporary. The
// temporary has a side name of the job (platform/SideName.h), as platform::replaceFile names its
// own, never one that is there already: listings leave such names out and, as does every
// FreshEntry made in the folder, clear what stopped jobs left there (clearLeftoversIn).
class FreshEntry {
public:
    explicit FreshEntry(std::wstring target);
    // Drops a temporary that did not take the target's name.
    ~FreshEntry();
    FreshEntry(const FreshEntry&) = delete;
    FreshEntry& operator=(const FreshEntry&) = delete;

    // Makes the temporary as an empty folder; 0 or the interface error code of the failure (12
    // for a target that makeDirectory would refuse).
    int32_t makeFolder();
    // Where the job writes: the file it creates, or the folder makeFolder made.
    const std::wstring& path() const { return temporary_; }

    // The temporary, synced with everything in it, takes the target's name, replacing an earlier
    // file or folder of that name, which stays as it was when that fails (24). The folder is synced
    // after the rename and only then is an earlier folder removed (placeTogether); when that sync
    // fails the result is 24 although the new entry has the name, as it is not known to be on the
    // disc, and the earlier folder stays aside until the clean-up finds the job ended. Given a name
    // for it, the earlier entry stays under that name instead; where the job is stopped just before
    // it gets there, it goes.
    int32_t replace(std::wstring keepEarlierAs = {});
    // As replace, but only where nothing has the target's name yet: 9 otherwise, 12 for a name
    // that makeDirectory would refuse.
    int32_t addNew();
    // Drops the temporary now.
    void drop();

private:
    // Syncs the target's folder after the temporary took the name; 24 when that fails.
    int32_t placed(int32_t moved);

    std::wstring target_;
    platform::JobMark job_;
    std::wstring temporary_;
    // The temporary has its name, or the placement took it over.
    bool placed_ = false;
};

// Files or folders beside each other, written under temporary names as FreshEntry writes one, that
// take their targets' names as one result (placeTogether): after a failure or a crash either all
// have their earlier entries or all their new ones. A pair of files that belong together (an
// orbit's two signals, a response and its coherence) is never left half replaced.
class FreshEntrySet {
public:
    // The targets lie in one folder.
    explicit FreshEntrySet(std::vector<std::wstring> targets);
    // Drops the temporaries that did not take their targets' names.
    ~FreshEntrySet();
    FreshEntrySet(const FreshEntrySet&) = delete;
    FreshEntrySet& operator=(const FreshEntrySet&) = delete;

    size_t size() const { return entries_.size(); }
    // Where the job writes the i-th target.
    const std::wstring& path(size_t i) const;

    // Every temporary, synced with everything in it, takes its target's name (placeTogether); 24
    // when a step fails.
    int32_t replace();
    // Drops the temporaries now.
    void drop();

private:
    platform::JobMark job_;
    std::vector<Placement> entries_;
    bool placed_ = false;
};

// Clears what stopped jobs left in the folder: placements left part way are completed or undone
// (recoverPlacements), then the temporaries of stopped jobs are removed.
void clearLeftoversIn(std::wstring_view folder);

} // namespace k6200
