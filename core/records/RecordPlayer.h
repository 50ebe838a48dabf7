#pragma once

// Replays a record folder: serves its stored blocks one after another to the replay source, keeps
// a play position the user can move between readings, and owns the record's preview traces.
// The user may correct the sensors of a working copy of the format; the stored header stays as
// recorded. The preview traces hold stored values and are scaled to the working copy for display;
// a measurement that replays the record decodes its blocks with the working copy.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/records/ProjectRecorder.h"
#include "core/records/RecordFormat.h"
#include "core/records/RecordStreams.h"

namespace k6200 {

class RecordPlayer : public ProjectRecorder {
public:
    // Where a reading begins when the user did not set the position.
    enum StartMode : int32_t {
        StartAtPosition = 0,
        StartAtBeginning = 1,
        StartWhereLastBegan = 2,
    };

    RecordPlayer() = default;
    ~RecordPlayer() override;

    bool open(std::wstring_view root, std::wstring_view name, bool withPreview);
    void close() override;

    // Opens "data" and seeks blocksBack blocks before the block where serving begins.
    bool startReading(int64_t blocksBack);
    // Reads the next block whose head is valid. A block with a damaged head is passed over:
    // reading goes on at the first place after the last block read where a whole block with a
    // valid head lies, so a record that lost or gained bytes stays readable behind the damage. A
    // block that repeats the counter of the one before is passed over too. Both are logged.
    // False when no further block can be read; readEnd() then says why.
    bool readBlock(uint8_t* buffer, uint32_t length);
    // Why the last readBlock gave no block: Eof at the end of "data", CorruptedData when no valid
    // block follows the damage, else the stream's code.
    int32_t readEnd() const { return readEnd_; }
    void advance();
    void rewind();
    void stopReading();

    int64_t getPosition();
    int64_t getPositionTicks();
    int64_t getDurationTicks();
    void setPosition(int64_t block);
    void setStartMode(int32_t mode) { startMode_ = mode; }
    bool isPositionSet() const { return positionSet_; }
    // False while the record is being replayed: the position then belongs to the reading.
    bool isPositionEditable() const { return positionEditable_; }
    bool isAtStart();
    int64_t getLastBlock() const { return lastBlock_; }
    bool isHeadFirst() const { return headFirst_; }

    // The working copy: the stored format with the sensors the user corrected.
    const RecordFormat& getFormat() const { return format_; }
    void setSensorAC(int32_t channel, const SensorAC& sensor);
    void setSensorDC(int32_t channel, const SensorDC& sensor);
    void setSensorTacho(int32_t index, const SensorTacho& sensor);
    const SensorTacho& getSensorTacho(int32_t index) const;

    void openPreview();
    RecordStreams& streams() { return streams_; }
    void previousChannel();
    void nextChannel();
    int32_t getChannel();
    const ChannelTrace* getTrace(int32_t index) const { return streams_.getTrace(index); }
    const ChannelTrace* getCurrentTrace();
    // How a display turns a trace's values into the working copy's sensor units: factor x value
    // + offset, shown in unitText. False, with 1, 0 and no text, when there is no such trace.
    bool traceScale(int32_t index, double& factor, double& offset, std::wstring& unitText) const;
    bool currentTraceScale(double& factor, double& offset, std::wstring& unitText);

private:
    // A player opens only with its own open, which also resets the play position.
    using ProjectRecorder::open;

    // Forgets the blocks read before a move of the reading position.
    void restartBlockChecks();
    // The start of the first whole block of the given length after `from` whose head is valid;
    // -1 when none lies before the end of "data".
    int64_t findValidBlock(int64_t from, uint32_t length);

    RecordFormat format_;
    bool headFirst_ = false;
    RecordStreams streams_;
    int64_t position_ = 0;
    int64_t startPosition_ = 0;
    std::atomic<int32_t> startMode_ { StartAtPosition };
    std::atomic<bool> positionSet_ { true };
    std::mutex positionLock_;
    std::mutex channelLock_;
    std::atomic<bool> positionEditable_ { true };
    int64_t lastBlock_ = -1;
    int32_t channel_ = 0;
    // Of the reading thread: where in "data" the last block with a valid head began (served or
    // passed over as a repeat), its counter, and why reading ended.
    int64_t lastValidStart_ = -1;
    int32_t lastCounter_ = -1;
    int32_t readEnd_ = 0;
};

} // namespace k6200
