/*
 * Runs a measuring loop that plays one input through the loudspeaker and keeps the latest and peak
 * levels of four inputs. prepare attaches the unit and sets up the signal, start launches the
 * loop, and each block then passes through onBlock. Changes of channel or speed are stored under
 * lock_ and flagged in settingsChanged_; the next block rebuilds the audio, because that needs
 * decoded data. In ultrasound mode a heterodyne stage sits between the block and the output. stop
 * silences the sound, and onLoopEnd releases the output.
 */
#include "device/audio/MeasEngineStethoscope.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "core/units/UnitConversion.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/UnitText.h"

namespace {

constexpr int32_t ultrasoundRate = 196608;
constexpr int32_t listeningRate = 65536;

} // namespace

MeasEngineStethoscope::MeasEngineStethoscope(bool ultrasound, AudioOutput::SinkFactory sinks)
    : ultrasound_(ultrasound)
    , sinks_(std::move(sinks))
{
}

MeasEngineStethoscope::MeasEngineStethoscope(
    bool ultrasound, FtdiDriver& driver, const UsbUnitTable& units, AudioOutput::SinkFactory sinks)
    : OrvDevice(driver, units)
    , ultrasound_(ultrasound)
    , sinks_(std::move(sinks))
{
}

MeasEngineStethoscope::~MeasEngineStethoscope()
{
    // The loop must end while this object is still whole, since its callbacks use members that are
    // destroyed before the base class.
    StopMeasLoop();
    notice_.join();
}

void MeasEngineStethoscope::releaseAudio()
{
    audio_.reset();
    // Clearing the request as well keeps a failed output from being rebuilt on every block; the
    // next change of channel or speed asks again.
    settingsChanged_ = false;
}

bool MeasEngineStethoscope::prepare(const RunInputs& inputs, std::vector<std::wstring>& errors, uint8_t channel)
{
    // The audio belongs to the loop while one runs: a running loop is ended first.
    StopMeasLoop();
    icpCheck_ = true;
    sensorSupplySwitch_ = true;
    {
        std::lock_guard guard(lock_);
        releaseAudio();
        playbackSpeed_ = 1.0;
        // Two bits select one of four inputs, so 5 means input 1.
        selectedChannel_ = channel & 3;
        settingsChanged_ = true;
        for (int i = 0; i < 4; ++i) {
            peakLevels_[i].reset();
            levels_[i].reset();
        }
        audioError_.clear();
    }
    setRunInputs(inputs);
    k6200::InstrumentState& instrument = *inputs.instrument;
    if (!attachUnit(instrument.unitCount() > 0 ? instrument.unit(0) : nullptr)) {
        errors.push_back(L"device init error");
        std::lock_guard guard(lock_);
        releaseAudio();
        return false;
    }
    {
        // Read before the source is set up, the levels already carry their sensors' units.
        std::lock_guard guard(lock_);
        showInSensors();
    }
    source()->loopPlayback = true;
    std::array<bool, 4> acInputs {};
    for (int c = 0; c < 4; ++c) {
        // Ultrasound switches on just the chosen input; otherwise each AC channel the source has
        // is measured, so the levels of the others are shown too.
        acInputs[c] = ultrasound_ ? c == (channel & 3) : source()->hasAcChannel(c);
    }
    const int32_t rate = ultrasound_ ? ultrasoundRate
        : source()->isSimulated()    ? source()->defaultSampleRate()
                                     : listeningRate;
    return setupAcSignal(rate, acInputs, errors);
}

bool MeasEngineStethoscope::start(platform::MessageTarget* target, uint32_t message)
{
    {
        std::lock_guard guard(lock_);
        // Cleared before the loop starts, or the first blocks would be taken as stopped and their
        // levels zeroed.
        stopped_ = false;
    }
    if (!StartMeasLoop()) {
        return false;
    }
    notice_.start(*this, target, message, std::chrono::milliseconds(0));
    return true;
}

void MeasEngineStethoscope::stop()
{
    std::lock_guard guard(lock_);
    if (audio_) {
        audio_->stopBuffer();
    }
    // A block still on its way sees this flag, skips the pacing and writes zero levels, so old
    // values do not come back after the zeroing below.
    stopped_ = true;
    terminate(false);
    for (int i = 0; i < 4; ++i) {
        levels_[i].value = 0.0;
        peakLevels_[i].value = 0.0;
    }
}

void MeasEngineStethoscope::selectChannel(uint8_t channel)
{
    std::lock_guard guard(lock_);
    // Choosing the current input again does not raise the flag, which spares a rebuild that would
    // interrupt the sound.
    if ((channel & 3) != selectedChannel_) {
        settingsChanged_ = true;
    }
    selectedChannel_ = channel & 3;
}

void MeasEngineStethoscope::setPlaybackSpeed(double speed)
{
    std::lock_guard guard(lock_);
    if (speed != playbackSpeed_) {
        settingsChanged_ = true;
        playbackSpeed_ = speed;
    }
}

int32_t MeasEngineStethoscope::bufferingProgress() const
{
    std::lock_guard guard(lock_);
    // Without an output, or with a simulated source, the answer is -1, the same value as for
    // playing.
    if (!audio_ || audio_->simulated()) {
        return -1;
    }
    return audio_->playState();
}

void MeasEngineStethoscope::readLevels(DisplayValue* out, int count)
{
    std::lock_guard guard(lock_);
    for (int i = 0; i < std::min(count, 4); ++i) {
        out[i] = peakLevels_[i];
        // The peak restarts from the latest level rather than from zero. After blocks of 3, 8 and
        // 2 this read returns 8, and the next one starts from 2.
        peakLevels_[i].value = levels_[i].value;
    }
}

UltrasoundReadout MeasEngineStethoscope::readUltrasound() const
{
    std::lock_guard guard(lock_);
    return readout_;
}

AudioError MeasEngineStethoscope::audioError() const
{
    std::lock_guard guard(lock_);
    return audioError_;
}

bool MeasEngineStethoscope::hasAudio() const
{
    std::lock_guard guard(lock_);
    return audio_ != nullptr;
}

void MeasEngineStethoscope::onSetup()
{
    std::lock_guard guard(lock_);
    // Has the first block build the audio, when decoded samples and their format are at hand.
    settingsChanged_ = true;
    settlingBlocks_ = 0;
    icpWarmUpSeconds_ = 1;
    showInSensors();
}

// The caller holds lock_. An input without a sensor keeps its previous unit and factor.
void MeasEngineStethoscope::showInSensors()
{
    for (uint32_t i = 0; i < 4; ++i) {
        const k6200::SensorAC* sensor = unit()->acSensor(i);
        if (sensor == nullptr) {
            continue;
        }
        // A sensitivity of 100 gives 0.1; buildAudio hands this factor to the output as its
        // gainFactor.
        levels_[i].factor = sensor->sensitivity / 1000.0;
        writeUnitText(levels_[i].unit, &sensor->unit);
        peakLevels_[i] = levels_[i];
    }
}

bool MeasEngineStethoscope::buildAudio()
{
    // The old output goes first: in ultrasound mode it points into the heterodyne's buffer, which
    // is replaced below.
    audio_.reset();
    const uint8_t channel = selectedChannel_;
    activeChannel_ = channel;
    const DecodedBlock& block = decoded();
    // When listening without ultrasound, a channel without samples is null here, and open then
    // refuses it as invalid data.
    const double* data = block.samples[channel];
    int32_t length = block.N;
    const double gainFactor = levels_[channel].factor;
    const k6200::RecordFormat& format = source()->format();
    const double frequencyFactor = format.trailingFloats[0];
    // A factor of 0 or below would divide the rate away.
    if (!(frequencyFactor > 0.0)) {
        audioError_.set(AudioError::unsupportedSpeed, 0);
        return false;
    }
    // A sample rate of 65536 with a factor of 2 gives a stream of 32768 per second.
    const double streamRate = format.getSampleRate() / frequencyFactor;
    int32_t audioRate = static_cast<int32_t>(streamRate);
    if (ultrasound_) {
        heterodyne_ = std::make_unique<UltrasoundHeterodyne>(data, length, streamRate);
        data = heterodyne_->output();
        length = heterodyne_->blockLength();
        audioRate = static_cast<int32_t>(heterodyne_->rate());
        const k6200::SensorAC* sensor = unit()->acSensor(channel);
        const k6200::Unit pascal(k6200::UnitPascal);
        readout_.unitScale = 0.001 * (sensor != nullptr ? unitConversionFactor(&sensor->unit, &pascal) : 1.0);
    }
    audio_ = std::make_unique<AudioOutput>(sinks_);
    if (!audio_->open(audioRate, playbackSpeed_, length, data, gainFactor, source()->isSimulated(), audioError_)) {
        audio_.reset();
        return false;
    }
    // Cleared only on success; after a failure onBlock calls releaseAudio, which clears it too.
    settingsChanged_ = false;
    return true;
}

void MeasEngineStethoscope::onBlock()
{
    // The audio is released only on this thread, so it can be paced outside the lock.
    bool paced = false;
    {
        std::lock_guard guard(lock_);
        paced = !stopped_ && audio_ != nullptr;
    }
    if (paced) {
        // This wait can last about half a second. With lock_ held, stop and readLevels would be
        // blocked for as long.
        audio_->waitForRoom();
    }
    std::lock_guard guard(lock_);
    // The order of locks is this object's, then the output's, then the shared gain's; taking them
    // the other way round could deadlock.
    if (settingsChanged_ && !buildAudio()) {
        releaseAudio();
        // Failing to build the output ends the loop, whereas a failure in playBlock below drops
        // the sound and leaves the levels running.
        terminate(false);
    }
    const DecodedBlock& block = decoded();
    const k6200::ModuleStatus* unitStatus = status();
    if (audio_) {
        if (ultrasound_ && heterodyne_) {
            // Must come before playBlock, which reads its samples from the heterodyne's output.
            heterodyne_->process(readout_);
            readout_.sensorError = unitStatus->icpError(activeChannel_);
            readout_.overload = unitStatus->acOverload(activeChannel_);
        }
        AudioError error;
        if (!audio_->playBlock(error)) {
            audioError_ = error;
            releaseAudio();
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (stopped_) {
            levels_[i].value = 0.0;
            peakLevels_[i].value = 0.0;
            continue;
        }
        // An input without samples shows a level of 0.
        const double level = block.samples[i] != nullptr ? peakInRange(block.samples[i], 0, block.N - 1, block.N, 0.0) : 0.0;
        levels_[i].value = level;
        // Holds the highest level since readLevels last fetched it, so a short peak between two
        // reads of the display is not lost.
        peakLevels_[i].value = std::max(peakLevels_[i].value, level);
        for (DisplayValue* value : { &levels_[i], &peakLevels_[i] }) {
            value->sensorError = unitStatus->icpError(i);
            value->overload = unitStatus->acOverload(i);
        }
    }
}

void MeasEngineStethoscope::onLoopEnd()
{
    std::lock_guard guard(lock_);
    releaseAudio();
}
