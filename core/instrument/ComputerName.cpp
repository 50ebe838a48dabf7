#include "core/instrument/InstrumentState.h"

#include <unistd.h>

#include <climits>

namespace k6200 {

std::string InstrumentState::computerName()
{
    constexpr size_t maxNameLength = 16;
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return std::string(name).substr(0, maxNameLength);
}

} // namespace k6200
