/*
 * Hands each of the monitor's service and process requests for this computer to one platform call,
 * keeping no state between them.
 */
#include "monitor/model/SystemMonitorHost.h"

#include "monitor/model/MonitorState.h"
#include "platform/Process.h"
#include "platform/ProgramStart.h"
#include "platform/ServiceControl.h"

namespace monitor {

uint8_t SystemMonitorHost::serviceState()
{
    const auto unit = platform::queryServiceUnit(serviceUnit);
    // Two units can both be inactive, one masked and one enabled; only the unit file state tells
    // them apart.
    return serviceStateBits(unit.unitFileState, unit.activeState);
}

bool SystemMonitorHost::analyserRunning() { return platform::findProcessByName(analyserName).has_value(); }

void SystemMonitorHost::startService() { platform::startServiceUnit(serviceUnit); }

void SystemMonitorHost::stopService() { platform::stopServiceUnit(serviceUnit); }

void SystemMonitorHost::runUnitProgram(const std::filesystem::path& program)
{
    // In its own folder, where it finds its pictures and coefficients.
    platform::startProgram({ program.string() }, program.parent_path());
}

} // namespace monitor
