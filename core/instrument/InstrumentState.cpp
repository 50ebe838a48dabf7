#include "core/instrument/InstrumentState.h"

#include "core/log/Log.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/records/RecordPlayer.h"
#include "core/settings/GlobalSettings.h"
#include "platform/WideText.h"

#include <unistd.h>

namespace k6200 {

namespace {

constexpr int32_t slots = MeasuringUnit::channelSlots;

} // namespace

InstrumentState& InstrumentState::instance()
{
    static InstrumentState state;
    return state;
}

void InstrumentState::createUnits(int32_t gridColumns, int32_t count)
{
    units_.clear();
    gridColumns_ = std::max(gridColumns, 1);
    for (int32_t i = 0; i < count; ++i) {
        MeasuringUnit& unit = *units_.emplace_back(std::make_unique<MeasuringUnit>());
        unit.unitNumber = static_cast<uint32_t>(i);
        unit.status.setUnitNumber(i);
        unit.gridColumn = static_cast<uint32_t>(i % gridColumns_);
        unit.gridRow = static_cast<uint32_t>(i / gridColumns_);
    }
    setChannelsPerUnit(slots, slots);
}

void InstrumentState::setChannelsPerUnit(int32_t ac, int32_t dc)
{
    const bool single = unitCount() == 1;
    acPerUnit_ = single && ac >= 1 && ac < slots ? ac : slots;
    dcPerUnit_ = single && dc >= 1 && dc < slots ? dc : slots;
    writeChannelLimits();
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.acChannelsInUse = static_cast<uint32_t>(ac);
        unit.dcChannelsInUse = static_cast<uint32_t>(dc);
        for (int32_t c = std::max(ac, 0); c < slots; ++c) {
            unit.setup.acSensors[static_cast<size_t>(c)].icp = 0;
        }
    }
}

void InstrumentState::writeChannelLimits() const
{
    MeasLimits& limits = measLimits();
    limits.acChannels = static_cast<uint8_t>(acChannelCount());
    limits.dcChannels = static_cast<uint8_t>(dcChannelCount());
    limits.unitCount = static_cast<uint8_t>(unitCount());
}

MeasuringUnit* InstrumentState::unit(int32_t index)
{
    return index >= 0 && index < unitCount() ? units_[static_cast<size_t>(index)].get() : nullptr;
}

const MeasuringUnit* InstrumentState::unit(int32_t index) const
{
    return const_cast<InstrumentState*>(this)->unit(index);
}

MeasurementSet* InstrumentState::unitSetup(int32_t index)
{
    MeasuringUnit* found = unit(index);
    if (found == nullptr) {
        found = unit(0);
    }
    return found != nullptr ? &found->setup : nullptr;
}

TriggerSettings* InstrumentState::triggerSettings(int32_t index)
{
    MeasurementSet* setup = unitSetup(index);
    return setup != nullptr ? &setup->trigger : nullptr;
}

void InstrumentState::setUnitSetup(int32_t index, const MeasurementSet& setup)
{
    if (MeasuringUnit* found = unit(index)) {
        found->setup = setup;
    }
}

int32_t InstrumentState::channelCountFor(const MeasParams& measurement) const
{
    if (measurement.isSpeed()) {
        return unitCount();
    }
    if (measurement.isDcType()) {
        return dcChannelCount();
    }
    if (isVibrationType(measurement.dataType())) {
        return acChannelCount();
    }
    return 8;
}

// Reading a channel of the next unit, or of unit 0, in place of one that does not exist would
// measure with the wrong sensor without anyone noticing; such a channel is refused and logged.
std::optional<InstrumentState::Place> InstrumentState::locate(
    int32_t channel, int32_t perUnit, const wchar_t* kind) const
{
    if (channel < 0 || perUnit <= 0 || channel / perUnit >= unitCount()) {
        Log::instance().print(0, L"%s channel %d is outside the measuring units", kind, channel);
        return std::nullopt;
    }
    MeasuringUnit* owner = units_[static_cast<size_t>(channel / perUnit)].get();
    return Place { owner, static_cast<uint32_t>(channel % perUnit) };
}

const SensorAC* InstrumentState::acSensor(int32_t channel) const
{
    auto place = locateAc(channel);
    return place ? place->unit->acSensor(place->channel) : nullptr;
}

bool InstrumentState::setAcSensor(int32_t channel, const SensorAC& sensor)
{
    auto place = locateAc(channel);
    return place && place->unit->setAcSensor(place->channel, sensor);
}

void InstrumentState::setAllAcSensors(const SensorAC& sensor)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        for (uint32_t c = 0; c < MeasuringUnit::channelSlots; ++c) {
            unit.setAcSensor(c, sensor);
        }
    }
}

const SensorDC* InstrumentState::dcSensor(int32_t channel) const
{
    auto place = locateDc(channel);
    return place ? place->unit->dcSensor(place->channel) : nullptr;
}

bool InstrumentState::setDcSensor(int32_t channel, const SensorDC& sensor)
{
    auto place = locateDc(channel);
    return place && place->unit->setDcSensor(place->channel, sensor);
}

const SensorTacho* InstrumentState::speedSensor(int32_t unitIndex) const
{
    const MeasuringUnit* found = unit(unitIndex);
    return found != nullptr ? found->speedSensor() : nullptr;
}

bool InstrumentState::setSpeedSensor(int32_t unitIndex, const SensorTacho& sensor)
{
    MeasuringUnit* found = unit(unitIndex);
    return found != nullptr && found->setSpeedSensor(sensor);
}

const SensorAC* InstrumentState::configuredAcSensor(int32_t channel) const
{
    auto place = locateAc(channel);
    return place ? &place->unit->setup.acSensors[place->channel] : nullptr;
}

bool InstrumentState::setConfiguredAcSensor(int32_t channel, const SensorAC& sensor)
{
    auto place = locateAc(channel);
    if (place) {
        place->unit->setup.acSensors[place->channel] = sensor;
    }
    return place.has_value();
}

const SensorDC* InstrumentState::configuredDcSensor(int32_t channel) const
{
    auto place = locateDc(channel);
    return place ? &place->unit->setup.dcSensors[place->channel] : nullptr;
}

bool InstrumentState::setConfiguredDcSensor(int32_t channel, const SensorDC& sensor)
{
    auto place = locateDc(channel);
    if (place) {
        place->unit->setup.dcSensors[place->channel] = sensor;
    }
    return place.has_value();
}

const SensorTacho* InstrumentState::configuredSpeedSensor(int32_t unitIndex) const
{
    const MeasuringUnit* found = unit(unitIndex);
    return found != nullptr ? &found->setup.tachoSensor : nullptr;
}

bool InstrumentState::setConfiguredSpeedSensor(int32_t unitIndex, const SensorTacho& sensor)
{
    MeasuringUnit* found = unit(unitIndex);
    if (found != nullptr) {
        found->setup.tachoSensor = sensor;
    }
    return found != nullptr;
}

const IsoMachineClass* InstrumentState::machineClass(int32_t channel) const
{
    auto place = locateAc(channel);
    return place ? &place->unit->setup.isoClasses[place->channel] : nullptr;
}

bool InstrumentState::setMachineClass(int32_t channel, const IsoMachineClass& machineClass)
{
    auto place = locateAc(channel);
    if (place) {
        place->unit->setup.isoClasses[place->channel] = machineClass;
    }
    return place.has_value();
}

const BearingSetting* InstrumentState::bearing(int32_t channel) const
{
    auto place = locateAc(channel);
    return place ? &place->unit->setup.bearings[place->channel] : nullptr;
}

bool InstrumentState::setBearing(int32_t channel, const BearingSetting& bearing)
{
    auto place = locateAc(channel);
    if (place) {
        place->unit->setup.bearings[place->channel] = bearing;
    }
    return place.has_value();
}

const SensorAC* InstrumentState::firstAcSensor() const
{
    for (const auto& owned : units_) {
        const MeasuringUnit& unit = *owned;
        for (int32_t c = 0; c < acPerUnit_; ++c) {
            if (const SensorAC* sensor = unit.acSensor(static_cast<uint32_t>(c))) {
                return sensor;
            }
        }
    }
    return nullptr;
}

const SensorDC* InstrumentState::firstDcSensor() const
{
    for (const auto& owned : units_) {
        const MeasuringUnit& unit = *owned;
        for (int32_t c = 0; c < dcPerUnit_; ++c) {
            if (const SensorDC* sensor = unit.dcSensor(static_cast<uint32_t>(c))) {
                return sensor;
            }
        }
    }
    return nullptr;
}

const SensorTacho* InstrumentState::firstSpeedSensor() const
{
    for (const auto& owned : units_) {
        const MeasuringUnit& unit = *owned;
        if (const SensorTacho* sensor = unit.speedSensor()) {
            return sensor;
        }
    }
    return nullptr;
}

bool InstrumentState::anyIcpOn() const
{
    for (const auto& owned : units_) {
        const MeasuringUnit& unit = *owned;
        for (int32_t c = 0; c < acPerUnit_; ++c) {
            const SensorAC* sensor = unit.acSensor(static_cast<uint32_t>(c));
            if (sensor != nullptr && sensor->icp != 0) {
                return true;
            }
        }
    }
    return false;
}

void InstrumentState::clearSensorTexts()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        for (SensorAC& sensor : unit.setup.acSensors) {
            sensor.name = SensorName();
            sensor.trailingWord = 0;
        }
        for (SensorDC& sensor : unit.setup.dcSensors) {
            sensor.name = SensorName();
            sensor.trailingWord = 0;
        }
        unit.acMarked.fill(0);
        unit.dcMarked.fill(0);
    }
}

void InstrumentState::rememberIcpFlags()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.rememberIcpFlags();
    }
}

void InstrumentState::forgetIcpFlags()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.rememberedIcp.reset();
    }
}

bool InstrumentState::anyUnitOfKind(uint32_t kind) const
{
    return std::any_of(units_.begin(), units_.end(), [kind](const auto& unit) { return unit->kind == kind; });
}

uint32_t InstrumentState::firstUnitKind() const
{
    return units_.empty() ? UnitKindHardware : units_.front()->kind;
}

void InstrumentState::useKind(uint32_t kind)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.releaseRecordPlayer();
        unit.kind = kind;
    }
}

void InstrumentState::useHardwareUnits()
{
    GlobalSettings::live().demoFile.clear();
    useKind(UnitKindHardware);
}

void InstrumentState::useDemoUnits()
{
    useKind(UnitKindDemo);
}

void InstrumentState::useSoundCardUnits()
{
    GlobalSettings::live().demoFile.clear();
    useKind(UnitKindSoundCard);
}

void InstrumentState::useComputedUnits()
{
    useKind(UnitKindComputed);
}

std::wstring InstrumentState::computerName()
{
    constexpr size_t longest = 16;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    std::wstring wide = platform::fromUtf8(name);
    if (wide.size() > longest) {
        wide.resize(longest);
    }
    return wide;
}

void InstrumentState::prepareTriggers()
{
    constexpr uint32_t thresholdTrigger = 3;
    const bool several = unitCount() > 1;
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.triggerState = 0;
        if (several && unit.setup.trigger.triggerSource == thresholdTrigger) {
            unit.setup.trigger.triggerSource = 0;
        }
        unit.workingTrigger = unit.setup.trigger;
    }
}

void InstrumentState::setTriggerStates(int32_t value)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.triggerState = value;
    }
}

void InstrumentState::triggerStatesFromMode()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.triggerState = unit.setup.trigger.triggerMode != 0 ? 1 : 0;
    }
}

void InstrumentState::triggerStatesFromRunup()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        switch (unit.setup.trigger.runupMode) {
        case 1:
            unit.triggerState = 5;
            break;
        case 2:
            unit.triggerState = 4;
            break;
        case 3:
            unit.triggerState = 3;
            break;
        case 4:
            unit.triggerState = 7;
            break;
        default:
            unit.triggerState = 2;
            break;
        }
    }
}

void InstrumentState::setWorkingTrig(uint32_t value)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.workingTrigger.triggerSource = value;
    }
}

void InstrumentState::setWorkingPretrig(uint32_t value)
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.workingTrigger.pretrigger = value;
    }
}

void InstrumentState::setThresholdTrigger(float level, int32_t channel)
{
    auto place = locateAc(channel);
    if (place) {
        TriggerSettings& working = place->unit->workingTrigger;
        working.thresholdLevel = level;
        working.triggerSource = 3;
        working.thresholdChannel = static_cast<uint8_t>(channel % slots);
    }
}

void InstrumentState::resetUnitStatus()
{
    for (const auto& owned : units_) {
        MeasuringUnit& unit = *owned;
        unit.status.reset();
    }
}

Unit InstrumentState::dcInputUnit() const
{
    return dcInputInMilliamps ? Unit(UnitAmpere, PrefixMilli) : Unit(UnitVolt, PrefixMilli);
}

} // namespace k6200
