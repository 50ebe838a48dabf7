/*
 * Measures four inputs with the sensor supply on some of them and marks values outside the limits.
 * supplies_ is the choice for the coming run; applySupplies() sends it to the units when the page
 * opens, after a key and after a run. readConstants() copies it to measured_, which rowColour()
 * judges by.
 */
#include "module/selftest/page/TestScreenIcp.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "text/format/UnitText.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/TestsTexts.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/resources/GuiResources.h"
#include "ui/resources/QtDrawing.h"

namespace {

const k6200::Unit icpMillivolt { k6200::UnitVolt, k6200::PrefixMilli };

} // namespace

TestScreenIcp::TestScreenIcp(ScreenModulTests& module)
    : TestScreenMeas(module, MenuSensorsTexts.Ac, unitText(&icpMillivolt))
{
    makeNodes(k6200::DataTypeWideband, icpMillivolt);
    const float fmin = 0.0f;
    const float fmax = 25600.0f;
    const uint32_t samples = 65536;
    for (int channel = 0; channel < 4; ++channel) {
        params(channel).setBandFmin(&fmin);
        params(channel).setBandFmax(&fmax);
        params(channel).setSampleCount(&samples);
    }
    setAverages(1);
}

std::wstring TestScreenIcp::title() const { return TestsTexts.IcpSeparation; }

void TestScreenIcp::onEnter() { applySupplies(); }

void TestScreenIcp::updateSoftKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool idle = !isRunning();
    // Soft key n stands for channel index n, both here and in onKey(), so the loop index serves as
    // key number too.
    for (int channel = 0; channel < 4; ++channel) {
        const std::wstring mark = supplies_[static_cast<size_t>(channel)] ? TestsTexts.SelectedMark : TestsTexts.UnselectedMark;
        keys.setKeyText(channel, KeyPictureId::None,
            mark + printfText(std::wstring_view(TestsTexts.Channel.str()), label_, channel + 1), idle);
    }
    const bool all = std::all_of(supplies_.begin(), supplies_.end(), [](bool on) { return on; });
    keys.setKeyText(softkeys::F3Key, KeyPictureId::None,
        (all ? TestsTexts.SelectedMark.str() : TestsTexts.UnselectedMark.str()) + TestsTexts.All.str(), idle);
    for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyEnabled(key, false);
    }
}

void TestScreenIcp::onKey(int key)
{
    if (isRunning()) {
        return;
    }
    if (key >= 0 && key < 4) {
        supplies_[static_cast<size_t>(key)] = !supplies_[static_cast<size_t>(key)];
    } else if (key == 4) {
        // Key 4 switches all on unless all are on already: on, off, on, on becomes four on, and
        // only four on becomes four off.
        const bool all = std::all_of(supplies_.begin(), supplies_.end(), [](bool on) { return on; });
        supplies_.fill(!all);
    } else {
        return;
    }
    applySupplies();
}

bool TestScreenIcp::readConstants()
{
    // The fallback is the member's present value, so a key that is absent from the settings keeps
    // the limit used last.
    onLow_ = testsDouble(L"icp on low limit", onLow_);
    onHigh_ = testsDouble(L"icp on high limit", onHigh_);
    offLow_ = testsDouble(L"icp off low limit", offLow_);
    offHigh_ = testsDouble(L"icp off high limit", offHigh_);
    // Taken before the run, because writeConstants() moves supplies_ on while the measured values
    // are still on display.
    measured_ = supplies_;
    return true;
}

void TestScreenIcp::writeConstants()
{
    supplies_ = icpPattern::next(supplies_);
    applySupplies();
}

QColor TestScreenIcp::rowColour(int channel, double value) const
{
    const bool on = measured_[static_cast<size_t>(channel)];
    // The limits themselves count as inside. With the defaults, 0.1 is black with the supply off
    // and red with it on, while 0.5 is red in both states.
    const bool inLimits = on ? value >= onLow_ && value <= onHigh_ : value >= offLow_ && value <= offHigh_;
    const GuiResources& resources = GuiResources::instance();
    // The || binds before the ?:, so a channel without a value stays black instead of showing as
    // out of limits.
    return toQColor(resources.colour(isUnavailableNumber(value) || inLimits ? FixedColour::Black : FixedColour::Red));
}

void TestScreenIcp::applySupplies()
{
    k6200::InstrumentState& state = k6200::InstrumentState::instance();
    // The old flags have to be remembered before the loop overwrites them and kept until the
    // set-up is sent, as it goes to units whose supplies changed.
    state.rememberIcpFlags();
    for (int channel = 0; channel < 4; ++channel) {
        // A fresh sensor replaces the channel's whole set-up, not just its supply flag.
        k6200::SensorAC sensor;
        sensor.icp = supplies_[static_cast<size_t>(channel)] ? 1 : 0;
        sensor.sensitivity = 1.0f;
        sensor.unit = icpMillivolt;
        state.setAcSensor(channel, sensor);
    }
    module_.sendChannelSetupToUnits();
    state.forgetIcpFlags();
    update();
}
