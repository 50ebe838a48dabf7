#include "core/result/ResultHeader.h"

#include <algorithm>
#include <iterator>

#include "core/stream/Stream.h"

namespace {

void writeFileTime(k6200::Stream& stream, const FILETIME& time)
{
    stream.writeU32(time.dwLowDateTime);
    stream.writeU32(time.dwHighDateTime);
}

void readFileTime(k6200::Stream& stream, FILETIME& time)
{
    stream.readU32(time.dwLowDateTime);
    stream.readU32(time.dwHighDateTime);
}

} // namespace

void ResultHeader::toBytes(uint8_t (&bytes)[byteSize]) const
{
    // The field helpers of the memory stream do the little-endian packing; the buffer always fits.
    k6200::StreamMem out;
    out.attach(bytes, byteSize);
    out.writeU32(nodeId);
    writeFileTime(out, timeStamp);
    writeFileTime(out, acquisitionTime);
    out.writeU32(triggerState);
    out.writeU8(averages);
    out.writeI32(triggerPosition);
    out.writeU8(paramsFollow);
    out.writeU8(sensor1Follows);
    out.writeU8(sensor2Follows);
    out.writeU32(isoZone);
    out.writeFloat(isoZoneLimit);
    out.writeU8(isoMachineClass);
    out.writeDouble(speed);
    out.writeU32(speedUnit);
    out.writeU32(dataLength);
    out.writeU32(dataSize);
    out.writeU32(status);
    out.writeFloat(dc1);
    out.writeFloat(dc2);
    out.writeDouble(xStart);
    out.writeU8(firstResult);
    const uint8_t zeros[reservedBytes] = {};
    out.write(zeros, reservedBytes);
    out.writeU32(linearFlag);
}

void ResultHeader::fromBytes(const uint8_t (&bytes)[byteSize])
{
    uint8_t copy[byteSize];
    std::copy(std::begin(bytes), std::end(bytes), copy);
    k6200::StreamMem in;
    in.attach(copy, byteSize);
    in.readU32(nodeId);
    readFileTime(in, timeStamp);
    readFileTime(in, acquisitionTime);
    in.readU32(triggerState);
    in.readU8(averages);
    in.readI32(triggerPosition);
    in.readU8(paramsFollow);
    in.readU8(sensor1Follows);
    in.readU8(sensor2Follows);
    in.readU32(isoZone);
    in.readFloat(isoZoneLimit);
    in.readU8(isoMachineClass);
    in.readDouble(speed);
    in.readU32(speedUnit);
    in.readU32(dataLength);
    in.readU32(dataSize);
    in.readU32(status);
    in.readFloat(dc1);
    in.readFloat(dc2);
    in.readDouble(xStart);
    in.readU8(firstResult);
    in.seek(reservedOffset + reservedBytes);
    in.readU32(linearFlag);
}

bool ResultHeader::write(k6200::Stream& stream) const
{
    uint8_t bytes[byteSize];
    toBytes(bytes);
    return stream.write(bytes, byteSize);
}

bool ResultHeader::read(k6200::Stream& stream)
{
    uint8_t bytes[byteSize];
    if (!stream.read(bytes, byteSize)) {
        return false;
    }
    fromBytes(bytes);
    return true;
}

bool ResultHeader::operator==(const ResultHeader& other) const
{
    uint8_t mine[byteSize];
    uint8_t theirs[byteSize];
    toBytes(mine);
    other.toBytes(theirs);
    return std::equal(std::begin(mine), std::end(mine), std::begin(theirs));
}
