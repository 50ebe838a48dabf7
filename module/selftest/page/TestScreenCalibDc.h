#pragma once

// DC input calibration: step "Offs" measures the shorted inputs and writes their offsets, step
// "Cals" measures the reference voltage and writes the factors, step "Meas" measures with both.

#include "module/selftest/page/TestScreenCalib.h"

class TestScreenCalibDc : public TestScreenCalib {
public:
    explicit TestScreenCalibDc(ScreenModulTests& module);

    std::wstring title() const override;
    bool readConstants() override;
    void writeConstants() override;
};
