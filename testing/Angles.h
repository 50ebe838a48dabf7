/*
 * Converts an angle for trigonometric functions; 180 degrees gives pi.
 */
#pragma once

#include <numbers>

namespace testing_support {

constexpr double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace testing_support
