#pragma once

// Row captions of the settings dialogs, each a copy of one language text.

#include <string>

std::wstring positionLabel();
std::wstring pulsesPerRotationLabel();
