/*
 * Picks the text for a WAV export range; mode 0 without a positive value falls back to automatic.
 */
#include "device/audio/WavRangeText.h"

#include "text/format/NumberText.h"
#include "text/sections/RecorderTexts.h"

std::wstring wavRangeText(const WavRange& range)
{
    if (range.mode == 0 && range.value > 0.0) {
        return numberText(range.value, 3, true, false, false);
    }
    return range.mode == 1 ? RecorderTexts.RangeMax : RecorderTexts.RangeAuto;
}
