/*
 * Reads and writes the fields of the older layouts and creates the layout that fits a DataType.
 * Fields are put together byte by byte, so the data area has the same bytes on any host. A new
 * array layout starts without an area: resize must give it one before readFrom or a setter can
 * fill it.
 */
#include "core/buffer/old/DataBufferOld.h"

#include <bit>

#include "core/buffer/old/DataBufferOldArray.h"
#include "core/buffer/old/DataBufferOldFixed.h"
#include "core/measure/MeasurementKinds.h"
#include "core/stream/Stream.h"

namespace k6200 {

bool DataBufferOld::readFrom(Stream& stream)
{
    uint32_t bytes = getByteSize();
    // The size follows from the record count, so resize comes before the read. An array layout
    // without an area has size 0 and a null pointer, and succeeds without touching the stream.
    return bytes == 0 || stream.read(getData(), bytes);
}

double DataBufferOld::doubleAt(uint32_t offset) const
{
    const uint8_t* bytes = getData() + offset;
    uint64_t raw = 0;
    for (int i = 0; i < 8; ++i) {
        // The cast comes before the shift: a plain byte would be promoted to int, too narrow for
        // shifts up to 56. Working in bytes also allows odd offsets, such as 1 in the time layout.
        raw |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return std::bit_cast<double>(raw);
}

void DataBufferOld::setDoubleAt(uint32_t offset, double value)
{
    uint8_t* bytes = getData() + offset;
    const auto raw = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        // Lowest byte first: 1.0 is 0x3FF0000000000000, so bytes 0 to 5 are 0, byte 6 is 0xF0 and
        // byte 7 is 0x3F.
        bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
    }
}

std::unique_ptr<DataBufferOld> createOldDataBuffer(uint32_t dataType)
{
    if (!hasOldLayout(dataType)) {
        return nullptr;
    }
    switch (bufferKindOf(dataType)) {
    case BufferKind::Static:
        return std::make_unique<DataBufferOldStatic>();
    case BufferKind::Time:
        return std::make_unique<DataBufferOldTime>();
    case BufferKind::Orbit:
        return std::make_unique<DataBufferOldOrbit>();
    case BufferKind::Spec:
        return std::make_unique<DataBufferOldSpec>();
    case BufferKind::Zelt:
        return std::make_unique<DataBufferOldZelt>();
    case BufferKind::Orda:
        return std::make_unique<DataBufferOldOrda>();
    case BufferKind::Aps:
        return std::make_unique<DataBufferOldAps>();
    case BufferKind::Fresp:
        return std::make_unique<DataBufferOldFresp>();
    case BufferKind::Gaps:
        return std::make_unique<DataBufferOldGaps>();
    case BufferKind::Binary:
        return std::make_unique<DataBufferOldBinary>();
    case BufferKind::Octave:
        return std::make_unique<DataBufferOldOctave>();
    case BufferKind::Ceps:
        return std::make_unique<DataBufferOldCeps>();
    case BufferKind::Morav:
        return std::make_unique<DataBufferOldMorav>();
    case BufferKind::PhaseShift:
        return std::make_unique<DataBufferOldPhaseShift>();
    case BufferKind::Ultrasound:
        // Two values per result, hence the two-value fixed layout and not one named after the
        // kind.
        return std::make_unique<DataBufferOldStatic2>();
    case BufferKind::FOrbit:
        return std::make_unique<DataBufferOldFOrbit>();
    case BufferKind::None:
    case BufferKind::Record:
        return nullptr;
    }
    // Reached for a kind that no case names.
    return nullptr;
}

} // namespace k6200
