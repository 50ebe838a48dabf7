#pragma once

#include <cstdint>
#include <string>

namespace k6200 {

// A file or folder written under a temporary name beside the entry it makes or replaces; it takes
// that entry's name only once it is whole, so a failed or cancelled job leaves the earlier entry as
// it was (or none at all) and drops its temporary. The temporary is named as platform::replaceFile
// names its own (".<name>.~replacing-<pid>-<n>"): listings leave such names out, and remove them
// once the process that made them has ended, as does the next FreshEntry of the same target.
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

    // The temporary takes the target's name, replacing an earlier file or folder of that name,
    // which stays as it was when that fails (24).
    int32_t replace();
    // As replace, but only where nothing has the target's name yet: 9 otherwise, 12 for a name
    // that makeDirectory would refuse.
    int32_t addNew();
    // Drops the temporary now.
    void drop();

private:
    std::wstring target_;
    std::wstring temporary_;
    bool placed_ = false;
};

} // namespace k6200
