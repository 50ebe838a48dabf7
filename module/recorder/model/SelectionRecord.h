#pragma once

// A preview's selection saved as a new record of the recorder folder: the record is written under
// a temporary name beside the records and takes its own name only once it is whole and on the
// disc, so a failure, a crash or a pulled disc leaves no part of it behind.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/files/FreshEntry.h"

namespace k6200 {
class ProjectRecorder;
}

namespace recordlist {

class SelectionRecord {
public:
    SelectionRecord(std::wstring root, std::wstring name);

    // Makes the record, empty, under its temporary name; false when the name is taken or no
    // record can be made.
    bool create();
    // Copies the blocks first..last of the open source into it with their preview records, the
    // source's header and tail, its start moved to the first block's time, and gives it its name;
    // step after each block. False when any of it failed; nothing is left of it then.
    bool save(k6200::ProjectRecorder& source, int64_t first, int64_t last, const std::function<void()>& step);

private:
    std::wstring root_;
    std::wstring name_;
    // Made once the name is known to be one of the root's.
    std::unique_ptr<k6200::FreshEntry> entry_;
};

} // namespace recordlist
