/*
 * Runs a calibration page as a row of steps: a soft key picks one, and a successful write moves on
 * to the next. block_ carries the device configuration through a pass: readBlockWithDefaults fills
 * it from the device, the page changes it, and confirmAndWrite sends it back after a Yes.
 */
#include "module/service/page/TestScreenCalib.h"

#include "core/util/Printf.h"
#include "module/service/page/DeviceConfigAccess.h"
#include "module/service/page/ScreenModulTests.h"
#include "text/format/UnitText.h"
#include "text/sections/TestsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/SoftKeyBar.h"

TestScreenCalib::TestScreenCalib(ScreenModulTests& module, const std::wstring& label, const k6200::Unit& unit,
    std::vector<const LocalizedText*> steps, int measureStep)
    : TestScreenMeas(module, label, unitText(&unit))
    , reference_(0.0)
    , steps_(std::move(steps))
    , measureStep_(measureStep)
{
}

void TestScreenCalib::updateSoftKeys()
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    const bool idle = !isRunning();
    // With three steps, keys 0 to 2 get a marked label and keys 3 and 4 are blanked, so no older
    // caption stays on them.
    for (int key = 0; key < 5; ++key) {
        if (key < static_cast<int>(steps_.size())) {
            const LocalizedText& mark = key == step_ ? TestsTexts.SelectedMark : TestsTexts.UnselectedMark;
            keys.setKeyText(key, KeyPictureId::None, mark.str() + steps_[static_cast<size_t>(key)]->str(), idle);
        } else {
            keys.setKeyText(key, KeyPictureId::None, L"", false);
        }
    }
    for (int key : { softkeys::RightKey, softkeys::LeftKey, softkeys::DownKey, softkeys::UpKey }) {
        keys.setKeyEnabled(key, false);
    }
}

void TestScreenCalib::onKey(int key)
{
    // The step cannot change during a run, and the range check keeps step_ a valid index into
    // steps_.
    if (isRunning() || key < 0 || key >= static_cast<int>(steps_.size())) {
        return;
    }
    step_ = key;
    resetResults();
}

bool TestScreenCalib::readBlockWithDefaults(calibConstants::ConstantSet set, const LocalizedText& question)
{
    DeviceConfigAccess access(module_.driver(), module_.units());
    if (!access.read(block_)) {
        return false;
    }
    // No lines means there is nothing to reset, so the start goes on without a question. After a
    // No the false return cancels the start, and the next call reads the block afresh.
    const auto lines = calibConstants::resetToDefaults(block_, set, label_);
    if (!lines) {
        return true;
    }
    CMsgDlg ask(question, answer::YesNo, 0, *lines);
    return ask.runModal() == static_cast<int>(answer::Yes) && access.write(block_);
}

bool TestScreenCalib::askReference(const wchar_t* key)
{
    reference_ = testsDouble(key, reference_);
    CMsgDlg ask(printfText(std::wstring_view(TestsTexts.SetReference.str()), reference_, unitText_), answer::OkCancel);
    return ask.runModal() == static_cast<int>(answer::Ok);
}

void TestScreenCalib::confirmAndWrite(const std::optional<std::wstring>& lines, const LocalizedText& question)
{
    if (!lines) {
        showMessage(TestsTexts.Incomplete);
        return;
    }
    CMsgDlg ask(question, answer::YesNo, 0, *lines);
    if (ask.runModal() != static_cast<int>(answer::Yes)) {
        return;
    }
    if (DeviceConfigAccess(module_.driver(), module_.units()).write(block_)) {
        // With four steps, step_ goes from 2 to 3 and then stays at 3. A failed write leaves it
        // where it is.
        step_ = std::min(step_ + 1, static_cast<int>(steps_.size()) - 1);
    }
}
