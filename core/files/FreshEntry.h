#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace k6200 {

// A file or folder written under a temporary name beside the entry it makes or replaces; it takes
// that entry's name only once it is whole and on the disc, so a failed or cancelled job, a crash or
// a pulled disc leaves the earlier entry as it was (or none at all) and drops its temporary. The
// temporary is named as platform::replaceFile names its own (".<name>.~replacing-<pid>-<n>"):
// listings leave such names out and, as does every FreshEntry made in the folder, clear what
// processes that have ended left there (clearLeftoversIn).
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
    // after the rename and only then is an earlier folder removed; when that sync fails the result
    // is 24 although the new entry has the name, as it is not known to be on the disc.
    int32_t replace();
    // As replace, but only where nothing has the target's name yet: 9 otherwise, 12 for a name
    // that makeDirectory would refuse.
    int32_t addNew();
    // Drops the temporary now.
    void drop();

private:
    // Syncs the target's folder after the temporary took the name; 24 when that fails.
    int32_t placed(int32_t moved);

    std::wstring target_;
    std::wstring temporary_;
    bool placed_ = false;
};

// Clears what stopped jobs left in the folder: folders that an interrupted replacement left only
// under a side name come back (recoverReplacedFolders), then the temporaries of processes that have
// ended are removed.
void clearLeftoversIn(std::wstring_view folder);

} // namespace k6200
