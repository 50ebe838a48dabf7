/*
 * Carries a calibration page from reading the block to writing it back. Before a run
 * readBlockWithDefaults() loads the block and askReference() takes the reference; afterwards
 * confirmAndWrite() shows the evaluated lines and writes the same block. The block therefore has
 * to stay in this object between those calls. Each refusal ends the sequence without a write.
 */
#include "module/selftest/page/CalibSteps.h"

#include "core/util/Printf.h"
#include "module/selftest/page/DeviceConfigAccess.h"
#include "module/selftest/page/ScreenModulTests.h"
#include "module/selftest/page/TestScreenMeas.h"
#include "text/sections/TestsTexts.h"
#include "ui/dialogs/CMsgDlg.h"
#include "ui/model/MessageAnswers.h"
#include "ui/model/SoftKeyBar.h"

CalibSteps::CalibSteps(ScreenModulTests& module, std::vector<const LocalizedText*> steps)
    : module_(module)
    , steps_(std::move(steps))
{
}

void CalibSteps::setSoftKeys(bool idle) const
{
    SoftKeyBar& keys = SoftKeyBar::normal();
    for (int key = 0; key < 5; ++key) {
        // A step's index is also its key's index; keys beyond the last step are emptied and
        // disabled.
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

bool CalibSteps::choose(int key)
{
    if (key < 0 || key >= static_cast<int>(steps_.size())) {
        return false;
    }
    step_ = key;
    return true;
}

bool CalibSteps::readBlockWithDefaults(
    calibConstants::ConstantSet set, const LocalizedText& question, std::wstring_view label)
{
    DeviceConfigAccess access(module_.driver(), module_.units());
    if (!access.read(block)) {
        return false;
    }
    // This already puts the defaults into the block in memory. After a No they stay there
    // unwritten, and the false returned cancels the start; the next call reads the block again.
    const auto lines = calibConstants::resetToDefaults(block, set, label);
    if (!lines) {
        return true;
    }
    CMsgDlg ask(question, answer::YesNo, 0, *lines);
    return ask.runModal() == static_cast<int>(answer::Yes) && access.write(block);
}

bool CalibSteps::askReference(const wchar_t* key, const std::wstring& unitText)
{
    // Stored before the question, so the new reference stays even when the user cancels.
    reference = testsDouble(key, reference);
    CMsgDlg ask(printfText(std::wstring_view(TestsTexts.SetReference.str()), reference, unitText), answer::OkCancel);
    return ask.runModal() == static_cast<int>(answer::Ok);
}

void CalibSteps::confirmAndWrite(const std::optional<std::wstring>& lines, const LocalizedText& question)
{
    if (!lines) {
        showMessage(TestsTexts.Incomplete);
        return;
    }
    CMsgDlg ask(question, answer::YesNo, 0, *lines);
    if (ask.runModal() != static_cast<int>(answer::Yes)) {
        return;
    }
    if (DeviceConfigAccess(module_.driver(), module_.units()).write(block)) {
        // Moves on only after a successful write and stops at the last step: with three steps,
        // min(2 + 1, 2) stays 2.
        step_ = std::min(step_ + 1, static_cast<int>(steps_.size()) - 1);
    }
}
