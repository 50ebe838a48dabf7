#pragma once

// The ICP separation test: the four channels measured with the sensor supply on the channels the
// user chose; a value outside the limits of its supply state shows in red. After each run the
// supplies move on (none, channel 1 to 4 alone, then all four).

#include "module/selftest/model/IcpPattern.h"
#include "module/selftest/page/TestScreenMeas.h"

class TestScreenIcp : public TestScreenMeas {
public:
    explicit TestScreenIcp(ScreenModulTests& module);

    std::wstring title() const override;
    void onEnter() override;
    void updateSoftKeys() override;
    void onKey(int key) override;
    bool readConstants() override;
    void writeConstants() override;

    const icpPattern::Supplies& supplies() const { return supplies_; }
    // Red when the value lies outside the limits of the supply state the channel was measured in.
    QColor rowColour(int channel, double value) const override;

protected:
    bool showsRunPanel() const override { return true; }

private:
    // The channels' sensors with the page's supplies, sent to the unit.
    void applySupplies();

    icpPattern::Supplies supplies_ {};
    // The supplies of the last run: its values are judged by them, also after the pattern moved on.
    icpPattern::Supplies measured_ {};
    double onLow_ = 1.0;
    double onHigh_ = 12000.0;
    double offLow_ = 0.0;
    double offHigh_ = 0.2;
};
