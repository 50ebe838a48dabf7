#pragma once

// What the AC and DC calibration pages share: the unit's configuration block they change, their
// steps on the soft keys, the reference the user confirms, and the question before a write.

#include <vector>

#include "module/service/model/DeviceConfigBlock.h"
#include "module/service/page/TestScreenMeas.h"

class LocalizedText;

class TestScreenCalib : public TestScreenMeas {
public:
    TestScreenCalib(ScreenModulTests& module, const std::wstring& label, const k6200::Unit& unit,
        std::vector<const LocalizedText*> steps, int measureStep);

    void updateSoftKeys() override;
    void onKey(int key) override;

    int step() const { return step_; }
    double reference() const { return reference_; }
    const DeviceConfigBlock& block() const { return block_; }

protected:
    bool isMeasureMode() const override { return step_ == measureStep_; }

    // Reads the block; when the page's constants in it are not the defaults, asks to write the
    // defaults (the question's title) and writes them. False when the start is to be cancelled.
    bool readBlockWithDefaults(calibConstants::ConstantSet set, const LocalizedText& question);
    // Reads the key as the new reference and asks the user to apply it: true on OK.
    bool askReference(const wchar_t* key);
    // The evaluation's lines, or the notice that the run gave nothing to evaluate; on Yes the block
    // is written, and once it is, the page moves to the next step.
    void confirmAndWrite(const std::optional<std::wstring>& lines, const LocalizedText& question);

    DeviceConfigBlock block_;
    double reference_;

private:
    std::vector<const LocalizedText*> steps_;
    int measureStep_;
    int step_ = 0;
};
