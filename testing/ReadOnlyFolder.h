#pragma once

// Makes a folder read-only for the calling thread while it lives, also when the tests run as root:
// the folder loses its write permissions, and the thread gives up the capabilities that let root
// write past them (threads it starts meanwhile inherit that). Both come back at the end.

#include <filesystem>

#include <linux/capability.h>

namespace testing_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path folder_;
    std::filesystem::perms permissions_;
    __user_cap_data_struct capabilities_[2] {};
    bool capabilitiesDropped_ = false;
};

} // namespace testing_support
