/*
 * Converts tree nodes to and from the fixed node record, and holds a measurement's latest result
 * as a header and data bytes. A measurement is built from a record, which it decodes into a node
 * to derive the name. setRecord takes in a result and getRecord writes it out in the same layout,
 * with getNamedRecord putting the name in front; until a result has been accepted, both return
 * nothing.
 */
#include "server/data/R26Meas.h"

#include <algorithm>
#include <cstring>

#include "core/stream/LittleEndian.h"
#include "core/stream/Stream.h"

namespace r2616 {

namespace {

// The areas adjoin: 74 + 1381 = 1455 is where the code page starts, and its four bytes end at
// 1459, the flag.
constexpr size_t contentOffset = 74;
constexpr size_t contentBytes = 1381;
constexpr size_t codePageOffset = 1455;
constexpr size_t relayFlagOffset = 1459;
constexpr size_t nameFieldBytes = 128;
// {int32 header size, header, int32 data size} before the data bytes.
constexpr size_t recordFixedBytes = 4 + resultHeaderBytes + 4;

} // namespace

NodeRecord encodeNodeRecord(const k6200::TreeNode& node)
{
    // Zero-filled at the start, so the bytes after the flag, 1460 to 1511, go out as zeros.
    NodeRecord record {};
    k6200::storeU32LE(record.data(), node.blockSize());
    k6200::storeU32LE(record.data() + 4, node.id);
    std::memcpy(record.data() + 8, node.name.data(), k6200::TreeNode::nameBytes);
    k6200::storeU32LE(record.data() + 58, node.parentId);
    k6200::storeU32LE(record.data() + 62, node.externalKey1);
    k6200::storeU32LE(record.data() + 66, node.externalKey2);
    k6200::storeU32LE(record.data() + 70, node.externalKey3);
    // A content larger than the area (a measuring place with all its settings) is cut; readers of
    // the record use the measurement definition at its start.
    std::vector<uint8_t> content(std::max<size_t>(node.content.blockSize(), contentBytes));
    k6200::StreamMem stream;
    stream.attach(content.data(), static_cast<uint32_t>(content.size()));
    node.content.write(stream);
    // The buffer is never smaller than the area, so this copy stays inside it, and a shorter
    // content is followed by zeros.
    std::copy_n(content.begin(), contentBytes, record.begin() + contentOffset);
    k6200::storeU32LE(record.data() + codePageOffset, node.nameTag);
    record[relayFlagOffset] = node.hasRelayAlarms;
    return record;
}

k6200::TreeNode decodeNodeRecord(const NodeRecord& record)
{
    k6200::TreeNode node;
    node.id = k6200::loadU32LE(record.data() + 4);
    std::memcpy(node.name.data(), record.data() + 8, k6200::TreeNode::nameBytes);
    // The record may come from outside with all name bytes in use; this ends the text in any case.
    node.name[k6200::TreeNode::nameCapacity] = '\0';
    node.parentId = k6200::loadU32LE(record.data() + 58);
    node.externalKey1 = k6200::loadU32LE(record.data() + 62);
    node.externalKey2 = k6200::loadU32LE(record.data() + 66);
    node.externalKey3 = k6200::loadU32LE(record.data() + 70);
    std::array<uint8_t, contentBytes> content;
    std::copy_n(record.begin() + contentOffset, contentBytes, content.begin());
    k6200::StreamMem stream;
    stream.attach(content.data(), contentBytes);
    if (!node.content.read(stream)) {
        node.content.setKind(k6200::loadU32LE(record.data() + contentOffset + 4));
    }
    node.nameTag = k6200::loadU32LE(record.data() + codePageOffset);
    node.hasRelayAlarms = record[relayFlagOffset];
    return node;
}

std::wstring measurementName(const k6200::TreeNode& node)
{
    char buffer[256] = {};
    const uint32_t length = node.describe(buffer, sizeof buffer);
    std::wstring name;
    for (uint32_t i = 0; i < length; ++i) {
        // Through unsigned char, because a byte above 127 would turn negative where char is signed
        // and widen to a wrong character.
        name += static_cast<wchar_t>(static_cast<unsigned char>(buffer[i]));
    }
    return name;
}

// Members are initialised in their declared order, which must stay record, node, name: each is
// made from the one before.
IR26Meas::IR26Meas(const NodeRecord& record)
    : record_(record)
    , node_(decodeNodeRecord(record))
    , name_(measurementName(node_))
{
}

std::vector<uint8_t> IR26Meas::getHeader() const { return { record_.begin(), record_.end() }; }

std::vector<uint8_t> IR26Meas::getRecord() const
{
    if (!valid_) {
        return {};
    }
    // With 10 data bytes the record has 4 + 131 + 4 + 10 = 149 bytes: the data length stands at
    // 135 and the data begins at 139.
    std::vector<uint8_t> out(recordFixedBytes + data_.size());
    k6200::storeU32LE(out.data(), resultHeaderBytes);
    std::copy(head_.begin(), head_.end(), out.begin() + 4);
    k6200::storeU32LE(out.data() + 4 + resultHeaderBytes, static_cast<uint32_t>(data_.size()));
    std::copy(data_.begin(), data_.end(), out.begin() + recordFixedBytes);
    return out;
}

std::vector<uint8_t> IR26Meas::getNamedRecord() const
{
    std::vector<uint8_t> record = getRecord();
    if (record.empty()) {
        return {};
    }
    std::vector<uint8_t> out(nameFieldBytes);
    // At most 127 characters are copied, so the field always ends with a zero.
    for (size_t i = 0; i < name_.size() && i < nameFieldBytes - 1; ++i) {
        out[i] = static_cast<uint8_t>(name_[i]);
    }
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

bool IR26Meas::setRecord(const uint8_t* bytes, size_t length)
{
    // Cleared first, so each early return leaves the measurement without a result, even if it had
    // one before.
    valid_ = false;
    if (length < 4) {
        return false;
    }
    const uint32_t headerLength = k6200::loadU32LE(bytes);
    // A header shorter than 131 bytes is accepted and filled up with zeros below. The earlier
    // length test keeps the subtraction from wrapping.
    if (headerLength > resultHeaderBytes || length - 4 < headerLength + 4) {
        return false;
    }
    const uint8_t* dataLength = bytes + 4 + headerLength;
    const uint32_t n = k6200::loadU32LE(dataLength);
    // The test above ensured 8 + headerLength bytes, so this cannot wrap either. For 149 bytes and
    // a header of 131, n may be up to 10; bytes left over after the data are ignored.
    if (length - 8 - headerLength < n) {
        return false;
    }
    head_.fill(0);
    std::copy_n(bytes + 4, headerLength, head_.begin());
    data_.assign(dataLength + 4, dataLength + 4 + n);
    valid_ = true;
    return true;
}

} // namespace r2616
