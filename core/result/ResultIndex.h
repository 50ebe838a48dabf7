#pragma once

// The stored results of one measurement node, one entry per record of its result file, in
// ascending order of their time stamps. Built by reading the file once from its start: headers
// and blocks are read, array data is skipped, so opening a node with thousands of stored spectra
// costs one header per record. No lock of its own: its result buffer's lock covers it.

#include <cstdint>
#include <vector>

#include "core/result/ResultEntry.h"

namespace k6200 {
class Stream;
}

class ResultIndex {
public:
    ResultIndex() = default;

    // Writes the header and the blocks of a full record at the stream's position; the data
    // section is the caller's. Stores the follows bytes into the header first, so the header in
    // memory equals the one in the file. Returns the bytes written, 0 on failure.
    static uint32_t writeRecord(
        k6200::Stream& stream, ResultHeader& header, const k6200::MeasParams& params, const ChannelSensors& sensors);
    // Bytes of the blocks writeRecord puts behind the header.
    static uint32_t blocksSize(const k6200::MeasParams& params, const ChannelSensors& sensors);
    // Sensor blocks a full record of the definition carries: none for speed, binary input and
    // temperature, else one per channel.
    static uint32_t usedChannelCount(const k6200::MeasParams& params);

    // Reads a result file from the stream's position to its end. params and sensors are the
    // node's own, valid until a record carries blocks. False for a record of another node, an
    // unreadable or foreign block, unreadable values or a failed skip, with the entries before it
    // kept in file order. A header cut short ends the file: success.
    bool load(k6200::Stream& stream, const k6200::MeasParams& params, const ChannelSensors& sensors, uint32_t nodeId);

    void clear();
    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const ResultEntry& at(uint32_t i) const { return entries_[i]; }
    ResultEntry& at(uint32_t i) { return entries_[i]; }
    void append(const ResultEntry& entry) { entries_.push_back(entry); }
    // When the newest stored result is removed from the file.
    void removeLast() { entries_.pop_back(); }

    // Exact search: true with foundIndex, else below and above name the neighbours (-1 and size
    // at the ends).
    bool find(FILETIME time);
    bool found() const { return found_; }
    int32_t foundIndex() const { return foundIndex_; }
    int32_t below() const { return below_; }
    int32_t above() const { return above_; }

    // The first entry strictly later / the last strictly earlier than time; -1 when none.
    int32_t firstAfter(FILETIME time) const;
    int32_t lastBefore(FILETIME time) const;

    // Sorts by time stamp and makes the stamps strictly increasing in memory (an equal or earlier
    // stamp becomes its predecessor's plus 100 ns), so every result has a time of its own to be
    // found by. The file keeps its order and stamps.
    void sortByTime();

private:
    bool loadRecords(
        k6200::Stream& stream, const k6200::MeasParams& params, const ChannelSensors& sensors, uint32_t nodeId);

    bool found_ = false;
    int32_t foundIndex_ = 0;
    int32_t below_ = -1;
    int32_t above_ = 0;
    std::vector<ResultEntry> entries_;
};
