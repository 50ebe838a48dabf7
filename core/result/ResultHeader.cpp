/*
 * Turns a result header into its 131 stored bytes and back. Writing chains the fields through a
 * cursor into a stack buffer, which then goes to the stream in one call; reading fetches the whole
 * buffer first and decodes it afterwards. The two chains are mirror images, so a field added,
 * moved or resized in one must change in the other, and the widths must still add up to byteSize.
 * Equality goes through the same encoding.
 */
#include "core/result/ResultHeader.h"

#include <algorithm>
#include <iterator>

#include "core/stream/LittleEndian.h"
#include "core/stream/Stream.h"

namespace {

// The fields one after another, least significant byte first.
class FieldWriter {
public:
    explicit FieldWriter(uint8_t* bytes)
        : at_(bytes)
    {
    }
    FieldWriter& u8(uint8_t v)
    {
        *at_++ = v;
        return *this;
    }
    FieldWriter& u32(uint32_t v)
    {
        k6200::storeU32LE(at_, v);
        at_ += 4;
        return *this;
    }
    FieldWriter& f32(float v)
    {
        k6200::storeFloatLE(at_, v);
        at_ += 4;
        return *this;
    }
    FieldWriter& f64(double v)
    {
        k6200::storeDoubleLE(at_, v);
        at_ += 8;
        return *this;
    }
    FieldWriter& time(const FILETIME& t) { return u32(t.dwLowDateTime).u32(t.dwHighDateTime); }
    FieldWriter& zeros(uint32_t count)
    {
        std::fill(at_, at_ + count, 0);
        at_ += count;
        return *this;
    }

private:
    uint8_t* at_;
};

// Mirror of FieldWriter. Neither cursor knows where its buffer ends, so the chain of calls must
// consume exactly byteSize bytes. Signed values come back through i32 from the same four bytes
// that u32 stored.
class FieldReader {
public:
    explicit FieldReader(const uint8_t* bytes)
        : at_(bytes)
    {
    }
    FieldReader& u8(uint8_t& v)
    {
        v = *at_++;
        return *this;
    }
    FieldReader& u32(uint32_t& v)
    {
        v = k6200::loadU32LE(at_);
        at_ += 4;
        return *this;
    }
    FieldReader& i32(int32_t& v)
    {
        v = static_cast<int32_t>(k6200::loadU32LE(at_));
        at_ += 4;
        return *this;
    }
    FieldReader& f32(float& v)
    {
        v = k6200::loadFloatLE(at_);
        at_ += 4;
        return *this;
    }
    FieldReader& f64(double& v)
    {
        v = k6200::loadDoubleLE(at_);
        at_ += 8;
        return *this;
    }
    FieldReader& time(FILETIME& t) { return u32(t.dwLowDateTime).u32(t.dwHighDateTime); }
    FieldReader& skip(uint32_t count)
    {
        at_ += count;
        return *this;
    }

private:
    const uint8_t* at_;
};

} // namespace

// The order of the calls fixes the offsets: the fields before paramsFollow take 4 + 8 + 8 + 4 + 1
// + 4 = 29 bytes, which is paramsFollowOffset, and the zeros start at 82, which is reservedOffset.
void ResultHeader::toBytes(uint8_t (&bytes)[byteSize]) const
{
    FieldWriter(bytes)
        .u32(nodeId)
        .time(timeStamp)
        .time(acquisitionTime)
        .u32(triggerState)
        .u8(averages)
        .u32(static_cast<uint32_t>(triggerPosition))
        .u8(paramsFollow)
        .u8(sensor1Follows)
        .u8(sensor2Follows)
        .u32(isoZone)
        .f32(isoZoneLimit)
        .u8(isoMachineClass)
        .f64(speed)
        .u32(speedUnit)
        .u32(dataLength)
        .u32(dataSize)
        .u32(status)
        .f32(dc1)
        .f32(dc2)
        .f64(xStart)
        .u8(firstResult)
        .zeros(reservedBytes)
        .u32(linearFlag);
}

void ResultHeader::fromBytes(const uint8_t (&bytes)[byteSize])
{
    FieldReader(bytes)
        .u32(nodeId)
        .time(timeStamp)
        .time(acquisitionTime)
        .u32(triggerState)
        .u8(averages)
        .i32(triggerPosition)
        .u8(paramsFollow)
        .u8(sensor1Follows)
        .u8(sensor2Follows)
        .u32(isoZone)
        .f32(isoZoneLimit)
        .u8(isoMachineClass)
        .f64(speed)
        .u32(speedUnit)
        .u32(dataLength)
        .u32(dataSize)
        .u32(status)
        .f32(dc1)
        .f32(dc2)
        .f64(xStart)
        .u8(firstResult)
        .skip(reservedBytes)
        .u32(linearFlag);
}

bool ResultHeader::write(k6200::Stream& stream) const
{
    uint8_t bytes[byteSize];
    toBytes(bytes);
    return stream.write(bytes, byteSize);
}

// Decodes only after all bytes have arrived, so a failed read leaves the fields as they were.
bool ResultHeader::read(k6200::Stream& stream)
{
    uint8_t bytes[byteSize];
    if (!stream.read(bytes, byteSize)) {
        return false;
    }
    fromBytes(bytes);
    return true;
}

// Compares the encoded bytes rather than the struct's memory, so padding between members has no
// influence, and floating-point fields are compared by their stored bytes.
bool ResultHeader::operator==(const ResultHeader& other) const
{
    uint8_t mine[byteSize];
    uint8_t theirs[byteSize];
    toBytes(mine);
    other.toBytes(theirs);
    return std::equal(std::begin(mine), std::end(mine), std::begin(theirs));
}
