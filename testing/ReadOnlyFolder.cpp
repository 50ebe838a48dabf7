/*
 * Takes away write permission in two steps, the folder's mode bits and then the thread's
 * overriding capabilities, and gives them back in reverse order. Capabilities belong to a thread,
 * so the object must be destroyed on the thread that made it.
 */
#include "testing/ReadOnlyFolder.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

__user_cap_header_struct thisThread()
{
    // Pid 0 means the calling thread. Version 3 passes 64 capability bits as two structures, hence
    // the arrays of two.
    return { _LINUX_CAPABILITY_VERSION_3, 0 };
}

// Bits 1 and 3, so the mask is 10; both lie in the first structure.
constexpr uint32_t overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder)
    : folder_(std::move(folder))
    , permissions_(std::filesystem::status(folder_).permissions())
{
    std::filesystem::permissions(folder_,
        std::filesystem::perms::owner_write | std::filesystem::perms::group_write
            | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove);
    __user_cap_header_struct header = thisThread();
    if (::syscall(SYS_capget, &header, capabilities_) == 0 && (capabilities_[0].effective & overrides) != 0) {
        __user_cap_data_struct reduced[2] = { capabilities_[0], capabilities_[1] };
        // Only the effective set shrinks. The permitted set keeps both bits, which is what lets
        // the destructor raise them again.
        reduced[0].effective &= ~overrides;
        capabilitiesDropped_ = ::syscall(SYS_capset, &header, reduced) == 0;
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (capabilitiesDropped_) {
        __user_cap_header_struct header = thisThread();
        ::syscall(SYS_capset, &header, capabilities_);
    }
    std::filesystem::permissions(folder_, permissions_);
}

} // namespace testing_support
