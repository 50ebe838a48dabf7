#pragma once

// A measurement node's result file "Data_%05d.bin": no file header, a plain sequence of result
// records (header, the blocks the header announces, the data section) in the order they were
// appended. A record is written whole or not at all: a failed write cuts the file back to where
// the record began. When the file is next opened for appending, whatever lies behind its whole
// records (the start of a record that a crash left, or damage) is moved to "<name>.damaged" beside
// it, so no record is ever appended behind anything but whole records of its node. The file is
// opened refusing a link in its place, and for appending: each record goes to the file's end as it
// is at that moment in one write, so two writers of one file interleave whole records. Each writer
// holds an advisory lock (flock) of the file while it looks at the tail and while it appends, so
// a record that another writer, in this process or another, is still writing is never taken for
// a torn one.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "core/result/ResultIndex.h"
#include "core/stream/QueuedWriter.h"
#include "core/stream/StreamFile.h"

class StoreTrigger;

// Writes the data section of the current result; returns the bytes written, 0 on failure.
using ResultDataWriter = std::function<uint32_t(k6200::Stream&)>;

// Writes one record at the stream's position (a result file's end): with the parameters and sensor
// blocks when full, else the header alone (its follows bytes cleared, as the record then carries no
// blocks); then the header's data size in bytes through writeData. The record is put together in
// recordBytes (kept by the caller, so repeated appends reuse it) and goes to the stream in one
// write. Returns the bytes written; 0 when the record cannot be put together (the stream is then
// untouched) or when the write fails (what of it was written is then cut off again).
uint32_t appendResultRecord(k6200::Stream& stream, ResultHeader& header, const k6200::MeasParams& params,
    const ChannelSensors& sensors, bool full, const ResultDataWriter& writeData, std::vector<uint8_t>& recordBytes);

// Saves the current result at the end of another folder's result file of node nodeId: opens it,
// appends a full record stamped with time (and with time as its acquisition time when it has none)
// in one write, syncs and closes it. Returns 0 or the interface error code of the failure; a file
// that cannot be opened is a failure, as is a write or sync that fails (the file is then cut back
// to its earlier records). A new file's folder entry is the caller's to sync.
int32_t saveResultRecord(const std::filesystem::path& file, uint32_t nodeId, FILETIME time, ResultHeader& header,
    const k6200::MeasParams& params, const ChannelSensors& sensors, const ResultDataWriter& writeData);

// The result file of a node while its buffer has it open, for appending during a run or for
// reading stored results.
class ResultFile {
public:
    explicit ResultFile(StoreTrigger& trigger);
    ResultFile();

    // The file of node nodeId, created when missing, positioned at the end of its whole records
    // (after moving what lies behind them apart); the next record appended carries its blocks.
    // While it stays open, a writer of its own writes the records appended, from a queue that
    // holds records of recordBytes (the largest a run appends) for seconds, and syncs the file
    // every streamSyncInterval: the thread that appends never waits for the disc.
    bool openAppend(const std::filesystem::path& file, uint32_t nodeId, size_t recordBytes = 0);
    // An existing file only.
    bool openRead(const std::filesystem::path& file);
    // A file opened for appending has what was handed over written and is synced first, on the
    // caller's thread: false when that or a sync while it was open failed, so its records may not
    // be on the disc. A write that failed and that no append told yet raises the trigger's
    // dataWriteFailed.
    bool close();
    bool isOpen() const { return stream_.isOpen(); }
    k6200::StreamFile& stream() { return stream_; }
    bool firstRecordWritten() const { return firstRecordWritten_; }

    // Appends the current result while a measurement runs: a full record first after opening,
    // then headers and data alone. The record is handed over to the file's writer; the bytes it
    // writes go to the store trigger's volume. A record the writer cannot write is cut off
    // again, so the file ends with its last whole record, and nothing after it is written. The
    // append after that failure, or after a failed sync, or one that finds the queue full,
    // appends nothing and raises the trigger's dataWriteFailed.
    bool append(ResultHeader& header, const k6200::MeasParams& params, const ChannelSensors& sensors,
        const ResultDataWriter& writeData);

    // Opens the file for reading and indexes it, checking every record's node. A missing file is
    // no error: the node has no stored results.
    bool load(const std::filesystem::path& file, ResultIndex& index, const k6200::MeasParams& params,
        const ChannelSensors& sensors, uint32_t nodeId);

private:
    // On the writer's thread: one record at the file's end; 0 or the code of the failure.
    int32_t writeRecord(std::span<const uint8_t> record);

    StoreTrigger& trigger_;
    k6200::StreamFile stream_;
    std::vector<uint8_t> recordBytes_;
    bool firstRecordWritten_ = false;
    // While the file is open for appending, the only writer of stream_.
    k6200::QueuedWriter writer_;
};
