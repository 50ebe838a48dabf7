#pragma once

#include <cstdint>
#include <string>

// Status codes of the USB bridge driver, in the driver's numeric order.
enum FtStatus : uint32_t {
    FtOk = 0,
    FtInvalidHandle,
    FtDeviceNotFound,
    FtDeviceNotOpened,
    FtIoError,
    FtInsufficientResources,
    FtInvalidParameter,
    FtInvalidBaudRate,
    FtDeviceNotOpenedForErase,
    FtDeviceNotOpenedForWrite,
    FtFailedToWriteDevice,
    FtEepromReadFailed,
    FtEepromWriteFailed,
    FtEepromEraseFailed,
    FtEepromNotPresent,
    FtEepromNotProgrammed,
    FtInvalidArgs,
    FtNotSupported,
    FtOtherError,
    FtDeviceListNotReady,
};

// "FT_OK" .. "FT_DEVICE_LIST_NOT_READY"; any higher value gives "Unknown ftdi status".
std::string ftdiStatusName(uint32_t status);
