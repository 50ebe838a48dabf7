#pragma once

// The instrument's one process-wide state: the table of measuring units and how global channel
// numbers map onto them. With A AC channels per unit, global AC channel g is channel g mod A of
// unit g / A (DC likewise with D); speed channels are numbered by unit. No lock: the user
// interface changes it between runs and the engines read it during a run.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/instrument/MeasuringUnit.h"
#include "core/measure/BearingRecord.h"
#include "core/settings/RecentList.h"
#include "core/units/Unit.h"

class ParamChangeTable;

namespace k6200 {

class MeasParams;
class RecordPlayer;

class InstrumentState {
public:
    static InstrumentState& instance();

    // Replaces the table by count new hardware units arranged in the given number of columns.
    void createUnits(int32_t gridColumns, int32_t count);
    // With one unit 1..3 channels may be taken; otherwise every unit keeps its four inputs and only
    // records what is in use. The inputs beyond a lose their ICP supply.
    void setChannelsPerUnit(int32_t ac, int32_t dc);

    int32_t unitCount() const { return static_cast<int32_t>(units_.size()); }
    int32_t gridColumns() const { return gridColumns_; }
    int32_t acChannelsPerUnit() const { return acPerUnit_; }
    int32_t dcChannelsPerUnit() const { return dcPerUnit_; }
    int32_t acChannelCount() const { return acPerUnit_ * unitCount(); }
    int32_t dcChannelCount() const { return dcPerUnit_ * unitCount(); }

    // Null out of range.
    MeasuringUnit* unit(int32_t index);
    const MeasuringUnit* unit(int32_t index) const;
    // An index out of range gives unit 0; null only without units.
    MeasurementSet* unitSetup(int32_t index);
    TriggerSettings* triggerSettings(int32_t index);
    void setUnitSetup(int32_t index, const MeasurementSet& setup);

    // How many channels a measurement of this kind can choose from.
    int32_t channelCountFor(const MeasParams& measurement) const;

    // Where a measurement's first (which 0) or second (which 1) channel lies: AC channels split by
    // the AC channels per unit, DC by the DC ones, a speed channel is its unit's number. Kinds
    // without units (binary inputs, temperatures) stay in unit 0 with the channel number as it is.
    int32_t unitIndexOf(const MeasParams& measurement, int which = 0) const;
    int32_t channelInUnitOf(const MeasParams& measurement, int which = 0) const;
    int32_t gridRowOf(const MeasParams& measurement, int which = 0) const;
    int32_t gridColumnOf(const MeasParams& measurement, int which = 0) const;
    // The unit of the first channel; null beyond the table.
    MeasuringUnit* unitOf(const MeasParams& measurement);
    // The unit of the sensor on the first or second channel (Hz for speed); null without one.
    const Unit* sensorUnit(const MeasParams& measurement) const { return sensorUnitOf(measurement, 0); }
    const Unit* sensorUnit2(const MeasParams& measurement) const { return sensorUnitOf(measurement, 1); }
    // How many integrations the measurement's unit lies from its sensors' units, the larger of the two.
    int32_t integrationStepsFor(const MeasParams& measurement) const;

    // Sensors by global channel, as the unit measures with them (none for a record unit without
    // its player). A channel beyond the table is an error: the getters give null and the setters
    // refuse it, both logging it.
    const SensorAC* acSensor(int32_t channel) const;
    bool setAcSensor(int32_t channel, const SensorAC& sensor);
    void setAllAcSensors(const SensorAC& sensor);
    const SensorDC* dcSensor(int32_t channel) const;
    bool setDcSensor(int32_t channel, const SensorDC& sensor);
    const SensorTacho* speedSensor(int32_t unitIndex) const;
    bool setSpeedSensor(int32_t unitIndex, const SensorTacho& sensor);

    // The units' own set-up records, never a replayed record's: what the settings keep.
    const SensorAC* configuredAcSensor(int32_t channel) const;
    bool setConfiguredAcSensor(int32_t channel, const SensorAC& sensor);
    const SensorDC* configuredDcSensor(int32_t channel) const;
    bool setConfiguredDcSensor(int32_t channel, const SensorDC& sensor);
    const SensorTacho* configuredSpeedSensor(int32_t unitIndex) const;
    bool setConfiguredSpeedSensor(int32_t unitIndex, const SensorTacho& sensor);
    const IsoMachineClass* machineClass(int32_t channel) const;
    bool setMachineClass(int32_t channel, const IsoMachineClass& machineClass);
    const BearingSetting* bearing(int32_t channel) const;
    bool setBearing(int32_t channel, const BearingSetting& bearing);

    const SensorAC* firstAcSensor() const;
    const SensorDC* firstDcSensor() const;
    const SensorTacho* firstSpeedSensor() const;
    bool anyIcpOn() const;
    void clearSensorTexts();
    void rememberIcpFlags();
    void forgetIcpFlags();

    // Dialogs that edit every channel at once: the comparisons mark which rows differ between the
    // channels, the applications copy only the rows the user changed into every channel.
    void compareAcSensors(ParamChangeTable& table) const;
    void compareDcSensors(ParamChangeTable& table) const;
    void compareSpeedSensors(ParamChangeTable& table) const;
    void compareMachineClasses(ParamChangeTable& table) const;
    void compareBearings(ParamChangeTable& table) const;
    void applyAcSensorChanges(const SensorAC& edited, ParamChangeTable& table);
    void applyDcSensorChanges(const SensorDC& edited, ParamChangeTable& table);
    void applySpeedSensorChanges(const SensorTacho& edited, ParamChangeTable& table);
    void applyMachineClassChanges(const IsoMachineClass& edited, ParamChangeTable& table);
    void applyBearingChanges(const BearingSetting& edited, ParamChangeTable& table);

    bool hasRecordUnit() const { return anyUnitOfKind(UnitKindRecord); }
    bool hasHardwareUnit() const { return anyUnitOfKind(UnitKindHardware); }
    // Kind of unit 0; hardware without units.
    uint32_t firstUnitKind() const;
    // Replays the record root/name as the measuring unit: the only unit, or the record's own unit.
    // A record that does not open or holds no block leaves every unit on the hardware; false.
    bool openRecordUnit(std::wstring_view root, std::wstring_view name, bool withPreview);
    // The player of the first unit that replays a record; null when none does.
    RecordPlayer* recordPlayer();
    const RecordPlayer* recordPlayer() const;
    bool isRecordOpen(std::wstring_view root, std::wstring_view name) const;
    bool allRecordsAtStart() const;
    bool anyRecordNotPositioned() const;
    void setRecordStartMode(int32_t mode);
    // Every unit changes to another kind; a replayed record is closed first.
    void useHardwareUnits();
    void useDemoUnits();
    void useSoundCardUnits();
    void useComputedUnits();
    // The computer's network name, at most 16 characters.
    static std::wstring computerName();

    // Every unit starts a run with its stored trigger settings; several units cannot share one
    // threshold trigger, so it becomes a free run on all of them.
    void prepareTriggers();
    void setTriggerStates(int32_t value);
    void triggerStatesFromMode();
    void triggerStatesFromRunup();
    void setWorkingTrig(uint32_t value);
    void setWorkingPretrig(uint32_t value);
    void setThresholdTrigger(float level, int32_t channel);
    // Every unit's status back to idle before a run.
    void resetUnitStatus();

    // The "INSTRUMENT" settings.
    bool dcInputInMilliamps = false;
    double dcInputResistor = 250.0; // ohms
    Unit dcInputUnit() const;

    // The module whose page is open (0 the launcher); set by the main window before a page is built.
    int32_t currentModule = 0;
    // The data disc offers remote access: the launcher's Remote key is enabled.
    bool remoteFlag = false;

    RecentList<BearingRecord> recentBearings { 10 };
    RecentList<double> recentPhaseShiftFrequencies { 5 };

private:
    struct Place {
        MeasuringUnit* unit;
        uint32_t channel;
    };
    std::optional<Place> locate(int32_t channel, int32_t perUnit, const wchar_t* kind) const;
    std::optional<Place> locateAc(int32_t channel) const { return locate(channel, acPerUnit_, L"AC"); }
    std::optional<Place> locateDc(int32_t channel) const { return locate(channel, dcPerUnit_, L"DC"); }
    bool anyUnitOfKind(uint32_t kind) const;
    struct ChannelPlace {
        int32_t unit = 0;
        int32_t channel = 0;
    };
    ChannelPlace placeOf(const MeasParams& measurement, int which) const;
    const Unit* sensorUnitOf(const MeasParams& measurement, int which) const;
    void useKind(uint32_t kind);
    void writeChannelLimits() const;

    int32_t gridColumns_ = 1;
    int32_t acPerUnit_ = 4;
    int32_t dcPerUnit_ = 4;
    std::vector<std::unique_ptr<MeasuringUnit>> units_;
};

} // namespace k6200
