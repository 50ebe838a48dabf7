#pragma once

namespace k6200 {

// A sensor's mounting angle is defined when it lies within -360..360 degrees; the no-value
// marker (the largest float) is outside, so callers use this test for "defined".
inline bool angleInRange(float angle)
{
    return angle >= -360.0f && angle <= 360.0f;
}

} // namespace k6200
