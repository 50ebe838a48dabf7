/*
 * Moves the configuration block between the unit and the calibration pages and turns each outcome
 * into a message. Every transfer uses a short-lived source that is closed again before the next
 * step, so a write takes two of them in turn: one to send the block, one to read it back.
 */
#include "module/selftest/page/DeviceConfigAccess.h"

#include "device/usb/SignalSourceHw.h"
#include "text/sections/TestsTexts.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/dialogs/CMsgDlg.h"

namespace {

bool readBlock(FtdiDriver& driver, const UsbUnitTable& units, uint8_t* bytes)
{
    SignalSourceHw source(driver, units);
    const bool read = source.readConfigBlock(bytes);
    // Closed whether or not the read succeeded.
    source.closeDevice();
    return read;
}

} // namespace

DeviceConfigAccess::DeviceConfigAccess(FtdiDriver& driver, const UsbUnitTable& units)
    : driver_(driver)
    , units_(units)
{
}

bool DeviceConfigAccess::read(DeviceConfigBlock& block)
{
    if (readBlock(driver_, units_, block.bytes.data())) {
        return true;
    }
    showMessage(TestsTexts.ReadError);
    return false;
}

bool DeviceConfigAccess::write(const DeviceConfigBlock& block)
{
    ConfigWrite result;
    {
        // Lives only in this inner scope, so it is gone before a result message is shown.
        const CNotifyWnd notice(TestsTexts.Writing, false, false);
        result = writeVerified(
            block,
            [this](const uint8_t* bytes) {
                SignalSourceHw source(driver_, units_);
                const bool written = source.writeConfigBlock(bytes);
                // Closed before writeVerified() calls the read, which makes its own source.
                source.closeDevice();
                return written;
            },
            [this](uint8_t* bytes) { return readBlock(driver_, units_, bytes); });
    }
    switch (result) {
    case ConfigWrite::Written:
        showMessage(TestsTexts.WritingSuccessful);
        return true;
    case ConfigWrite::WriteFailed:
        showMessage(TestsTexts.WriteError);
        return false;
    case ConfigWrite::ReadBackFailed:
        showMessage(TestsTexts.ReadError);
        return false;
    case ConfigWrite::VerifyFailed:
        break;
    }
    showMessage(TestsTexts.VerifyError);
    return false;
}
