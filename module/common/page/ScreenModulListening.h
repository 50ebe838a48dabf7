#pragma once

// The base of the pages that play an input to the headphones or the speaker (stethoscope,
// ultrasound): Enter starts and stops listening, Left and Right change the listening gain and Up
// mutes the speaker; the key captions show the gain, or "overload" while the sound clips. A
// buffering notice shows while a live input fills the sound buffer, and an audio error is reported
// once listening ends.

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "device/audio/AudioError.h"
#include "device/audio/AudioOutput.h"
#include "module/common/page/ScreenModulDiagnostic.h"

class CNotifyWnd;
class MeasEngineStethoscope;

class ScreenModulListening : public ScreenModulDiagnostic {
public:
    // The loudspeaker's mute switch: 0 or a negative system error number.
    struct SpeakerSwitch {
        std::function<int(bool& muted)> get;
        std::function<int(bool muted)> set;
    };
    // The switch of the mixer of the sound device, by its ALSA name.
    static SpeakerSwitch speakerOf(const std::string& device);
    // The switch of the device the program's sound plays on.
    static SpeakerSwitch systemSpeaker();

    ScreenModulListening(FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks, SpeakerSwitch speaker);
    ~ScreenModulListening() override;

    bool isMeasuring() const override { return engine_ != nullptr; }
    bool onEnterKey() override;
    bool onArrowKey(uint32_t key) override;
    void stopMeasurement() override;
    // Tick, run panel, engine (reporting an audio error) and buffering notice go; the page's
    // levels stay as they ended.
    void onMeasurementFinished() override;

    // The caption over Left and Right: "Volume" with the gain + 50, or "overload" while clipping.
    static void showGainOnKeys();

protected:
    virtual void start() = 0;
    // The page shows what the engine measured since the last tick, or that listening ended.
    virtual void showLevels(MeasEngineStethoscope& engine) = 0;
    virtual void showEnded() = 0;
    MeasEngineStethoscope* engine() const { return engine_.get(); }
    // Makes the engine and starts it with the page's tick; set runs between preparing and starting.
    // False, with the engine gone, when it could not start.
    bool startListening(bool ultrasound, uint8_t channel, int tickMs, const std::function<void(MeasEngineStethoscope&)>& set);
    // The gain and mute keys on the arrows, or the preview's while it has them.
    void setGainKeys();
    void timerEvent(QTimerEvent* event) override;
    // Tick, run panel, engine and buffering notice go without asking anything: the page goes.
    void deleteRun();

private:
    bool muted() const;
    // Up: the speaker's mute switch turns; when it cannot, the user is told so and the key goes
    // off for the page's visit.
    void toggleMute();
    static void showAudioError(const AudioError& error, uint32_t answers);

    AudioOutput::SinkFactory sinks_;
    SpeakerSwitch speaker_;
    std::unique_ptr<MeasEngineStethoscope> engine_;
    QPointer<CNotifyWnd> buffering_;
    bool muteImpossible_ = false;
};
