/*
 * Implements the unit record: user text handling, display text, comparison and the stored block.
 * Type and prefix may hold values outside their enums, so lookups go through unitTableEntry and
 * the prefix functions, which map such values to neutral ones. User text is bounded by its 20
 * bytes, not by a terminator alone.
 */
#include "core/units/Unit.h"

#include <cstring>

#include "core/stream/Block.h"
#include "core/util/NarrowText.h"

namespace k6200 {

namespace {

size_t boundedLength(const char* text, size_t capacity)
{
    const void* zero = std::memchr(text, '\0', capacity);
    return zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : capacity;
}

} // namespace

UnitTypeIdEnum Unit::effectiveType() const
{
    return type >= 0 && type < unitTypeCount ? type : UnitNotUnit;
}

void Unit::setUserChars(const char* text, uint32_t textCodePage)
{
    type = UnitUser;
    prefix = PrefixNone;
    codePage = textCodePage;
    std::memset(userText, 0, sizeof userText);
    if (text) {
        // One byte less than the field, so the zeros set above end the text; a 25-character text
        // keeps its first 19.
        std::memcpy(userText, text, boundedLength(text, userTextBytes - 1));
    }
}

void Unit::setUserText(const NarrowText& text)
{
    setUserChars(text.text.c_str(), text.codePage);
}

std::string Unit::userChars() const
{
    return std::string(userText, boundedLength(userText, userTextBytes));
}

bool Unit::fitsSystem(int32_t system) const
{
    MeasurementSystem own = unitTableEntry(type).system;
    return system == SystemBoth || own == SystemBoth || own == system;
}

double Unit::decibelReference() const
{
    // Divided so that the reference is in the prefixed unit: 1e-9 for m/s becomes 1e-6 for mm/s.
    return unitTableEntry(type).decibelReference / prefixFactor(prefix);
}

void Unit::getText(std::string& out) const
{
    if (isUser()) {
        out = userChars();
        return;
    }
    out.clear();
    // The letter of PrefixNone is '\0', which += would append as a real character.
    if (prefix != PrefixNone) {
        out += prefixLetter(prefix);
    }
    out += unitTableEntry(type).text;
}

std::string Unit::text() const
{
    std::string out;
    getText(out);
    return out;
}

bool Unit::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockBytes) && stream.writeI32(type) && stream.writeI32(prefix)
        && stream.write(userText, userTextBytes) && stream.writeU32(codePage) && writer.end();
}

// Fields must be read in the order write() stores them; after a failure the unit may be partly
// filled.
bool Unit::read(Stream& stream)
{
    *this = Unit();
    BlockReader reader;
    return reader.begin(stream) && reader.readEnum(type) && reader.readI32(prefix)
        && reader.readBytes(userText, userTextBytes) && reader.readU32(codePage) && reader.end();
}

bool BlockReader::readUnitField(Unit& unit)
{
    return readRecord(unit);
}

bool Unit::operator==(const Unit& other) const
{
    if (isUser() && other.isUser()) {
        return userChars() == other.userChars() && codePage == other.codePage;
    }
    return effectiveType() == other.effectiveType() && prefix == other.prefix;
}

} // namespace k6200
