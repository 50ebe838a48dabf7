#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/util/DisplayValue.h"
#include "device/OrvDevice.h"
#include "device/audio/AudioError.h"
#include "device/audio/AudioOutput.h"
#include "device/audio/UltrasoundHeterodyne.h"
#include "device/engine/LoopEndNotice.h"

namespace platform {
class MessageTarget;
}

// The stethoscope's and the ultrasound page's engine: one channel of the first measuring unit
// through the loudspeaker (ultrasound shifted down into the audible band), and the peak level of
// every channel for the level bars. The page calls it from its own thread; the hooks run in the
// measuring loop.
class MeasEngineStethoscope : public OrvDevice {
public:
    explicit MeasEngineStethoscope(bool ultrasound, AudioOutput::SinkFactory sinks = AudioOutput::defaultSink());
    MeasEngineStethoscope(bool ultrasound, FtdiDriver& driver, const UsbUnitTable& units,
        AudioOutput::SinkFactory sinks = AudioOutput::defaultSink());
    ~MeasEngineStethoscope() override;

    // Listens to the first unit of the inputs' instrument.
    bool prepare(const RunInputs& inputs, std::vector<std::wstring>& errors, uint8_t channel);
    // Starts the loop and a notice that posts the message (wParam 0, lParam 1) when it has ended.
    bool start(platform::MessageTarget* target, uint32_t message);
    void stop();
    void selectChannel(uint8_t channel);
    void setPlaybackSpeed(double speed);
    // -1 for a simulated source or without audio, else the audio's play state.
    int32_t bufferingProgress() const;
    // The peak held since the last read of up to four channels; the peak hold then restarts.
    void readLevels(DisplayValue* out, int count);
    UltrasoundReadout readUltrasound() const;
    AudioError audioError() const;
    bool hasAudio() const;

protected:
    void onSetup() override;
    void onBlock() override;
    void onLoopEnd() override;

private:
    void releaseAudio();
    // Each level zero in the unit of its input's sensor, until blocks give it a value; under lock_.
    void showInSensors();
    // A new audio build for the selected channel and speed; false when it cannot be opened.
    bool buildAudio();

    const bool ultrasound_;
    AudioOutput::SinkFactory sinks_;
    mutable std::mutex lock_;
    bool stopped_ = false;
    std::unique_ptr<AudioOutput> audio_;
    AudioError audioError_;
    bool settingsChanged_ = false;
    uint8_t selectedChannel_ = 0;
    uint8_t activeChannel_ = 0;
    double playbackSpeed_ = 1.0;
    std::array<DisplayValue, 4> peakLevels_ {};
    std::array<DisplayValue, 4> levels_ {};
    std::unique_ptr<UltrasoundHeterodyne> heterodyne_;
    UltrasoundReadout readout_;
    LoopEndNotice notice_;
};
