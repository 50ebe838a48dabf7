/*
 * Turns an OnlineScript into the bytes of a script file, building it from the inside out. Each
 * record's fields are gathered in a GoldenBytes first and then wrapped by block(), since the size
 * word in front can only be known once the contents are complete. onlineScriptBytes puts the
 * version first, then one header block with its nested lists, then a block for each unit and each
 * measurement.
 */
#include "testing/OnlineScriptWriter.h"

#include "platform/WideText.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "testing/TempDir.h"

namespace testing_support {

namespace {

using k6200::OnlineScript;

// A block: its size word, counting itself, then the fields.
std::vector<uint8_t> block(const GoldenBytes& fields)
{
    // The 4 added is the size word itself: fields of 24 bytes give a size word of 28, and an empty
    // block holds just the number 4.
    return GoldenBytes().u32(static_cast<uint32_t>(fields.size() + 4)).append(fields);
}

// The length in front counts bytes, not characters, and no terminator is added: "AB" becomes the
// number 4 and four bytes. Empty text is a lone zero.
GoldenBytes& wide(GoldenBytes& out, const std::wstring& text)
{
    std::string bytes = platform::toUtf16le(text);
    out.u32(static_cast<uint32_t>(bytes.size()));
    return out.chars(bytes);
}

// No count is written, so the length of the container is part of the layout and a reader has to
// know it.
template <typename Bytes> GoldenBytes& bytesOf(GoldenBytes& out, const Bytes& bytes)
{
    for (uint8_t b : bytes) {
        out.u8(b);
    }
    return out;
}

// Allows a record 65536 bytes instead of the default 4096. A failed write comes back as an empty
// vector, so nothing of that record enters the block around it.
template <typename Record> std::vector<uint8_t> recordBytes(const Record& record)
{
    return writtenBytes(record, 1 << 16);
}

std::vector<uint8_t> extraBlock(const k6200::ScriptExtraBlock& extra)
{
    GoldenBytes fields;
    fields.u32(extra.word1).u32(extra.word2).u8(extra.byte1).u32(extra.word3).u8(extra.byte2).u8(extra.byte3).u32(
        extra.word4);
    return block(bytesOf(fields, extra.bytes200));
}

std::vector<uint8_t> relayBlock(const k6200::RelayAlarmRecord& relay)
{
    GoldenBytes fields;
    fields.u32(relay.word1).u32(relay.word2).u32(relay.word3).u8(relay.flag).u32(relay.word4).u32(relay.word5);
    return block(wide(fields, relay.name));
}

// With an empty name the fields take 1 + 2*4 + 6*8 + 4 = 61 bytes, so the size word reads 65.
std::vector<uint8_t> rangeBlock(const k6200::ScriptRangeItem& range)
{
    GoldenBytes fields;
    fields.u8(range.flag).u32(range.word1).u32(range.word2).f64(range.value1).f64(range.value2).f64(range.value3).f64(
        range.value4).f64(range.value5).f64(range.value6);
    return block(wide(fields, range.name));
}

// Two levels of blocks: the value has a size word of its own, which the outer size counts too.
// With empty text the value block is 4 + 4 + 8 + 4 + 8 = 28 bytes, and the outer size is 4 + the
// node's bytes + 28.
std::vector<uint8_t> nodeItemBlock(const k6200::ScriptNodeItem& item)
{
    GoldenBytes value;
    wide(value, item.value.text).u64(item.value.word64).u32(item.value.word).f64(item.value.value);
    return block(GoldenBytes().append(recordBytes(item.node)).append(block(value)));
}

std::vector<uint8_t> unitBlock(const k6200::ScriptUnitRecord& unit)
{
    GoldenBytes fields;
    fields.append(recordBytes(unit.setup));
    bytesOf(fields, unit.acEnabled);
    bytesOf(fields, unit.dcEnabled);
    fields.u8(unit.speedEnabled);
    return block(bytesOf(fields, unit.opaque32));
}

std::vector<uint8_t> measurementBlock(const OnlineScriptMeasurement& record)
{
    GoldenBytes condition;
    wide(condition, record.condition.name)
        .f64(record.condition.threshold)
        .u32(record.condition.mode)
        .f64(record.condition.upperThreshold);
    return block(GoldenBytes().append(recordBytes(record.node)).append(block(condition)));
}

// An empty list still writes its zero count, which keeps the fields after it in place.
template <typename Item, typename ItemBlock>
GoldenBytes& list(GoldenBytes& out, const std::vector<Item>& items, ItemBlock itemBlock)
{
    out.u32(static_cast<uint32_t>(items.size()));
    for (const Item& item : items) {
        out.append(itemBlock(item));
    }
    return out;
}

} // namespace

std::vector<uint8_t> onlineScriptBytes(const OnlineScript& script)
{
    // The counts of units and measurements stand in the header although their blocks follow it;
    // the other three lists lie inside the header with their counts directly before them.
    GoldenBytes header;
    header.u32(static_cast<uint32_t>(script.units.size()))
        .u32(static_cast<uint32_t>(script.measurements.size()))
        .u32(script.runupTimeStep);
    bytesOf(header, script.opaque4);
    bytesOf(header, script.opaque32);
    header.append(extraBlock(script.extra));
    list(header, script.relayAlarms, relayBlock);
    list(header, script.ranges, rangeBlock);
    list(header, script.nodeItems, nodeItemBlock);
    header.u8(script.flag);
    wide(header, script.projectName);

    GoldenBytes file;
    // The version stands before the header block, so the header's size does not include it.
    file.u32(OnlineScript::version).append(block(header));
    for (const auto& unit : script.units) {
        file.append(unitBlock(unit));
    }
    for (const auto& measurement : script.measurements) {
        file.append(measurementBlock(measurement));
    }
    return file.bytes();
}

void writeOnlineScript(const std::filesystem::path& file, const OnlineScript& script)
{
    writeBytes(file, onlineScriptBytes(script));
}

OnlineScriptMeasurement scriptMeasurement(uint32_t id, k6200::DataType type, uint8_t channel)
{
    // The defaults come first, because they set up the measurement that content.measurement() is
    // dereferenced for below, and the id is set after them. The channel comes last, since
    // assigning fresh MeasParams replaces all the parameters.
    OnlineScriptMeasurement r;
    r.node.initDefaultMeasurement();
    r.node.id = id;
    auto& params = r.node.content.measurement()->params;
    params = k6200::MeasParams(type);
    params.setChannel1(&channel);
    return r;
}

} // namespace testing_support
