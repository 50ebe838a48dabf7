/*
 * Keeps three peak values of one AC input that the loop writes and the page reads, all guarded by
 * valueLock_. The prepare step picks unit and input and zeroes the values, start runs the loop,
 * and each block then updates the current peak and both maxima. After stop, blocks still under way
 * can only write zeros to the current value and the maximum since the last read.
 */
#include "device/engine/MeasEngineValue.h"

#include <algorithm>

#include "core/instrument/InstrumentState.h"
#include "signal/detect/VectorStatistics.h"
#include "text/format/UnitText.h"

MeasEngineValue::MeasEngineValue() = default;

MeasEngineValue::MeasEngineValue(FtdiDriver& driver, const UsbUnitTable& units)
    : OrvDevice(driver, units)
{
}

MeasEngineValue::~MeasEngineValue()
{
    // The loop calls this class's overrides and the notice refers to this object, so both end
    // before the members go.
    StopMeasLoop();
    notice_.join();
}

bool MeasEngineValue::prepare(const RunInputs& inputs, uint8_t globalChannel, std::vector<std::wstring>& errors)
{
    channel_ = globalChannel & 3;
    icpCheck_ = true;
    sensorSupplySwitch_ = true;
    setRunInputs(inputs);
    k6200::InstrumentState& instrument = *inputs.instrument;
    const int32_t perUnit = instrument.acChannelsPerUnit();
    // The test for perUnit > 0 comes first because it guards the division. A channel past the last
    // unit gives a null unit.
    k6200::MeasuringUnit* unit
        = perUnit > 0 && globalChannel < perUnit * instrument.unitCount() ? instrument.unit(globalChannel / perUnit) : nullptr;
    {
        std::lock_guard guard(valueLock_);
        current_.reset();
        // Until the source is set up the values read zero in the unit of the input's sensor.
        if (const k6200::SensorAC* sensor = unit != nullptr ? unit->acSensor(channel_) : nullptr) {
            showIn(*sensor);
        } else {
            maxSinceRead_ = current_;
            maxSinceStart_ = current_;
        }
    }
    if (!attachUnit(unit)) {
        errors.push_back(L"device init error");
        return false;
    }
    // Only the measured input is switched on. A simulated source keeps its own default rate; a
    // real unit samples at 65536.
    std::array<bool, 4> acInputs {};
    acInputs[channel_] = true;
    return setupAcSignal(source()->isSimulated() ? source()->defaultSampleRate() : 65536, acInputs, errors);
}

bool MeasEngineValue::start(platform::MessageTarget* target, uint32_t message)
{
    {
        // Cleared before the loop starts, or its first blocks would be zeroed as if stopped.
        std::lock_guard guard(valueLock_);
        stopped_ = false;
    }
    // Outside the lock: starting joins a previous loop, whose blocks take the lock.
    if (!StartMeasLoop()) {
        return false;
    }
    notice_.start(*this, target, message, std::chrono::milliseconds(1000));
    return true;
}

void MeasEngineValue::stop()
{
    // Flag and zeros are set under one lock, so a block in progress finishes first and a later one
    // sees stopped_. The maximum since the start is left alone and stays readable.
    std::lock_guard guard(valueLock_);
    stopped_ = true;
    terminate(false);
    current_.value = 0.0;
    maxSinceRead_.value = 0.0;
}

void MeasEngineValue::readCurrent(DisplayValue& out) const
{
    std::lock_guard guard(valueLock_);
    out = current_;
}

void MeasEngineValue::readMax(DisplayValue& out)
{
    std::lock_guard guard(valueLock_);
    out = maxSinceRead_;
    // After peaks of 5 and then 2, this read returns 5 and the next maximum starts from 2.
    maxSinceRead_.value = current_.value;
}

DisplayValue MeasEngineValue::maxSinceStart() const
{
    std::lock_guard guard(valueLock_);
    return maxSinceStart_;
}

void MeasEngineValue::onSetup()
{
    std::lock_guard guard(valueLock_);
    settlingBlocks_ = 0;
    icpWarmUpSeconds_ = 1;
    const k6200::RecordFormat& format = source()->format();
    // Pacing applies only to a simulated source at play speed 1; otherwise tick returns at once.
    pacer_.init(format.getBlockDuration(), source()->isSimulated() && runInputs().settings.recPlaySpeed == 1);
    showIn(format.acSensors[channel_]);
}

void MeasEngineValue::showIn(const k6200::SensorAC& sensor)
{
    // A sensitivity of 100 gives the factor 0.1. Both maxima then become copies of current_, so
    // all three share factor and unit.
    current_.factor = sensor.sensitivity / 1000.0;
    current_.unit.clear();
    writeUnitText(current_.unit, &sensor.unit);
    maxSinceRead_ = current_;
    maxSinceStart_ = current_;
}

void MeasEngineValue::onBlock()
{
    // Before the lock, since tick may sleep for a whole block duration and would keep the page's
    // reads waiting.
    pacer_.tick();
    std::lock_guard guard(valueLock_);
    if (stopped_) {
        maxSinceRead_.value = 0.0;
        current_.value = 0.0;
        return;
    }
    const DecodedBlock& block = decoded();
    const double peak = peakInRange(block.samples[channel_], 0, block.N - 1, block.N, 0.0);
    const k6200::ModuleStatus& unitStatus = *status();
    const bool sensorError = unitStatus.icpError(channel_);
    const bool overload = unitStatus.acOverload(channel_);
    current_.value = peak;
    current_.sensorError = sensorError;
    current_.overload = overload;
    maxSinceRead_.value = std::max(maxSinceRead_.value, peak);
    maxSinceRead_.sensorError = sensorError;
    maxSinceRead_.overload = overload;
    maxSinceStart_.value = std::max(maxSinceStart_.value, peak);
    // These flags latch: one overloaded block marks the maximum until showIn replaces it, while
    // the other two values follow the latest block.
    maxSinceStart_.sensorError = maxSinceStart_.sensorError || sensorError;
    maxSinceStart_.overload = maxSinceStart_.overload || overload;
}
