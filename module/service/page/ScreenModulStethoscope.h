#pragma once

// The stethoscope page: one input of the first measuring unit through the headphones or the
// speaker, the levels of all four inputs, and keys for the listened input, the gain and the mute.

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "device/audio/AudioOutput.h"
#include "graph/CGraphValues.h"
#include "ui/dialogs/BusyNotice.h"
#include "ui/pages/ScreenModul.h"

class FtdiDriver;
class MeasEngineStethoscope;
class UsbUnitTable;

class ScreenModulStethoscope : public ScreenModul {
public:
    // The loudspeaker's mute switch: 0 or a negative system error number.
    struct SpeakerSwitch {
        std::function<int(bool& muted)> get;
        std::function<int(bool muted)> set;
    };

    ScreenModulStethoscope();
    ScreenModulStethoscope(FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker);
    ~ScreenModulStethoscope() override;

    void onEnter() override;
    void onLeave() override;
    std::wstring title() const override { return {}; }
    bool isMeasuring() const override { return engine_ != nullptr; }
    bool openMenu3() override;
    bool onF10Key() override { return selectChannel(0); }
    bool onTabKey() override { return selectChannel(1); }
    bool onEscKey() override;
    bool onF2Key() override { return selectChannel(3); }
    bool onEnterKey() override;
    bool onArrowKey(uint32_t key) override;
    void onSettingsChanged() override;
    void onInputDeviceChanged() override { layoutView(); }
    void updateSoftKeys() override;
    void updateStatusBar() override;
    void stopMeasurement() override;
    void onMeasurementFinished() override;

    uint8_t selectedChannel() const { return selected_; }
    double playbackSpeed() const { return playbackSpeed_; }
    CGraphValues* values() const { return values_.data(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool selectChannel(uint8_t channel);
    void start();
    void openPlaybackSettings();
    void layoutView();
    void showGainOnKeys();
    bool muted() const;
    void deleteRun();

    FtdiDriver& driver_;
    const UsbUnitTable& units_;
    AudioOutput::SinkFactory sinks_;
    SpeakerSwitch speaker_;
    // The playback speed of a replayed record; it belongs to the page.
    double playbackSpeed_ = 1.0;
    uint8_t selected_ = 0;
    std::unique_ptr<MeasEngineStethoscope> engine_;
    QPointer<CNotifyWnd> buffering_;
    QPointer<CGraphValues> values_;
    int timer_ = 0;
};
