/*
 * Runs a measurement in a loop thread while other threads pass settings in and take results out.
 * setConfig and getResult touch only the exchange, under its lock; the loop copies new settings
 * from there into active_ and works on that copy. onLoopRound applies the board settings to a
 * unit, onSetup has the processor prepared, and onBlock feeds it and publishes its results. Stamps
 * tell both sides whether they already hold the current record. Failures go through fail(), which
 * keeps the first one under a separate lock.
 */
#include "device/calibration/KpEngine.h"

#include "core/instrument/InstrumentState.h"
#include "core/log/Log.h"
#include "core/paths/PathTable.h"
#include "device/calibration/SensitivityLookup.h"
#include "platform/FsPath.h"

KpEngine::KpEngine(const RunInputs& inputs)
{
    init(inputs);
}

KpEngine::KpEngine(const RunInputs& inputs, FtdiDriver& driver, const UsbUnitTable& units)
    : OrvDevice(driver, units)
{
    init(inputs);
}

KpEngine::~KpEngine()
{
    // The loop calls this object's hooks: it ends before the members go.
    StopMeasLoop();
}

void KpEngine::init(const RunInputs& inputs)
{
    setRunInputs(inputs);
    dataFolder_ = platform::fsPath(k6200::PathTable::current().dataFolder);
    icpCheck_ = true;
    sensorSupplySwitch_ = true;
}

// Takes no lock, and prepareProcessor reads the folder on the loop's thread: set it before
// start().
void KpEngine::setDataFolder(std::filesystem::path folder)
{
    dataFolder_ = std::move(folder);
}

void KpEngine::setConfig(const CalibProcedureConfig& config)
{
    std::lock_guard guard(exchange_.lock);
    // Equal stamps mean equal settings: a changed config whose stamp stayed the same is not taken
    // over.
    if (config.stamp != exchange_.config.stamp) {
        exchange_.config = config;
    }
    // Holds back publishing in onBlock until the loop has called takeSettings, so a result of the
    // old settings cannot replace the fresh one.
    exchange_.changed = true;
    exchange_.result = KpResult();
    exchange_.result.stamp = nextStamp();
}

void KpEngine::getResult(CalibProcedureConfig& config, KpResult& result, bool& settingsChanged, bool& resultChanged)
{
    std::lock_guard guard(exchange_.lock);
    settingsChanged = config.stamp != exchange_.config.stamp;
    if (settingsChanged) {
        config = exchange_.config;
    }
    resultChanged = result.stamp != exchange_.result.stamp;
    if (resultChanged) {
        result = exchange_.result;
    }
}

bool KpEngine::start()
{
    // The old loop must be gone before the error is cleared, or it could still report a failure
    // into the new run.
    StopMeasLoop();
    {
        std::lock_guard guard(errorLock_);
        ok_ = true;
        errorText_.clear();
    }
    return StartMeasLoop();
}

std::wstring KpEngine::errorText() const
{
    std::lock_guard guard(errorLock_);
    return errorText_;
}

bool KpEngine::ok() const
{
    std::lock_guard guard(errorLock_);
    return ok_;
}

void KpEngine::fail(const std::wstring& text)
{
    Log::instance().print(0, L"KpEngine error: %s", text);
    {
        std::lock_guard guard(errorLock_);
        if (ok_) {
            errorText_ = text;
            ok_ = false;
        }
    }
    terminate(false);
}

bool KpEngine::takeSettings()
{
    std::lock_guard guard(exchange_.lock);
    const bool changed = active_.stamp != exchange_.config.stamp;
    if (changed) {
        active_ = exchange_.config;
    }
    exchange_.changed = false;
    return changed;
}

void KpEngine::onLoopRound()
{
    takeSettings();
    k6200::InstrumentState& state = *runInputs().instrument;
    const int32_t perUnit = state.acChannelsPerUnit();
    // A perUnit of zero is caught before the division below. Channels count through all units:
    // with 4 inputs per unit, channel 6 is input 2 of unit 1.
    if (perUnit <= 0 || active_.board.channel >= perUnit * state.unitCount()) {
        fail(L"error get modul");
        return;
    }
    k6200::MeasuringUnit* unit = state.unit(active_.board.channel / perUnit);
    channelInUnit_ = static_cast<uint8_t>(active_.board.channel % perUnit);
    if (!attachUnit(unit)) {
        fail(L"error init device");
        return;
    }
    triggerSettings_.tachoBits = false;
    triggerSettings_.tachoPulses = false;
    triggerSettings_.clockTick = false;
    triggerSettings_.levelTrigger = false;

    signalSettings_ = SignalSettings();
    signalSettings_.setSampleRate(source()->isSimulated() ? source()->defaultSampleRate() : active_.board.fsc);
    signalSettings_.setCodecHighPassOff(active_.board.turnOffHipass);
    for (int k = 0; k < 4; ++k) {
        signalSettings_.setAcChannel(k, source()->hasAcChannel(k) && k == channelInUnit_);
        signalSettings_.setDcChannel(k, false);
    }
    signalSettings_.setSpeedChannel(true);

    // Only the measured input can have its icp flag on; the flag of the unit's other sensors is
    // cleared. acSensor gives read-only access, so each sensor is copied, changed and set again.
    for (uint32_t k = 0; k < k6200::MeasuringUnit::channelSlots; ++k) {
        if (const k6200::SensorAC* sensor = unit->acSensor(k)) {
            k6200::SensorAC changed = *sensor;
            changed.icp = k == channelInUnit_ && active_.board.icp ? 1 : 0;
            unit->setAcSensor(k, changed);
        }
    }
    setUpBoard_ = active_.board;
    if (!source()->setSignalSettings(signalSettings_)) {
        fail(L"error signal settings");
    }
}

void KpEngine::onSetup()
{
    settlingBlocks_ = 0;
    icpWarmUpSeconds_ = 10;
    prepareProcessor();
}

void KpEngine::prepareProcessor()
{
    const SensitivityLookup lookup(active_.sensor, active_.output.unit, 0.0, 0.0, dataFolder_);
    if (!lookup.errorText.empty()) {
        fail(lookup.errorText);
    }
    if (active_.proc.measLen > maximumLength) {
        fail(L"error measuring length");
    }
    if (active_.proc.settlingLen > maximumLength) {
        fail(L"error settling length");
    }
    const k6200::RecordFormat& format = source()->format();
    CalibProcedureConfig::Proc proc = active_.proc;
    // A refused length leaves the processor small; the loop is ending anyway.
    proc.measLen = std::min<uint32_t>(proc.measLen, maximumLength);
    proc.settlingLen = std::min<int32_t>(proc.settlingLen, maximumLength);
    processor_.init(proc, active_.filters, format.getSampleRate(), lookup.factor, lookup.order,
        format.trailingFloats[0], format.trailingFloats[1]);
}

void KpEngine::onBlock()
{
    if (takeSettings()) {
        // Filters, lengths and units can change within a pass; only a changed board needs a new
        // one. The block at hand is dropped either way.
        if (active_.board == setUpBoard_) {
            prepareProcessor();
        } else {
            // The unit must be set up again: this pass ends and the next applies the board.
            requestNewPass();
        }
        return;
    }
    const DecodedBlock& block = decoded();
    // Runs outside the exchange's lock, so setConfig and getResult do not wait for the filtering.
    processor_.processBlock(block.samples[channelInUnit_], block.N);
    std::lock_guard guard(exchange_.lock);
    // Settings may have arrived during processBlock; the changed flag then keeps the old result
    // out. The stamp test avoids copying a result that is already there.
    if (!exchange_.changed && exchange_.result.stamp != processor_.result().stamp) {
        exchange_.result = processor_.result();
    }
}
