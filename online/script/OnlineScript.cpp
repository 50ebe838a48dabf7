/*
 * Reads the measurement script from a stream: a version word, the header block, then as many unit
 * and measurement records as the header announces. The readers are chains of && in file order, so
 * the first failed read stops everything after it. The cause stays in the stream, and readBody
 * turns it into the returned code. loadFile adds the opening of the file and drops the records
 * when anything fails. The nested records that may differ between programs are read through a
 * ScriptFieldSet, whose virtual methods a reader of other fields overrides.
 */
#include "online/script/OnlineScript.h"

#include <algorithm>

#include "core/files/PathText.h"
#include "core/stream/Block.h"
#include "core/stream/StreamFile.h"
#include "platform/FsPath.h"

namespace k6200 {

namespace {

// Every item or record is a block that takes at least its size word.
constexpr uint64_t minimumBlockBytes = 4;

// The members are read in file order, which differs from nothing but the struct's own; a field
// moved in the chain would shift all that follow.
bool readNodeValue(Stream& stream, ScriptNodeValue& value)
{
    BlockReader reader;
    return reader.begin(stream) && reader.readWideString(value.text) && reader.readU64(value.word64)
        && reader.readU32(value.word) && reader.readDouble(value.value) && reader.end();
}

// Clears the list, reads its count and as many items; an item that the enclosing block no longer
// holds keeps its defaults.
template <typename Item, typename ReadItem>
bool readList(BlockReader& reader, Stream& stream, std::vector<Item>& list, ReadItem readItem)
{
    list.clear();
    uint32_t count = 0;
    if (!reader.readU32(count)) {
        return false;
    }
    // The count is checked before memory is reserved for it. With 40 bytes left in the block at
    // most 10 items can follow, so a count of 11 is a damaged block.
    if (count > reader.bytesLeft() / minimumBlockBytes) {
        stream.setError(InterfaceError::StructSizeError);
        return false;
    }
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Item item;
        // A count can pass the check and still outrun the block. With 12 bytes left and a count of
        // 3, a first item of 12 bytes leaves nothing; the other two are added with their defaults,
        // so the list still has 3 entries.
        if (reader.hasMore() && !readItem(item)) {
            return false;
        }
        list.push_back(std::move(item));
    }
    return true;
}

// The stream's code of a failed read; a failure that left none counts as a read error.
int32_t failureCode(const Stream& stream)
{
    // Called only after a failure, so it must not return NoError: loadFile would then keep
    // half-read records.
    return stream.error() != InterfaceError::NoError ? stream.error() : InterfaceError::Read;
}

// Unlike readList, this gives no defaults to absent records: each must be read in full. It
// reserves for the count as given, so the caller has to check it against the file first.
template <typename Record, typename ReadRecord>
bool readRecords(uint32_t count, std::vector<Record>& records, ReadRecord readRecord)
{
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Record record;
        if (!readRecord(record)) {
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}

} // namespace

// Reset first, so that a reused object keeps nothing of an earlier read. After a failure the
// fields read so far stay set.
bool ScriptExtraBlock::read(Stream& stream)
{
    *this = ScriptExtraBlock();
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(word1) && reader.readU32(word2) && reader.readU8(byte1)
        && reader.readU32(word3) && reader.readU8(byte2) && reader.readU8(byte3) && reader.readU32(word4)
        && reader.readBytes(bytes200.data(), bytes200.size()) && reader.end();
}

bool ScriptRangeItem::read(Stream& stream)
{
    *this = ScriptRangeItem();
    BlockReader reader;
    return reader.begin(stream) && reader.readU8(flag) && reader.readU32(word1) && reader.readU32(word2)
        && reader.readDouble(value1) && reader.readDouble(value2) && reader.readDouble(value3)
        && reader.readDouble(value4) && reader.readDouble(value5) && reader.readDouble(value6)
        && reader.readWideString(name) && reader.end();
}

bool ScriptFieldSet::readMeasurement(Stream& stream, OnlineScriptMeasurement& record) const
{
    return record.read(stream);
}

// The node is required. The value block may be absent, in which case the item keeps the defaults
// of ScriptNodeValue.
bool ScriptFieldSet::readNodeItem(Stream& stream, ScriptNodeItem& item) const
{
    item = ScriptNodeItem();
    BlockReader reader;
    if (!reader.begin(stream) || !reader.readRecord(item.node)) {
        return false;
    }
    if (reader.hasMore() && !readNodeValue(stream, item.value)) {
        return false;
    }
    return reader.end();
}

// The enable bytes are stored as they come; OnlineScriptLoader takes an input as enabled only when
// its byte is exactly 1.
bool ScriptFieldSet::readUnitRecord(Stream& stream, ScriptUnitRecord& record) const
{
    record = ScriptUnitRecord();
    BlockReader reader;
    return reader.begin(stream) && reader.readRecord(record.setup)
        && reader.readBytes(record.acEnabled.data(), record.acEnabled.size())
        && reader.readBytes(record.dcEnabled.data(), record.dcEnabled.size()) && reader.readU8(record.speedEnabled)
        && reader.readBytes(record.opaque32.data(), record.opaque32.size()) && reader.end();
}

// One shared object, made on first use. It has no state, so every script can use it as the default
// field set.
const ScriptFieldSet& ScriptFieldSet::instrument()
{
    static const ScriptFieldSet fields;
    return fields;
}

// The list items are blocks inside the header block: each is read from the stream itself, while
// the outer reader tells how much of the header is left.
bool OnlineScript::readHeader(Stream& stream, const ScriptFieldSet& fields)
{
    BlockReader reader;
    return reader.begin(stream) && reader.readU32(unitCount) && reader.readU32(measCount)
        && reader.readU32(runupTimeStep) && reader.readBytes(opaque4.data(), opaque4.size())
        && reader.readBytes(opaque32.data(), opaque32.size()) && reader.readRecord(extra)
        && readList(reader, stream, relayAlarms, [&](RelayAlarmRecord& item) { return item.read(stream); })
        && readList(reader, stream, ranges, [&](ScriptRangeItem& item) { return item.read(stream); })
        && readList(reader, stream, nodeItems,
            [&](ScriptNodeItem& item) { return fields.readNodeItem(stream, item); })
        && reader.readU8(flag) && reader.readWideString(projectName) && reader.end();
}

int32_t OnlineScript::readBody(Stream& stream, const ScriptFieldSet& fields)
{
    // The header is read over its defaults.
    *this = OnlineScript();
    uint32_t word = 0;
    if (!stream.readU32(word)) {
        return failureCode(stream);
    }
    // This code is returned directly, without an error in the stream.
    if (word != version) {
        return InterfaceError::BadVersion;
    }
    if (!readHeader(stream, fields)) {
        return failureCode(stream);
    }
    // More records than the rest of the file can hold: it ends where a size word should be.
    const auto left = static_cast<uint64_t>(std::max<int64_t>(stream.length() - stream.tell(), 0));
    // The sum is made in 64 bits, where two full 32-bit counts times 4 cannot overflow. Two units
    // and three measurements need at least 20 bytes.
    if ((static_cast<uint64_t>(unitCount) + measCount) * minimumBlockBytes > left) {
        stream.setError(InterfaceError::Eof);
        return failureCode(stream);
    }
    // Units come before measurements in the file, and the measurements are not tried once a unit
    // has failed.
    bool ok = readRecords(unitCount, units,
                  [&](ScriptUnitRecord& record) { return fields.readUnitRecord(stream, record); })
        && readRecords(measCount, measurements,
            [&](OnlineScriptMeasurement& record) { return fields.readMeasurement(stream, record); });
    return ok ? InterfaceError::NoError : failureCode(stream);
}

// Records are released before the file is opened, so a failed open leaves none either. The header
// fields are reset only in readBody and can outlast the records: after a failure, go by the size
// of units, not by unitCount.
int32_t OnlineScript::loadFile(const std::filesystem::path& path, const ScriptFieldSet& fields, StreamFile::Links links)
{
    releaseRecords();
    StreamFile file;
    if (!file.openRead(path, links)) {
        return file.error();
    }
    int32_t code = readBody(file, fields);
    file.close();
    if (code != InterfaceError::NoError) {
        releaseRecords();
    }
    return code;
}

int32_t OnlineScript::loadFromFolder(const std::wstring& folder, const ScriptFieldSet& fields)
{
    return loadFile(platform::fsPath(pathJoin(folder, fileName)), fields);
}

void OnlineScript::releaseRecords()
{
    units = {};
    measurements = {};
}

} // namespace k6200
