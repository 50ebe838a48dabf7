#pragma once

// The stethoscope page: one input of the first measuring unit through the headphones or the
// speaker, the levels of all four inputs, and keys for the listened input, the gain and the mute.

#include <QPointer>

#include <string>

#include "graph/CGraphValues.h"
#include "module/common/page/ScreenModulListening.h"

class ScreenModulStethoscope : public ScreenModulListening {
public:
    ScreenModulStethoscope();
    ScreenModulStethoscope(FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker);
    ~ScreenModulStethoscope() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool openMenu3() override;
    bool onF10Key() override { return selectChannel(0); }
    bool onTabKey() override { return selectChannel(1); }
    bool onEscKey() override;
    bool onF2Key() override { return selectChannel(3); }
    void onSettingsChanged() override;
    void onInputDeviceChanged() override { layoutView(); }
    void updateSoftKeys() override;
    void updateStatusBar() override;

    uint8_t selectedChannel() const { return selected_; }
    double playbackSpeed() const { return playbackSpeed_; }
    CGraphValues* values() const { return values_.data(); }

protected:
    void start() override;
    void showLevels(MeasEngineStethoscope& engine) override;
    void showEnded() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool selectChannel(uint8_t channel);
    void openPlaybackSettings();
    void layoutView();

    // The playback speed of a replayed record; it belongs to the page.
    double playbackSpeed_ = 1.0;
    uint8_t selected_ = 0;
    QPointer<CGraphValues> values_;
};
