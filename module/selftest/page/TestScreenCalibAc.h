#pragma once

// AC input calibration: with the reference amplitude on all four inputs, step "Cals" measures them
// and writes reference / measured as each channel's factor; step "Meas" measures with the factors.

#include "module/selftest/page/TestScreenCalib.h"

class TestScreenCalibAc : public TestScreenCalib {
public:
    explicit TestScreenCalibAc(ScreenModulTests& module);

    std::wstring title() const override;
    bool readConstants() override;
    void writeConstants() override;
};
