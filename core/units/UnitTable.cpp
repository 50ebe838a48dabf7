/*
 * Holds the conversion data of the unit types and SI prefixes and looks it up by number. The
 * tables are indexed directly by the enum values, so a row must stand at the position of its
 * enumerator. Numbers out of range get a neutral entry instead of an access past the table. Texts
 * are for display and do not identify a type: "g" is both an acceleration and a mass, and "m" both
 * a length and a time.
 */
#include "core/units/Unit.h"

#include <array>

namespace k6200 {

namespace {

// The factor counts units per base unit: 0.0254 m x 39.37 = 1 in, and 50 Hz x 60 = 3000 RPM.
// Offsets come after the factor: 300 K x 1.8 - 459.67 = 80.33 degrees Fahrenheit. Speed and
// acceleration in inches share this factor because their time unit is the same. The mil row is a
// thousand times larger. The derivative and integral columns name the unprefixed metric unit of
// the neighbouring quantity, so a mil leads to m/s and then to m/s^2.
constexpr double inchesPerMetre = 39.37007874015748;

// Indexed by UnitTypeIdEnum. Texts are 8-bit: 0xB0 is the degree sign.
constexpr std::array<UnitTableEntry, unitTypeCount> unitTable = { {
    { "not unit", QuantityNone, SystemBoth, UnitNotUnit, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "user", QuantityUser, SystemBoth, UnitUser, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "m", QuantityLength, SystemMetric, UnitMetre, 1, 0, UnitMetrePerSecond, UnitNotUnit, 1e-12 },
    { "in", QuantityLength, SystemImperial, UnitMetre, inchesPerMetre, 0, UnitMetrePerSecond, UnitNotUnit, 1 },
    { "mil", QuantityLength, SystemImperial, UnitMetre, 39370.07874015748, 0, UnitMetrePerSecond, UnitNotUnit, 1e-07 },
    { "m/s", QuantityVelocity, SystemMetric, UnitMetrePerSecond, 1, 0, UnitMetrePerSecond2, UnitMetre, 1e-09 },
    { "in/s", QuantityVelocity, SystemImperial, UnitMetrePerSecond, inchesPerMetre, 0, UnitMetrePerSecond2, UnitMetre,
        1e-06 },
    { "m/s^2", QuantityAcceleration, SystemMetric, UnitMetrePerSecond2, 1, 0, UnitNotUnit, UnitMetrePerSecond, 1e-06 },
    { "g", QuantityAcceleration, SystemBoth, UnitMetrePerSecond2, 0.1019367991845056, 0, UnitNotUnit,
        UnitMetrePerSecond, 1e-07 },
    { "in/s^2", QuantityAcceleration, SystemImperial, UnitMetrePerSecond2, inchesPerMetre, 0, UnitNotUnit,
        UnitMetrePerSecond, 1 },
    { "\xB0"
      "C",
        QuantityTemperature, SystemBoth, UnitKelvin, 1, -273.15, UnitNotUnit, UnitNotUnit, 1 },
    { "K", QuantityTemperature, SystemBoth, UnitKelvin, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "V", QuantityVoltage, SystemBoth, UnitVolt, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "Hz", QuantityFrequency, SystemBoth, UnitHertz, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "RPM", QuantityFrequency, SystemBoth, UnitHertz, 60, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "RPS", QuantityFrequency, SystemBoth, UnitHertz, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "ot/s", QuantityFrequency, SystemBoth, UnitHertz, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "ot/min", QuantityFrequency, SystemBoth, UnitHertz, 60, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "g", QuantityMass, SystemBoth, UnitGram, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "s", QuantityTime, SystemBoth, UnitSecond, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "Pa", QuantityPressure, SystemBoth, UnitPascal, 1, 0, UnitNotUnit, UnitNotUnit, 2e-05 },
    { "N", QuantityForce, SystemBoth, UnitNewton, 1, 0, UnitNotUnit, UnitNotUnit, 1e-06 },
    { "W", QuantityPower, SystemBoth, UnitWatt, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "A", QuantityCurrent, SystemBoth, UnitAmpere, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "CPM", QuantityFrequency, SystemBoth, UnitHertz, 60, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "CPS", QuantityFrequency, SystemBoth, UnitHertz, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "oz", QuantityMass, SystemImperial, UnitGram, 0.03527399072294044, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "\xB0"
      "F",
        QuantityTemperature, SystemBoth, UnitKelvin, 1.8, -459.67, UnitNotUnit, UnitNotUnit, 1 },
    // The sound-pressure reference of pascal (2e-5 Pa) expressed in bar.
    { "bar", QuantityPressure, SystemBoth, UnitPascal, 1e-05, 0, UnitNotUnit, UnitNotUnit, 2e-10 },
    { "atm", QuantityPressure, SystemBoth, UnitPascal, 1 / 101325.0, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "PSI", QuantityPressure, SystemImperial, UnitPascal, 1 / 6894.757, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "\xB0", QuantityAngle, SystemBoth, UnitDegree, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "%", QuantityRatio, SystemBoth, UnitPercent, 1, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "m", QuantityTime, SystemBoth, UnitSecond, 1 / 60.0, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "h", QuantityTime, SystemBoth, UnitSecond, 1 / 3600.0, 0, UnitNotUnit, UnitNotUnit, 1 },
    { "d", QuantityTime, SystemBoth, UnitSecond, 1 / 86400.0, 0, UnitNotUnit, UnitNotUnit, 1 },
} };

struct PrefixEntry {
    // Plain units per prefixed unit, the opposite direction to UnitTableEntry::factor: 5 mm is 5 x
    // 1e-3 m.
    double factor;
    char letter;
};

// In the order of SiPrefix; the middle row, index 4, is no prefix.
constexpr std::array<PrefixEntry, 9> prefixTable = { {
    { 1e12, 'T' },
    { 1e9, 'G' },
    { 1e6, 'M' },
    { 1e3, 'k' },
    { 1, '\0' },
    { 1e-3, 'm' },
    { 1e-6, '\xB5' },
    { 1e-9, 'n' },
    { 1e-12, 'p' },
} };

bool validPrefix(int32_t prefix)
{
    return prefix >= 0 && prefix < static_cast<int32_t>(prefixTable.size());
}

} // namespace

const UnitTableEntry& unitTableEntry(int32_t type)
{
    // The reference is to static data and stays valid. Type -1 or 36 selects row 0.
    return unitTable[type >= 0 && type < unitTypeCount ? type : UnitNotUnit];
}

double prefixFactor(int32_t prefix)
{
    // The fallback is 1 and not 0 because callers divide by the result.
    return validPrefix(prefix) ? prefixTable[prefix].factor : 1.0;
}

char prefixLetter(int32_t prefix)
{
    // The blank keeps a bad index apart from '\0', which stands for no prefix.
    return validPrefix(prefix) ? prefixTable[prefix].letter : ' ';
}

} // namespace k6200
