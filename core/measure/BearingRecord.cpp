/*
 * Keeps a bearing in fixed-size storage and moves it to and from a stream as one block. write and
 * read pass the same fields in the same order, and blockSize has to count what write puts out, so
 * a new field touches all three and equals. The first failing step ends either chain with false.
 */
#include "core/measure/BearingRecord.h"

#include <cwchar>

#include "core/stream/Block.h"

namespace k6200 {

const BearingRecord& BearingRecord::emptyRecord()
{
    static const BearingRecord record;
    return record;
}

void BearingRecord::setName(const wchar_t* text)
{
    size_t n = 0;
    while (text && n < nameCapacity && text[n] != L'\0') {
        name[n] = text[n];
        ++n;
    }
    // The copy stops at 63 characters, so a terminator fits. A null text leaves n at 0 and empties
    // the name.
    std::wmemset(name + n, L'\0', nameCapacity + 1 - n);
}

uint32_t BearingRecord::blockSize() const
{
    // Two u32 fields take 8 bytes and eight doubles 64; the other 4 lie outside the fields listed
    // in write.
    return 76 + wideTextBlockSize(name, nameCapacity);
}

bool BearingRecord::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(number)
        && BlockWriter::writeWideText(stream, name, nameCapacity) && stream.writeDouble(elements)
        && stream.writeDouble(ballDiameter) && stream.writeDouble(pitchDiameter) && stream.writeDouble(contactAngle)
        && stream.writeDouble(ftf) && stream.writeDouble(bsf) && stream.writeDouble(bpfo) && stream.writeDouble(bpfi)
        && stream.writeU32(flags) && writer.end();
}

bool BearingRecord::read(Stream& stream)
{
    *this = emptyRecord();
    BlockReader reader;
    // A failure midway leaves the fields already read on top of the defaults.
    return reader.begin(stream) && reader.readU32(number) && reader.readWideText(name, nameCapacity)
        && reader.readDouble(elements) && reader.readDouble(ballDiameter) && reader.readDouble(pitchDiameter)
        && reader.readDouble(contactAngle) && reader.readDouble(ftf) && reader.readDouble(bsf)
        && reader.readDouble(bpfo) && reader.readDouble(bpfi) && reader.readU32(flags) && reader.end();
}

bool BearingRecord::equals(const BearingRecord& other) const
{
    // Doubles are compared exactly, without a tolerance.
    return number == other.number && std::wcscmp(name, other.name) == 0 && elements == other.elements
        && ballDiameter == other.ballDiameter && pitchDiameter == other.pitchDiameter
        && contactAngle == other.contactAngle && ftf == other.ftf && bsf == other.bsf && bpfo == other.bpfo
        && bpfi == other.bpfi && flags == other.flags;
}

} // namespace k6200
