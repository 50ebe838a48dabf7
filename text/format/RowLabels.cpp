/*
 * Reads the caption at each call and returns it by value, so the caller owns its string.
 */
#include "text/format/RowLabels.h"

#include "text/sections/SensorDlgTexts.h"
#include "text/sections/TachoSensorDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"

std::wstring positionLabel()
{
    return SensorDlgTexts.Position;
}

std::wstring pulsesPerRotationLabel()
{
    return TachoSensorDlgTexts.TachoPulsesPerRotation;
}
