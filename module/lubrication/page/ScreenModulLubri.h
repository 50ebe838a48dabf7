#pragma once

// The lubrication page: measures the high-frequency level of one channel while grease goes into
// a bearing; the first level of a run is the reference, and the window says whether to go on.

#include <memory>
#include <string>
#include <vector>

#include "module/common/page/ScreenModulChannelView.h"
#include "module/lubrication/page/WndLubri.h"

class ScreenModulLubri : public ScreenModulChannelView {
public:
    ScreenModulLubri();
    ScreenModulLubri(FtdiDriver& driver, const UsbUnitTable& units);
    ~ScreenModulLubri() override;

    void onLeave() override;
    void onMeasurementFinished() override;

    WndLubri* window() const { return static_cast<WndLubri*>(view()); }
    const LubriMeasurement* measurement() const { return measurement_.get(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    uint8_t& channelSetting() const override;
    std::unique_ptr<ChannelSettingsDialog> makeSettingsDialog(uint8_t channel) const override;
    RunView* makeView() override;
    void dropView() override;
    void startRun() override;

private:
    // Shows the lines under "Error" and ends the run that could not start.
    void failStart(std::vector<std::wstring>& errors);

    std::unique_ptr<LubriMeasurement> measurement_;
};
