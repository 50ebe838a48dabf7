/*
 * Emulates a measuring unit behind a USB bridge. hostWrite() cuts incoming bytes into commands and
 * queues the answers; hostRead() delivers queued bytes first and then the sample stream, which
 * nextBlock() builds one block at a time. The driver finds a unit by serial number and opens an
 * EmulatedDevice on it, so the unit's state outlives the connection. One mutex guards the state
 * shared by the test and the host, and changed_ wakes a waiting read.
 */
#include "testing/EmulatedUnit.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <numbers>

#include <time.h>

#include "device/ftdi/FtdiStatus.h"
#include "frame/Sample24.h"

namespace testing_support {

namespace {

// Byte 0 of a command packet, repeated in byte 0 of its answer where there is one.
constexpr uint8_t CmdSetup = 5;
constexpr uint8_t CmdSetOutput = 9;
constexpr uint8_t CmdConfigAccess = 174;
constexpr uint8_t CmdReset = 180;
constexpr uint8_t CmdStatus = 190;
constexpr uint8_t CmdStop = 221;
constexpr uint8_t CmdStart = 222;
constexpr uint8_t CmdReadConfig = 253;
constexpr uint8_t CmdWriteConfig = 254;

// The sampling rate that byte 3 of a set-up asks for.
int32_t setupRate(uint8_t byte)
{
    // Both bits of a pair must be set, and this pair is tested first: 0xD8 holds both pairs and
    // gives 196608, while 0x10 alone gives 32768.
    if ((byte & 0x90) == 0x90) {
        return 196608;
    }
    return (byte & 0x48) == 0x48 ? 65536 : 32768;
}

// Samples by which the converters' output lags behind the tacho input at a sampling rate.
int64_t converterDelay(int32_t rate)
{
    switch (rate) {
    case 32768:
        return 12;
    case 196608:
        return 5;
    default:
        return 9;
    }
}

// Counts only time this thread spends computing, so waiting on a condition adds next to nothing.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The XOR of all the bytes, 0 for none.
uint8_t xorOf(const uint8_t* bytes, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum ^= bytes[i];
    }
    return sum;
}

using Packet = EmulatedUnit::Packet;

// An answer checked over bytes 0..60, as every answer of this unit.
Packet answerPacket(uint8_t code, uint8_t second)
{
    Packet packet {};
    packet[0] = code;
    packet[1] = second;
    // Names the place of the checksum, as byte 2 of a command does; the byte itself stays 0 until
    // answer() fills it.
    packet[2] = 61;
    return packet;
}

} // namespace

EmulatedUnit::EmulatedUnit(std::string serialNumber)
    : serialNumber_(std::move(serialNumber))
    , configBlock_(ConfigBlockSize, 0)
{
    // A repeatable pattern that wraps at 256: byte 0 is 1, byte 36 is 253 and byte 37 is 4. The
    // last byte is left for the checksum over the others.
    for (size_t i = 0; i + 1 < ConfigBlockSize; ++i) {
        configBlock_[i] = static_cast<uint8_t>(i * 7 + 1);
    }
    configBlock_.back() = xorOf(configBlock_.data(), ConfigBlockSize - 1);
}

void EmulatedUnit::setFaults(const EmulatedUnitFaults& faults)
{
    std::lock_guard guard(lock_);
    faults_ = faults;
    if (faults.streamingAtOpen && !streaming_) {
        // An earlier run left the unit somewhere in the middle of a block.
        startStream();
        output_.clear();
        blockIndex_ = 1000;
        // Replaces the stream head that startStream() laid out, so the host meets no valid start.
        // The block carries counter 232, which is 1000 modulo 256, and reading begins at its
        // eighth byte.
        nextBlock();
        blockPosition_ = 7;
    }
}

void EmulatedUnit::setAccessCode(const std::string& code)
{
    std::lock_guard guard(lock_);
    accessCode_ = code;
}

void EmulatedUnit::setCalibration(const std::array<float, 6>& factors)
{
    std::lock_guard guard(lock_);
    calibration_ = factors;
}

void EmulatedUnit::setInputMapByte(uint8_t byte)
{
    std::lock_guard guard(lock_);
    inputMapByte_ = byte;
}

void EmulatedUnit::setDcWords(const std::array<int16_t, 4>& words)
{
    std::lock_guard guard(lock_);
    dcWords_ = words;
}

void EmulatedUnit::setSensorErrorBits(uint8_t bits)
{
    std::lock_guard guard(lock_);
    sensorBits_ = bits;
}

void EmulatedUnit::setConfigBlock(const std::vector<uint8_t>& block)
{
    std::lock_guard guard(lock_);
    configBlock_ = block;
    // Cuts or pads with zeros to the fixed size. The checksum byte is not recomputed, so a test
    // can store a block with a wrong one.
    configBlock_.resize(ConfigBlockSize, 0);
}

void EmulatedUnit::setStatusValues(
    uint32_t periodCount, uint16_t batteryWord, uint16_t temperature1, uint16_t temperature2)
{
    std::lock_guard guard(lock_);
    periodCount_ = periodCount;
    statusWords_ = { batteryWord, temperature1, temperature2 };
}

void EmulatedUnit::setStatusPeriod(std::chrono::milliseconds period)
{
    std::lock_guard guard(lock_);
    // Applies from the next scheduling on; a status reply already due keeps its time.
    statusPeriod_ = period;
}

std::vector<uint8_t> EmulatedUnit::configBlock() const
{
    std::lock_guard guard(lock_);
    return configBlock_;
}

std::vector<std::vector<uint8_t>> EmulatedUnit::commands() const
{
    std::lock_guard guard(lock_);
    return commands_;
}

std::vector<uint8_t> EmulatedUnit::commandCodes() const
{
    std::lock_guard guard(lock_);
    std::vector<uint8_t> codes;
    for (const auto& command : commands_) {
        codes.push_back(command[0]);
    }
    return codes;
}

bool EmulatedUnit::streaming() const
{
    std::lock_guard guard(lock_);
    return streaming_;
}

bool EmulatedUnit::isOpen() const
{
    std::lock_guard guard(lock_);
    return open_;
}

uint8_t EmulatedUnit::suppliesOn() const
{
    std::lock_guard guard(lock_);
    return suppliesOn_;
}

void EmulatedUnit::pauseAfter(uint64_t streamBytes)
{
    std::lock_guard guard(lock_);
    // Counted from the start of the stream, with the stream head included.
    pauseAfter_ = streamBytes;
    pauseEnded_ = false;
}

void EmulatedUnit::endPause()
{
    std::lock_guard guard(lock_);
    pauseEnded_ = true;
    // A read held at the pause waits without a time limit, so it has to be woken. The stream stays
    // capped at pauseAfter_; the read returns with the bytes it has.
    changed_.notify_all();
}

uint64_t EmulatedUnit::streamBytesSent() const
{
    std::lock_guard guard(lock_);
    return streamBytes_;
}

void EmulatedUnit::setRealTimePace(bool paced)
{
    std::lock_guard guard(lock_);
    paced_ = paced;
    // Lets a waiting read work out its byte limit again.
    changed_.notify_all();
}

void EmulatedUnit::setPaceFactor(double factor)
{
    std::lock_guard guard(lock_);
    // Read by startStream(), so a running stream keeps its rate.
    paceFactor_ = factor;
}

void EmulatedUnit::setHold(std::function<bool(size_t blockBytes)> hold)
{
    std::lock_guard guard(lock_);
    // hostRead() calls this with lock_ held before it builds a block; true keeps that block back.
    hold_ = std::move(hold);
}

double EmulatedUnit::emulationCpuSeconds() const
{
    std::lock_guard guard(lock_);
    return emulationCpuSeconds_;
}

void EmulatedUnit::setSignal(EmulatedSignal signal)
{
    std::lock_guard guard(lock_);
    // From now on sampleAt() and tachoAt() follow this signal in place of the fixed pattern.
    signal_ = std::move(signal);
}

// The number of stream bytes a real unit would have produced by a time. The stream head is there
// from the start, so half a second at 100000 bytes per second gives HeadSize + 50000. Without
// pacing there is no limit. The caller holds lock_.
uint64_t EmulatedUnit::bytesSampledBy(std::chrono::steady_clock::time_point time) const
{
    if (!paced_) {
        return std::numeric_limits<uint64_t>::max();
    }
    const double seconds = std::chrono::duration<double>(time - streamStart_).count();
    return HeadSize + static_cast<uint64_t>(std::max(seconds, 0.0) * bytesPerSecond_);
}

// The reverse of bytesSampledBy(). The result may be rounded down to slightly too early, which
// does no harm because hostRead() checks the limit again after waking.
std::chrono::steady_clock::time_point EmulatedUnit::timeSampled(uint64_t streamBytes) const
{
    const double bytes = static_cast<double>(streamBytes > HeadSize ? streamBytes - HeadSize : 0);
    return streamStart_
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(bytes / bytesPerSecond_));
}

std::vector<int> EmulatedUnit::slotChannels() const
{
    std::vector<int> channels;
    for (int slot = 0; slot < 4; ++slot) {
        // The map byte holds four two-bit channel numbers, slot 0 in the highest bits, and mask
        // bit 0x80 stands for channel 0. Map 0x1B names channels 0, 1, 2, 3; with mask 0xA0 only 0
        // and 2 remain. A channel named in several slots is listed several times.
        const int channel = (inputMapByte_ >> (6 - 2 * slot)) & 0x03;
        if ((channelMask_ & (0x80 >> channel)) != 0) {
            channels.push_back(channel);
        }
    }
    return channels;
}

size_t EmulatedUnit::blockSize() const
{
    std::lock_guard guard(lock_);
    return blockBytes();
}

// For callers that already hold lock_; blockSize() is the locking form. A frame has 8 samples of 3
// bytes per listed channel and one tacho byte, so two channels make 49 bytes, and the head is
// added once per block.
size_t EmulatedUnit::blockBytes() const
{
    return FramesPerBlock * (24 * slotChannels().size() + 1) + HeadSize;
}

// Depends on channel and index alone, so a test can compute the expected value of any sample.
// Results lie in -200000 to 200000: index 0 gives -200000 on channel 0 and -99997 on channel 1.
int32_t EmulatedUnit::sampleValue(int channel, uint64_t index)
{
    return static_cast<int32_t>((index * 7919 + static_cast<uint64_t>(channel) * 100003) % 400001) - 200000;
}

bool EmulatedUnit::tachoLevel(uint64_t index)
{
    // High for 128 samples and low for 128, which is 16 frames each.
    return index % 256 < 128;
}

int32_t EmulatedUnit::sampleAt(int channel, uint64_t index) const
{
    if (!signal_) {
        return sampleValue(channel, index);
    }
    // The index is made signed first because the earliest samples lie before time zero: at 65536
    // Hz sample 0 shows the signal at -9/65536 s. The tacho is not shifted, so the lag shows
    // between the two.
    const double t = static_cast<double>(static_cast<int64_t>(index) - converterDelay(sampleRate_)) / sampleRate_;
    double millivolts = 0.0;
    for (const EmulatedTone& tone : signal_->tones[channel]) {
        // The phase's whole turns are dropped before the product, so long runs keep their precision.
        const double turns = tone.frequency * t;
        millivolts += tone.millivolts
            * std::cos(
                2.0 * std::numbers::pi * (turns - std::floor(turns)) + tone.phaseDegrees * std::numbers::pi / 180.0);
    }
    millivolts += noiseAt(channel, index);
    // Divides by the calibration factor, so a host that multiplies the counts by both factors gets
    // the millivolts back.
    const double code = std::round(millivolts / (MillivoltsPerCount * calibration_[channel]));
    // Too large a signal stays at the limit; without this its upper bits would be lost in the
    // three-byte sample and the value would wrap.
    return static_cast<int32_t>(std::clamp<double>(code, -Sample24Max, Sample24Max));
}

double EmulatedUnit::noiseAt(int channel, uint64_t index) const
{
    const EmulatedNoise& noise = signal_->noise[channel];
    if (noise.millivoltsRms == 0.0) {
        return 0.0;
    }
    // Uniform on [-sqrt(3), sqrt(3)) times the RMS value, from a hash of the seed and the index,
    // so a delayed copy needs no memory of earlier samples.
    auto uniform = [&noise](int64_t at) {
        uint64_t z = noise.seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(at);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The upper 53 bits divided by 2^53 give a value from 0 up to but not including 1, exact
        // in a double.
        const double unit = static_cast<double>(z >> 11) / 9007199254740992.0;
        return (2.0 * unit - 1.0) * std::numbers::sqrt3 * noise.millivoltsRms;
    };
    const auto at = static_cast<int64_t>(index);
    // Rounded to whole samples: 0.001 s at 65536 Hz is 65.536 and becomes 66. Positions before
    // sample 0 hash like any other, so the echo is present from the first sample.
    const auto delay = static_cast<int64_t>(std::llround(noise.echoDelaySeconds * sampleRate_));
    return uniform(at) + (noise.echoGain != 0.0 ? noise.echoGain * uniform(at - delay) : 0.0);
}

bool EmulatedUnit::tachoAt(uint64_t index) const
{
    if (!signal_) {
        return tachoLevel(index);
    }
    if (signal_->tachoFrequency <= 0.0) {
        return false;
    }
    // A pulse in each sample whose interval holds the start of a tacho period.
    const double perSample = signal_->tachoFrequency / sampleRate_;
    // At 16 Hz and 65536 samples per second the whole part changes at each 4096th sample. Index 0
    // is answered first, since index - 1 would wrap around there.
    return index == 0 || std::floor(index * perSample) != std::floor((index - 1) * perSample);
}

std::array<uint8_t, EmulatedUnit::HeadSize> EmulatedUnit::blockHead(
    uint8_t counter, uint8_t sensorBits, const std::array<int16_t, 4>& dcWords)
{
    std::array<uint8_t, HeadSize> head { 'O', 'r', 'v', counter, 0, 0, sensorBits };
    for (int c = 0; c < 4; ++c) {
        const auto word = static_cast<uint16_t>(dcWords[c]);
        // High byte first, unlike the samples: -2 is stored as 0xFF, 0xFE.
        head[7 + 2 * c] = static_cast<uint8_t>(word >> 8);
        head[8 + 2 * c] = static_cast<uint8_t>(word);
    }
    // The checksum covers bytes 0 to 14, so it has to come after all of them are set.
    head[15] = xorOf(head.data(), 15);
    return head;
}

uint32_t EmulatedUnit::open()
{
    std::lock_guard guard(lock_);
    if (open_) {
        return FtDeviceNotOpened;
    }
    open_ = true;
    // A new connection drops a half-received command and the granted access. Waiting output and a
    // running stream stay, so the host may first read what an earlier run left.
    input_.clear();
    expectConfigBlock_ = false;
    accessGranted_ = false;
    return FtOk;
}

void EmulatedUnit::close()
{
    std::lock_guard guard(lock_);
    open_ = false;
    // A read waiting in another thread wakes and returns because the unit is no longer open.
    changed_.notify_all();
}

// Takes all bytes at once and keeps an incomplete rest in input_, so a command may arrive in
// pieces or several in one write.
uint32_t EmulatedUnit::hostWrite(const uint8_t* bytes, uint32_t length, uint32_t& count)
{
    std::lock_guard guard(lock_);
    count = length;
    input_.insert(input_.end(), bytes, bytes + length);
    for (;;) {
        // Tested before the command parsing, because the bytes of a configuration block are data
        // and may look like a packet.
        if (expectConfigBlock_) {
            if (input_.size() < ConfigBlockSize) {
                break;
            }
            configBlock_.assign(input_.begin(), input_.begin() + ConfigBlockSize);
            input_.erase(input_.begin(), input_.begin() + ConfigBlockSize);
            expectConfigBlock_ = false;
            continue;
        }
        if (input_.size() < CommandSize) {
            break;
        }
        const std::vector<uint8_t> packet(input_.begin(), input_.begin() + CommandSize);
        input_.erase(input_.begin(), input_.begin() + CommandSize);
        const uint8_t n = packet[2];
        // n is the checksum's index and must be checked against the packet size before packet[n]
        // is read. A packet that fails is dropped whole, without a record or an answer.
        if (packet[1] != 0xFF || n >= CommandSize || xorOf(packet.data(), n) != packet[n]) {
            continue;
        }
        // Recorded before the silent check, so commands() also shows what a silent unit left
        // unanswered.
        commands_.push_back(packet);
        if (!faults_.silent) {
            handleCommand(packet.data());
        }
    }
    changed_.notify_all();
    return FtOk;
}

void EmulatedUnit::answer(Packet packet, bool badChecksum)
{
    // XOR with a value other than 0 always changes the sum, so the bad answer can never pass by
    // chance.
    packet[61] = xorOf(packet.data(), 61) ^ (badChecksum ? 0x5A : 0x00);
    output_.insert(output_.end(), packet.begin(), packet.end());
}

void EmulatedUnit::handleCommand(const uint8_t* packet)
{
    switch (packet[0]) {
    case CmdSetup: {
        if (streaming_) {
            return; // busy with the stream of an earlier run
        }
        channelMask_ = packet[4] & 0xF0;
        // A set-up that selects no channel falls back to channel 0, which keeps the block from
        // having no samples.
        if (channelMask_ == 0) {
            channelMask_ = 0x80;
        }
        sampleRate_ = setupRate(packet[3]);
        Packet reply = answerPacket(CmdSetup, CmdSetup);
        reply[3] = packet[3];
        reply[4] = suppliesOn_;
        reply[6] = inputMapByte_;
        for (int i = 0; i < 6; ++i) {
            // Each float goes out as its bit pattern, high byte first: 1.0 is sent as 3F 80 00 00.
            // The six factors fill bytes 13 to 36.
            const auto raw = std::bit_cast<uint32_t>(calibration_[i]);
            for (int b = 0; b < 4; ++b) {
                reply[13 + 4 * i + b] = static_cast<uint8_t>(raw >> (24 - 8 * b));
            }
        }
        // Changed only after the reply was filled, so byte 4 of the answer reports the supplies as
        // they were before this set-up.
        suppliesOn_ = packet[4] & 0x0F;
        const bool bad = faults_.badSetupAnswers > 0;
        if (bad) {
            // Counts down, so a host that repeats the set-up gets a good answer after the given
            // number of bad ones.
            --faults_.badSetupAnswers;
        }
        answer(reply, bad);
        break;
    }
    case CmdStatus:
        answer(answerPacket(CmdStatus, streaming_ ? CmdStatus : 0));
        break;
    // Start and stop queue no answer packet; the host sees the stream head or the tail bytes
    // instead.
    case CmdStart:
        startStream();
        break;
    case CmdStop:
    case CmdReset:
        stopStream();
        break;
    case CmdConfigAccess: {
        // Bytes 3 to 9, always seven characters, so an access code of another length never
        // matches.
        const std::string code(packet + 3, packet + 10);
        accessGranted_ = code == accessCode_;
        answer(answerPacket(CmdConfigAccess, accessGranted_ ? CmdConfigAccess : 0));
        break;
    }
    case CmdReadConfig:
        // Without access nothing is sent, not even a refusal.
        if (accessGranted_) {
            output_.insert(output_.end(), configBlock_.begin(), configBlock_.end());
        }
        break;
    case CmdWriteConfig:
        expectConfigBlock_ = true;
        break;
    case CmdSetOutput:
        // Mode 0 ends the output; any other starts it or changes it, answered at once.
        outputMode_ = packet[4] != 0;
        if (outputMode_) {
            answer(statusReply());
            nextStatus_ = std::chrono::steady_clock::now() + statusPeriod_;
        }
        break;
    default:
        break;
    }
}

EmulatedUnit::Packet EmulatedUnit::statusReply() const
{
    Packet reply = answerPacket(CmdSetOutput, CmdSetOutput);
    // High byte first: 0x1234 at 18 puts 0x12 in byte 18 and 0x34 in byte 19.
    const auto putWord = [&](size_t at, uint16_t word) {
        reply[at] = static_cast<uint8_t>(word >> 8);
        reply[at + 1] = static_cast<uint8_t>(word);
    };
    putWord(18, statusWords_[0]);
    putWord(26, statusWords_[1]);
    putWord(28, statusWords_[2]);
    for (int b = 0; b < 4; ++b) {
        reply[30 + b] = static_cast<uint8_t>(periodCount_ >> (24 - 8 * b));
    }
    return reply;
}

void EmulatedUnit::startStream()
{
    streaming_ = true;
    blockIndex_ = 0;
    streamBytes_ = 0;
    streamStart_ = std::chrono::steady_clock::now();
    // A block spans FramesPerBlock * 8 sample periods. One channel at 65536 Hz gives 8192 frames
    // of 25 bytes, 204800 bytes per second plus the block heads. The channels and rate must be set
    // before this point.
    bytesPerSecond_ = static_cast<double>(blockBytes()) * sampleRate_ * paceFactor_ / (FramesPerBlock * 8.0);
    // The stream head: a valid head whose counter comes just before the first block's.
    const auto head = blockHead(0xFF, 0, {});
    block_.assign(head.begin(), head.end());
    blockPosition_ = 0;
}

void EmulatedUnit::stopStream()
{
    streaming_ = false;
    outputMode_ = false;
    // Replaces unsent answers with leftover bytes that the host has to read away before the next
    // answer. streamBytes_ is kept, so the total can still be asked for after the stop.
    output_.assign(TailAfterStop, 0xA5);
    block_.clear();
    blockPosition_ = 0;
}

void EmulatedUnit::nextBlock()
{
    const double cpu0 = threadCpuSeconds();
    const std::vector<int> channels = slotChannels();
    block_.assign(blockBytes(), 0);
    size_t at = 0;
    // Sample numbers run on across blocks, so signal and tacho have no break at a block border.
    uint64_t sample = blockIndex_ * FramesPerBlock * 8;
    for (size_t frame = 0; frame < FramesPerBlock; ++frame) {
        uint8_t tacho = 0;
        for (int sub = 0; sub < 8; ++sub, ++sample) {
            for (int channel : channels) {
                // Unsigned, so the shifts take the two's complement bytes as they are, low byte
                // first: -2 becomes FE FF FF.
                const auto raw = static_cast<uint32_t>(sampleAt(channel, sample));
                block_[at++] = static_cast<uint8_t>(raw);
                block_[at++] = static_cast<uint8_t>(raw >> 8);
                block_[at++] = static_cast<uint8_t>(raw >> 16);
            }
            if (tachoAt(sample)) {
                // Bit 0 belongs to the earliest of the frame's eight samples.
                tacho |= static_cast<uint8_t>(1 << sub);
            }
        }
        block_[at++] = tacho;
    }
    // All counters from the chosen block on are one ahead, which makes a single gap: with 3 the
    // host sees 0, 1, 2, 4, 5.
    const bool skipped = faults_.skipCounterAtBlock >= 0 && blockIndex_ >= uint64_t(faults_.skipCounterAtBlock);
    const auto counter = static_cast<uint8_t>(blockIndex_ + (skipped ? 1 : 0));
    auto head = blockHead(counter, sensorBits_, dcWords_);
    if (faults_.badChecksumAtBlock >= 0 && blockIndex_ == uint64_t(faults_.badChecksumAtBlock)) {
        head[15] ^= 0xFF;
    }
    // The head closes its block, after the last frame.
    std::copy(head.begin(), head.end(), block_.begin() + static_cast<std::ptrdiff_t>(at));
    blockPosition_ = 0;
    ++blockIndex_;
    emulationCpuSeconds_ += threadCpuSeconds() - cpu0;
}

// A time-out is no error: the result is FtOk with count below length. Each turn of the loop sends
// what is available and then either returns or waits for a reason to look again.
uint32_t EmulatedUnit::hostRead(uint8_t* buffer, uint32_t length, uint32_t& count, uint32_t timeoutMs)
{
    std::unique_lock guard(lock_);
    count = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (outputMode_ && !faults_.silent && std::chrono::steady_clock::now() >= nextStatus_) {
            answer(statusReply());
            nextStatus_ = std::chrono::steady_clock::now() + statusPeriod_;
        }
        while (count < length && !output_.empty()) {
            buffer[count++] = output_.front();
            output_.pop_front();
        }
        // held is where the stream stops for a fault or a pause, whatever the time; limit also
        // takes in what has been sampled by now.
        const uint64_t held = std::min(faults_.silentAfterStreamBytes, pauseAfter_);
        const uint64_t limit = std::min(held, bytesSampledBy(std::chrono::steady_clock::now()));
        while (count < length && streaming_ && !faults_.silent && streamBytes_ < limit) {
            if (blockPosition_ == block_.size()) {
                // Asked only between blocks, so a block that was begun is always delivered to its
                // end.
                if (hold_ && hold_(blockBytes())) {
                    break;
                }
                nextBlock();
            }
            const uint64_t allowed = limit - streamBytes_;
            // The smallest of three bounds: with 100 bytes of buffer free, 40 left in the block
            // and 25 allowed, 25 are copied.
            const size_t take = static_cast<size_t>(
                std::min<uint64_t>({ uint64_t(length - count), uint64_t(block_.size() - blockPosition_), allowed }));
            std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(blockPosition_), take, buffer + count);
            blockPosition_ += take;
            count += static_cast<uint32_t>(take);
            streamBytes_ += take;
        }
        // A unit that sends nothing more lets the read time-out run out at once; one that has
        // fallen silent mid-stream keeps the host waiting for the whole time-out, as a real one.
        const bool stalled = (streaming_ || outputMode_) && !faults_.silent;
        if (count == length || !open_ || !stalled) {
            return FtOk;
        }
        if (streaming_ && blockPosition_ == block_.size() && hold_ && hold_(blockBytes())) {
            // A host that no longer takes blocks (a stopped run) gets its time-out.
            if (std::chrono::steady_clock::now() >= deadline) {
                return FtOk;
            }
            const double cpu0 = threadCpuSeconds();
            // Nothing signals changed_ when the callback's answer changes, so it is asked again
            // about every millisecond.
            changed_.wait_for(guard, std::chrono::milliseconds(1));
            emulationCpuSeconds_ += threadCpuSeconds() - cpu0;
            continue;
        }
        if (streamBytes_ >= pauseAfter_ && streamBytes_ < faults_.silentAfterStreamBytes) {
            if (pauseEnded_) {
                return FtOk;
            }
            // No deadline here: the read stays in the pause beyond its time-out until endPause(),
            // a stop or a close wakes it.
            changed_.wait(guard);
            continue;
        }
        // The bytes still to be sampled, or the time-out when no more come.
        auto wake = streaming_ && streamBytes_ < held ? std::min(deadline, timeSampled(streamBytes_ + (length - count)))
                                                      : deadline;
        if (outputMode_) {
            // A status reply that falls due during the wait has to be queued at the top of the
            // loop.
            wake = std::min(wake, nextStatus_);
        }
        // Only running out at the deadline ends the read; an earlier wake-up goes round again to
        // see what has become available.
        if (changed_.wait_until(guard, wake) == std::cv_status::timeout && wake == deadline) {
            return FtOk;
        }
    }
}

// One open bridge of an emulated unit; closing it leaves the unit as it is.
class EmulatedDevice : public FtdiDevice {
public:
    explicit EmulatedDevice(std::shared_ptr<EmulatedUnit> unit)
        : unit_(std::move(unit))
    {
    }
    ~EmulatedDevice() override { close(); }

    uint32_t close() override
    {
        if (unit_ != nullptr) {
            unit_->close();
            // Dropping the pointer makes a second close, such as the destructor's, do nothing;
            // otherwise it could close the unit under a device opened since.
            unit_.reset();
        }
        return FtOk;
    }
    uint32_t read(void* buffer, uint32_t length, uint32_t& count) override
    {
        // Set first, so a closed device also reports zero bytes.
        count = 0;
        return unit_ ? unit_->hostRead(static_cast<uint8_t*>(buffer), length, count, readTimeoutMs_) : FtInvalidHandle;
    }
    uint32_t write(const void* buffer, uint32_t length, uint32_t& count) override
    {
        count = 0;
        return unit_ ? unit_->hostWrite(static_cast<const uint8_t*>(buffer), length, count) : FtInvalidHandle;
    }
    uint32_t setTimeouts(uint32_t readMs, uint32_t) override
    {
        readTimeoutMs_ = readMs;
        return FtOk;
    }
    // The bridge settings from here on are accepted without effect; only the read time-out changes
    // the emulation.
    uint32_t setUsbParameters(uint32_t, uint32_t) override { return FtOk; }
    uint32_t setLatencyTimer(uint8_t) override { return FtOk; }
    uint32_t setBaudRate(uint32_t) override { return FtOk; }
    uint32_t setDataCharacteristics(uint8_t, uint8_t, uint8_t) override { return FtOk; }
    uint32_t purge(uint32_t) override { return FtOk; }

private:
    std::shared_ptr<EmulatedUnit> unit_;
    uint32_t readTimeoutMs_ = 1000;
};

std::shared_ptr<EmulatedUnit> EmulatedUnitDriver::add(const std::string& serialNumber)
{
    units_.push_back(std::make_shared<EmulatedUnit>(serialNumber));
    // Shared with the caller, so a test can steer the unit while the host uses it.
    return units_.back();
}

uint32_t EmulatedUnitDriver::listDevices(std::vector<FtdiDeviceInfo>& devices)
{
    devices.clear();
    if (!loaded_) {
        return FtDeviceNotFound;
    }
    for (const auto& unit : units_) {
        devices.push_back({ unit->serialNumber(), "Orv measuring unit" });
    }
    return FtOk;
}

uint32_t EmulatedUnitDriver::open(const std::string& key, OpenBy by, std::unique_ptr<FtdiDevice>& device)
{
    device.reset();
    if (!loaded_ || by != OpenBy::SerialNumber) {
        return FtDeviceNotFound;
    }
    for (const auto& unit : units_) {
        if (unit->serialNumber() == key) {
            // A unit that is already open refuses, and its status is passed on with device left
            // null.
            const uint32_t status = unit->open();
            if (status == FtOk) {
                device = std::make_unique<EmulatedDevice>(unit);
            }
            return status;
        }
    }
    return FtDeviceNotFound;
}

} // namespace testing_support
