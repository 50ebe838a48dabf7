#pragma once

// Row captions of the settings dialogs, each a copy of one language text.

#include <string>

std::wstring triggerModeLabel();
std::wstring triggerSourceLabel();
std::wstring pretrigLabel();
std::wstring runupModeLabel();
std::wstring timeChangeLabel();
std::wstring amplitudeTriggerChannelLabel();
void writeExternalTrigEdgeLabel(std::wstring& out);
std::wstring externalTrigEdgeLabel();
void writeExternalTrigLevelLabel(std::wstring& out);
std::wstring externalTrigLevelLabel();
std::wstring sensorUnitLabel();
std::wstring icpLabel();
std::wstring positionLabel();
std::wstring dcGapChannelLabel();
std::wstring tachoLevelLabel();
std::wstring pulsesPerRotationLabel();
