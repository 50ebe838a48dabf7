#pragma once

// What the calibration pages share, whether they measure the inputs or read the unit's status: the
// unit's configuration block they change, their steps on the soft keys, the reference the user
// confirms, and the question before a write.

#include <optional>
#include <string>
#include <vector>

#include "module/selftest/model/CalibConstants.h"
#include "module/selftest/model/DeviceConfigBlock.h"

class LocalizedText;
class ScreenModulTests;

class CalibSteps {
public:
    CalibSteps(ScreenModulTests& module, std::vector<const LocalizedText*> steps);

    int step() const { return step_; }
    // The step keys, marked and enabled while idle; the other page keys disabled.
    void setSoftKeys(bool idle) const;
    // A step key chooses its step: false for any other key.
    bool choose(int key);

    // Reads the block; when the page's constants in it are not the defaults, asks to write the
    // defaults (the question's title) and writes them. False when the start is to be cancelled.
    bool readBlockWithDefaults(calibConstants::ConstantSet set, const LocalizedText& question, std::wstring_view label);
    // Reads the key as the new reference and asks the user to apply it: true on OK.
    bool askReference(const wchar_t* key, const std::wstring& unitText);
    // The evaluation's lines, or the notice that the run gave nothing to evaluate; on Yes the block
    // is written, and once it is, the page moves to the next step.
    void confirmAndWrite(const std::optional<std::wstring>& lines, const LocalizedText& question);

    DeviceConfigBlock block;
    double reference = 0.0;

private:
    ScreenModulTests& module_;
    std::vector<const LocalizedText*> steps_;
    int step_ = 0;
};
