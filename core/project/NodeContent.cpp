/*
 * Reads and writes the content of a tree node as a block that holds the kind and then the record
 * of that kind. The kind has no field in memory: it is the index of the variant, so setKind and
 * read both place a default record through one factory, and std::visit passes size, write and read
 * on to the record held. Each write here states its block size before the fields, so the size
 * constants and the fields must change together.
 */
#include "core/project/NodeContent.h"

#include "core/stream/Block.h"

namespace k6200 {

namespace {

// Four bytes for the block itself, as in the root record that has no fields yet counts 4, and four
// for the kind. A machine node thus takes 8 + 5 = 13 bytes.
constexpr uint32_t contentHeaderBytes = 8;

// The default record of each kind, as index-ordered alternatives.
bool makeDefaultRecord(uint32_t kind, NodeContent::Record& record)
{
    // Each case must place the alternative whose index equals its kind, or kind() would report
    // another one. An unknown kind leaves the record as it was.
    switch (kind) {
    case NodeRoot:
        record.emplace<RootRecord>();
        return true;
    case NodeMachine:
        record.emplace<MachineRecord>();
        return true;
    case NodeMeasPlace:
        record.emplace<MeasurementSet>();
        return true;
    case NodeMeasurement:
        record.emplace<MeasurementRecord>();
        return true;
    default:
        return false;
    }
}

} // namespace

bool RootRecord::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && writer.end();
}

bool RootRecord::read(Stream& stream)
{
    BlockReader reader;
    return reader.begin(stream) && reader.end();
}

bool MachineRecord::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(flag) && writer.end();
}

bool MachineRecord::read(Stream& stream)
{
    *this = MachineRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(flag) && reader.end();
}

bool MeasurementRecord::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU8(inRoute) && stream.writeU8(measuredState)
        && params.write(stream) && view.write(stream) && stream.writeU32(word1) && stream.writeU32(word2)
        && statistics.write(stream) && writer.end();
}

bool MeasurementRecord::read(Stream& stream)
{
    *this = MeasurementRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(inRoute) && reader.readU8(measuredState) && reader.readRecord(params)
        && reader.readRecord(view) && reader.readU32(word1) && reader.readU32(word2) && reader.readRecord(statistics)
        && reader.end();
}

bool MeasurementRecord::equals(const MeasurementRecord& other) const
{
    return inRoute == other.inRoute && measuredState == other.measuredState && params.equals(other.params)
        && view.equals(other.view) && word1 == other.word1 && word2 == other.word2
        && statistics.equals(other.statistics);
}

bool NodeContent::setKind(uint32_t kind)
{
    return makeDefaultRecord(kind, record_);
}

uint32_t NodeContent::blockSize() const
{
    return contentHeaderBytes + std::visit([](const auto& record) { return record.blockSize(); }, record_);
}

bool NodeContent::write(Stream& stream) const
{
    BlockWriter writer;
    return writer.begin(stream, blockSize()) && stream.writeU32(kind())
        && std::visit([&](const auto& record) { return record.write(stream); }, record_) && writer.end();
}

bool NodeContent::read(Stream& stream)
{
    // The old record goes first, so a read that fails before a valid kind is known leaves a root
    // and not the former content.
    record_.emplace<RootRecord>();
    BlockReader reader;
    uint32_t storedKind = NodeRoot;
    if (!reader.begin(stream) || !reader.readU32(storedKind)) {
        return false;
    }
    if (!makeDefaultRecord(storedKind, record_)) {
        stream.setError(InterfaceError::UnknownLevel);
        return false;
    }
    // The visit reaches the default record just placed for the stored kind. A failure from here on
    // leaves the node with that kind, no longer a root.
    return std::visit([&](auto& record) { return reader.readRecord(record); }, record_) && reader.end();
}

} // namespace k6200
