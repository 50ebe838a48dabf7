/*
 * Turns a status number into its name by indexing a table, whose order therefore has to follow
 * FtStatus entry by entry.
 */
#include "device/ftdi/FtdiStatus.h"

#include <array>

std::string ftdiStatusName(uint32_t status)
{
    // With the size fixed at 20, a dropped entry would still compile and leave a null pointer at
    // the end, which std::string cannot be built from.
    static constexpr std::array<const char*, 20> names = {
        "FT_OK",
        "FT_INVALID_HANDLE",
        "FT_DEVICE_NOT_FOUND",
        "FT_DEVICE_NOT_OPENED",
        "FT_IO_ERROR",
        "FT_INSUFFICIENT_RESOURCES",
        "FT_INVALID_PARAMETER",
        "FT_INVALID_BAUD_RATE",
        "FT_DEVICE_NOT_OPENED_FOR_ERASE",
        "FT_DEVICE_NOT_OPENED_FOR_WRITE",
        "FT_FAILED_TO_WRITE_DEVICE",
        "FT_EEPROM_READ_FAILED",
        "FT_EEPROM_WRITE_FAILED",
        "FT_EEPROM_ERASE_FAILED",
        "FT_EEPROM_NOT_PRESENT",
        "FT_EEPROM_NOT_PROGRAMMED",
        "FT_INVALID_ARGS",
        "FT_NOT_SUPPORTED",
        "FT_OTHER_ERROR",
        "FT_DEVICE_LIST_NOT_READY",
    };
    return status < names.size() ? names[status] : "Unknown ftdi status";
}
