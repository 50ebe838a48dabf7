/*
 * Records one audio failure, logs it with the stage's text and the system's message, and turns
 * stage numbers into those texts.
 */
#include "device/audio/AudioError.h"

#include <cstdlib>

#include "core/log/Log.h"
#include "core/textfile/StringUtils.h"

void AudioError::set(int32_t failedStage, int32_t resultCode)
{
    stage = failedStage;
    // The sign is kept, so the hexadecimal in the log is the two's complement: -19 appears as
    // 0xffffffed.
    code = resultCode;
    // The sound library gives negative error numbers.
    Log::instance().print(0, L"AUDIO ERROR: %s (0x%x - %s)", stageText(), static_cast<uint32_t>(code),
        formatSystemError(std::abs(code)));
}

std::wstring AudioError::stageText() const
{
    switch (stage) {
    case invalidData:
        return L"Invalid data pointer";
    case unsupportedSpeed:
        return L"Unsupported playback speed";
    case cannotConnect:
        return L"Cannot connect audio device";
    case cannotSetCooperativeLevel:
        return L"Cannot set cooperative level";
    case cannotCreateBuffer:
        return L"Cannot create audio buffer";
    case playError:
        return L"Play error";
    case cannotMute:
        return L"Cannot mute the speaker";
    // Also reached for none and for numbers outside the list.
    default:
        return L"Unknown";
    }
}
