#pragma once

#include <array>
#include <string>

#include "device/ftdi/FtdiDriver.h"

// The measuring units found on the USB bridges: entry n (0..3) holds the serial number of unit n.
class UsbUnitTable {
public:
    static constexpr int Size = 4;

    struct Entry {
        bool present = false;
        std::string serialNumber;
    };

    // The table of the process, filled once at start-up.
    static UsbUnitTable& instance();

    // Gives the listed bridges, in the driver's order, to units 0..3 (a fifth and later bridge gets
    // no unit) and returns how many were found. With none, reason tells why for the log.
    int fill(FtdiDriver& driver, std::string& reason);
    void clear();
    void set(int unit, const std::string& serialNumber);
    // Entries beyond the table are never present.
    Entry entry(int unit) const;

private:
    std::array<Entry, Size> entries_ {};
};
