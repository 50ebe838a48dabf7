/*
 * Numbers the measurement types and sorts them into groups with constexpr tests. The tests take a
 * plain u32, so a number that is no enumerator can be passed in as well. The groups overlap, and
 * except for isKnownDataType and hasTypeRecord the tests do not ask whether the number is known.
 */
#pragma once

// The kinds of measurement a project node can define, stored as a u32.

#include <cstdint>
#include <initializer_list>

namespace k6200 {

// The numbers go into stored blocks, so changing or reusing one would give existing data another
// meaning.
enum DataType : uint32_t {
    DataTypeWideband = 1,
    DataTypeTime = 2,
    DataTypeOrbit = 3,
    DataTypeSpec = 4,
    DataTypeCrossSpec = 5,
    DataTypeSpeed = 6,
    DataTypeZelt = 7,
    DataTypeZelt2 = 8,
    DataTypeOrda = 9,
    DataTypeAps = 10,
    DataTypeFresp = 11,
    DataTypeDemodWideband = 12,
    DataTypeDemodSpec = 13,
    DataTypeDemodTime = 14,
    DataTypeDc = 15,
    DataTypeCenterLine = 16,
    DataTypeSmax = 17,
    DataTypeBinaryInput = 18,
    DataTypeOctaveSpectrum = 19,
    DataTypeSoundLevel = 20,
    DataTypeEqSoundLevel = 21,
    DataTypeCepstrum = 22,
    DataTypeMorav = 23,
    DataTypePhaseShift = 24,
    DataTypeRecord = 25,
    DataTypeIrTemperature = 26,
    DataTypeUltrasound = 27,
    DataTypeFilteredOrbit = 28,
};

// The range check relies on numbers without gaps; a type 29 would also need dataTypeLast raised.
inline constexpr uint32_t dataTypeFirst = 1;
inline constexpr uint32_t dataTypeLast = 28;

constexpr bool isKnownDataType(uint32_t type)
{
    return type >= dataTypeFirst && type <= dataTypeLast;
}

// Types 26 and 27 carry no parameters beyond the type and the mode word.
constexpr bool hasTypeRecord(uint32_t type)
{
    return isKnownDataType(type) && type != DataTypeIrTemperature && type != DataTypeUltrasound;
}

} // namespace k6200

namespace k6200 {

constexpr bool typeIn(uint32_t type, std::initializer_list<uint32_t> types)
{
    for (uint32_t t : types) {
        if (t == type) {
            return true;
        }
    }
    return false;
}

// Tests that name their types; the groups of the types' table are in MeasurementKinds.h.
constexpr bool isSpeed(uint32_t t)
{
    return t == DataTypeSpeed;
}
constexpr bool isDcType(uint32_t t)
{
    return t == DataTypeDc || t == DataTypeCenterLine;
}
constexpr bool isBinary(uint32_t t)
{
    return t == DataTypeBinaryInput;
}
constexpr bool isTemperature(uint32_t t)
{
    return t == DataTypeIrTemperature;
}
constexpr bool isVibrationType(uint32_t t)
{
    // Works by exclusion, so ultrasound (27) passes, and so do unknown numbers such as 0 or 99.
    return !isSpeed(t) && !isDcType(t) && !isBinary(t) && !isTemperature(t);
}
constexpr bool isOrderType(uint32_t t)
{
    return typeIn(t, { DataTypeOrda, DataTypeAps, DataTypeFilteredOrbit });
}
constexpr bool isOrbitType(uint32_t t)
{
    // The filtered orbit (28) is both an order type and an orbit type; isTimeOrOrbit leaves it
    // out.
    return t == DataTypeOrbit || t == DataTypeFilteredOrbit;
}
constexpr bool isXYProbeType(uint32_t t)
{
    return isOrbitType(t) || t == DataTypeCenterLine || t == DataTypeSmax;
}
constexpr bool isTimeOrOrbit(uint32_t t)
{
    return t == DataTypeTime || t == DataTypeOrbit;
}
constexpr bool isCepstrum(uint32_t t)
{
    return t == DataTypeCepstrum;
}
constexpr bool isMorav(uint32_t t)
{
    return t == DataTypeMorav;
}

} // namespace k6200
