/*
 * Parses frequency and speed texts and divides by the display unit's factor; empty text gives 0.0
 * without parsing.
 */
#include "core/units/DisplayUnitParse.h"

#include "core/units/DisplayUnits.h"
#include "core/util/TextParse.h"

double parseFrequencyText(std::wstring_view text)
{
    return text.empty() ? 0.0 : parseFloatText(text) / k6200::frequencyUnitFactor();
}

double parseSpeedText(std::wstring_view text)
{
    return text.empty() ? 0.0 : parseFloatText(text) / k6200::speedUnitFactor();
}
