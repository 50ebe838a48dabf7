/*
 * Keeps a tree node's name and moves the node to and from its block. The name lives in a fixed
 * 50-byte field that goes to the stream whole, so the setters clear it before they fill it. The
 * relay alarms follow the flag byte only when it is not zero, and blockSize(), write() and read()
 * have to agree on that.
 */
#include "core/project/TreeNode.h"

#include <algorithm>
#include <cstring>

#include "core/stream/Block.h"

namespace k6200 {

std::string_view TreeNode::nameText() const
{
    return { name.data(), strnlen(name.data(), nameCapacity) };
}

void TreeNode::setName(std::string_view text, uint32_t tag)
{
    name.fill('\0');
    // Cutting at 49 leaves the last byte zero from the fill, so a text of 60 characters still ends
    // up terminated.
    std::copy_n(text.begin(), std::min<size_t>(text.size(), nameCapacity), name.begin());
    nameTag = tag;
}

uint32_t TreeNode::setDefaultName(uint32_t tag)
{
    name.fill('\0');
    nameTag = tag;
    return describe(name.data(), nameBytes);
}

void TreeNode::initDefaultMeasurement()
{
    *this = TreeNode();
    content.setKind(NodeMeasurement);
}

uint32_t TreeNode::blockSize() const
{
    uint32_t relayBytes = hasRelayAlarms != 0 ? relayAlarms.blockSize() : 0;
    return fixedBytes + content.blockSize() + relayBytes;
}

bool TreeNode::write(Stream& stream) const
{
    BlockWriter writer;
    bool ok = writer.begin(stream, blockSize()) && stream.writeU32(id) && stream.write(name.data(), nameBytes)
        && stream.writeU32(parentId) && stream.writeU32(externalKey1) && stream.writeU32(externalKey2)
        && stream.writeU32(externalKey3) && content.write(stream) && stream.writeU32(nameTag)
        && stream.writeU8(hasRelayAlarms);
    if (ok && hasRelayAlarms != 0) {
        ok = relayAlarms.write(stream);
    }
    return ok && writer.end();
}

bool TreeNode::read(Stream& stream)
{
    *this = TreeNode();
    BlockReader reader;
    bool ok = reader.begin(stream) && reader.readU32(id) && reader.readBytes(name.data(), nameBytes)
        && reader.readU32(parentId) && reader.readU32(externalKey1) && reader.readU32(externalKey2)
        && reader.readU32(externalKey3) && reader.readRecord(content) && reader.readU32(nameTag)
        && reader.readU8(hasRelayAlarms);
    // A damaged file may hold 50 bytes without a terminator.
    name[nameCapacity] = '\0';
    // A block may end right after a set flag; the check for more bytes then skips the alarms,
    // which keep their defaults.
    if (ok && hasRelayAlarms != 0 && reader.hasMore()) {
        ok = relayAlarms.read(stream);
    }
    return ok && reader.end();
}

} // namespace k6200
