/*
 * Draws both temperatures and the battery voltage from the raw words of the last status copy, and
 * turns off the soft keys it has no use for.
 */
#include "module/selftest/page/TestScreenTmprAndBat.h"

#include "graph/CGraphDisplay.h"
#include "text/sections/TestsTexts.h"
#include "ui/model/SoftKeyBar.h"

std::wstring TestScreenTmprAndBat::title() const
{
    return TestsTexts.TemperatureBattery;
}

void TestScreenTmprAndBat::updateSoftKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    for (int key : { softkeys::F10Key, softkeys::TabKey, softkeys::EscKey, softkeys::F2Key, softkeys::F3Key,
             softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyText(key, KeyPictureId::None, L"", false);
    }
}

void TestScreenTmprAndBat::drawValues()
{
    // The words are converted only here, so a temperature word that carries an error code appears
    // as text: 0xE12C gives error I2C (0xe12c).
    valueBox_->setTextIfChanged(TestsTexts.InsideTemperature.str()
        + statusValues::temperatureText(values_.temperatureWord1) + L"\n" + TestsTexts.OutsideTemperature.str()
        + statusValues::temperatureText(values_.temperatureWord2) + L"\n" + TestsTexts.BatteryVoltage.str()
        + statusValues::voltageText(statusValues::batteryVolts(values_.batteryWord)));
}
