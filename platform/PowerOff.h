#pragma once

namespace platform {

// Asks the system's service manager to power the machine off; it decides whether this program
// may. False when the request was refused or could not be made.
bool requestPowerOff();

} // namespace platform
