#pragma once

// The server's measurement: copies the latest result out of the measurement's online cell, whose
// HEAD and DATA blocks the instrument writes under the cell's group mutex.

#include <memory>
#include <string>

#include "platform/NamedMutex.h"
#include "platform/SharedMemoryBlock.h"
#include "server/data/R26Meas.h"

namespace r2616 {

class CR26ServerMeas : public IR26Meas {
public:
    explicit CR26ServerMeas(const k6200::TreeNode& node);

    // Copies the cell's result under its group mutex; false (no result) while the cell is missing,
    // not initialised or holds a header longer than 131 bytes.
    bool refresh();
    // The name of the measurement's online cell, after which its blocks and group mutex are named.
    const std::string& cellName() const { return narrowName_; }

private:
    std::string narrowName_;
    platform::NamedMutex group_;
    platform::SharedMemoryBlock headBlock_;
    platform::SharedMemoryBlock dataBlock_;
};

} // namespace r2616
