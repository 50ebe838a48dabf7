#pragma once

// The AC and DC calibration pages: they measure the inputs and change the unit's constants in the
// steps the user chooses.

#include <vector>

#include "module/selftest/page/CalibSteps.h"
#include "module/selftest/page/TestScreenMeas.h"

class TestScreenCalib : public TestScreenMeas {
public:
    TestScreenCalib(ScreenModulTests& module, const std::wstring& label, const k6200::Unit& unit,
        std::vector<const LocalizedText*> steps, int measureStep);

    void updateSoftKeys() override;
    void onKey(int key) override;

    int step() const { return calib_.step(); }
    double reference() const { return calib_.reference; }
    const DeviceConfigBlock& block() const { return calib_.block; }

protected:
    bool isMeasureMode() const override { return calib_.step() == measureStep_; }

    CalibSteps calib_;

private:
    int measureStep_;
};
