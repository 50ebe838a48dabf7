/*
 * Treats only a zero result of running systemctl as success.
 */
#include "platform/PowerOff.h"

#include "platform/ProgramStart.h"

namespace platform {

bool requestPowerOff()
{
    return runProgram({ "systemctl", "poweroff" }) == 0;
}

} // namespace platform
