#pragma once

// The measurement types' table: for each type the result buffer that keeps its results, the data
// processor that measures it, the graph that shows it and the groups it belongs to. The buffer
// factories, the processor factory, the graph factory and the type tests all read it, so a new
// type is described in this one place.

#include <cstdint>

#include "core/measure/DataType.h"

namespace k6200 {

// The result buffer classes, named after their DataBuffer<Kind> class.
enum class BufferKind : uint8_t {
    None,
    Static,
    Time,
    Orbit,
    Spec,
    Zelt,
    Orda,
    Aps,
    Fresp,
    Gaps,
    Binary,
    Octave,
    Ceps,
    Morav,
    PhaseShift,
    Record,
    Ultrasound,
    FOrbit,
};

// The data processor classes, named after their DataProcessor<Kind> class. A kind's variant
// (trigger-controlled, zoomed) follows the definition's own flags; the demodulated types share
// the kinds of their plain types and have no such flags, so they always get the plain variant.
enum class ProcessorKind : uint8_t {
    None,
    Wideband,
    Time,
    Orbit,
    Spec,
    Speed,
    Zelt,
    Orda,
    Aps,
    Fresp,
    Dc,
    Gaps,
    Smax,
    Octave,
    Level,
    EqLevel,
    Ceps,
    Morav,
    PhaseShift,
    Record,
    Ultrasound,
    FOrbit,
};

// The graph classes that show a type's results. SpectrumWithViews shows the spectrum in the live
// view and the spectrum with its amplitude, phase and time views in the trend view.
enum class GraphKind : uint8_t {
    None,
    Value,
    Time,
    Orbit,
    Spectrum,
    SpectrumWithViews,
    Zelt,
    Orders,
    Fresp,
    Gaps,
    Binary,
    Octave,
    Ceps,
    Morav,
    PhaseShift,
    Record,
    Ultrasound,
    FOrbit,
};

// Groups of types, as bits of MeasurementKind::groups.
enum TypeGroup : uint16_t {
    // Whose unit the display may convert into another of the same quantity.
    GroupUnitConvertible = 1 << 0,
    // A single number per result, as the value lists and the online board show it.
    GroupScalar = 1 << 1,
    // Measured from whole blocks of samples of one acquisition.
    GroupBlock = 1 << 2,
    // With an FFT window of its own.
    GroupWindowed = 1 << 3,
    // Whose arrays hold a value or more for every entry of the data length, so that the length
    // sizes them.
    GroupLengthArrays = 1 << 4,
    // Measured continuously, block after block, whatever the trigger.
    GroupContinuous = 1 << 5,
};

struct MeasurementKind {
    DataType type;
    BufferKind buffer;
    // Whether the results also have the older fixed layout, which online cells publish and old
    // scripts hold.
    bool oldLayout;
    ProcessorKind processor;
    GraphKind graph;
    // TypeGroup bits.
    uint16_t groups;
    // Values of one result: one, two, three, or 0 for arrays.
    uint8_t valueCount;
};

// The entry of a type; null for a value outside the known types.
const MeasurementKind* measurementKind(uint32_t type);
// BufferKind::None and ProcessorKind::None for a type without one and for unknown values.
BufferKind bufferKindOf(uint32_t type);
ProcessorKind processorKindOf(uint32_t type);
bool hasOldLayout(uint32_t type);
// GraphKind::None for unknown values.
GraphKind graphKindOf(uint32_t type);
// False for unknown values.
bool inTypeGroup(uint32_t type, TypeGroup group);

// The groups, by the table.
inline bool isUnitConvertibleType(uint32_t t)
{
    return inTypeGroup(t, GroupUnitConvertible);
}
inline bool isScalarType(uint32_t t)
{
    return inTypeGroup(t, GroupScalar);
}
inline bool isBlockType(uint32_t t)
{
    return inTypeGroup(t, GroupBlock);
}
inline bool hasNoWindow(uint32_t t)
{
    return !inTypeGroup(t, GroupWindowed);
}
inline bool hasLengthArrays(uint32_t t)
{
    return inTypeGroup(t, GroupLengthArrays);
}
inline bool isContinuousType(uint32_t t)
{
    return inTypeGroup(t, GroupContinuous);
}
// Values of one result of the type: one, two, three, or 0 for arrays and unknown values.
int valueCountOf(uint32_t t);
// Results of one to three values.
inline bool isSingleValueType(uint32_t t)
{
    return valueCountOf(t) > 0;
}

} // namespace k6200
