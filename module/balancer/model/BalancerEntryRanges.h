#pragma once

// What the balancer's entry pages accept: a typed value outside its range is refused with the
// field's invalid marker and never reaches the project.

namespace k6200 {

struct Unit;

bool amplitudeInRange(double amplitude);
// Degrees; the accepted value is then mapped to (-180, 180].
bool phaseInRange(double phase);
// 0.1 to 1000 Hz in the speed unit.
bool speedInRange(double speed, const Unit& speedUnit);
bool influenceAmplitudeInRange(double amplitude);
// 0.01 g to 1000 kg in the mass unit, either sign.
bool trialMassInRange(double mass, const Unit& massUnit);

} // namespace k6200
