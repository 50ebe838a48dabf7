#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/ftdi/FtdiDriver.h"

namespace testing_support {

// Faults an emulated unit shows on request.
struct EmulatedUnitFaults {
    // Answers no command and sends nothing.
    bool silent = false;
    // Still streams from an earlier run when it is opened: it ignores the set-up until it is reset.
    bool streamingAtOpen = false;
    // Block (counted from 0 after the start) whose head carries a wrong check byte.
    int badChecksumAtBlock = -1;
    // Block before which the counter skips one value.
    int skipCounterAtBlock = -1;
    // How many of the next set-up answers carry a wrong check byte.
    int badSetupAnswers = 0;
    // The unit falls silent after this many bytes of a stream (its head included).
    uint64_t silentAfterStreamBytes = std::numeric_limits<uint64_t>::max();
};

// A cosine at one input of an emulated unit: peak millivolts at the input, hertz, and its phase in
// degrees at the moment of the stream's first tacho pulse.
struct EmulatedTone {
    double millivolts = 0.0;
    double frequency = 0.0;
    double phaseDegrees = 0.0;
};

// Broadband noise at one input, white up to half the sampling rate and the same on every run with
// the same seed, and an echo of it: the same noise again, later by the delay and scaled by the gain.
struct EmulatedNoise {
    double millivoltsRms = 0.0;
    uint64_t seed = 1;
    double echoDelaySeconds = 0.0;
    double echoGain = 0.0;
};

// What the inputs of an emulated unit see in place of its fixed pseudo-random samples: a sum of
// tones and noise on each AC input and a tacho of evenly spaced pulses, the first at the stream's
// first sample. As on the real unit the converters' samples lag behind the tacho by the
// converters' delay at the sampling rate, which the host takes out again.
struct EmulatedSignal {
    std::array<std::vector<EmulatedTone>, 4> tones;
    std::array<EmulatedNoise, 4> noise;
    // Tacho pulses per second; 0 gives none.
    double tachoFrequency = 0.0;
};

// A measuring unit behind an emulated USB bridge. It speaks the unit's 62-byte command packets
// (set-up with its answer, status, start, stop, reset, configuration block, status values: once
// asked, a status reply every status period until the output or the unit is stopped) and
// streams sample blocks built from the block layout: 1024 frames of 8 sub-samples (3 bytes per
// sampled channel, least significant first, in input-map slot order) and a tacho byte, then the
// 16-byte head "Orv", counter, two zero bytes, sensor bits, four big-endian DC words, XOR of the
// 15 bytes before. Blocks are made as the host reads them, so a run is as long as the host wants,
// and the stream comes at the pace of the sampling rate of the last set-up, as from a real unit: a
// read waits for the bytes still to be sampled, at most for its time-out.
class EmulatedUnit {
public:
    static constexpr size_t CommandSize = 62;
    using Packet = std::array<uint8_t, CommandSize>;
    static constexpr size_t HeadSize = 16;
    static constexpr size_t ConfigBlockSize = 528;
    static constexpr size_t FramesPerBlock = 1024;
    // Bytes the unit still sends after a stop or reset, which the host must drain.
    static constexpr size_t TailAfterStop = 200;

    explicit EmulatedUnit(std::string serialNumber);

    const std::string& serialNumber() const { return serialNumber_; }
    void setFaults(const EmulatedUnitFaults& faults);
    // The code the unit asks before it gives its configuration block.
    void setAccessCode(const std::string& code);
    // Set-up answer fields: the six calibration factors and the input-map byte.
    void setCalibration(const std::array<float, 6>& factors);
    void setInputMapByte(uint8_t byte);
    void setDcWords(const std::array<int16_t, 4>& words);
    void setSensorErrorBits(uint8_t bits);
    void setConfigBlock(const std::vector<uint8_t>& block);
    // The status values the unit reports in output mode: period count, battery word and the two
    // temperature words.
    void setStatusValues(uint32_t periodCount, uint16_t batteryWord, uint16_t temperature1, uint16_t temperature2);
    // Time between two status replies in output mode.
    void setStatusPeriod(std::chrono::milliseconds period);
    std::vector<uint8_t> configBlock() const;

    // Every well-formed 62-byte command received, in order.
    std::vector<std::vector<uint8_t>> commands() const;
    // The command codes received, in order.
    std::vector<uint8_t> commandCodes() const;
    bool streaming() const;
    bool isOpen() const;
    // Supplies switched on by the last set-up: bit 0x08 >> channel.
    uint8_t suppliesOn() const;
    // Holds the stream after this many bytes (its head included): the host's read waits, without a
    // time-out, until endPause, then returns what it got. Lets a test stop a run at a known point.
    void pauseAfter(uint64_t streamBytes);
    void endPause();
    // Stream bytes the host has read since the last start.
    uint64_t streamBytesSent() const;
    // Without the pace of the sampling rate the unit streams as fast as the host reads: for a
    // benchmark of the host's side, or a test that fills the host's buffer on purpose.
    void setRealTimePace(bool paced);
    // From the next start on, the unit samples this many times faster than real time: seconds of
    // signal come in a fraction of them, for a tool that wants a run's outcome soon.
    void setPaceFactor(double factor);
    // Before each block the unit asks this, with its block's size in bytes; while it says hold,
    // the host's read waits for it, at most for its time-out. Lets a benchmark keep the unit a few
    // blocks ahead of the host's consumer, as a unit in real time is. Empty: never held.
    void setHold(std::function<bool(size_t blockBytes)> hold);
    // Thread time the unit spent making blocks and waiting on its hold: the cost of the emulation,
    // which a real unit does not put on the host.
    double emulationCpuSeconds() const;
    // From the next block on, even during a run, the unit streams this signal instead of the fixed
    // samples.
    void setSignal(EmulatedSignal signal);

    // The block layout for the channels the last set-up sampled.
    size_t blockSize() const;
    // The sample the unit sends for a channel at a running sample index, and the tacho level.
    static int32_t sampleValue(int channel, uint64_t index);
    static bool tachoLevel(uint64_t index);
    // A 16-byte head as the unit sends it.
    static std::array<uint8_t, HeadSize> blockHead(
        uint8_t counter, uint8_t sensorBits, const std::array<int16_t, 4>& dcWords);

private:
    friend class EmulatedDevice;
    friend class EmulatedUnitDriver;

    uint32_t open();
    void close();
    uint32_t hostWrite(const uint8_t* bytes, uint32_t length, uint32_t& count);
    uint32_t hostRead(uint8_t* buffer, uint32_t length, uint32_t& count, uint32_t timeoutMs);

    void handleCommand(const uint8_t* packet);
    void answer(Packet packet, bool badChecksum = false);
    void startStream();
    void stopStream();
    void nextBlock();
    Packet statusReply() const;
    std::vector<int> slotChannels() const;
    size_t blockBytes() const;
    // The code and tacho level the unit sends at a sample index: the set signal's or the fixed ones.
    int32_t sampleAt(int channel, uint64_t index) const;
    double noiseAt(int channel, uint64_t index) const;
    bool tachoAt(uint64_t index) const;
    // Stream bytes sampled by a time (the stream head at once), and the time by which a count is.
    uint64_t bytesSampledBy(std::chrono::steady_clock::time_point time) const;
    std::chrono::steady_clock::time_point timeSampled(uint64_t streamBytes) const;

    const std::string serialNumber_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    EmulatedUnitFaults faults_;
    bool open_ = false;
    std::string accessCode_ = "ORVCFG7";
    bool accessGranted_ = false;
    std::array<float, 6> calibration_ { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    uint8_t inputMapByte_ = 0x1B;
    std::array<int16_t, 4> dcWords_ {};
    uint8_t sensorBits_ = 0;
    std::vector<uint8_t> configBlock_;

    std::vector<uint8_t> input_;
    bool expectConfigBlock_ = false;
    std::deque<uint8_t> output_;
    std::vector<std::vector<uint8_t>> commands_;

    uint8_t channelMask_ = 0x80;
    int32_t sampleRate_ = 65536;
    bool paced_ = true;
    double paceFactor_ = 1.0;
    std::function<bool(size_t)> hold_;
    double emulationCpuSeconds_ = 0.0;
    std::optional<EmulatedSignal> signal_;
    double bytesPerSecond_ = 0.0;
    std::chrono::steady_clock::time_point streamStart_;
    uint8_t suppliesOn_ = 0;
    bool streaming_ = false;
    std::vector<uint8_t> block_;
    size_t blockPosition_ = 0;
    uint32_t periodCount_ = 0xDEADBEEF;
    std::array<uint16_t, 3> statusWords_ { 0x1234, 0x5678, 0x9ABC };
    std::chrono::milliseconds statusPeriod_ { 100 };
    bool outputMode_ = false;
    std::chrono::steady_clock::time_point nextStatus_;
    uint64_t blockIndex_ = 0;
    uint64_t streamBytes_ = 0;
    uint64_t pauseAfter_ = std::numeric_limits<uint64_t>::max();
    bool pauseEnded_ = false;
};

// The bridge driver in front of emulated units: lists them and opens them by serial number.
class EmulatedUnitDriver : public FtdiDriver {
public:
    std::shared_ptr<EmulatedUnit> add(const std::string& serialNumber);
    // A driver that is not loaded finds and opens nothing.
    void setLoaded(bool loaded) { loaded_ = loaded; }

    bool isLoaded() const override { return loaded_; }
    uint32_t listDevices(std::vector<FtdiDeviceInfo>& devices) override;
    uint32_t open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device) override;

private:
    bool loaded_ = true;
    std::vector<std::shared_ptr<EmulatedUnit>> units_;
};

} // namespace testing_support
