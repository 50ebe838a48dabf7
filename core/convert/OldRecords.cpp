/*
 * Picks fields out of packed old records by byte offset and fills today's structures with them. A
 * node record is read in two stages: convertOldNode() takes the common fields, then hands the part
 * that depends on the kind to convertPlace() or convertMeasParams(). Balancer settings and runs
 * are flat and are read in one pass each. The small code mappers serve these readers and keep no
 * state. Targets are built with their defaults first, so a field with no old counterpart keeps its
 * default.
 */
#include "core/convert/OldRecords.h"

#include <algorithm>
#include <cstring>

#include "core/balancer/BalancerRun.h"
#include "core/balancer/BalancerSettings.h"
#include "core/measure/MeasParams.h"
#include "core/measure/OldSensor.h"
#include "core/project/TreeNode.h"
#include "core/stream/LittleEndian.h"

namespace k6200 {

namespace {

// Little-endian fields at offsets of an old record.
struct OldBytes {
    // Neither owned nor accompanied by a length: the record must outlive this view, and the
    // offsets used have to stay inside it.
    const uint8_t* base;

    uint8_t u8(uint32_t offset) const { return base[offset]; }
    uint32_t u32(uint32_t offset) const { return loadU32LE(base + offset); }
    float f32(uint32_t offset) const { return loadFloatLE(base + offset); }
    double f64(uint32_t offset) const { return loadDoubleLE(base + offset); }
    // The low half is stored first, the high half 4 bytes later, which is also the member order of
    // FILETIME.
    FILETIME time(uint32_t offset) const { return FILETIME { u32(offset), u32(offset + 4) }; }
    // Offsets restart at 0 in the returned view, so a nested record can be read with its own
    // offsets.
    OldBytes at(uint32_t offset) const { return { base + offset }; }
};

// Follows directly on the third external key, which occupies bytes 70 to 73 of the node record.
constexpr uint32_t nodeKindRecord = 74;

// Measuring place, from the start of its kind record.
constexpr uint32_t placeAcEntries = 0;
constexpr uint32_t placeTachoThreshold = 84;
// The 16 bytes from here to placeDcEntries have room for four floats, one angle per AC sensor.
constexpr uint32_t placeAcAngles = 142;
constexpr uint32_t placeDcEntries = 158;
constexpr uint32_t dcEntryBytes = 48;

// Measurement, from the start of its kind record.
constexpr uint32_t measUnitText = 159;

// Offsets count from the kind record, not from the node record. The trigger fields start at 92,
// right behind the 8-byte tacho threshold at 84.
void convertPlace(OldBytes place, MeasurementSet& set)
{
    for (uint32_t k = 0; k < MeasurementSet::acSensorCount; ++k) {
        // The angle is kept outside the sensor entry, in an array of its own, and therefore has to
        // be passed in separately.
        set.acSensors[k] = convertOldSensorAC(
            place.base + placeAcEntries + kOldSensorEntryBytes * k, place.f32(placeAcAngles + 4 * k));
    }
    for (uint32_t k = 0; k < MeasurementSet::dcSensorCount; ++k) {
        // For k = 1 the entry starts at 158 + 48 = 206, so its sensitivity is at 218 of the kind
        // record and at 74 + 218 = 292 of the node record.
        const OldBytes entry = place.at(placeDcEntries + dcEntryBytes * k);
        SensorDC sensor = SensorDC::defaultRecord();
        // The unit text fills the 20 bytes from 20 up to the angle at 40.
        sensor.unit = convertOldUnit(entry.u32(0), entry.u32(4), entry.base + 20);
        sensor.sensitivity = entry.f32(12);
        sensor.offset = entry.f32(16);
        sensor.angle = entry.f32(40);
        set.dcSensors[k] = sensor;
    }
    set.tachoSensor = convertOldSensorTacho(place.f64(placeTachoThreshold));
    TriggerSettings& trigger = set.trigger;
    trigger.triggerMode = place.u32(92);
    trigger.triggerSource = place.u32(96);
    trigger.pretrigger = place.u32(100);
    trigger.thresholdLevel = place.f32(104);
    // A single byte, so the fields behind it lie at odd offsets (109, 113, 117). The records are
    // packed and can't be overlaid with an ordinary struct.
    trigger.thresholdChannel = place.u8(108);
    trigger.runupMode = place.u32(109);
    trigger.runupSpeed = place.f32(113);
    trigger.runupTime = place.f32(117);
}

// The type's record with the fields the old measurement kept; false for a type gone since.
bool convertMeasParams(OldBytes meas, MeasParams& params)
{
    // These fields have the same place for all types; bytes 0 and 1 are read by convertOldNode().
    // From offset 27 on the layout depends on the type.
    const uint32_t type = meas.u32(2);
    const uint8_t averages = meas.u8(6);
    const Unit unit = convertOldUnit(meas.u32(7), meas.u32(11), meas.base + measUnitText);
    const uint32_t detector = convertOldMeasurementDetector(meas.u32(15));
    // Refused before params is touched, so the caller's record stays as it was.
    if (type == DataTypeCrossSpec || type == DataTypeZelt2 || type < DataTypeWideband || type > DataTypeCenterLine) {
        return false;
    }
    // Has to come before the switch: params<T>() returns a pointer that the cases dereference
    // without a test, which relies on the record having been built for this very type.
    params = MeasParams(type);
    // The mode word ends at 159, where the unit text begins, and applies to all types.
    params.setModeWord(convertOldModeWord(meas.u32(155)));
    switch (type) {
    case DataTypeWideband: {
        auto& r = *params.params<OverallParams>();
        r.detectType = detector;
        r.bandFmin = meas.f32(27);
        r.bandFmax = meas.f32(31);
        r.channel = meas.u8(35);
        r.sampleCount = meas.u32(36);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    case DataTypeTime: {
        auto& r = *params.params<TimeParams>();
        r.bandFmin = meas.f32(27);
        r.bandFmax = meas.f32(31);
        r.channel = meas.u8(35);
        r.sampleCount = meas.u32(36);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    // The second channel byte moves the sample count from 36 to 37. Of the band limits only the
    // upper one is taken.
    case DataTypeOrbit: {
        auto& r = *params.params<OrbitParams>();
        r.bandFmax = meas.f32(31);
        r.channelA = meas.u8(35);
        r.channelB = meas.u8(36);
        r.sampleCount = meas.u32(37);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    case DataTypeSpec: {
        auto& r = *params.params<SpectrumParams>();
        r.bandFmin = meas.f32(27);
        r.bandFmax = meas.f32(31);
        r.channel = meas.u8(35);
        r.lineCount = meas.u32(36);
        r.averageCount = averages;
        r.overlap = meas.u8(48);
        r.window = convertOldWindow(meas.u32(49));
        r.unit = unit;
        break;
    }
    case DataTypeSpeed: {
        auto& r = *params.params<SpeedParams>();
        r.channel = meas.u8(35);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    // Offset 31 holds the sampling rate here, where the band types have their upper limit. The
    // average count is not carried over.
    case DataTypeZelt: {
        auto& r = *params.params<ZeltParams>();
        r.zeltFmin = meas.f32(27);
        r.zeltSamplingRate = meas.f32(31);
        r.channel = meas.u8(35);
        r.sampleCount = meas.u32(36);
        r.unit = unit;
        break;
    }
    // No band limits come first in this layout, so the channel is already at 27.
    case DataTypeOrda: {
        auto& r = *params.params<OrderParams>();
        r.channel = meas.u8(27);
        r.averageCount = averages;
        r.orders.halfOrder = meas.u8(28);
        r.orders.orderCount = meas.u8(41);
        r.unit = unit;
        break;
    }
    case DataTypeAps: {
        auto& r = *params.params<ApsParams>();
        r.channel = meas.u8(27);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    // Two channel bytes come first, which puts the upper band limit at 29 and the line count at
    // 33. Input and output have a window code each, and the unit is not carried over.
    case DataTypeFresp: {
        auto& r = *params.params<FrespParams>();
        r.inputChannel = meas.u8(27);
        r.outputChannel = meas.u8(28);
        r.bandFmax = meas.f32(29);
        r.lineCount = meas.u32(33);
        r.averageCount = averages;
        r.overlap = meas.u8(37);
        r.resultType = meas.u32(38);
        r.window = convertOldWindow(meas.u32(42));
        r.outputWindow = convertOldWindow(meas.u32(46));
        break;
    }
    case DataTypeDemodWideband: {
        auto& r = *params.params<DemodOverallParams>();
        r.detectType = detector;
        r.demodFmin = meas.f32(27);
        r.demodFmax = meas.f32(31);
        r.channel = meas.u8(35);
        r.sampleCount = meas.u32(36);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    // Four floats (27 to 42) precede the channel, so it is at 43 and the line count at 44.
    case DataTypeDemodSpec: {
        auto& r = *params.params<DemodSpectrumParams>();
        r.demodFmin = meas.f32(27);
        r.demodFmax = meas.f32(31);
        r.spectrumFmin = meas.f32(35);
        r.spectrumRange = meas.f32(39);
        r.channel = meas.u8(43);
        r.lineCount = meas.u32(44);
        r.window = convertOldWindow(meas.u32(57));
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    case DataTypeDemodTime: {
        auto& r = *params.params<DemodTimeParams>();
        r.demodFmin = meas.f32(27);
        r.demodFmax = meas.f32(31);
        r.channel = meas.u8(35);
        r.sampleCount = meas.u32(36);
        r.unit = unit;
        break;
    }
    case DataTypeDc: {
        auto& r = *params.params<DcParams>();
        r.channel = meas.u8(27);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    case DataTypeCenterLine: {
        auto& r = *params.params<CenterlineParams>();
        r.channelA = meas.u8(27);
        r.channelB = meas.u8(28);
        r.averageCount = averages;
        r.unit = unit;
        break;
    }
    }
    return true;
}

} // namespace

Unit convertOldUnit(uint32_t type, uint32_t prefix, const uint8_t* text)
{
    Unit unit(static_cast<UnitTypeIdEnum>(type), static_cast<int32_t>(prefix));
    if (text != nullptr) {
        const auto* chars = reinterpret_cast<const char*>(text);
        // An old text may fill its field without a terminating zero, so the scan is bounded. It
        // stops one short of the user text size, which leaves room for a terminator: 20 characters
        // without a zero give 19.
        const size_t length = strnlen(chars, Unit::userTextBytes - 1);
        std::copy_n(chars, length, unit.userText);
    }
    return unit;
}

// Can't fail: a code that isn't listed, such as 0, 1 or 4, becomes RMS.
uint32_t convertOldMeasurementDetector(uint32_t code)
{
    switch (code) {
    case 2:
        return DetectTrue0P;
    case 3:
        return DetectTruePP;
    case 5:
        return DetectCrest;
    case 6:
        return DetectKurtosis;
    default:
        return DetectRms;
    }
}

// Balancer records have their own numbering, so this is not interchangeable with the measurement
// mapping: code 5 means crest there but gives 0 here.
uint32_t convertOldBalancerDetector(uint32_t code)
{
    switch (code) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

// An unlisted code leaves the window as its constructor made it.
WindowParam convertOldWindow(uint32_t code)
{
    WindowParam window;
    switch (code) {
    case 1:
        window.type = WindowRectangular;
        break;
    case 2:
    case 3:
        window.type = code == 2 ? WindowTransient : WindowExponential;
        // The old records supply just a code for these two types, so shift and length are set
        // explicitly instead of keeping the constructor's values.
        window.shift = 0.0f;
        window.length = 0.0f;
        break;
    default:
        break;
    }
    return window;
}

// The manual entry word passes whatever its value; otherwise 0 to 15 are kept and anything larger
// becomes 0.
uint32_t convertOldModeWord(uint32_t mode)
{
    return mode == MeasParams::manualEntryMode || mode < 16 ? mode : 0;
}

uint32_t oldNodeKind(std::span<const uint8_t, oldNodeRecordBytes> record)
{
    return OldBytes { record.data() }.u32(58);
}

bool convertOldNode(std::span<const uint8_t, oldNodeRecordBytes> record, TreeNode& node)
{
    const OldBytes old { record.data() };
    node = TreeNode();
    node.id = old.u32(0);
    const auto* name = reinterpret_cast<const char*>(record.data() + 4);
    // The name lies between the id and the parent id at 54, so it has 50 bytes at most. The
    // bounded scan copes with a name that has no terminating zero.
    node.setName(std::string_view(name, strnlen(name, TreeNode::nameCapacity)), node.nameTag);
    node.parentId = old.u32(54);
    node.externalKey1 = old.u32(62);
    node.externalKey2 = old.u32(66);
    node.externalKey3 = old.u32(70);
    const uint32_t kind = oldNodeKind(record);
    // By now the id, name, parent and keys are filled in, so a rejected node still carries them.
    if (kind > NodeMeasurement) {
        return false;
    }
    // Must precede the accessors below, whose pointers are dereferenced unchecked and belong to
    // the kind set here.
    node.content.setKind(kind);
    const OldBytes kindRecord = old.at(nodeKindRecord);
    if (kind == NodeMeasPlace) {
        convertPlace(kindRecord, *node.content.measurementSet());
    } else if (kind == NodeMeasurement) {
        MeasurementRecord& measurement = *node.content.measurement();
        measurement.inRoute = kindRecord.u8(0);
        measurement.measuredState = kindRecord.u8(1) != 0 ? 1 : 0;
        // On false the node already counts as a measurement, with the in-route and measured flags
        // set but default parameters.
        return convertMeasParams(kindRecord, measurement.params);
    }
    return true;
}

bool convertOldBalancerSettings(std::span<const uint8_t, oldBalancerSettingsBytes> record, BalancerSettings& settings)
{
    const OldBytes old { record.data() };
    const uint32_t arrangement = old.u32(50);
    // Checked before the assignment below, so a refused record leaves the caller's settings
    // unchanged.
    if (arrangement > TwoOutsideRotors) {
        return false;
    }
    settings = BalancerSettings();
    settings.rotorArrangement = static_cast<int32_t>(arrangement);
    // 0 and 1 are kept, the rest becomes 0. Comparing before the cast keeps a value such as
    // 0xFFFFFFFF from turning into -1.
    const auto direction = [](uint32_t value) { return value >= 2 ? 0 : static_cast<int32_t>(value); };
    settings.rotation = direction(old.u32(54));
    settings.viewSide = direction(old.u32(58));
    settings.vibrationUnit = convertOldUnit(old.u32(62), old.u32(66));
    settings.detector = convertOldBalancerDetector(old.u32(70));
    settings.speedUnit = convertOldUnit(old.u32(74), old.u32(78));
    // Bytes 82 to 85 are skipped. The unit and detector fields follow the same pattern in a run
    // record, 42 bytes lower: 62, 74 and 86 here are 20, 32 and 44 there.
    settings.massUnit = convertOldUnit(old.u32(86), old.u32(90));
    settings.measMode = old.u32(98);
    settings.averageCount = old.u8(110);
    settings.nominalSpeed = old.f32(119);
    settings.bladeCount = old.u8(123);
    return true;
}

// Has no failure result: codes are mapped to a fallback and numbers taken as stored. Bytes 104 to
// 127 are not read.
BalancerRun convertOldBalancerRun(std::span<const uint8_t, oldBalancerRunBytes> record)
{
    const OldBytes old { record.data() };
    BalancerRun run;
    run.status = old.u8(0);
    run.manual = old.u8(1);
    run.time = old.time(2);
    run.trimFlag = old.u32(10);
    run.kindCode = old.u32(14);
    run.plane = old.u8(18);
    run.channel = old.u8(19);
    run.vibrationUnit = convertOldUnit(old.u32(20), old.u32(24));
    run.detector = convertOldBalancerDetector(old.u32(28));
    run.speedUnit = convertOldUnit(old.u32(32), old.u32(36));
    run.massUnit = convertOldUnit(old.u32(44), old.u32(48));
    run.amplitude = old.f64(56);
    run.phase = old.f64(64);
    run.speed = old.f64(72);
    run.mass = old.f64(80);
    run.angle = old.f64(88);
    run.massTrialKept = old.f32(96);
    run.angleTrialKept = old.f32(100);
    return run;
}

} // namespace k6200
