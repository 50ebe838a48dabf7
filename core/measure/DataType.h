#pragma once

// The kinds of measurement a project node can define, stored as a u32.

#include <cstdint>

namespace k6200 {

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

// Tests that depend on the type alone.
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
    return !isSpeed(t) && !isDcType(t) && !isBinary(t) && !isTemperature(t);
}
constexpr bool isUnitConvertibleType(uint32_t t)
{
    return (t >= 1 && t <= 5) || (t >= 9 && t <= 11) || t == 17 || (t >= 19 && t <= 22) || t == 28;
}
constexpr bool isOrderType(uint32_t t)
{
    return t == DataTypeOrda || t == DataTypeAps || t == DataTypeFilteredOrbit;
}
constexpr bool isSingleValueType(uint32_t t)
{
    switch (t) {
    case 1:
    case 6:
    case 10:
    case 12:
    case 15:
    case 16:
    case 17:
    case 20:
    case 21:
    case 24:
    case 26:
    case 27:
        return true;
    default:
        return false;
    }
}
constexpr bool isScalarType(uint32_t t)
{
    switch (t) {
    case 1:
    case 6:
    case 12:
    case 15:
    case 17:
    case 18:
    case 20:
    case 21:
        return true;
    default:
        return false;
    }
}
constexpr bool isOrbitType(uint32_t t)
{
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
constexpr bool isBlockType(uint32_t t)
{
    return (t >= 1 && t <= 4) || t == 7 || t == 8 || (t >= 12 && t <= 14) || t == 17 || t == 22;
}
constexpr bool hasNoWindow(uint32_t t)
{
    return t != DataTypeSpec && t != DataTypeCrossSpec && t != DataTypeFresp && t != DataTypeCepstrum;
}
// Results of one value, two (10, 16, 27), three (24) or arrays (0).
constexpr int valueCountOf(uint32_t t)
{
    switch (t) {
    case 1:
    case 6:
    case 12:
    case 15:
    case 17:
    case 20:
    case 21:
    case 26:
        return 1;
    case 10:
    case 16:
    case 27:
        return 2;
    case 24:
        return 3;
    default:
        return 0;
    }
}

} // namespace k6200
