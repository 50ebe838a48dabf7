#pragma once

// The content of a tree node: its kind and the record of that kind.

#include <cstdint>
#include <variant>

#include "core/measure/MeasParams.h"
#include "core/project/GraphViewSettings.h"
#include "core/project/MeasurementSet.h"
#include "core/project/NodeStatistics.h"

namespace k6200 {

class Stream;

enum NodeKind : uint32_t {
    NodeRoot = 0,
    NodeMachine = 1,
    NodeMeasPlace = 2,
    NodeMeasurement = 3,
};

struct RootRecord {
    static constexpr uint32_t blockBytes = 4;

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

struct MachineRecord {
    static constexpr uint32_t blockBytes = 5;

    uint8_t flag = 0; // never set by the instrument; kept as read

    uint32_t blockSize() const { return blockBytes; }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
};

struct MeasurementRecord {
    // What follows the measurement definition: graph view, two words and the statistics.
    static constexpr uint32_t fixedBytes = 6 + GraphViewSettings::blockBytes + 8 + NodeStatistics::blockBytes;
    enum MeasuredBits : uint8_t { ResultStored = 1, ResultFaulty = 2 };

    uint8_t inRoute = 1; // 0: taken out of the route, kept in the tree for its stored results
    uint8_t measuredState = 0;
    MeasParams params;
    GraphViewSettings view;
    uint32_t word1 = 0; // stored and read back unchanged
    uint32_t word2 = 0;
    NodeStatistics statistics;

    uint32_t blockSize() const { return fixedBytes + params.blockSize(); }
    bool write(Stream& stream) const;
    bool read(Stream& stream);
    bool equals(const MeasurementRecord& other) const;
};

class NodeContent {
public:
    // Alternatives in the order of the kinds, so the index is the kind.
    using Record = std::variant<RootRecord, MachineRecord, MeasurementSet, MeasurementRecord>;

    NodeKind kind() const { return static_cast<NodeKind>(record_.index()); }
    // Replaces the record with the default record of the kind; false for a kind outside 0 to 3.
    bool setKind(uint32_t kind);

    const Record& record() const { return record_; }
    Record& record() { return record_; }
    // The record of the kind, or null when the node is of another kind.
    MeasurementSet* measurementSet() { return std::get_if<MeasurementSet>(&record_); }
    const MeasurementSet* measurementSet() const { return std::get_if<MeasurementSet>(&record_); }
    MeasurementRecord* measurement() { return std::get_if<MeasurementRecord>(&record_); }
    const MeasurementRecord* measurement() const { return std::get_if<MeasurementRecord>(&record_); }

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    // A kind outside 0 to 3 fails with UnknownLevel.
    bool read(Stream& stream);

private:
    Record record_;
};

} // namespace k6200
