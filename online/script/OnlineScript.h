#pragma once

// The online measurement script "script.r26" that an outside configuration program writes: a bare
// u32 version word (1), a header block, then the unit records and the measurement records the
// header counts. The instrument rebuilds its measuring units from the unit records and measures the
// measurement records; the header's lists are carried for the relay board and loops.
//
// The file comes from outside, so no count or length in it is trusted: each is checked against
// the bytes left before anything is allocated for it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/project/MeasurementSet.h"
#include "core/project/RelayAlarmRecord.h"
#include "core/project/TreeNode.h"
#include "core/result/OnlineScriptMeasurement.h"
#include "core/stream/StreamFile.h"
#include "core/util/NoValue.h"

namespace k6200 {

class Stream;

// Carried, not interpreted.
struct ScriptExtraBlock {
    uint32_t word1 = 0xFFFFFFFF;
    uint32_t word2 = 0;
    uint8_t byte1 = 0;
    uint32_t word3 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    uint32_t word4 = 0;
    std::array<uint8_t, 200> bytes200 {};

    bool read(Stream& stream);
};

// The settings of one current-loop output of the relay board.
struct ScriptRangeItem {
    uint8_t flag = 0; // enabled
    uint32_t word1 = 0; // index among the loops
    uint32_t word2 = 0; // measurement id
    double value1 = 0.0; // low limit
    double value2 = 32.0; // high limit
    double value3 = 4.0; // output below the low limit and without a result, mA
    double value4 = 20.0; // output above the high limit
    double value5 = 3.5; // output on a sensor or speed fault
    double value6 = 24.0; // output on an overload
    std::wstring name;

    bool read(Stream& stream);
};

struct ScriptNodeValue {
    std::wstring text;
    uint64_t word64 = 0;
    uint32_t word = 0;
    double value = kNoValue;
};

struct ScriptNodeItem {
    // A type 1 measurement, active, with the system's code page.
    TreeNode node = OnlineScriptMeasurement::defaultRecord().node;
    ScriptNodeValue value;
};

// One measuring unit; unit i of the file is measuring unit i of the instrument.
struct ScriptUnitRecord {
    MeasurementSet setup;
    // Input j of the unit is enabled only when its byte is 1.
    std::array<uint8_t, 4> acEnabled {};
    std::array<uint8_t, 4> dcEnabled {};
    uint8_t speedEnabled = 0;
    std::array<uint8_t, 32> opaque32 {};
};

// How the nested records are read whose fields differ between the programs that read the script.
// The instrument reads every field; a reader with an older field set overrides these three.
class ScriptFieldSet {
public:
    virtual ~ScriptFieldSet() = default;
    // A measurement record: its tree node and its alarm condition.
    virtual bool readMeasurement(Stream& stream, OnlineScriptMeasurement& record) const;
    // An item of the header's node list: a tree node and a value block.
    virtual bool readNodeItem(Stream& stream, ScriptNodeItem& item) const;
    virtual bool readUnitRecord(Stream& stream, ScriptUnitRecord& record) const;

    static const ScriptFieldSet& instrument();
};

class OnlineScript {
public:
    static constexpr uint32_t version = 1;
    static constexpr const wchar_t* fileName = L"script.r26";

    // ---- header
    uint32_t unitCount = 0;
    uint32_t measCount = 0;
    uint32_t runupTimeStep = 0; // seconds
    std::array<uint8_t, 4> opaque4 {};
    std::array<uint8_t, 32> opaque32 {};
    ScriptExtraBlock extra;
    std::vector<RelayAlarmRecord> relayAlarms;
    std::vector<ScriptRangeItem> ranges;
    std::vector<ScriptNodeItem> nodeItems;
    uint8_t flag = 0;
    std::wstring projectName;

    // ---- records, present between a successful load and the next load or release
    std::vector<ScriptUnitRecord> units;
    std::vector<OnlineScriptMeasurement> measurements;

    // The whole file from the stream's position: 0, 3 for another version word, else the stream's
    // code (2 the file ends where a size word should be, 20 a damaged block, 6 or 7 an unknown node
    // kind or measurement type).
    int32_t readBody(Stream& stream, const ScriptFieldSet& fields = ScriptFieldSet::instrument());
    // Opens the file read-only (26 when it cannot be, 11 when links are refused and it is one); on
    // any failure no records are kept.
    int32_t loadFile(const std::filesystem::path& path, const ScriptFieldSet& fields = ScriptFieldSet::instrument(),
        StreamFile::Links links = StreamFile::Links::Follow);
    int32_t loadFromFolder(const std::wstring& folder, const ScriptFieldSet& fields = ScriptFieldSet::instrument());
    void releaseRecords();

private:
    bool readHeader(Stream& stream, const ScriptFieldSet& fields);
};

} // namespace k6200
