#include "testing/SharedNames.h"

#include <sys/mman.h>
#include <unistd.h>

#include "platform/SharedObjectName.h"

namespace testing_support {

SharedNames::~SharedNames()
{
    for (const auto& id : ids_) {
        for (const char* prefix : { "SharedMirelData-", "SharedMirelMutex-", "" }) {
            shm_unlink(platform::sharedObjectName(prefix + id).c_str());
        }
    }
}

std::string SharedNames::unique(const std::string& name)
{
    std::string result = "orvtest " + std::to_string(getpid()) + "/" + name;
    remember(result);
    return result;
}

void SharedNames::remember(const std::string& id) { ids_.push_back(id); }

} // namespace testing_support
