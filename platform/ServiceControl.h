#pragma once

// The system's services as systemd manages them: their state asked over the system bus, and start
// and stop through systemctl, which asks the user for the right to act where the system wants it.

#include <string>

namespace platform {

struct ServiceUnitState {
    // "enabled", "disabled", "static", "masked", ...; empty when the unit is not installed or the
    // bus cannot be reached.
    std::string unitFileState;
    // "active", "inactive", "failed", "activating", "deactivating", "reloading"; empty as above.
    std::string activeState;
};

// The state of a unit ("R2616_Server.service").
ServiceUnitState queryServiceUnit(const std::string& unit);

// Start and stop return without waiting for the job (or for the user to grant the right); false
// when systemctl cannot be started.
bool startServiceUnit(const std::string& unit);
bool stopServiceUnit(const std::string& unit);

} // namespace platform
