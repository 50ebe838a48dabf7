#include "text/format/RowLabels.h"

#include "text/sections/SensorDlgTexts.h"
#include "text/sections/TachoSensorDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"

std::wstring triggerModeLabel()
{
    return TrigDlgTexts.Trigmode;
}

std::wstring triggerSourceLabel()
{
    return TrigDlgTexts.Trigger;
}

std::wstring pretrigLabel()
{
    return TrigDlgTexts.Pretrig;
}

std::wstring runupModeLabel()
{
    return TrigDlgTexts.RunupMode;
}

std::wstring timeChangeLabel()
{
    return TrigDlgTexts.RunupTime;
}

std::wstring amplitudeTriggerChannelLabel()
{
    return TrigDlgTexts.TresholdChannel;
}

void writeExternalTrigEdgeLabel(std::wstring& out)
{
    out = TrigDlgTexts.ExternalTrigEdge;
}

std::wstring externalTrigEdgeLabel()
{
    return TrigDlgTexts.ExternalTrigEdge;
}

void writeExternalTrigLevelLabel(std::wstring& out)
{
    out = TrigDlgTexts.ExternalTrigLevel;
}

std::wstring externalTrigLevelLabel()
{
    return TrigDlgTexts.ExternalTrigLevel;
}

std::wstring sensorUnitLabel()
{
    return SensorDlgTexts.Unit;
}

std::wstring icpLabel()
{
    return SensorDlgTexts.Icp;
}

std::wstring positionLabel()
{
    return SensorDlgTexts.Position;
}

std::wstring dcGapChannelLabel()
{
    return SensorDlgTexts.DcGapChannel;
}

std::wstring tachoLevelLabel()
{
    return TachoSensorDlgTexts.TachoLevel;
}

std::wstring pulsesPerRotationLabel()
{
    return TachoSensorDlgTexts.TachoPulsesPerRotation;
}
