#pragma once

// A physical unit: a unit type, an SI prefix and, for units the user types in, an 8-bit text.
// The record is its own 36-byte block and is embedded whole in every record that carries a unit.

#include <cstdint>
#include <string>

struct NarrowText;

namespace k6200 {

class Stream;

// Stored as a 32-bit integer; any value outside 0..35 behaves as UnitNotUnit.
enum UnitTypeIdEnum : int32_t {
    UnitNotUnit = 0,
    UnitUser = 1,
    UnitMetre = 2,
    UnitInch = 3,
    UnitMil = 4,
    UnitMetrePerSecond = 5,
    UnitInchPerSecond = 6,
    UnitMetrePerSecond2 = 7,
    UnitG = 8,
    UnitInchPerSecond2 = 9,
    UnitCelsius = 10,
    UnitKelvin = 11,
    UnitVolt = 12,
    UnitHertz = 13,
    UnitRpm = 14,
    UnitRps = 15,
    UnitRevolutionsPerSecond = 16,
    UnitRevolutionsPerMinute = 17,
    UnitGram = 18,
    UnitSecond = 19,
    UnitPascal = 20,
    UnitNewton = 21,
    UnitWatt = 22,
    UnitAmpere = 23,
    UnitCpm = 24,
    UnitCps = 25,
    UnitOunce = 26,
    UnitFahrenheit = 27,
    UnitBar = 28,
    UnitAtmosphere = 29,
    UnitPsi = 30,
    UnitDegree = 31,
    UnitPercent = 32,
    UnitMinute = 33,
    UnitHour = 34,
    UnitDay = 35,
};
inline constexpr int32_t unitTypeCount = 36;

// SI prefix index; an index outside 0..8 has the factor 1 and shows a blank as its letter.
enum SiPrefix : int32_t {
    PrefixTera = 0,
    PrefixGiga = 1,
    PrefixMega = 2,
    PrefixKilo = 3,
    PrefixNone = 4,
    PrefixMilli = 5,
    PrefixMicro = 6,
    PrefixNano = 7,
    PrefixPico = 8,
};

double prefixFactor(int32_t prefix);
// The 8-bit letter of the prefix: '\0' for none (index 4), ' ' for an index outside 0..8.
char prefixLetter(int32_t prefix);

// Units of one quantity convert linearly into each other.
enum UnitQuantity : int32_t {
    QuantityNone = 0,
    QuantityUser = 1,
    QuantityLength = 2,
    QuantityVelocity = 3,
    QuantityAcceleration = 4,
    QuantityTemperature = 5,
    QuantityVoltage = 6,
    QuantityFrequency = 7,
    QuantityMass = 8,
    QuantityTime = 9,
    QuantityPressure = 10,
    QuantityForce = 11,
    QuantityPower = 12,
    QuantityCurrent = 13,
    QuantityAngle = 14,
    QuantityRatio = 15,
};

enum MeasurementSystem : int32_t {
    SystemMetric = 0,
    SystemImperial = 1,
    SystemBoth = 2,
};

struct UnitTableEntry {
    const char* text; // 8-bit, at most 9 characters
    UnitQuantity quantity;
    MeasurementSystem system;
    UnitTypeIdEnum base;
    // A value in this unit = factor x the value in the base unit + offset.
    double factor;
    double offset;
    UnitTypeIdEnum derivative; // UnitNotUnit: none
    UnitTypeIdEnum integral; // UnitNotUnit: none
    double decibelReference;
};

// The entry of the type; a type outside 0..35 gives the entry of UnitNotUnit.
const UnitTableEntry& unitTableEntry(int32_t type);

struct Unit {
    static constexpr uint32_t blockBytes = 36;
    static constexpr uint32_t userTextBytes = 20;

    uint32_t size = blockBytes;
    UnitTypeIdEnum type = UnitNotUnit;
    int32_t prefix = PrefixNone;
    char userText[userTextBytes] = {};
    uint32_t codePage = 0;

    Unit() = default;
    explicit Unit(UnitTypeIdEnum unitType, int32_t siPrefix = PrefixNone)
        : type(unitType)
        , prefix(siPrefix)
    {
    }

    // The type as it behaves: a stored type outside 0..35 counts as UnitNotUnit.
    UnitTypeIdEnum effectiveType() const;
    bool isUser() const { return effectiveType() == UnitUser; }
    bool isNone() const { return effectiveType() == UnitNotUnit; }

    // Makes a user unit: at most 19 characters of the text, prefix none.
    void setUserChars(const char* text, uint32_t textCodePage);
    void setUserText(const NarrowText& text);
    // The user text up to its first zero, never past the 20 stored bytes.
    std::string userChars() const;

    UnitQuantity quantity() const { return unitTableEntry(type).quantity; }
    // True when the unit may be offered under the asked system (metric, imperial or both).
    bool fitsSystem(int32_t system) const;
    double decibelReference() const;

    // The text shown: the user text, or the prefix letter and the table text ("mm/s", "\xB5m").
    void getText(std::string& out) const;
    std::string text() const;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    // Non-user units compare type and prefix; two user units compare text and code page.
    bool operator==(const Unit& other) const;
};

} // namespace k6200
