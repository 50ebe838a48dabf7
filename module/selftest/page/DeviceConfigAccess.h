#pragma once

// The configuration block of the first measuring unit, read and written by the calibration pages
// through a source of their own. Each failure is told to the user.

#include "module/selftest/model/DeviceConfigBlock.h"

class FtdiDriver;
class UsbUnitTable;

class DeviceConfigAccess {
public:
    DeviceConfigAccess(FtdiDriver& driver, const UsbUnitTable& units);

    // "Error while reading flash!" and false when the unit does not give it.
    bool read(DeviceConfigBlock& block);
    // Sealed, written and read back under a "Writing" notice; "Writing successful" when the unit
    // gives back every byte, else why not.
    bool write(const DeviceConfigBlock& block);

private:
    FtdiDriver& driver_;
    const UsbUnitTable& units_;
};
