#pragma once

// Texts of the balancer's settings and runs. A missing variable or a code without a text gives "???".

#include <cstdint>
#include <string>

#include "text/format/BoundCode.h"

// From 3 blades on the count; fewer blades are not used.
std::wstring bladeCountText(BoundCode blades);
void writeRemoveTrialText(std::wstring& out, BoundCode removeTrial);
std::wstring removeTrialText(BoundCode removeTrial);
std::wstring planesText(int32_t planes);
// The rotor picture: inside (0, 2), overhung (1, 6), two outside rotors (3), undefined (4, 5).
void writeRotorArrangementText(std::wstring& out, BoundCode arrangement);
std::wstring rotorArrangementText(BoundCode arrangement);
std::wstring lookSideText(BoundCode side);
std::wstring rotationText(BoundCode rotation);
// Flag set: one input; clear: two.
std::wstring inputsText(BoundCode singleInput);
void writeMeasModeText(std::wstring& out, BoundCode mode);
std::wstring measModeText(BoundCode mode);
// Flag set: masses are removed (drilled); clear: added.
std::wstring balancingMassesText(BoundCode remove);
// "Run 2", or "Trim 2" for a trim run.
std::wstring balancerRunText(int32_t run, bool trim);
