#pragma once

// What the unit reports in output mode, and how the status pages read it: the supply voltage, the
// two board temperatures and the period of the tacho (or of the stroboscope output).

#include <cstdint>
#include <string>

struct StatusValues {
    // Replies received since the run began; 0 before the first.
    int32_t readings = 0;
    uint32_t periodCount = 0;
    uint16_t batteryWord = 0;
    uint16_t temperatureWord1 = 0;
    uint16_t temperatureWord2 = 0;
};

namespace statusValues {

double batteryVolts(uint16_t word);
// "error I2C (0x..)" for the sensor the bus did not reach, "error (0x..)" for other faults.
std::wstring temperatureText(uint16_t word);
std::wstring voltageText(double volts);
// The frequency the period count measures; 0 without a count.
double periodFrequency(uint32_t periodCount);

} // namespace statusValues

// The stroboscope's output: the set frequency, or the frequency the tacho measures.
struct StroboOutput {
    static constexpr double MinHz = 1.0;
    static constexpr double MaxHz = 111.0;

    bool tacho = false;
    double hertz = 1.0;

    // Sets the frequency within the range the stroboscope flashes at, in the user's mode.
    void setHertz(double value);
    // The up and down keys: one revolution per minute; left and right: one hertz.
    void step(double deltaHertz);
};
