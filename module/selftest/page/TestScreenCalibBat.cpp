/*
 * Takes the supply voltage from a status reading and has it evaluated into a battery factor. In
 * step 0 the first reading makes drawValues() stop the run, and writeConstants() then evaluates
 * the stored word; in step 1 readings go on until the user stops them.
 */
#include "module/selftest/page/TestScreenCalibBat.h"

#include "core/units/Unit.h"
#include "graph/CGraphDisplay.h"
#include "module/selftest/page/TestScreenMeas.h"
#include "text/format/UnitText.h"
#include "text/sections/TestsTexts.h"

TestScreenCalibBat::TestScreenCalibBat(ScreenModulTests& module)
    : TestScreenStat(module)
    , calib_(module, { &TestsTexts.Calibrate, &TestsTexts.Measure })
{
    calib_.reference = 7.4;
}

std::wstring TestScreenCalibBat::title() const
{
    return TestsTexts.CalibrationBattery;
}

void TestScreenCalibBat::updateSoftKeys()
{
    calib_.setSoftKeys(!isRunning());
}

void TestScreenCalibBat::onKey(int key)
{
    if (!isRunning() && calib_.choose(key)) {
        // Cleared before drawing: an old reading left here would, in step 0, make drawValues()
        // call stop().
        values_ = {};
        drawValues();
    }
}

bool TestScreenCalibBat::readConstants()
{
    const k6200::Unit volt { k6200::UnitVolt, k6200::PrefixNone };
    // Only step 0 needs the block and the reference; step 1 starts at once.
    return calib_.step() != 0
        || (calib_.readBlockWithDefaults(calibConstants::ConstantSet::Battery, TestsTexts.BatteryNotDefault, {})
            && calib_.askReference(L"battery ref", unitText(&volt)));
}

void TestScreenCalibBat::writeConstants()
{
    // A run stopped before its first reading has no voltage to evaluate.
    if (calib_.step() != 0 || values_.readings <= 0) {
        return;
    }
    const calibConstants::Range range { testsDouble(L"battery cal min", 0.5), testsDouble(L"battery cal max", 1.5) };
    // Marked complete outright, as there are no averages to wait for.
    const calibConstants::Reading voltage { true, statusValues::batteryVolts(values_.batteryWord) };
    calib_.confirmAndWrite(calibConstants::evaluateBattery(calib_.block, voltage, calib_.reference, range),
        TestsTexts.WriteBatteryConstant);
}

void TestScreenCalibBat::drawValues()
{
    // One reading is all the calibration step takes.
    if (calib_.step() == 0 && values_.readings > 0) {
        stop();
    }
    valueBox_->setTextIfChanged(
        TestsTexts.BatteryVoltage.str() + statusValues::voltageText(statusValues::batteryVolts(values_.batteryWord)));
}
