/*
 * Assigns the listed USB bridges to unit numbers. A fill empties the table before it asks the
 * driver, so a failed one leaves no entries of an earlier fill behind; set and entry check the
 * unit number themselves.
 */
#include "device/usb/UsbUnitTable.h"

#include <vector>

#include "device/ftdi/FtdiStatus.h"

UsbUnitTable& UsbUnitTable::instance()
{
    static UsbUnitTable table;
    return table;
}

int UsbUnitTable::fill(FtdiDriver& driver, std::string& reason)
{
    clear();
    reason.clear();
    if (!driver.isLoaded()) {
        reason = "USB bridge driver not loaded";
        return 0;
    }
    std::vector<FtdiDeviceInfo> devices;
    const uint32_t status = driver.listDevices(devices);
    if (status != FtOk) {
        reason = "USB bridge list failed: " + ftdiStatusName(status);
        return 0;
    }
    int found = 0;
    for (const FtdiDeviceInfo& device : devices) {
        // Tested before the entry is set, so the count returned stops at 4 even with five bridges
        // listed.
        if (found == Size) {
            break;
        }
        set(found++, device.serialNumber);
    }
    if (found == 0) {
        reason = "no USB bridge connected";
    }
    return found;
}

void UsbUnitTable::clear()
{
    entries_ = {};
}

void UsbUnitTable::set(int unit, const std::string& serialNumber)
{
    if (unit >= 0 && unit < Size) {
        entries_[unit] = { true, serialNumber };
    }
}

UsbUnitTable::Entry UsbUnitTable::entry(int unit) const
{
    // An out-of-range number such as -1 gives a default entry, whose present flag is false.
    if (unit < 0 || unit >= Size) {
        return {};
    }
    return entries_[unit];
}
