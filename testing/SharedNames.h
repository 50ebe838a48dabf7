#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Names of shared-memory blocks and named mutexes for one test: unique to the test's process, so
// tests running side by side never meet, and removed from the system again at the end, blocks and
// mutexes alike.
class SharedNames {
public:
    SharedNames() = default;
    ~SharedNames();
    SharedNames(const SharedNames&) = delete;
    SharedNames& operator=(const SharedNames&) = delete;

    // The name made unique, registered for removal.
    std::string unique(const std::string& name);
    // Registers a name made elsewhere for removal: as a block id, a mutex id and a mutex name.
    void remember(const std::string& id);

private:
    std::vector<std::string> ids_;
};

} // namespace testing_support
