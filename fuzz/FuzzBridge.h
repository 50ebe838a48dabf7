#pragma once

// A USB bridge driver with one measuring unit whose answers are the input's bytes, in order; what
// the program sends is dropped. Once the bytes run out every read comes back short, as from a unit
// that stopped answering.

#include <memory>

#include "device/ftdi/FtdiDriver.h"
#include "device/usb/UsbUnitTable.h"
#include "fuzz/FuzzTarget.h"

namespace fuzz {

struct BridgeAnswers;

class FuzzBridge : public FtdiDriver {
public:
    static constexpr const char* serial = "FUZZ0001";

    explicit FuzzBridge(Input answers);

    bool isLoaded() const override { return true; }
    uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) override;
    uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) override;

    // The unit table that names the bridge's unit as unit 0.
    const UsbUnitTable& units() const { return units_; }

private:
    std::shared_ptr<BridgeAnswers> answers_;
    UsbUnitTable units_;
};

} // namespace fuzz
