#pragma once

#include <map>
#include <vector>

// One component of a measuring direction's deflection: amplitude, phase in radians, frequency in Hz.
struct WexComponent {
    double amplitude = 0;
    double phase = 0;
    double frequency = 0;
};
// Direction number -> its components.
using WexDeflection = std::map<int, std::vector<WexComponent>>;
