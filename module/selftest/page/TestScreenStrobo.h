#pragma once

// The stroboscope: flashes at the frequency the user sets (typed in as RPM or Hz, or stepped with
// the arrows), or at the frequency of the tacho, which the page then shows.

#include "module/selftest/page/TestScreenStat.h"

class TestScreenStrobo : public TestScreenStat {
public:
    explicit TestScreenStrobo(ScreenModulTests& module);

    std::wstring title() const override;
    void updateSoftKeys() override;
    void onKey(int key) override;
    void onArrow(uint32_t key) override;

    const StroboOutput& output() const { return output_; }

protected:
    void drawValues() override;

private:
    // Asks for a number in a dialog with the title, preset with the value.
    void askHertz(const std::wstring& title, double shown, double perHertz);
    void applyOutput();
};
