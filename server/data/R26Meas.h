#pragma once

// A measurement as the monitoring server and its clients see it: the 1512-byte node record that the
// measurement list carries, and the latest result (the 131-byte result header and the data bytes
// of its online cell) that the measurement-data reply carries as a record
// {int32 131, header, int32 n, n data bytes}.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/project/TreeNode.h"

namespace r2616 {

inline constexpr size_t nodeRecordBytes = 1512;
inline constexpr size_t resultHeaderBytes = 131;
// The third link word of the node, the key under which uploads compare measurements.
inline constexpr size_t nodeKeyOffset = 66;
inline constexpr size_t nodeParamsOffset = 88;

using NodeRecord = std::array<uint8_t, nodeRecordBytes>;

// The node in the record layout: size, number, 50-byte name, four link words, the node content
// (the measurement definition at offset 88), code page, relay-alarm flag, a trailing word, and
// three address words and the limit settings, which are sent as zeros: no memory address leaves
// the server, and the instrument's node keeps no limit settings of its own.
NodeRecord encodeNodeRecord(const k6200::TreeNode& node);
// The node of a record; content that does not read back keeps only its kind.
k6200::TreeNode decodeNodeRecord(const NodeRecord& record);

class IR26Meas {
public:
    explicit IR26Meas(const NodeRecord& record);
    virtual ~IR26Meas() = default;
    IR26Meas(const IR26Meas&) = delete;
    IR26Meas& operator=(const IR26Meas&) = delete;

    // A copy of the node record.
    std::vector<uint8_t> getHeader() const;
    // The name in a zero-filled char[128] field before the record; empty when there is no result.
    std::vector<uint8_t> getNamedRecord() const;
    // The result record; empty when there is no result.
    std::vector<uint8_t> getRecord() const;
    // Takes a result record as getRecord writes it; false (and no result) when it is damaged.
    bool setRecord(const uint8_t* bytes, size_t length);

    // The description name of the node, as the online cells are named.
    const std::wstring& name() const { return name_; }
    const k6200::TreeNode& node() const { return node_; }
    bool isValid() const { return valid_; }
    const std::array<uint8_t, resultHeaderBytes>& head() const { return head_; }
    const std::vector<uint8_t>& data() const { return data_; }

protected:
    NodeRecord record_;
    k6200::TreeNode node_;
    std::wstring name_;
    std::array<uint8_t, resultHeaderBytes> head_ {};
    std::vector<uint8_t> data_;
    bool valid_ = false;
};

// The description name of a node, widened byte by byte.
std::wstring measurementName(const k6200::TreeNode& node);

} // namespace r2616
