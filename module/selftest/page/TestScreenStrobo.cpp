/*
 * Turns key presses and typed numbers into one output setting, which is kept in hertz whichever
 * unit the user works in. Changes made by a key pass through applyOutput(), which hands the output
 * to the engine, then renews the soft keys and the value box. Drawing takes its frequency from
 * that setting, or in tacho mode from the period count that tick() last copied from the engine.
 */
#include "module/selftest/page/TestScreenStrobo.h"

#include <cmath>

#include "graph/CGraphDisplay.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "text/format/NumberText.h"
#include "text/sections/TestsTexts.h"
#include "ui/dialogs/CTextEditDlg.h"
#include "ui/keys/BtnWindows.h"
#include "ui/model/SoftKeyBar.h"
#include "ui/model/VirtualKeys.h"

namespace {

constexpr int maxEntryLength = 7;

// Three significant digits: 1 gives 1.00, 60 gives 60.0 and 750 gives 750.
std::wstring frequencyText(double hertz)
{
    return numberText(hertz, 3, false, false, false);
}

} // namespace

TestScreenStrobo::TestScreenStrobo(ScreenModulTests& module)
    : TestScreenStat(module)
{
    output_.hertz = 1.0;
}

std::wstring TestScreenStrobo::title() const
{
    return TestsTexts.Strobo;
}

void TestScreenStrobo::updateSoftKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    keys.setKey(softkeys::F10Key, KeyPictureId::None, &TestsTexts.Rpm, true);
    keys.setKey(softkeys::TabKey, KeyPictureId::None, &TestsTexts.Hz, true);
    keys.setKey(softkeys::EscKey, KeyPictureId::None, &TestsTexts.Tacho, true);
    keys.setKeyText(softkeys::F2Key, KeyPictureId::None, L"", false);
    keys.setKeyText(softkeys::F3Key, KeyPictureId::None, L"", false);
    BtnWindows& buttons = BtnWindows::instance();
    // In tacho mode the arrows have no effect in onArrow(), so they lose picture and function
    // here.
    if (output_.tacho) {
        for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
            keys.setKeyText(key, KeyPictureId::None, L"", false);
        }
        buttons.setKeyCaptionsVisible(false);
        return;
    }
    keys.setKeyText(softkeys::UpKey, KeyPictureId::Up, L"", true);
    keys.setKeyText(softkeys::LeftKey, KeyPictureId::Up, L"", true);
    keys.setKeyText(softkeys::DownKey, KeyPictureId::Down, L"", true);
    keys.setKeyText(softkeys::RightKey, KeyPictureId::Down, L"", true);
    buttons.setKeyCaptionsVisible(true);
    buttons.setSecondKeyCaption(TestsTexts.Rpm.str());
    buttons.setFirstKeyCaption(TestsTexts.Hz.str());
}

void TestScreenStrobo::onKey(int key)
{
    switch (key) {
    case softkeys::F10Key:
        // The dialog works in RPM while output_ stays in hertz, hence 60 per hertz: 750 typed
        // becomes 12.5 Hz.
        askHertz(TestsTexts.Rpm, output_.hertz * 60, 60);
        break;
    case softkeys::TabKey:
        askHertz(TestsTexts.Hz, output_.hertz, 1);
        break;
    case softkeys::EscKey:
        output_.tacho = true;
        applyOutput();
        break;
    default:
        break;
    }
}

void TestScreenStrobo::onArrow(uint32_t key)
{
    if (output_.tacho) {
        return;
    }
    switch (key) {
    case vk::Up:
        // A sixtieth of a hertz is one RPM, so Up takes 180 RPM to 181, while Left adds a whole
        // hertz, or 60 RPM.
        output_.step(1.0 / 60);
        break;
    case vk::Down:
        output_.step(-1.0 / 60);
        break;
    case vk::Left:
        output_.step(1.0);
        break;
    case vk::Right:
        output_.step(-1.0);
        break;
    default:
        return;
    }
    applyOutput();
}

void TestScreenStrobo::askHertz(const std::wstring& title, double shown, double perHertz)
{
    CTextEditDlg editor(title, frequencyText(shown), maxEntryLength, {}, true);
    if (editor.runModal() != 1) {
        return;
    }
    const std::optional<double> entered = editor.parsedNumber();
    // An empty result or an infinite or NaN number leaves the output as it was.
    if (!entered || !std::isfinite(*entered)) {
        return;
    }
    output_.setHertz(*entered / perHertz);
    applyOutput();
}

void TestScreenStrobo::applyOutput()
{
    engine_.setOutput(output_);
    module_.updateSoftKeys();
    drawValues();
}

void TestScreenStrobo::drawValues()
{
    // In tacho mode the last copied report counts, so right after the switch the text may still
    // lag until the next tick.
    const double hertz = output_.tacho ? statusValues::periodFrequency(values_.periodCount) : output_.hertz;
    valueBox_->setTextIfChanged((output_.tacho ? TestsTexts.Tacho.str() : TestsTexts.User.str()) + L"\n"
        + frequencyText(hertz) + L" " + TestsTexts.Hz.str() + L"\n" + frequencyText(hertz * 60) + L" "
        + TestsTexts.Rpm.str());
}
