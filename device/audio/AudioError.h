#pragma once

#include <cstdint>
#include <string>

// The last failure of the audio output: the stage that failed and the system's result.
struct AudioError {
    enum Stage : int32_t {
        none = 0,
        invalidData = 1,
        unsupportedSpeed = 2,
        cannotConnect = 3,
        cannotSetCooperativeLevel = 4,
        cannotCreateBuffer = 5,
        playError = 6,
        // The speaker's mute switch, which belongs to the sound device's mixer.
        cannotMute = 7,
    };

    int32_t stage = none;
    int32_t code = 0;

    void clear() { *this = AudioError {}; }
    // Stores both and logs the failure with the system's text for the code.
    void set(int32_t failedStage, int32_t resultCode);
    std::wstring stageText() const;
};
