#pragma once

// Which result buffer keeps each measurement type's results and which data processor measures
// it: one table that the buffer factories and the processor factory all read, so that the
// grouping of types into kinds is written down once.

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

struct MeasurementKind {
    DataType type;
    BufferKind buffer;
    // Whether the results also have the older fixed layout, which online cells publish and old
    // scripts hold.
    bool oldLayout;
    ProcessorKind processor;
};

// The entry of a type; null for a value outside the known types.
const MeasurementKind* measurementKind(uint32_t type);
// BufferKind::None and ProcessorKind::None for a type without one and for unknown values.
BufferKind bufferKindOf(uint32_t type);
ProcessorKind processorKindOf(uint32_t type);
bool hasOldLayout(uint32_t type);

} // namespace k6200
