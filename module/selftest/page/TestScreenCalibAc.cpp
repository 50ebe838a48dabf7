/*
 * Measures four AC inputs in millivolts and, in step 0, has the readings evaluated into factors
 * for the unit's constants. readConstants() must have filled the block and the reference by the
 * time writeConstants() evaluates against them. Step 1 takes the same measurement but leaves the
 * constants alone.
 */
#include "module/selftest/page/TestScreenCalibAc.h"

#include "core/settings/GlobalSettings.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/TestsTexts.h"

namespace {

const k6200::Unit millivolt { k6200::UnitVolt, k6200::PrefixMilli };

} // namespace

TestScreenCalibAc::TestScreenCalibAc(ScreenModulTests& module)
    : TestScreenCalib(module, MenuSensorsTexts.Ac, millivolt, { &TestsTexts.Calibrate, &TestsTexts.Measure }, 1)
{
    calib_.reference = 100.0;
    makeNodes(k6200::DataTypeWideband, millivolt);
    const float fmin = 10.0f;
    const float fmax = 12800.0f;
    const uint32_t samples = 32768;
    for (int channel = 0; channel < 4; ++channel) {
        params(channel).setBandFmin(&fmin);
        params(channel).setBandFmax(&fmax);
        params(channel).setSampleCount(&samples);
    }
    setAverages(8);
}

std::wstring TestScreenCalibAc::title() const
{
    return TestsTexts.CalibrationAc;
}

bool TestScreenCalibAc::readConstants()
{
    // The || stops at the first refusal: no reference is asked for unless the block was read, and
    // either refusal cancels the start.
    if (step() == 0
        && (!calib_.readBlockWithDefaults(calibConstants::ConstantSet::Ac, TestsTexts.AcNotDefault, label_)
            || !calib_.askReference(L"ac ref", unitText_))) {
        return false;
    }
    // Set before each run, in both steps, because start() builds its buffers from the nodes.
    setAverages(testsInt(L"ac cal avgs", 8));
    return true;
}

void TestScreenCalibAc::writeConstants()
{
    if (step() != 0) {
        return;
    }
    const calibConstants::Range range { testsDouble(L"ac cal min", 0.5), testsDouble(L"ac cal max", 1.5) };
    calib_.confirmAndWrite(calibConstants::evaluateFactors(calib_.block, calibConstants::FactorKind::Ac, label_,
                               readings(), calib_.reference, range, GlobalSettings::live().internalMonitoring),
        TestsTexts.WriteAcConstants);
}
