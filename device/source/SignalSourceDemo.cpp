/*
 * Synthesises channel 1 of the sample stream by adding sine tones whose frequency and amplitude
 * come sample by sample from parsed tone programs. connect() loads the programs, startGenerators()
 * resets the oscillator phases and the crossing detector, and readBlock() then builds one block
 * per call from both. The reader thread uses the same programs and phases, so they are replaced or
 * reset only after reading has been stopped.
 */
#include "device/source/SignalSourceDemo.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "core/files/PathText.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "platform/FsPath.h"
#include "platform/WideText.h"

namespace {

// Peak of a tone of amplitude 1.0: an RMS of 1000 sample units.
constexpr double PeakPerAmplitude = 1414.213562373095;
constexpr double TwoPi = 2.0 * std::numbers::pi;

// Parses into the slot; the slot keeps what it held when the file fails.
bool loadProgram(std::unique_ptr<ToneProgram>& slot, const std::filesystem::path& file, double rate, std::string& error)
{
    // A failed parse leaves its partial result in this separate object, which is dropped on
    // return.
    auto program = std::make_unique<ToneProgram>();
    if (!program->parse(file, rate, error)) {
        return false;
    }
    slot = std::move(program);
    return true;
}

} // namespace

DemoFiles DemoFiles::configured(std::wstring demoFile)
{
    const k6200::PathTable& paths = k6200::PathTable::current();
    return { platform::fsPath(paths.dataFolder), platform::fsPath(paths.demoFolderPath()), std::move(demoFile) };
}

SignalSourceDemo::SignalSourceDemo(DemoFiles files)
    : files_(std::move(files))
{
}

SignalSourceDemo::~SignalSourceDemo()
{
    stopReading();
}

bool SignalSourceDemo::connect()
{
    // Stops the reader first, because readBlock() uses the programs that are replaced below.
    disconnect();
    if (files_.demoFile.empty()) {
        Log::instance().print(0, L"demo file not entered");
        return false;
    }
    // The blocks come at the rate the set-up will choose, so the glides are timed at that rate.
    const double rate = generatedRate(static_cast<int32_t>(format_.getSampleRate()));
    std::string error;
    // A name from the settings file must not lead out of the demo folder.
    if (!k6200::isSafeNameInPath(files_.demoFile)) {
        Log::instance().print(0, L"demo file error");
        return false;
    }
    if (!loadProgram(programs_[0], files_.demoFolder / platform::fsPath(files_.demoFile), rate, error)) {
        if (error.empty()) {
            Log::instance().print(0, L"demo file error");
        } else {
            Log::instance().print(0, L"demo file error %s", platform::fromUtf8(error));
        }
        return false;
    }
    // Both results are ignored: these two tones are optional, and readBlock() skips an empty slot.
    loadProgram(programs_[1], files_.dataFolder / "demo1.txt", rate, error);
    loadProgram(programs_[2], files_.dataFolder / "demo2.txt", rate, error);
    return true;
}

void SignalSourceDemo::startGenerators()
{
    // A negative start value makes a first sample of 0 or above count as an upward crossing.
    lastSample_ = -1.0;
    phases_.fill(0.0);
}

bool SignalSourceDemo::readBlock(uint8_t* buffer, uint32_t length)
{
    // The loops below write a whole block without looking at length again, so another size is
    // refused before the first byte.
    if (!fitsOneBlock(length)) {
        return false;
    }
    uint8_t* at = buffer;
    for (uint32_t frame = 0; frame < format_.framesPerBlock; ++frame) {
        uint8_t tacho = 0;
        for (int sub = 0; sub < 8; ++sub) {
            double value = 0.0;
            for (size_t p = 0; p < programs_.size(); ++p) {
                if (programs_[p] == nullptr) {
                    continue;
                }
                // Each call moves the program on by one sample, so it must be made exactly once
                // per sub-sample, even while channel 1 is off.
                const auto [frequency, amplitude] = programs_[p]->next();
                value += std::sin(phases_[p]) * amplitude * PeakPerAmplitude;
                // Adding up the phase keeps the wave continuous when the frequency changes. At
                // 65536 samples per second a 1024 Hz tone moves on by 1/64 turn per sample.
                phases_[p] += frequency * TwoPi / rate_;
                if (phases_[p] > TwoPi) {
                    phases_[p] -= TwoPi;
                }
            }
            if (format_.isAcEnabled(0) != 0) {
                const double written = putSample(at, 0, value);
                // Compares the codes written to the block, not the computed values, so the pulse
                // agrees with the data. A crossing in the fourth sub-sample (sub = 3) sets bit 3,
                // which adds 8 to the tacho byte.
                if (lastSample_ < 0.0 && written >= 0.0) {
                    tacho |= static_cast<uint8_t>(1 << sub);
                }
                lastSample_ = written;
            }
            for (int channel = 1; channel < 4; ++channel) {
                putSample(at, channel, 0.0);
            }
        }
        *at++ = tacho;
    }
    // Here at points just behind the last frame, where the trailer belongs.
    trailer_.append(at);
    return true;
}
