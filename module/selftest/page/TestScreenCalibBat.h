#pragma once

// The battery-voltage calibration: one status reading of the supply against the reference the
// user sets, and the factor from it written to the unit; the measuring step shows the calibrated
// voltage until stopped.

#include "module/selftest/page/CalibSteps.h"
#include "module/selftest/page/TestScreenStat.h"

class TestScreenCalibBat : public TestScreenStat {
public:
    explicit TestScreenCalibBat(ScreenModulTests& module);

    std::wstring title() const override;
    void updateSoftKeys() override;
    void onKey(int key) override;
    bool readConstants() override;
    void writeConstants() override;

    int step() const { return calib_.step(); }
    const DeviceConfigBlock& block() const { return calib_.block; }

protected:
    void drawValues() override;

private:
    CalibSteps calib_;
};
