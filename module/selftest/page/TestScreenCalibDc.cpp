/*
 * Measures four DC inputs in volts and has the readings evaluated first into offsets, then into
 * factors. Both writing steps evaluate against calib_.block, so readConstants() has to load it
 * from the unit before each of them. Step 2 loads and writes nothing; it only takes the averages
 * setting and measures.
 */
#include "module/selftest/page/TestScreenCalibDc.h"

#include "core/settings/GlobalSettings.h"
#include "module/selftest/page/DeviceConfigAccess.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/TestsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/MessageAnswers.h"

namespace {

const k6200::Unit volt { k6200::UnitVolt, k6200::PrefixNone };

} // namespace

TestScreenCalibDc::TestScreenCalibDc(ScreenModulTests& module)
    : TestScreenCalib(
        module, MenuSensorsTexts.Dc, volt, { &TestsTexts.Offsets, &TestsTexts.Calibrate, &TestsTexts.Measure }, 2)
{
    calib_.reference = 24.0;
    makeNodes(k6200::DataTypeDc, volt);
    setAverages(32);
}

std::wstring TestScreenCalibDc::title() const
{
    return TestsTexts.CalibrationDc;
}

bool TestScreenCalibDc::readConstants()
{
    if (step() == 0) {
        if (!calib_.readBlockWithDefaults(calibConstants::ConstantSet::Dc, TestsTexts.DcNotDefault, label_)) {
            return false;
        }
        // Asked only after the block has been read, so that the user need not short the inputs for
        // a run that cannot start. Every answer but Ok cancels.
        CMsgDlg ask(TestsTexts.ShortDcChannels, answer::OkCancel);
        if (ask.runModal() != static_cast<int>(answer::Ok)) {
            return false;
        }
    } else if (step() == 1) {
        // The factors go into the block as the unit holds it now, with the offsets of step 0,
        // also when this step was chosen without running that one first.
        if (!DeviceConfigAccess(module_.driver(), module_.units()).read(calib_.block)
            || !calib_.askReference(L"dc ref", unitText_)) {
            return false;
        }
    }
    // Reached by all three steps, before start() builds its buffers from the nodes.
    setAverages(testsInt(L"dc cal avgs", 32));
    return true;
}

void TestScreenCalibDc::writeConstants()
{
    if (step() == 0) {
        // The default limits lie around 0 here, since shorted inputs should read about 0, and
        // around 1 for the factors of step 1.
        const calibConstants::Range range { testsDouble(L"dc off min", -1.0), testsDouble(L"dc off max", 1.0) };
        calib_.confirmAndWrite(calibConstants::evaluateOffsets(
                                   calib_.block, label_, readings(), range, GlobalSettings::live().internalMonitoring),
            TestsTexts.WriteDcOffsets);
    } else if (step() == 1) {
        const calibConstants::Range range { testsDouble(L"dc cal min", 0.5), testsDouble(L"dc cal max", 1.5) };
        calib_.confirmAndWrite(calibConstants::evaluateFactors(calib_.block, calibConstants::FactorKind::Dc, label_,
                                   readings(), calib_.reference, range, GlobalSettings::live().internalMonitoring),
            TestsTexts.WriteDcConstants);
    }
}
