/*
 * Pins what each measurement type answers, so that a changed rule shows up as a differing text or
 * hash for that type. Small helpers turn a type number into a summary: withFields() feeds filled()
 * and broken(), whose definitions are then queried, compared, converted to other types or
 * validated. The two tests walk the type numbers from first to last and compare each summary with
 * a row of a table. Rows are found by position, so the tables have to follow the order of the type
 * numbers.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/MeasValidation.h"
#include "core/measure/MeasurementKinds.h"
#include "testing/RecordBytes.h"

using namespace k6200;

namespace {

// A value for some or all of the fields a type can carry; a field without one keeps its default.
struct FieldValues {
    // The designated initialisers in filled() and broken() have to name members in the order
    // declared here. The empty default on each member lets them leave some out, as broken() does
    // with the averages and the orders.
    std::optional<uint32_t> detect {};
    std::optional<uint8_t> channel1 {};
    std::optional<uint8_t> channel2 {};
    std::optional<Unit> unit {};
    std::optional<float> bandFmin {};
    std::optional<float> bandFmax {};
    std::optional<float> zeltFmin {};
    std::optional<float> zeltRate {};
    std::optional<float> demodFmin {};
    std::optional<float> demodFmax {};
    std::optional<float> spectrumFmin {};
    std::optional<float> demodRange {};
    std::optional<uint32_t> samples {};
    std::optional<uint32_t> lines {};
    std::optional<uint8_t> averages {};
    std::optional<uint32_t> valueAveraging {};
    std::optional<uint32_t> spectrumAveraging {};
    std::optional<uint8_t> overlap {};
    std::optional<WindowParam> window {};
    std::optional<WindowParam> outputWindow {};
    // Changes how samples is judged, which is why broken() sets it in one of its two variants.
    std::optional<uint8_t> triggered {};
    std::optional<uint8_t> zoomed {};
    std::optional<float> zoomCenter {};
    std::optional<OrdersParam> orders {};
    std::optional<uint8_t> rateCode {};
    std::optional<uint32_t> frespResult {};
    std::optional<double> phaseFrequency {};
    std::optional<uint32_t> octaveResolution {};
    std::optional<uint32_t> octaveRange {};
    std::optional<uint32_t> weighting {};
    std::optional<uint32_t> eqTime {};
};

// T is deduced from the setter and from the optional, so the two types must match exactly; a
// uint32_t optional given to a uint8_t setter does not compile. The setter's bool is dropped, so
// offering a value to a type that lacks the field is not an error here.
template <typename T> void setField(MeasParams& p, bool (MeasParams::*setter)(const T*), const std::optional<T>& value)
{
    if (value) {
        (p.*setter)(&*value);
    }
}

// The definition of the type with the values in the fields it has.
MeasParams withFields(uint32_t type, const FieldValues& v)
{
    // Starts from the default of the type, so an absent value leaves that default in place. A new
    // field needs a member in FieldValues, a line here, a value in filled() and a copy function
    // with its letter for comparedFieldsOf().
    MeasParams p(type);
    setField(p, &MeasParams::setDetectType, v.detect);
    setField(p, &MeasParams::setChannel1, v.channel1);
    setField(p, &MeasParams::setChannel2, v.channel2);
    setField(p, &MeasParams::setUnit, v.unit);
    setField(p, &MeasParams::setBandFmin, v.bandFmin);
    setField(p, &MeasParams::setBandFmax, v.bandFmax);
    setField(p, &MeasParams::setZeltFmin, v.zeltFmin);
    setField(p, &MeasParams::setZeltSamplingRate, v.zeltRate);
    setField(p, &MeasParams::setDemodFmin, v.demodFmin);
    setField(p, &MeasParams::setDemodFmax, v.demodFmax);
    setField(p, &MeasParams::setSpectrumFmin, v.spectrumFmin);
    setField(p, &MeasParams::setDemodRange, v.demodRange);
    setField(p, &MeasParams::setSampleCount, v.samples);
    setField(p, &MeasParams::setLineCount, v.lines);
    setField(p, &MeasParams::setAverageCount, v.averages);
    setField(p, &MeasParams::setValueAveragingType, v.valueAveraging);
    setField(p, &MeasParams::setSpectrumAveragingType, v.spectrumAveraging);
    setField(p, &MeasParams::setOverlap, v.overlap);
    setField(p, &MeasParams::setWindow, v.window);
    setField(p, &MeasParams::setOutputWindow, v.outputWindow);
    setField(p, &MeasParams::setTriggerControlFlag, v.triggered);
    setField(p, &MeasParams::setZoomFlag, v.zoomed);
    setField(p, &MeasParams::setZoomCenterField, v.zoomCenter);
    setField(p, &MeasParams::setOrders, v.orders);
    setField(p, &MeasParams::setRateCode, v.rateCode);
    setField(p, &MeasParams::setFrespResultType, v.frespResult);
    setField(p, &MeasParams::setPhaseShiftFrequency, v.phaseFrequency);
    setField(p, &MeasParams::setOctaveResolution, v.octaveResolution);
    setField(p, &MeasParams::setOctaveFrequencyRange, v.octaveRange);
    setField(p, &MeasParams::setFrequencyWeighting, v.weighting);
    setField(p, &MeasParams::setEqLevelTime, v.eqTime);
    return p;
}

// The window's other settings, such as length and shift, keep their defaults.
WindowParam windowOfType(uint32_t type)
{
    WindowParam window;
    window.type = type;
    return window;
}

// Every field a type can carry, set away from its default so that a carried field shows.
MeasParams filled(uint32_t type)
{
    // The order of these values gives the letters used by comparedFieldsOf(): detect is a,
    // channel1 is b, and so on to eqTime, the 31st field, which is E. Changing a value here can
    // alter the filled quantities, the compared letters and the carried hashes of many types at
    // once.
    return withFields(type,
        { .detect = DetectTruePP,
            .channel1 = 2,
            .channel2 = 3,
            .unit = Unit(UnitVolt, PrefixMilli),
            .bandFmin = 10.0f,
            .bandFmax = 1600.0f,
            .zeltFmin = 1000.0f,
            .zeltRate = 4096.0f,
            .demodFmin = 5000.0f,
            .demodFmax = 12800.0f,
            .spectrumFmin = 5.0f,
            .demodRange = 400.0f,
            .samples = 4096,
            .lines = 800,
            .averages = 7,
            .valueAveraging = 1,
            .spectrumAveraging = 2,
            .overlap = 50,
            .window = windowOfType(3),
            .outputWindow = windowOfType(2),
            .triggered = 1,
            .zoomed = 1,
            .zoomCenter = 300.0f,
            .orders = OrdersParam { 1, 5 },
            .rateCode = 2,
            .frespResult = 1,
            .phaseFrequency = 33.0,
            .octaveResolution = 3,
            .octaveRange = 1,
            .weighting = 1,
            .eqTime = 30 });
}

// One FNV-1a pass: each byte is mixed in by xor before the multiplication, and unsigned overflow
// wraps as the algorithm expects. The running hash comes in as a parameter, so several byte
// strings can be chained into one number; their order then matters.
uint64_t fnv1a(uint64_t hash, const std::vector<uint8_t>& bytes)
{
    for (uint8_t byte : bytes) {
        hash = (hash ^ byte) * 0x100000001b3ull;
    }
    return hash;
}

// Every field a type can carry, set outside its limits; zoomed and trigger-controlled or not.
MeasParams broken(uint32_t type, uint8_t zoomedAndTriggered)
{
    // Some values are wrong in relation to each other as well as alone. The band runs from 5000
    // down to 3 and the demodulation band from 99999 down to 1, so types with such a band can
    // report the edge and also the inversion. Both channels are 200, so a type that compares its
    // two channels reports them as equal, while a type with one channel reports it as not allowed.
    MeasParams p = withFields(type,
        { .detect = 99,
            .channel1 = 200,
            .channel2 = 200,
            .unit = Unit(UnitRpm),
            .bandFmin = 5000.0f,
            .bandFmax = 3.0f,
            .zeltFmin = 1.0f,
            .zeltRate = 3.0f,
            .demodFmin = 99999.0f,
            .demodFmax = 1.0f,
            .spectrumFmin = -1.0f,
            .demodRange = 3.0f,
            .samples = 3,
            .lines = 3,
            .overlap = 199,
            .window = windowOfType(99),
            .outputWindow = windowOfType(99),
            .triggered = zoomedAndTriggered,
            .zoomed = zoomedAndTriggered,
            .zoomCenter = 99999.0f,
            .frespResult = 9,
            .phaseFrequency = 1e9 });
    // The record settings have no entry in FieldValues. params() gives null for a type that does
    // not use this record, and such a type is left as it is.
    if (auto* record = p.params<RecordParams>()) {
        record->recordSettings.samplingRate = 3;
        record->triggerSettings.channel = 9;
    }
    return p;
}

// Whether a band ending in the ultrasonic range, outside the lists, passes the checks.
bool ultrasonicBandPasses(uint32_t type)
{
    // The context has no error list, since the answer is all that is needed here.
    const MeasLimits limits;
    const MeasCheckContext silent;
    MeasParams p(type);
    const float fmax = 80000.0f;
    // A type without this field keeps its default, so the answer is then whether the default
    // passes. That is why a type such as the sixth, which has no band to set, still carries the
    // letter o in its row.
    p.setBandFmax(&fmax);
    return p.validate(&silent, &limits);
}

// Which of the instrument's limits apply to the type's fields: its inputs, then one letter per
// lookup that answers; and whether its unit may lie a differentiation away from the sensor's, a
// voltage may feed it and its band may end in the ultrasonic range.
std::string limitsOf(uint32_t type)
{
    const MeasLimits limits;
    const Unit rpm(UnitRpm);
    // The counts are told apart by address and not by value, because two kinds of input may have
    // the same number of channels. The pointers refer to the local limits object, which lives
    // until the text is built. A null pointer falls through to the dash.
    const uint8_t* channels = limits.channelCount(type);
    std::string text = channels == &limits.acChannels ? "ac "
        : channels == &limits.dcChannels              ? "dc "
        : channels == &limits.binaryInputs            ? "binary "
                                                      : "- ";
    // The same comparison by address decides between the two upper-edge lists, so a type gets g, h
    // or neither, but not both.
    const auto* fmaxList = limits.fmaxListFor(type);
    const auto* quantities = limits.quantityListFor(type);
    // The letters appear in this order whenever their condition holds. The first type gives "ac
    // afgino": fed by the AC inputs (ac), with a range for the lower edge (a) and the upper edge
    // (f), the high list of upper edges (g), a list of sample counts (i), a voltage accepted as
    // its source (n) and an ultrasonic band end that passes (o). Inserting a condition in the
    // middle would shift the meaning of the pinned rows.
    for (const auto& [letter, applies] : std::initializer_list<std::pair<char, bool>> {
             { 'a', limits.bandFminRange(type).has_value() },
             { 'b', limits.zeltFminRange(type).has_value() },
             { 'c', limits.demodFminRange(type).has_value() },
             { 'd', limits.demodFmaxRange(type).has_value() },
             { 'e', limits.spectrumFminRange(type).has_value() },
             { 'f', limits.bandFmaxRange(type).has_value() },
             { 'g', fmaxList == &limits.fmaxListHigh },
             { 'h', fmaxList == &limits.fmaxList },
             { 'i', limits.sampleCountListFor(type) != nullptr },
             { 'j', quantities == &limits.demodQuantities },
             { 'k', quantities == &limits.levelQuantities },
             { 'l', limits.overlapLimit(type) != nullptr },
             { 'm', allowsDifferentiation(type) },
             { 'n', unitFromSensor(type, &unitMillivolt, &rpm, false) },
             { 'o', ultrasonicBandPasses(type) },
         }) {
        text += applies ? std::string(1, letter) : "";
    }
    return text;
}

// The errors of a broken definition of the type in check mode, and the bytes of its correction,
// folded into one number.
std::string validationOf(uint32_t type)
{
    const MeasLimits limits;
    const Unit sensor(UnitG);
    std::string text;
    // The hash is carried through both variants, so the one number covers two corrected
    // definitions.
    uint64_t hash = 0xcbf29ce484222325ull;
    // The variant serves both as the zoom and trigger flags and as the system number, so 0 is a
    // plain definition on system 0 and 1 is a zoomed, triggered one on system 1. The first type
    // shows the difference: its sample count of 3 is not in the list and gives 1/17/0, but it is
    // an acceptable trigger count, so that error is missing from the second half.
    for (uint8_t variant : { 0, 1 }) {
        std::vector<MeasError> errors;
        MeasCheckContext check;
        check.errors = &errors;
        check.sensorUnit1 = &sensor;
        check.system = variant;
        MeasParams checked = broken(type, variant);
        // Each error is written as kind, row and second row. In 6/7/11 kind 6 says that an edge is
        // not below its counterpart, with the lower band edge in row 7 and the upper one in row
        // 11. A second row of 0 means that the error concerns a single field. The order is that of
        // the checks, so moving a check changes the text.
        text += checked.validate(&check, &limits) ? "ok" : "fail";
        for (const MeasError& error : errors) {
            text += fmt::format(" {}/{}/{}", error.kind, error.row, error.row2);
        }
        text += "; ";
        // The copy still points to the same error list. The errors are already written to the text
        // by then, so nothing the correction might do to the list can alter it.
        MeasCheckContext correct = check;
        correct.autoCorrect = 1;
        // Built anew so that the correction starts from the same broken values that were checked
        // above.
        MeasParams corrected = broken(type, variant);
        // The answer is not looked at; the corrected bytes alone are pinned, through the hash.
        corrected.validate(&correct, &limits);
        hash = fnv1a(hash, testing_support::writtenBytes(corrected));
    }
    // The hash is printed without leading zeros, so some pinned numbers have fewer than sixteen
    // digits.
    return text + fmt::format("{:#x}", hash);
}

// One digit per predicate, eighteen in the order of the list. For the first type,
// "000011011000001101" has ones at places 5, 6, 8, 9, 15, 16 and 18: a vibration type with a
// convertible unit, a single scalar value, a block type without a window and with a type record. A
// predicate added anywhere but at the end shifts the digits after it.
std::string groupsOf(uint32_t t)
{
    std::string bits;
    for (bool in :
        { isSpeed(t), isDcType(t), isBinary(t), isTemperature(t), isVibrationType(t), isUnitConvertibleType(t),
            isOrderType(t), isSingleValueType(t), isScalarType(t), isOrbitType(t), isXYProbeType(t), isTimeOrOrbit(t),
            isCepstrum(t), isMorav(t), isBlockType(t), hasNoWindow(t), hasLengthArrays(t), hasTypeRecord(t) }) {
        bits += in ? '1' : '0';
    }
    return bits;
}

std::string kindsOf(uint32_t t)
{
    // The buffer and processor kinds are printed as their enum numbers, so renumbering those enums
    // changes the pinned text even if the behaviour stays the same.
    return fmt::format("b{} p{} o{} v{}", static_cast<int>(bufferKindOf(t)), static_cast<int>(processorKindOf(t)),
        hasOldLayout(t) ? 1 : 0, valueCountOf(t));
}

std::string quantitiesOf(const MeasParams& p)
{
    // Floating-point values are cut to six significant digits, which hides rounding noise in the
    // last places: 1/4096 appears as 0.000244141 and 1/65536 as 1.52588e-05. The two digits after
    // hr are separate questions, first for channel 2 with false and then for channel 0 with true.
    return fmt::format("rate {} signal {} acq {} res {:.6g} dur {:.6g} len {} ch {} fmin {:.6g} fmax {:.6g} block {} "
                       "cont {} high {} avg {}/{} fminChoices {} fmaxChoices {} hr {}{}",
        p.getSamplingRate(), p.getSignalRate(), p.getAcquisitionRate(), p.getResolution(), p.getDuration(),
        p.getDataLength(), p.getChannelCount(), p.getFmin(), p.getFmax(), p.getBlockSize(),
        p.isContinuousKind() ? 1 : 0, p.isHighFrequencyRange() ? 1 : 0, p.isAveragingApplicable() ? 1 : 0,
        p.isAveraged() ? 1 : 0, p.getFminChoices(0).size(), p.getFmaxChoices().size(),
        p.isHighRangeChannel(2, false) ? 1 : 0, p.isHighRangeChannel(0, true) ? 1 : 0);
}

// Copies one field, in the order of filled().
const std::vector<std::function<void(MeasParams&, const MeasParams&)>> fieldCopies = {
    [](MeasParams& to, const MeasParams& from) { to.setDetectType(from.getDetectType()); },
    [](MeasParams& to, const MeasParams& from) { to.setChannel1(from.getChannel1()); },
    [](MeasParams& to, const MeasParams& from) { to.setChannel2(from.getChannel2()); },
    [](MeasParams& to, const MeasParams& from) { to.setUnit(from.getUnit()); },
    [](MeasParams& to, const MeasParams& from) { to.setBandFmin(from.getBandFmin()); },
    [](MeasParams& to, const MeasParams& from) { to.setBandFmax(from.getBandFmax()); },
    [](MeasParams& to, const MeasParams& from) { to.setZeltFmin(from.getZeltFmin()); },
    [](MeasParams& to, const MeasParams& from) { to.setZeltSamplingRate(from.getZeltSamplingRate()); },
    [](MeasParams& to, const MeasParams& from) { to.setDemodFmin(from.getDemodFmin()); },
    [](MeasParams& to, const MeasParams& from) { to.setDemodFmax(from.getDemodFmax()); },
    [](MeasParams& to, const MeasParams& from) { to.setSpectrumFmin(from.getSpectrumFmin()); },
    [](MeasParams& to, const MeasParams& from) { to.setDemodRange(from.getDemodRange()); },
    [](MeasParams& to, const MeasParams& from) { to.setSampleCount(from.getSampleCount()); },
    [](MeasParams& to, const MeasParams& from) { to.setLineCount(from.getLineCount()); },
    [](MeasParams& to, const MeasParams& from) { to.setAverageCount(from.getAverageCount()); },
    [](MeasParams& to, const MeasParams& from) { to.setValueAveragingType(from.getValueAveragingType()); },
    [](MeasParams& to, const MeasParams& from) { to.setSpectrumAveragingType(from.getSpectrumAveragingType()); },
    [](MeasParams& to, const MeasParams& from) { to.setOverlap(from.getOverlap()); },
    [](MeasParams& to, const MeasParams& from) { to.setWindow(from.getWindow()); },
    [](MeasParams& to, const MeasParams& from) { to.setOutputWindow(from.getOutputWindow()); },
    [](MeasParams& to, const MeasParams& from) { to.setTriggerControlFlag(from.getTriggerControlFlag()); },
    [](MeasParams& to, const MeasParams& from) { to.setZoomFlag(from.getZoomFlag()); },
    [](MeasParams& to, const MeasParams& from) { to.setZoomCenterField(from.getZoomCenterField()); },
    [](MeasParams& to, const MeasParams& from) { to.setOrders(from.getOrders()); },
    [](MeasParams& to, const MeasParams& from) { to.setRateCode(from.getRateCode()); },
    [](MeasParams& to, const MeasParams& from) { to.setFrespResultType(from.getFrespResultType()); },
    [](MeasParams& to, const MeasParams& from) { to.setPhaseShiftFrequency(from.getPhaseShiftFrequency()); },
    [](MeasParams& to, const MeasParams& from) { to.setOctaveResolution(from.getOctaveResolution()); },
    [](MeasParams& to, const MeasParams& from) { to.setOctaveFrequencyRange(from.getOctaveFrequencyRange()); },
    [](MeasParams& to, const MeasParams& from) { to.setFrequencyWeighting(from.getFrequencyWeighting()); },
    [](MeasParams& to, const MeasParams& from) { to.setEqLevelTime(from.getEqLevelTime()); },
};

// The filled fields that make a definition of the type unequal to its default: one letter per
// field, in the order of filled(), followed by ~ where the two are still equal but for their
// windows and by ! where their results cannot be kept side by side.
std::string comparedFieldsOf(uint32_t type)
{
    // The default stays untouched while a new copy receives one filled field per round, so a
    // difference found below can be put down to that field alone.
    const MeasParams base(type);
    std::string fields;
    for (size_t field = 0; field < fieldCopies.size(); ++field) {
        MeasParams other(type);
        const MeasParams source = filled(type);
        fieldCopies[field](other, source);
        // The string holds 31 letters, one for each copy function. A field added to fieldCopies
        // needs a letter at the same position.
        const char letter = "abcdefghijklmnopqrstuvwxyzABCDE"[field];
        // No letter means that the definitions count as equal: the type has no such field, its
        // comparison ignores the field, or the filled value matches the default.
        if (!base.equals(other)) {
            fields += letter;
            // As an example, "bd!n!oqrs~v!w" for the fourth type reads: channel, unit, line count,
            // averages, spectrum averaging, overlap, window, zoom flag and zoom centre make it
            // unequal. The unit, line count and zoom flag also make the results incompatible, and
            // the window difference disappears once windows are left out.
            fields += base.equalsExceptWindows(other) ? "~" : "";
            fields += base.isDataCompatible(other) ? "" : "!";
        }
    }
    return fields;
}

// The bytes of the filled definition of every type after it changed to the type, folded into one
// number: which fields each type change carries over.
uint64_t carriedFieldsOf(uint32_t type)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    // The target type itself is among the sources, so staying with the same type is covered too.
    for (uint32_t from = dataTypeFirst; from <= dataTypeLast; ++from) {
        // With 28 source types and two systems, 56 definitions go into one number. A mismatch
        // tells that some field is carried over differently but not from which source type; to
        // find out, compare the bytes of the single steps.
        for (int32_t system : { 0, 1 }) {
            // Built again for each system because changeType() alters the definition in place.
            MeasParams p = filled(from);
            p.changeType(type, system);
            hash = fnv1a(hash, testing_support::writtenBytes(p));
        }
    }
    return hash;
}

// One row of expected answers, filled by position, so the order of the members must match the
// order of the values in the table below.
struct Pinned {
    // Expected from groupsOf().
    const char* groups;
    // Expected from kindsOf().
    const char* kinds;
    // Expected from quantitiesOf() for a definition straight from its type number.
    const char* defaults;
    // The same quantities once filled() has set the fields. The fourth type shows how they hang
    // together: 800 lines up to 1600 instead of 1600 lines turn the resolution from 1 into 2, the
    // duration from 1 into 0.5 and the length from 1601 into 801, one more than the lines.
    const char* filledQuantities;
    // Expected from comparedFieldsOf(). An empty text means that no filled field makes the
    // definition differ from the default.
    const char* compared;
    // Expected from carriedFieldsOf(). It depends on the written byte layout too, so a change of
    // the record format alters it just as a changed rule does.
    uint64_t carried;
};

// What every type answered before its rules moved into one table.
const Pinned pinned[] = {
    { "000011011000001101", "b1 p1 o1 v1",
        "rate 4096 signal 4096 acq 4096 res 1 dur 1 len 1 ch 1 fmin 10 fmax 1000 block 79 cont 0 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 13 hr 00",
        "rate 4096 signal 4096 acq 4096 res 1 dur 0 len 1 ch 1 fmin 10 fmax 1600 block 79 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 13 hr 00",
        "a!bd!f!opu!", 0x26f12a09bf266209ull },
    { "000011000001001111", "b2 p2 o1 v0",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 1 len 4096 ch 1 fmin 10 fmax 1000 block 67 cont 0 "
        "high 0 avg 1/0 fminChoices 4 fmaxChoices 13 hr 00",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 0 len 819200 ch 1 fmin 10 fmax 1600 block 67 cont 1 "
        "high 0 avg 0/0 fminChoices 4 fmaxChoices 13 hr 00",
        "bd!f!ou!", 0xc85dd184922ba357ull },
    { "000011000111001111", "b3 p3 o1 v0",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 1 len 4096 ch 2 fmin 0 fmax 1000 block 68 cont 0 "
        "high 0 avg 1/0 fminChoices 4 fmaxChoices 13 hr 00",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 0 len 819200 ch 2 fmin 10 fmax 1600 block 68 cont 1 "
        "high 0 avg 0/0 fminChoices 4 fmaxChoices 13 hr 00",
        "bcd!e!f!ou!", 0xbc0c2ea3a580add1ull },
    { "000011000000001011", "b4 p4 o1 v0",
        "rate 4096 signal 4096 acq 4096 res 1 dur 1 len 1601 ch 1 fmin 10 fmax 1600 block 96 cont 0 high 0 avg "
        "1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 4096 signal 2048 acq 4096 res 2 dur 0.5 len 801 ch 1 fmin 0 fmax 1600 block 96 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 10 hr 00",
        "bd!n!oqrs~v!w", 0x2ba08a75391101b9ull },
    { "000011000000000011", "b0 p0 o0 v0",
        "rate 16384 signal 16384 acq 16384 res 4 dur 0.25 len 1601 ch 2 fmin 10 fmax 6400 block 88 cont 0 high "
        "0 avg 1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 4096 signal 4096 acq 4096 res 2 dur 0.5 len 801 ch 2 fmin 10 fmax 1600 block 88 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 12 hr 00",
        "bcd!f!n!ors~", 0x916e487b5073dfadull },
    { "100000011000000101", "b1 p5 o1 v1",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 62 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 62 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "bd!op", 0x7f4033e7351381a5ull },
    { "000010000000001111", "b5 p6 o1 v0",
        "rate 65536 signal 1024 acq 4096 res 0.000976562 dur 4 len 4096 ch 1 fmin 500 fmax 400 block 65 cont 1 "
        "high 0 avg 0/0 fminChoices 1 fmaxChoices 12 hr 11",
        "rate 65536 signal 4096 acq 8192 res 0.000244141 dur 1 len 4096 ch 1 fmin 1000 fmax 1600 block 65 cont 1 "
        "high 0 avg 0/0 fminChoices 1 fmaxChoices 12 hr 11",
        "bd!gh!", 0x8d9c13b812c2fb2full },
    { "000010000000001111", "b0 p0 o0 v0",
        "rate 65536 signal 1024 acq 4096 res 0.000976562 dur 4 len 4096 ch 2 fmin 500 fmax 400 block 66 cont 1 "
        "high 0 avg 0/0 fminChoices 1 fmaxChoices 12 hr 11",
        "rate 65536 signal 4096 acq 8192 res 0.000244141 dur 1 len 4096 ch 2 fmin 1000 fmax 1600 block 66 cont 1 "
        "high 0 avg 0/0 fminChoices 1 fmaxChoices 12 hr 11",
        "bcd!gh!", 0x2955a9a92b0290f9ull },
    { "000011100000000101", "b6 p7 o1 v0",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 11 ch 1 fmin 0 fmax 25600 block 68 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 11 ch 1 fmin 0 fmax 25600 block 68 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "bd!oqx!", 0xc9bf5b5c92924069ull },
    { "000011110000000101", "b7 p8 o1 v2",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 63 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 63 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "bd!oqy", 0x961d677dc4718d1bull },
    { "000011000000000011", "b8 p9 o1 v0",
        "rate 2048 signal 2048 acq 2048 res 1 dur 1 len 801 ch 2 fmin 0 fmax 800 block 72 cont 0 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 11 hr 00",
        "rate 4096 signal 4096 acq 4096 res 2 dur 0.5 len 801 ch 2 fmin 0 fmax 1600 block 72 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 11 hr 00",
        "bcf!ors~t~z!", 0x95aff91abf9f91e5ull },
    { "000010011000001101", "b1 p1 o1 v1",
        "rate 65536 signal 65536 acq 65536 res 1 dur 0.0625 len 1 ch 1 fmin 500 fmax 25600 block 78 cont 1 high "
        "0 avg 1/0 fminChoices 2 fmaxChoices 6 hr 00",
        "rate 32768 signal 32768 acq 32768 res 1 dur 0.125 len 1 ch 1 fmin 5000 fmax 12800 block 78 cont 1 high "
        "0 avg 1/1 fminChoices 2 fmaxChoices 6 hr 00",
        "a!bd!ij!op", 0x2eda58ed15dd9c91ull },
    { "000010000000001111", "b4 p4 o1 v0",
        "rate 65536 signal 4096 acq 65536 res 1 dur 1 len 1601 ch 1 fmin 500 fmax 25600 block 99 cont 1 high 0 "
        "avg 1/0 fminChoices 2 fmaxChoices 6 hr 00",
        "rate 32768 signal 1024 acq 32768 res 0.5 dur 2 len 801 ch 1 fmin 5000 fmax 12800 block 99 cont 1 high "
        "0 avg 1/1 fminChoices 2 fmaxChoices 6 hr 00",
        "bd!ij!kl!n!oqrs", 0x6198907dc138f645ull },
    { "000010000000001111", "b2 p2 o1 v0",
        "rate 65536 signal 65536 acq 65536 res 1.52588e-05 dur 0.0625 len 4096 ch 1 fmin 500 fmax 25600 block 65 cont "
        "1 high 0 avg 0/0 fminChoices 2 fmaxChoices 6 hr 00",
        "rate 32768 signal 32768 acq 32768 res 3.05176e-05 dur 0.125 len 4096 ch 1 fmin 5000 fmax 12800 block 65 cont "
        "1 high 0 avg 0/0 fminChoices 2 fmaxChoices 6 hr 00",
        "bd!ij!", 0x0de994db0913eaa7ull },
    { "010000011000000101", "b1 p10 o1 v1",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 62 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 62 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "bop", 0xd3c46e01b1afa0a9ull },
    { "010000010010000101", "b9 p11 o1 v2",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 2 fmin 0 fmax 25600 block 55 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "rate 65536 signal 0 acq 0 res 1 dur 0 len 1 ch 2 fmin 0 fmax 25600 block 55 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "bcd!o", 0xc047d0fee6dbef83ull },
    { "000011011010001101", "b1 p12 o1 v1",
        "rate 4096 signal 4096 acq 4096 res 1 dur 1 len 1 ch 2 fmin 0 fmax 1000 block 76 cont 0 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 13 hr 00",
        "rate 4096 signal 4096 acq 4096 res 1 dur 0 len 1 ch 2 fmin 10 fmax 1600 block 76 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 13 hr 00",
        "bcd!e!f!opu!", 0x3d74793108a85ee1ull },
    { "001000001000000101", "b10 p0 o1 v0",
        "rate 65536 signal 0 acq 65536 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 17 cont 0 high 0 avg 0/0 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "rate 65536 signal 0 acq 65536 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 17 cont 0 high 0 avg 0/0 "
        "fminChoices 4 fmaxChoices 12 hr 11",
        "b", 0x308ad6f060d89b0dull },
    { "000011000000000111", "b11 p13 o1 v0",
        "rate 65536 signal 65536 acq 65536 res 1 dur 0.125 len 11 ch 1 fmin 0 fmax 25600 block 70 cont 0 high 0 "
        "avg 1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 4096 signal 4096 acq 4096 res 1 dur 2 len 264 ch 1 fmin 0 fmax 1600 block 70 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 12 hr 00",
        "bd!oqB!C!D", 0xb485922030ad6105ull },
    { "000011011000000101", "b1 p14 o1 v1",
        "rate 65536 signal 65536 acq 65536 res 1 dur 1 len 1 ch 1 fmin 0 fmax 25600 block 70 cont 0 high 0 avg "
        "1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 65536 acq 65536 res 1 dur 1 len 1 ch 1 fmin 0 fmax 25600 block 70 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 12 hr 00",
        "bd!oqD", 0x7bca891f18d1dd3dull },
    { "000011011000000101", "b1 p15 o1 v1",
        "rate 65536 signal 65536 acq 65536 res 1 dur 1 len 1 ch 1 fmin 0 fmax 25600 block 70 cont 0 high 0 avg "
        "1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 65536 acq 65536 res 1 dur 30 len 1 ch 1 fmin 0 fmax 25600 block 70 cont 0 high 0 avg "
        "1/1 fminChoices 4 fmaxChoices 12 hr 00",
        "bd!oqDE", 0xa6070d5c608efd85ull },
    { "000011000000101011", "b12 p16 o1 v0",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 1 len 2048 ch 1 fmin 10 fmax 1600 block 87 cont 0 "
        "high 0 avg 1/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 4096 signal 4096 acq 4096 res 0.000244141 dur 0.5 len 1024 ch 1 fmin 10 fmax 1600 block 87 cont 0 "
        "high 0 avg 1/1 fminChoices 4 fmaxChoices 12 hr 00",
        "bd!n!ors~", 0x68f8155c0c65022full },
    { "000010000000010101", "b13 p17 o1 v0",
        "rate 65536 signal 65536 acq 65536 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 21 cont 1 high 0 avg "
        "0/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 65536 acq 65536 res 1 dur 0 len 1 ch 1 fmin 0 fmax 25600 block 21 cont 1 high 0 avg "
        "0/0 fminChoices 4 fmaxChoices 12 hr 00",
        "b", 0xf6b71fe72a21d029ull },
    { "000010010000000101", "b14 p18 o1 v3",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 1 ch 2 fmin 0 fmax 25600 block 28 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 1 ch 2 fmin 0 fmax 25600 block 28 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "bcoyA", 0x07b0b8fd750ffeb5ull },
    { "000010000000000101", "b15 p19 o0 v0",
        "rate 65536 signal 65536 acq 65536 res 1.52588e-05 dur 0 len 1 ch 0 fmin 0 fmax 25600 block 79 cont 0 "
        "high 0 avg 0/0 fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 65536 acq 65536 res 1.52588e-05 dur 0 len 1 ch 0 fmin 0 fmax 25600 block 79 cont 0 "
        "high 0 avg 0/0 fminChoices 4 fmaxChoices 12 hr 00",
        "", 0x1aee816ec6e645ddull },
    { "000100010000000100", "b1 p0 o0 v1",
        "rate 65536 signal 0 acq 65536 res 1 dur 0 len 1 ch 0 fmin 0 fmax 25600 block 12 cont 0 high 0 avg 0/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 0 acq 65536 res 1 dur 0 len 1 ch 0 fmin 0 fmax 25600 block 12 cont 0 high 0 avg 0/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "", 0xfe91b42fa9f435a5ull },
    { "000010010000000100", "b16 p20 o1 v2",
        "rate 196608 signal 196608 acq 196608 res 1 dur 0 len 1 ch 1 fmin 0 fmax 90000 block 12 cont 0 high 1 "
        "avg 0/0 fminChoices 4 fmaxChoices 12 hr 11",
        "rate 196608 signal 196608 acq 196608 res 1 dur 0 len 1 ch 1 fmin 0 fmax 90000 block 12 cont 0 high 1 "
        "avg 0/0 fminChoices 4 fmaxChoices 12 hr 11",
        "", 0x50bc4547f2f345e5ull },
    { "000011100110000101", "b17 p21 o1 v0",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 11 ch 2 fmin 0 fmax 25600 block 65 cont 1 high 0 avg 1/0 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "rate 65536 signal 0 acq 1024 res 1 dur 0 len 11 ch 2 fmin 0 fmax 25600 block 65 cont 1 high 0 avg 1/1 "
        "fminChoices 4 fmaxChoices 12 hr 00",
        "bcd!oqx!", 0x0a868565fdd2e3b3ull },
};
// A type added at either end of the range must bring its row, or the build stops here. The count
// is all this guards: two swapped rows still compile and then fail in the tests.
static_assert(std::size(pinned) == dataTypeLast - dataTypeFirst + 1);

// What the validation of every type answered before its checks moved into the types' table.
const char* const pinnedValidation[] = {
    "fail 1/3/0 5/11/0 6/7/11 1/4/0 1/17/0 1/23/0; fail 1/3/0 5/11/0 6/7/11 1/4/0 1/23/0; 0x7711d021c862ea31",
    "fail 5/11/0 6/7/11 1/4/0 1/17/0 1/23/0; fail 5/11/0 6/7/11 1/4/0 1/23/0; 0x6565e0aee3aa3f63",
    "fail 5/11/0 7/4/5 1/17/0 1/23/0; fail 5/11/0 7/4/5 1/23/0; 0x849e58a5c26c96d",
    "fail 1/4/0 1/18/0 4/22/0 1/23/0 1/26/0 1/11/0 6/7/11; "
    "fail 1/4/0 1/18/0 4/22/0 1/23/0 1/26/0 4/15/0 1/11/0; 0x26db630395deb2e8",
    "fail 1/11/0 6/7/11 7/4/5 1/18/0 4/22/0 1/23/0 1/26/0; "
    "fail 1/11/0 6/7/11 7/4/5 1/18/0 4/22/0 1/23/0 1/26/0; 0x795e4f4e3731b4a7",
    "fail 1/23/0; fail 1/23/0; 0x4494f75bf255100d",
    "fail 5/8/0 1/16/0 1/4/0 1/17/0 1/23/0; fail 5/8/0 1/16/0 1/4/0 1/17/0 1/23/0; 0x5285492ab4ee71a9",
    "fail 5/8/0 1/16/0 7/4/5 1/17/0 1/23/0; fail 5/8/0 1/16/0 7/4/5 1/17/0 1/23/0; 0x34a16a356b774165",
    "fail 1/4/0 1/23/0; fail 1/4/0 1/23/0; 0xd82c2c6a66731eeb",
    "fail 1/4/0 1/23/0; fail 1/4/0 1/23/0; 0x31a9f00b781d82b9",
    "fail 1/11/0 7/4/5 1/18/0 4/22/0 1/25/0 1/26/0 1/29/0; "
    "fail 1/11/0 7/4/5 1/18/0 4/22/0 1/25/0 1/26/0 1/29/0; 0x8ce709cf23bc1109",
    "fail 1/3/0 4/9/0 5/12/0 6/9/12 1/4/0 1/17/0 1/23/0; "
    "fail 1/3/0 4/9/0 5/12/0 6/9/12 1/4/0 1/17/0 1/23/0; 0x24e5a93cdfe6fb25",
    "fail 4/9/0 5/12/0 6/9/12 5/10/0 1/13/0 11/12/13 1/4/0 1/18/0 1/23/0 1/26/0; "
    "fail 4/9/0 5/12/0 6/9/12 5/10/0 1/13/0 11/12/13 1/4/0 1/18/0 1/23/0 1/26/0; 0x8eb4f387f768acc5",
    "fail 4/9/0 5/12/0 6/9/12 1/4/0 1/17/0 1/23/0; fail 4/9/0 5/12/0 6/9/12 1/4/0 1/17/0 1/23/0; 0xa56e0bdff600efab",
    "fail 1/4/0 1/23/0; fail 1/4/0 1/23/0; 0x5978d31554d4a25",
    "fail 7/4/5 1/23/0; fail 7/4/5 1/23/0; 0x44efba6ea5d9af25",
    "fail 5/11/0 7/4/5 1/17/0 1/23/0; fail 5/11/0 7/4/5 1/23/0; 0x91cbeb03eecbec35",
    "fail 1/4/0; fail 1/4/0; 0x39f60e285201178d",
    "fail 1/23/0; fail 1/23/0; 0xcb9447e2e7420eff",
    "fail 1/23/0; fail 1/23/0; 0xe074071ede210995",
    "fail 1/23/0; fail 1/23/0; 0xb0ca347e19c7b26d",
    "fail 1/11/0 6/7/11 1/4/0 1/18/0 4/22/0 1/23/0 1/26/0; "
    "fail 1/11/0 6/7/11 1/4/0 1/18/0 4/22/0 1/23/0 1/26/0; 0xcb390e2c7d6bee57",
    "fail 1/4/0; fail 1/4/0; 0x5fe77c951c8058c3",
    "fail 7/4/5 4/39/0; fail 7/4/5 4/39/0; 0xae8a3ffa18762bed",
    "fail 1/73/0; fail 1/73/0; 0x6796328c8af87495",
    "fail 1/1/0; fail 1/1/0; 0x9f0b56db4df502d3",
    "ok; ok; 0x2271a037e71da0f5",
    "fail 1/4/0 1/5/0 1/23/0; fail 1/4/0 1/5/0 1/23/0; 0x2441c3e32ce61e37",
};
// Both tables are indexed by the same type offset, so they need the same length.
static_assert(std::size(pinnedValidation) == std::size(pinned));

} // namespace

// Each type walked through everything that depends on its type: the groups it belongs to, its
// buffer and processor, the quantities of its default and of a filled definition, the fields its
// comparisons look at and the fields a type change carries over.
TEST(MeasurementTypeTable, EveryTypeKeepsItsRules)
{
    for (uint32_t type = dataTypeFirst; type <= dataTypeLast; ++type) {
        // Adds the type number to a failure message, since the compared texts do not name their
        // type.
        SCOPED_TRACE(type);
        // The table starts at 0 while the type numbers start at dataTypeFirst, hence the
        // subtraction.
        const Pinned& pin = pinned[type - dataTypeFirst];
        // The helper returns a std::string, so the contents are compared and not the addresses of
        // two literals. EXPECT lets the loop run on after a mismatch, so one run lists the
        // differences of all types.
        EXPECT_EQ(groupsOf(type), pin.groups);
        EXPECT_EQ(kindsOf(type), pin.kinds);
        EXPECT_EQ(quantitiesOf(MeasParams(type)), pin.defaults);
        // Queried on its own because the filled values can switch a type to other behaviour. The
        // first type, for instance, goes from cont 0 to cont 1 and its duration from 1 to 0.
        EXPECT_EQ(quantitiesOf(filled(type)), pin.filledQuantities);
        EXPECT_EQ(comparedFieldsOf(type), pin.compared);
        EXPECT_EQ(carriedFieldsOf(type), pin.carried);
    }
}

// Each type's checks: the limits that apply to its fields, the errors a definition broken in every
// field gets, and its correction.
TEST(MeasurementTypeTable, EveryTypeKeepsItsChecks)
{
    // The letters are those of limitsOf(), one row per type in the order of the type numbers. The
    // prefix ends in a space even when no letter follows, so the row "- " needs its trailing space
    // to match.
    const char* const pinnedLimits[] = {
        "ac afgino",
        "ac afgino",
        "ac afgino",
        "ac aglno",
        "ac hln",
        "- o",
        "ac bino",
        "ac bino",
        "ac mno",
        "ac mno",
        "ac hln",
        "ac cdeijno",
        "ac cdejno",
        "ac cdeijno",
        "dc no",
        "dc no",
        "ac afgino",
        "binary o",
        "- no",
        "- kno",
        "- kno",
        "ac ahln",
        "ac no",
        "ac no",
        "- no",
        "- ",
        "- no",
        "ac mno",
    };
    // Keeps this local table in step with the others; a missing row would make the loop below read
    // past its end.
    static_assert(std::size(pinnedLimits) == std::size(pinned));
    for (uint32_t type = dataTypeFirst; type <= dataTypeLast; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(limitsOf(type), pinnedLimits[type - dataTypeFirst]);
        // One text holds the errors of both variants and the hash of their corrections. If the
        // error part matches and the hash does not, the checks still find the same faults but the
        // repaired values or their written form have changed.
        EXPECT_EQ(validationOf(type), pinnedValidation[type - dataTypeFirst]);
    }
}
