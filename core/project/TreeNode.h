#pragma once

// One node of a project tree: root, machine, measuring place or measurement. Its number is
// unique in the project and names the node's files; a project writes its nodes in pre-order.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/project/NodeContent.h"
#include "core/project/RelayAlarmList.h"

namespace k6200 {

class Stream;

class TreeNode {
public:
    static constexpr uint32_t nameBytes = 50;
    static constexpr uint32_t nameCapacity = nameBytes - 1;
    // Everything but the content block and the relay alarms: size, id, name, parent, keys, tag, flag.
    static constexpr uint32_t fixedBytes = 79;

    uint32_t id = 0;
    std::array<char, nameBytes> name {}; // 8-bit, always terminated
    uint32_t parentId = 0;
    // Keys that the PC database program gives its items: kept as read, cleared on copies.
    uint32_t externalKey1 = 0;
    uint32_t externalKey2 = 0;
    uint32_t externalKey3 = 0;
    NodeContent content;
    uint32_t nameTag = 0; // 0 while the node carries its default description name
    uint8_t hasRelayAlarms = 0;
    RelayAlarmList relayAlarms;

    NodeKind kind() const { return content.kind(); }
    std::string_view nameText() const;

    // At most 49 characters of the text.
    void setName(std::string_view text, uint32_t tag);
    // The description name as the node's name; returns its length.
    uint32_t setDefaultName(uint32_t tag);
    // Writes the description name into buffer (size bytes, at most size - 2 characters and the
    // terminator) and returns its length. Longer names are cut, the same way for every caller.
    uint32_t describe(char* buffer, uint32_t size) const;

    // A new default measurement: type 1, in the route, not measured; no number, parent or name yet.
    void initDefaultMeasurement();

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

} // namespace k6200
