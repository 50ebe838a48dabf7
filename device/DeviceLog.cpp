#include "device/DeviceLog.h"

void writeDeviceLogLine(int, const std::wstring&)
{
    // The program log is not part of this layer yet; the lines are formatted and dropped here.
}
