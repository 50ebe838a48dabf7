#pragma once

// The fault-source expert page: Enter first finds the machine speed (tacho, a peak of the spectrum
// or the user's entry), then runs the expert measurement on the chosen channel and shows its
// picture, the spectrum and the verdict.

#include "module/common/page/ScreenModulChannelView.h"
#include "module/faultexpert/model/MoravExpert.h"
#include "module/faultexpert/page/WndMorav.h"

class ScreenModulMorav : public ScreenModulChannelView {
public:
    ScreenModulMorav();
    ScreenModulMorav(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulMorav() override;

    void onLeave() override;
    void onMeasurementFinished() override;

    WndMorav* window() const { return static_cast<WndMorav*>(view()); }
    const MoravExpert& expert() const { return expert_; }
    bool speedDetectionPending() const { return speedDetectionPending_; }

protected:
    void timerEvent(QTimerEvent* event) override;
    uint8_t& channelSetting() const override;
    std::unique_ptr<ChannelSettingsDialog> makeSettingsDialog(uint8_t channel) const override;
    RunView* makeView() override;
    void startRun() override { start(false); }

private:
    // Without a known speed the speed detection runs first, and this start goes on when it ends.
    void start(bool speedKnown);
    bool startExpertRun();
    void endFailedStart();

    MoravExpert expert_;
    bool speedDetectionPending_ = false;
};
