#pragma once

// Arithmetic on values that may carry the no-value marker, which must pass through untouched.

// The running extremes take a value only when it is a real value.
void maxIgnoringNoValue(double& maximum, double value);
void minIgnoringNoValue(double& minimum, double value);

// Half away from zero: -2.5 -> -3.
int roundToInt(double value);

// Angles in degrees into [0, 360) and (-180, 180]; the no-value marker stays the marker.
double normalizeAngle360(double degrees);
double normalizeAngle180(double degrees);
