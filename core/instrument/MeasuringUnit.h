#pragma once

// One entry of the instrument's table of measuring units: where its signals come from, how many of
// its four AC and four DC inputs are in use, and the sensors, trigger settings, machine classes and
// bearings of its channels.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/instrument/ModuleStatus.h"
#include "core/project/MeasurementSet.h"

namespace k6200 {

class RecordPlayer;

enum UnitKind : uint32_t {
    UnitKindHardware = 0,
    UnitKindRecord = 1,
    UnitKindDemo = 2,
    UnitKindSoundCard = 3,
    UnitKindComputed = 4,
};

struct MeasuringUnit {
    static constexpr uint32_t channelSlots = 4;

    uint32_t kind = UnitKindHardware;
    uint32_t acChannelsInUse = channelSlots;
    uint32_t dcChannelsInUse = channelSlots;
    uint32_t gridColumn = 0;
    uint32_t gridRow = 0;
    uint32_t unitNumber = 0;
    int32_t soundCardId = -1;
    MeasurementSet setup;
    ModuleStatus status;
    // Only while the unit replays a record (kind 1).
    std::unique_ptr<RecordPlayer> recordPlayer;
    std::array<uint8_t, channelSlots> acMarked {};
    std::array<uint8_t, channelSlots> dcMarked {};
    int32_t triggerState = 0;
    // The input group an online installation's multiplexer switches the unit to while it measures.
    int32_t multiplexerPosition = 0;
    // What a run works with; prepared from the set-up's trigger settings.
    TriggerSettings workingTrigger;
    std::optional<std::array<uint8_t, channelSlots>> rememberedIcp;

    // A new unit starts from the default measuring place with every ICP supply off.
    MeasuringUnit();
    ~MeasuringUnit();
    MeasuringUnit(const MeasuringUnit&) = delete;
    MeasuringUnit& operator=(const MeasuringUnit&) = delete;

    // The sensors the unit measures with. A replayed record brings its own sensors (the player's
    // working copy, which the setters correct); without a record player there are none. A channel
    // above 3 gives channel 0.
    const SensorAC* acSensor(uint32_t channel) const;
    const SensorDC* dcSensor(uint32_t channel) const;
    const SensorTacho* speedSensor() const;
    bool setAcSensor(uint32_t channel, const SensorAC& sensor);
    bool setDcSensor(uint32_t channel, const SensorDC& sensor);
    bool setSpeedSensor(const SensorTacho& sensor);

    bool hasAcChannel(uint32_t channel) const;
    bool hasDcChannel(uint32_t channel) const;
    // The speed sensor it measures with counts more than one pulse per rotation.
    bool hasPulseSetting() const;
    // Closes and drops the record player, if any.
    void releaseRecordPlayer();

    void rememberIcpFlags();
    // True when no copy was kept or a flag differs from it.
    bool icpFlagsChanged() const;

private:
    bool replaysRecord() const { return kind == UnitKindRecord; }
};

} // namespace k6200
