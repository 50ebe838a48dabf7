#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Names of shared-memory blocks and named mutexes for one test or one fuzz run, removed from the
// system again at the end, blocks and mutexes alike: names made unique to the process, so tests
// running side by side never meet, and the fixed names of the programs that a test has to use.
// Opening a block makes its mutex, so names that were only read are registered as well.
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
    // Registers the names of an online cell: its four blocks and its group mutex.
    void rememberCell(const std::string& name);
    // Registers every fixed name of the measuring engine: its status blocks (all the cards the
    // server may open), the heartbeat, the stop request and the time-set confirmation.
    void rememberEngine();

    // What the registered names stand for in the system, as shm_open takes them.
    std::vector<std::string> objects() const;

private:
    std::vector<std::string> ids_;
};

} // namespace testing_support
