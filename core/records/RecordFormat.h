#pragma once

// The layout of a record's stored sample blocks and the sensors of its channels, as the
// measuring unit described them when the recording began.

#include <array>
#include <cstdint>

#include "core/measure/RecordSettings.h"
#include "core/measure/SensorAC.h"
#include "core/measure/SensorDC.h"
#include "core/measure/SensorTacho.h"
#include "core/util/FileTime.h"

struct FrameFormat;

namespace k6200 {

class Stream;

struct RecordFormat {
    // Bytes of the block without its nine sensor sub-blocks.
    static constexpr uint32_t fixedBytes = 102;

    RecordSettings settings; // sampling rate and channel enables of the stored blocks
    uint32_t formatValue = 2; // stored and compared only
    uint32_t framesPerBlock = 1024;
    uint32_t trailerSize = 16; // bytes of the block head behind the frames
    uint32_t tachoDelayRing = 0; // length of the frame decoder's tacho delay
    FILETIME startTime; // local
    std::array<uint32_t, 4> channelMap { 0, 1, 2, 3 }; // physical channel of each stored slot
    std::array<SensorAC, 4> acSensors;
    std::array<SensorDC, 4> dcSensors;
    SensorTacho tachoSensor;
    std::array<float, 4> acScale { 1.0f, 1.0f, 1.0f, 1.0f };
    std::array<float, 2> trailingFloats { 1.0f, 1.0f }; // stored and compared only

    // The default format, whose start time is the local time at which the program first built it.
    RecordFormat();
    static const RecordFormat& defaultRecord();

    uint32_t blockSize() const;
    bool write(Stream& stream) const;
    bool read(Stream& stream);

    int getAcCount() const;
    int getDcCount() const;
    int getTachoEnabled() const;
    int isAcEnabled(int channel) const;
    int isDcEnabled(int channel) const;
    int isTachoEnabled(int index) const;

    uint32_t getSampleRate() const { return settings.samplingRate; }
    // Bytes of one frame: the pulse-mark byte and 8 sub-samples of 3 bytes per enabled AC channel.
    uint32_t getFrameSize() const;
    // Bytes of one stored block: the frames and the trailer.
    uint32_t getBlockSize() const;
    uint32_t getSamplesPerBlock() const;
    // 100-ns units; 0 at a sampling rate of 0.
    uint64_t getBlockDuration() const;
    uint32_t getPreviewRecordSize() const;

    // What the frame decoder needs to decode the stored blocks.
    FrameFormat frameFormat() const;
};

// Values and bytes of one preview record, for t tacho, D DC and A AC channels.
uint32_t previewValueCount(uint32_t tacho, uint32_t dc, uint32_t ac);
uint32_t previewRecordSize(uint32_t tacho, uint32_t dc, uint32_t ac);

} // namespace k6200
