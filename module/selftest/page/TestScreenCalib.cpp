/*
 * Adds a choice of steps to the four-channel measurement, open only while no run is going.
 */
#include "module/selftest/page/TestScreenCalib.h"

#include "text/format/UnitText.h"

TestScreenCalib::TestScreenCalib(ScreenModulTests& module, const std::wstring& label, const k6200::Unit& unit,
    std::vector<const LocalizedText*> steps, int measureStep)
    : TestScreenMeas(module, label, unitText(&unit))
    , calib_(module, std::move(steps))
    , measureStep_(measureStep)
{
}

void TestScreenCalib::updateSoftKeys()
{
    calib_.setSoftKeys(!isRunning());
}

void TestScreenCalib::onKey(int key)
{
    // The step is chosen first; then the values measured before it are emptied.
    if (!isRunning() && calib_.choose(key)) {
        resetResults();
    }
}
