/*
 * Answers what sets one measurement type apart from another, out of a constant table that pairs a
 * short classification (buffer, processor, graph, groups, value count) with rule functions and
 * lists. The functions before the table are its building blocks: they compare two definitions,
 * carry settings from an old definition into a new one, derive rates, times and lengths, and build
 * node names. The accessors at the end find an entry by subtracting the first type number, which a
 * compile-time check on the table's order makes valid. An unknown type gets neutral answers or a
 * separate set of rules. Rule functions dereference fields unchecked, so a definition must be of
 * the type whose entry is used; only the old definition in a carry-over may be of another type.
 */
#include "core/measure/MeasurementKinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/measure/MeasurementRules.h"
#include "core/util/BandTable.h"
#include "core/util/FrequencyRange.h"
#include "core/util/Printf.h"

namespace k6200 {

namespace {

using B = BufferKind;
using P = ProcessorKind;
using G = GraphKind;
using C = MeasCheck;
using D = DescriptionPart;
// These short names are bit masks. The groups column of the table joins them with |, and
// inTypeGroup tests them with &, so a type can belong to several groups at once or, with 0, to
// none.
constexpr uint16_t UnitConv = GroupUnitConvertible;
constexpr uint16_t Scalar = GroupScalar;
constexpr uint16_t Block = GroupBlock;
constexpr uint16_t Window = GroupWindowed;
constexpr uint16_t Arrays = GroupLengthArrays;
constexpr uint16_t Cont = GroupContinuous;

// Each instantiation is an ordinary function without arguments, so its address can stand in the
// constant table as the way to make a fresh record for a type.
template <typename Record> MeasParams::TypeParams recordOf()
{
    // The empty braces value-initialise the record: a field without a default of its own starts at
    // zero rather than at an undefined value. The record then converts to the common TypeParams.
    return Record {};
}

// The fields that never count in a comparison: the reserved word, and the windows unless asked.
template <typename Record> Record comparable(Record record, bool compareWindows)
{
    // The requires expression asks at compile time whether this record has the field at all.
    // Records without it skip the assignment, which is what lets one template serve records of
    // different shapes.
    if constexpr (requires { record.reserved; }) {
        record.reserved = 0;
    }
    // Both sides of a comparison pass through here, so giving the windows the same default value
    // on each side makes them equal and takes them out of the result. A record may have one
    // window, two or none.
    if (!compareWindows) {
        if constexpr (requires { record.window; }) {
            record.window = {};
        }
        if constexpr (requires { record.outputWindow; }) {
            record.outputWindow = {};
        }
    }
    return record;
}

// Compares whole records after comparable has neutralised the fields that do not count. Both
// definitions must hold a Record, because the pointers are dereferenced without a test; the caller
// has to know that the types match before it asks.
template <typename Record> bool sameRecords(const MeasParams& a, const MeasParams& b, bool compareWindows)
{
    // comparable takes its record by value, so the reset fields belong to copies and the two
    // definitions stay as they were.
    return comparable(*a.params<Record>(), compareWindows) == comparable(*b.params<Record>(), compareWindows);
}

// Windows that are compared even when other types' windows are not.
template <typename Record> bool sameRecordsWithWindows(const MeasParams& a, const MeasParams& b, bool)
{
    // The caller's wish is ignored and true is passed on, so a different window makes two
    // definitions differ even in a comparison that asked to leave windows out.
    return sameRecords<Record>(a, b, true);
}

// Declared without a body because it is named only inside decltype. Its return type lets the
// compiler work out the record type from a pointer to one of its members.
template <typename Record, typename Field> Record recordOfMember(Field Record::*);

// Compares just the listed members of two records. The first member pointer fixes the record type,
// so a table entry names only fields, and the remaining pointers must fit that same record. Both
// definitions must hold it, as nothing is tested before the dereference.
template <auto first, auto... rest> bool sameMembers(const MeasParams& a, const MeasParams& b)
{
    using Record = decltype(recordOfMember(first));
    // References are enough here, unlike in sameRecords: no field has to be reset before the
    // comparison, so no record is copied.
    const Record& x = *a.params<Record>();
    const Record& y = *b.params<Record>();
    // The fold joins the remaining comparisons with && and stops at the first difference. With a
    // single listed member, as for the rotational speed's unit, the pack is empty, the fold yields
    // true and the first comparison alone decides.
    return x.*first == y.*first && ((x.*rest == y.*rest) && ...);
}

// For types whose record holds nothing that tells two definitions apart, and for unknown types.
// The infrared and ultrasound entries borrow OverallParams as their record, and this keeps its
// contents from mattering.
bool sameNothing(const MeasParams&, const MeasParams&, bool)
{
    return true;
}

// Used where two definitions of the type count as compatible whatever they contain: the binary
// input, the fault-source expert and the phase shift.
bool compatible(const MeasParams&, const MeasParams&)
{
    return true;
}

// The opposite answer, given even for two identical definitions. The infrared and ultrasound types
// combine it with sameNothing, so there two definitions are the same and still not compatible; raw
// records and unknown types use it too.
bool incompatible(const MeasParams&, const MeasParams&)
{
    return false;
}

// Leaves the new definition exactly as it was created. It exists so that the table can hold a
// callable function here and callers need no test for a missing one.
void carryNothing(MeasParams&, const MeasParams&, int32_t)
{
}

// Passes each getter's result straight to the matching setter without looking at it. The old
// definition may be of a type with fewer channels, and what happens then is decided by the
// setters, not here.
void carryChannels(MeasParams& p, const MeasParams& old)
{
    p.setChannel1(old.getChannel1());
    p.setChannel2(old.getChannel2());
}

// Lets a carry-over take a field only from chosen old types, for fields that should not be taken
// from just any type that happens to have them.
bool oldIs(const MeasParams& old, std::initializer_list<uint32_t> types)
{
    return typeIn(old.dataType(), types);
}

// The orbit and the largest displacement: the probe pair, the band and the samples.
void carryProbePair(MeasParams& p, const MeasParams& old, int32_t system)
{
    // The unit is the one setting not taken from the old definition. It is set anew at the end
    // from the unit system, since a probe pair measures displacement while the old definition may
    // have been in a velocity or acceleration unit.
    p.setAverageCount(old.getAverageCount());
    carryChannels(p, old);
    p.setBandFmax(old.getBandFmax());
    p.setBandFmin(old.getBandFmin());
    p.setSampleCount(old.getSampleCount());
    p.setTriggerControlFlag(old.getTriggerControlFlag());
    p.resetUnit(nullptr, nullptr, system);
}

// Shared by the one-channel and the two-channel form, which is why both channels are handed over.
// The interval rate and the sample count travel together because zeltTime divides one by the
// other: carrying only one of them would change the duration.
void carryZelt(MeasParams& p, const MeasParams& old, int32_t)
{
    carryChannels(p, old);
    p.setZeltSamplingRate(old.getZeltSamplingRate());
    p.setZeltFmin(old.getZeltFmin());
    p.setSampleCount(old.getSampleCount());
    p.setUnit(old.getUnit());
}

// Shared by the sound level and the equivalent level, so it also hands over the averaging time,
// which only the equivalent level's duration reads. No unit is carried because both entries fix it
// to the pascal.
void carryLevel(MeasParams& p, const MeasParams& old, int32_t)
{
    p.setChannel1(old.getChannel1());
    p.setFrequencyWeighting(old.getFrequencyWeighting());
    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
    p.setAverageCount(old.getAverageCount());
    p.setEqLevelTime(old.getEqLevelTime());
}

// ---- derived quantities

constexpr int32_t highRangeRate = 196608;
// The border for raw records: a recorded rate above it counts as high range, and a rate that the
// range lookup refuses is replaced by it. The high range rate is three times this one (3 * 65536 =
// 196608).
constexpr int32_t fullRangeRate = 65536;
// The fixed acquisition rate of the types tied to the running speed: order analysis, 1x amplitude
// and phase, phase shift and filtered orbit. They have no band edge from which a rate could be
// derived.
constexpr int32_t speedSynchronousRate = 1024;
// Compared with > throughout, so a band ending at exactly 25600 still belongs to the normal range.
// In the lists of choices below, only 90000 lies beyond it.
constexpr float ultrasonicEdge = 25600.0f;

// A data length as the int callers take: stored counts beyond it saturate, none is negative.
int lengthOf(double count)
{
    // Written as a negated comparison so that a value that is not a number also ends up here: it
    // compares false with everything, and count <= 0.0 would let it through to the conversion.
    if (!(count > 0.0)) {
        return 0;
    }
    // The limit is tested before the cast because converting a double that does not fit an int is
    // undefined behaviour. A count of 3000000000 gives INT32_MAX, and 400.9 gives 400 because the
    // cast drops the fraction.
    return count >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<int>(count);
}

// Takes a double because some callers compute the edge first, such as twice the high-pass edge or
// half of a zoomed span, and narrows it just before the lookup. Rates derived from a frequency
// edge go through here and so follow the same steps.
int32_t rateFor(double fmax)
{
    return samplingRateForFmax(static_cast<float>(fmax));
}

// The samplingRate rule of types with an ordinary band. It dereferences the upper band edge, so it
// may stand only in entries whose record has one.
int32_t bandRate(const MeasParams& p)
{
    return rateFor(*p.getBandFmax());
}

// The counterpart for demodulated signals. What counts here is the upper edge of the band that is
// demodulated, not the much lower frequencies that the envelope itself contains.
int32_t demodRate(const MeasParams& p)
{
    return rateFor(*p.getDemodFmax());
}

// The stored rate is a float and may hold anything read from outside. Limiting it to 0 to 1e9
// first keeps the conversion inside the int range, whose upper end is about 2.1e9; a fraction is
// dropped, so 12.5 becomes 12.
int32_t zeltRate(const MeasParams& p)
{
    return static_cast<int32_t>(std::clamp<float>(*p.getZeltSamplingRate(), 0.0f, 1e9f));
}

// Fast enough for the interval rate and for the high-pass edge.
int32_t zeltAcquisitionRate(const MeasParams& p)
{
    // With the listed edge of 500, the second term is the rate for a band up to 1000. It wins
    // whenever fewer intervals per second are asked for, since a slow interval rate does not lower
    // the frequencies that the high-pass filter lets through.
    return std::max(zeltRate(p), rateFor(2.0 * *p.getZeltFmin()));
}

// The octave record works out its own rate from its settings. The octave entry divides 8192 by the
// result to get its duration, so a rate of 65536 would mean 0.125 s.
int32_t octaveRate(const MeasParams& p)
{
    return p.params<OctaveParams>()->getSamplingRate();
}

// For ultrasound, which has no band setting: the rate is the high one whatever the definition
// holds.
int32_t highRate(const MeasParams&)
{
    return highRangeRate;
}

// Marks types without a sampled signal of their own, such as the rotational speed or a DC value.
// Some entries give it for the signal rate only and still name a real acquisition rate, so the two
// must not be taken for one another.
int32_t noRate(const MeasParams&)
{
    return 0;
}

// Ignores the definition on purpose: the order types set how many orders are wanted, not how fast
// to sample.
int32_t speedSynchronous(const MeasParams&)
{
    return speedSynchronousRate;
}

// Gives the rate as it is stored, without checking it against the known ranges. The record entry
// uses it directly as the signal rate, while its sampling rate first puts it through the range
// lookup.
int32_t recordedRate(const MeasParams& p)
{
    return static_cast<int32_t>(p.params<RecordParams>()->recordSettings.samplingRate);
}

// The FFT length of the first band step holding the lines.
int32_t fftLength(const MeasParams& p)
{
    // The band table is used here with a number of lines in place of a frequency: the rate it
    // gives for a band of that size is taken as the block length. Sampling rate and FFT length
    // then follow the same steps.
    return samplingRateForBand(*p.getLineCount());
}

double perSample(const MeasParams& p)
{
    return finiteRatio(1.0, p.getSamplingRate());
}

// The frequency step between two lines, valid where the lines divide the whole band from zero
// evenly. A band up to 400 with 800 lines gives 0.5.
double lineSpacing(const MeasParams& p)
{
    return finiteRatio(*p.getBandFmax(), *p.getLineCount());
}

// Uses the stored count as a plain number of samples, so it fits only acquisitions that are not
// controlled by a trigger; blockTime makes that distinction for the types that allow both.
double samplesTime(const MeasParams& p)
{
    return finiteRatio(*p.getSampleCount(), p.getSamplingRate());
}

// A trigger-controlled acquisition has no time of its own.
double blockTime(const MeasParams& p)
{
    // Under trigger control the stored count is not a number of samples either: blockLength has to
    // convert it. Dividing it by the sampling rate would give a time that means nothing.
    return p.isTriggerControlled() ? 0.0 : samplesTime(p);
}

// The reciprocal of lineSpacing, because a spectrum needs a block as long as one over its
// frequency step. With 800 lines up to 400 that is 2 seconds, against a spacing of 0.5.
double linesTime(const MeasParams& p)
{
    return finiteRatio(*p.getLineCount(), *p.getBandFmax());
}

// Based on the interval rate and not on the faster acquisition rate, since one stored value stands
// for a whole interval.
double zeltSpacing(const MeasParams& p)
{
    return finiteRatio(1.0, *p.getZeltSamplingRate());
}

// The sample count of this check counts intervals, so it is divided by the interval rate: 600
// intervals at 10 per second last 60 seconds.
double zeltTime(const MeasParams& p)
{
    return finiteRatio(*p.getSampleCount(), *p.getZeltSamplingRate());
}

// The stored count is also the length of the result. It passes through lengthOf because the count
// can be larger than an int holds.
int samplesLength(const MeasParams& p)
{
    return lengthOf(*p.getSampleCount());
}

// A trigger-controlled acquisition takes two samples per sampling rate and trigger.
int blockLength(const MeasParams& p)
{
    // Both the waveform and the orbit use this, so the trigger decides the length as well as the
    // duration. Without a trigger the length is simply the stored count.
    if (!p.isTriggerControlled()) {
        return samplesLength(p);
    }
    // The doubling is done in 64 bits and limited before it is narrowed: a rate above half of
    // INT32_MAX would overflow an int. The high rate of 196608 passes as 393216.
    return speedControlledSampleCount(
        *p.getSampleCount(), static_cast<int32_t>(std::min<int64_t>(2 * int64_t { p.getSamplingRate() }, INT32_MAX)));
}

// The extra value is the line at zero frequency, so 800 lines give 801 values. The addition is
// done in double because adding 1 to the largest unsigned count would wrap round to zero.
int linesLength(const MeasParams& p)
{
    return lengthOf(static_cast<double>(*p.getLineCount()) + 1.0);
}

// Order analysis and the filtered orbit keep this length however many orders the definition
// selects, so a result array never changes size with that setting.
int orderCount(const MeasParams&)
{
    return 11;
}

// For types that need a pair of channels. The count belongs to the type and does not depend on the
// channels chosen, even if both fields name the same one.
int twoChannels(const MeasParams&)
{
    return 2;
}

// A raw record chooses its channels through enable flags, and the infrared value uses no channel
// at all, so neither has a fixed number to report.
int noChannels(const MeasParams&)
{
    return 0;
}

// Decides between the two ways of computing a spectrum as well as between the ranges. A band up to
// 90000 is in the high range, and one up to 25600 is not.
bool bandHighRange(const MeasParams& p)
{
    return *p.getBandFmax() > ultrasonicEdge;
}

// The list of demodulation edges ends at 25600, so a definition made from that list never gets
// true here; only an edge stored beyond it does.
bool demodHighRange(const MeasParams& p)
{
    return *p.getDemodFmax() > ultrasonicEdge;
}

// Serves two different rules: ultrasound counts as high range, and both sound levels as full-rate
// levels, whatever their settings are.
bool always(const MeasParams&)
{
    return true;
}

// For types whose result does not hinge on a band edge on any one channel: the arguments are
// ignored and neither the channel nor the band can refuse.
bool alwaysHighChannel(const MeasParams&, int, bool)
{
    return true;
}

// The measured channel runs at the high rate when the band reaches beyond the normal range.
bool highChannelFor(const MeasParams& p, float fmax, int channelIndex, bool allChannels)
{
    // With a band up to 90000 measured on channel index 2, index 2 gives true and index 1 gives
    // false, unless allChannels is set. At 25600 or below the answer is false in both cases.
    return fmax > ultrasonicEdge && (allChannels || channelIndex == *p.getChannel1());
}

// Binds the check to the ordinary band edge so that it fits the table. The waveform of the
// demodulated signal calls highChannelFor with its own edge instead.
bool bandHighChannel(const MeasParams& p, int channelIndex, bool allChannels)
{
    return highChannelFor(p, *p.getBandFmax(), channelIndex, allChannels);
}

// A record runs a channel at the high rate when it records at that rate: all channels, or the
// one channel it records alone (with an amplitude trigger, the trigger's channel).
bool recordHighChannel(const MeasParams& p, int channelIndex, bool allChannels)
{
    const auto* record = p.params<RecordParams>();
    // Only an exact match with the high rate counts here, which is narrower than the entry's high
    // range rule, where any rate above 65536 is enough. The cast keeps the comparison between
    // unsigned values.
    if (record->recordSettings.samplingRate != static_cast<uint32_t>(highRangeRate)) {
        return false;
    }
    // Answered before the index is looked at, so a caller that asks about all channels may pass an
    // index that names none.
    if (allChannels) {
        return true;
    }
    // With two or more channels recorded there is no single one to single out. The index is
    // limited to 0 to 3 here because it is used further down to read the array of enable flags.
    if (record->recordSettings.getAcChannelCount() >= 2 || channelIndex < 0 || channelIndex >= 4) {
        return false;
    }
    const RecordTrigger& trigger = record->triggerSettings;
    // A trigger of another mode does not tie the record to a channel, so this restriction applies
    // to the amplitude trigger only.
    if (trigger.mode == TriggerAmplitude && channelIndex != trigger.channel) {
        return false;
    }
    // The enable flag has the last word, also for the trigger's own channel: a channel that passed
    // the earlier tests but is not recorded gives false.
    return record->recordSettings.acEnable[channelIndex] != 0;
}

// A list with one entry still goes through the same rule as longer ones, so code that offers
// choices needs no special case.
constexpr std::array<float, 1> zeltFminChoices { 500 };
// Shared by the overall value, the spectrum and the waveform of the demodulated signal, so the
// three offer the same lower edges.
constexpr std::array<float, 2> demodFminChoices { 500, 5000 };

// The lists of upper edges run from the highest to the lowest. This one serves the overall value,
// the waveform, the orbit and the largest displacement, and is the only one that contains 1000.
constexpr std::array<float, 13> blockFmax { 90000, 25600, 12800, 6400, 3200, 1600, 1000, 800, 400, 200, 100, 50, 25 };
// For a zoomed spectrum the value is the width of the span around the centre and not its upper
// end. No entry exceeds 25600, so a listed span never leads into the high range.
constexpr std::array<float, 10> zoomedFmax { 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
// Used by the spectrum when it is not zoomed and by the cepstrum. It is the block list without
// 1000.
constexpr std::array<float, 12> spectrumFmax { 90000, 25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
// The same steps as for the spectrum but without 90000, so a frequency response cannot be set to
// the high range from this list.
constexpr std::array<float, 11> frespFmax { 25600, 12800, 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
// These edges bound the band that is demodulated. They stop at 1600, well above the lowest edges
// of the other lists, because the band has to lie above its lower edge of 500 or 5000.
constexpr std::array<float, 6> demodFmax { 25600, 16000, 12800, 6400, 3200, 1600 };

// The span refers to an array that lives as long as the program, so a caller may keep it. The
// definition is ignored; the parameter exists because the spectrum's choices do depend on it.
std::span<const float> blockFmaxChoices(const MeasParams&)
{
    return blockFmax;
}

// Gives all three demodulated types the same edges, so switching between them cannot leave an edge
// that the new type does not offer.
std::span<const float> demodFmaxChoices(const MeasParams&)
{
    return demodFmax;
}

// Only the cepstrum names this function. The spectrum picks from the same array itself, since it
// has to look at the zoom first.
std::span<const float> spectrumFmaxChoices(const MeasParams&)
{
    return spectrumFmax;
}

// ---- node names

int shown(uint8_t channel)
{
    // Channels are stored counting from 0 and appear in names counting from 1. The sum is an int,
    // so even a stored 255 gives 256 and does not wrap round to 0.
    return channel + 1;
}

// The formats print counts with %d, which expects an int, while the records store them unsigned.
int asSigned(uint32_t count)
{
    return static_cast<int>(count);
}

// %g reads a double. Converting here keeps the argument type right without depending on how the
// printing function passes a float on.
double band(float value)
{
    return static_cast<double>(value);
}

// Two formats come in because a trigger-controlled definition labels its count differently, but
// both get the same arguments: id, channel, lower edge, upper edge, count and unit text. A format
// with another order of fields would print the wrong values.
template <typename Record>
std::string singleBand(const char* triggered, const char* counted, uint32_t id, const Record& r)
{
    return printfText(r.triggerControlled ? triggered : counted, id, shown(r.channel), band(r.bandFmin),
        band(r.bandFmax), asSigned(r.sampleCount), r.unit.text());
}

// The band edges are passed apart from the record because their fields differ: an ordinary
// spectrum names its band, the spectrum of the demodulated signal its demodulation band. Channel,
// line count and unit have the same field names in each.
template <typename Record>
std::string lineSpectrum(const char* format, uint32_t id, const Record& r, float fmin, float fmax)
{
    return printfText(format, id, shown(r.channel), band(fmin), band(fmax), asSigned(r.lineCount), r.unit.text());
}

// For types whose name needs no band or count. The record only has to have fields called channel
// and unit.
template <typename Record> std::string channelAndUnit(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, shown(r.channel), r.unit.text());
}

// The two-channel form. The separator between the channels is part of the format, so each type
// chooses its own.
template <typename Record> std::string pairAndUnit(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, shown(r.channelA), shown(r.channelB), r.unit.text());
}

// Only the upper band edge goes into these names. Two definitions of one pair that differ just in
// the lower edge therefore differ in their id but not in the rest of the name.
template <typename Record>
std::string pairBandMax(const char* triggered, const char* counted, uint32_t id, const Record& r)
{
    return printfText(r.triggerControlled ? triggered : counted, id, shown(r.channelA), shown(r.channelB),
        band(r.bandFmax), asSigned(r.sampleCount), r.unit.text());
}

// Translates the stored resolution code through a temporary octave record, because the equivalent
// level has a record of its own without that calculation. The names of the levels and of the
// octave spectrum thus agree on the fraction.
int bandsPerOctave(uint32_t resolution)
{
    OctaveParams octave;
    octave.resolution = resolution;
    return octave.getBandsPerOctave();
}

// The number of bands comes before the channel in these names, so a format has to print it first,
// as in 1/%d followed by the channel.
template <typename Record> std::string levelBands(const char* format, uint32_t id, const Record& r)
{
    return printfText(format, id, bandsPerOctave(r.resolution), shown(r.channel), r.unit.text());
}

// The table stores the addresses of units and not units themselves. These objects have static
// storage, so their addresses are constants that a constexpr table may hold and that stay valid
// for the whole run.
const Unit unitMil { UnitMil };
const Unit unitRpm { UnitRpm };

// Turns a list of template arguments into a constant array with static storage, so that an entry
// can refer to its checks or description parts without naming an array for each. The later
// arguments have the type of the first, so checks and description parts cannot be mixed.
template <auto first, decltype(first)... rest> constexpr decltype(first) listOf[] = { first, rest... };

// The rules of unknown values.
constexpr MeasurementRules unknownType {
    .record = recordOf<OverallParams>,
    .sameFields = sameNothing,
    .sameCompatibilityFields = incompatible,
    .carryOver = carryNothing,
    .signalRate = noRate,
};

// Keeps the two halves of an entry side by side, so that one index reaches both and they cannot
// get out of step.
struct MeasurementType {
    MeasurementKind kind;
    MeasurementRules rules;
};

// In type order, one entry per type: the lookup indexes it by type. Columns of the kind: type,
// result buffer, old layout, processor, graph, groups, values of one result; then the rules.
constexpr MeasurementType types[] = {
    // Overall value of one channel in a band (RMS, peak, crest factor, kurtosis ...).
    { { DataTypeWideband, B::Static, true, P::Wideband, G::Value, UnitConv | Scalar | Block, 1 },
        {
            .record = recordOf<OverallParams>,
            .sameFields = sameRecords<OverallParams>,
            .sameCompatibilityFields = sameMembers<&OverallParams::bandFmax, &OverallParams::unit,
                &OverallParams::triggerControlled, &OverallParams::detectType>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The detector is taken only from the two overall value types and only if the
                    // old definition really yields one. Otherwise the call is skipped and the new
                    // definition keeps the detector it was created with; the starting 0 is never
                    // stored by itself.
                    uint32_t detect = 0;
                    if (oldIs(old, { DataTypeWideband, DataTypeDemodWideband }) && old.tryGetDetectType(detect)) {
                        p.setDetectType(&detect);
                    }
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copySampleCount(old);
                    p.setUnit(old.getUnit());
                    p.setTriggerControlFlag(old.getTriggerControlFlag());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
            .samplingRate = bandRate,
            .duration = blockTime,
            .channelCount = [](const MeasParams& p) { return p.isManualEntry() ? 0 : 1; },
            .highFrequencyRange = bandHighRange,
            .highRangeChannel = bandHighChannel,
            .fmaxChoices = blockFmaxChoices,
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitBandFmax | LimitFmaxListHigh | LimitSampleCounts | LimitUltrasonicBand,
            .checks
            = listOf<C::Detector, C::BandLowEdge, C::BandHighEdge, C::BandOrder, C::Channel, C::SampleCount, C::Unit>,
            .descriptionWord = L"",
            .descriptionWordEnd = DescriptionWordEnd::Detector,
            .descriptionParts = listOf<D::Channels, D::Band, D::Samples>,
            .propertyRows = PropertyRows::Value,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The same count field stands after R: in a triggered name and after NS: in
                    // the other. Channel index 0, a band of 10 to 1000 and 4096 samples with id 7
                    // begin as 007_stat_ch:1_B:10-1000_NS:4096.
                    return singleBand("%03u_stat_ch:%d_B:%g-%g_R:%d_%s", "%03u_stat_ch:%d_B:%g-%g_NS:%d_%s", id,
                        *p.params<OverallParams>());
                },
        } },
    // Time waveform of one channel.
    { { DataTypeTime, B::Time, true, P::Time, G::Time, UnitConv | Block | Arrays, 0 },
        {
            .record = recordOf<TimeParams>,
            .sameFields = sameRecords<TimeParams>,
            .sameCompatibilityFields
            = sameMembers<&TimeParams::bandFmax, &TimeParams::unit, &TimeParams::triggerControlled>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Much like the overall value, but a waveform keeps the samples themselves, so
                    // there is neither a detector nor a way of averaging values to take over.
                    // Band, count and trigger flag together decide the length of the new waveform.
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copySampleCount(old);
                    p.setUnit(old.getUnit());
                    p.setTriggerControlFlag(old.getTriggerControlFlag());
                },
            .samplingRate = bandRate,
            .resolution = perSample,
            .duration = blockTime,
            .dataLength = blockLength,
            .highFrequencyRange = bandHighRange,
            .highRangeChannel = bandHighChannel,
            .fmaxChoices = blockFmaxChoices,
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitBandFmax | LimitFmaxListHigh | LimitSampleCounts | LimitUltrasonicBand,
            .checks = listOf<C::BandLowEdge, C::BandHighEdge, C::BandOrder, C::Channel, C::SampleCount, C::Unit>,
            .descriptionWord = L"time",
            .descriptionParts = listOf<D::Channels, D::Band, D::Samples>,
            .propertyRows = PropertyRows::TimeWaveform,
            .wavExport = WavExport::MainArray,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Differs from the overall value's name only in the word after the id, so the
                    // two types can be told apart when they share a channel, band and count.
                    return singleBand("%03u_time_ch:%d_B:%g-%g_R:%d_%s", "%03u_time_ch:%d_B:%g-%g_NS:%d_%s", id,
                        *p.params<TimeParams>());
                },
        } },
    // Orbit: the path of the shaft seen by two displacement probes at right angles.
    { { DataTypeOrbit, B::Orbit, true, P::Orbit, G::Orbit, UnitConv | Block | Arrays, 0 },
        {
            .record = recordOf<OrbitParams>,
            .sameFields = sameRecords<OrbitParams>,
            .sameCompatibilityFields = sameMembers<&OrbitParams::bandFmax, &OrbitParams::bandFmin, &OrbitParams::unit,
                &OrbitParams::triggerControlled>,
            .carryOver = carryProbePair,
            .samplingRate = bandRate,
            .resolution = perSample,
            .duration = blockTime,
            .dataLength = blockLength,
            .channelCount = twoChannels,
            .highFrequencyRange = bandHighRange,
            .highRangeChannel = bandHighChannel,
            .fmaxChoices = blockFmaxChoices,
            .metricUnit = &unitMicrometre,
            .imperialUnit = &unitMil,
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitBandFmax | LimitFmaxListHigh | LimitSampleCounts,
            .checks = listOf<C::BandHighEdge, C::BandLowEdge, C::ChannelPair, C::SampleCount, C::Unit>,
            .descriptionWord = L"orbit",
            .descriptionParts = listOf<D::Channels, D::Band, D::Samples>,
            .propertyRows = PropertyRows::Orbit,
            .wavExport = WavExport::TwoColumns,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Both probes are named in the order in which they are stored, so swapping
                    // them gives another name, just as it gives a mirrored orbit.
                    return pairBandMax("%03u_orbit_ch:%d;%d_B:%g_R:%d_%s", "%03u_orbit_ch:%d;%d_B:%g_NS:%d_%s", id,
                        *p.params<OrbitParams>());
                },
        } },
    // FFT spectrum of one channel, optionally zoomed around a centre frequency.
    { { DataTypeSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, UnitConv | Block | Window | Arrays, 0 },
        {
            .record = recordOf<SpectrumParams>,
            .sameFields = sameRecords<SpectrumParams>,
            .sameCompatibilityFields =
                [](const MeasParams& a, const MeasParams& b) {
                    const SpectrumParams& x = *a.params<SpectrumParams>();
                    // The zoom flags are already known to be equal when the centre is looked at,
                    // so testing one of them speaks for both. Two unzoomed spectra whose stored
                    // centres are 0 and 1000 are compatible, because neither uses its centre;
                    // zoomed, they are not.
                    return sameMembers<&SpectrumParams::bandFmax, &SpectrumParams::lineCount, &SpectrumParams::unit,
                               &SpectrumParams::zoom>(a, b)
                        && (x.zoom == 0 || x.zoomCenter == b.params<SpectrumParams>()->zoomCenter);
                },
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.copyLineCount(old);
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    // The flag and the centre have to be taken over together with the band edge.
                    // The edge means a span when zoomed and an upper limit otherwise, so a flag
                    // left behind would give the same number another meaning.
                    p.setZoomFlag(old.getZoomFlag());
                    p.setZoomCenterField(old.getZoomCenterField());
                },
            // Zoomed, the band is a span around the centre; in the high range the lines are those
            // of the FFT block up to the band's end.
            .samplingRate = [](const MeasParams& p) { return rateFor(p.getZoomEnd()); },
            .signalRate =
                [](const MeasParams& p) {
                    // A zoomed span reaches half its width to each side of the centre, and once
                    // shifted down to zero only that half has to be covered: a span of 400 needs
                    // the rate for 200. The sampling rate still follows the end of the zoomed
                    // band, where the raw signal has to be captured.
                    return rateFor(p.isZoomSpectrum() ? *p.getBandFmax() / 2.0 : *p.getBandFmax());
                },
            .resolution =
                [](const MeasParams& p) {
                    // In the high range the step is that of the FFT block. A rate of 196608 with a
                    // block of 4096 gives 48, whatever the exact quotient of band and line count
                    // would be.
                    return p.isHighFrequencyRange() ? finiteRatio(p.getSamplingRate(), fftLength(p)) : lineSpacing(p);
                },
            .duration =
                [](const MeasParams& p) {
                    // Must stay the reciprocal of the resolution above in both ranges. The rate of
                    // 196608 and the block of 4096 give about 0.0208 seconds, which is 1/48.
                    return p.isHighFrequencyRange() ? finiteRatio(fftLength(p), p.getSamplingRate()) : linesTime(p);
                },
            .dataLength =
                [](const MeasParams& p) {
                    // In the normal range the stored line count is the true number of lines, so
                    // the result size follows from it directly. In the high range it only selects
                    // the block.
                    if (!p.isHighFrequencyRange()) {
                        return linesLength(p);
                    }
                    // Counts the lines from zero up to the end of the band. With a step of 48 and
                    // a band up to 90000, the quotient is 1875, and the line at zero makes it
                    // 1876.
                    double bins = std::floor(finiteRatio(p.getZoomEnd(), p.getResolution())) + 1.0;
                    // A block of real samples has only half as many usable lines as samples, so
                    // the count may not go beyond that: with a block of 4096 the limit is 2048,
                    // and the 1876 lines stay as they are.
                    return lengthOf(std::min<double>(fftLength(p) / 2, bins));
                },
            .highFrequencyRange = bandHighRange,
            .highRangeChannel
            = [](const MeasParams& p, int channelIndex,
                  bool allChannels) { return !p.isZoomSpectrum() && bandHighChannel(p, channelIndex, allChannels); },
            .fmaxChoices = [](const MeasParams& p) -> std::span<const float> {
                // The first branch is converted explicitly so that both have the type span; two
                // arrays of different length have no common type for the conditional.
                return p.isZoomSpectrum() ? std::span<const float>(zoomedFmax) : spectrumFmax;
            },
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitFmaxListHigh | LimitOverlap | LimitUltrasonicBand,
            .checks = listOf<C::Channel, C::LineCount, C::Overlap, C::Unit, C::Windows, C::SpectrumBand>,
            .descriptionWord = L"spectrum",
            .descriptionParts = listOf<D::Channels, D::SpectrumRange, D::Lines>,
            .propertyRows = PropertyRows::Spectrum,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The edges are printed as they are stored and the name does not mention the
                    // zoom, so a zoomed spectrum shows its span where another shows its upper
                    // edge.
                    const auto& r = *p.params<SpectrumParams>();
                    return lineSpectrum("%03u_spec_ch:%d_B:%g-%g_L:%d_%s", id, r, r.bandFmin, r.bandFmax);
                },
        } },
    // Spectrum of two channels; only defined, neither kept nor measured.
    { { DataTypeCrossSpec, B::None, false, P::None, G::Spectrum, UnitConv | Window | Arrays, 0 },
        {
            .record = recordOf<CrossSpectrumParams>,
            .sameFields = sameRecords<CrossSpectrumParams>,
            .sameCompatibilityFields
            = sameMembers<&CrossSpectrumParams::bandFmax, &CrossSpectrumParams::lineCount, &CrossSpectrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The two-channel form takes over the band, lines, overlap and window that an
                    // ordinary spectrum has, so switching from one to the other keeps the
                    // frequency resolution.
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                },
            .samplingRate = bandRate,
            .resolution = lineSpacing,
            .duration = linesTime,
            .dataLength = linesLength,
            .channelCount = twoChannels,
            .inputs = Inputs::Ac,
            .limits = LimitFmaxList | LimitOverlap,
            .checks
            = listOf<C::BandHighEdge, C::BandOrder, C::ChannelPair, C::LineCount, C::Overlap, C::Unit, C::Windows>,
            .descriptionWord = L"spectrum",
            .descriptionParts = listOf<D::Channels, D::BandRange, D::Lines>,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Two channels do not fit lineSpectrum, which reads a single channel field, so
                    // the whole name is put together here.
                    const auto& r = *p.params<CrossSpectrumParams>();
                    return printfText("%03u_spec2_ch:%d;%d_B:%g-%g_L:%d_%s", id, shown(r.channelA), shown(r.channelB),
                        band(r.bandFmin), band(r.bandFmax), asSigned(r.lineCount), r.unit.text());
                },
        } },
    // Rotational speed.
    { { DataTypeSpeed, B::Static, true, P::Speed, G::Value, Scalar | Cont, 1 },
        {
            .record = recordOf<SpeedParams>,
            .sameFields = sameRecords<SpeedParams>,
            .sameCompatibilityFields = sameMembers<&SpeedParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Neither a channel nor a unit is taken over. The speed comes from its own
                    // inputs, where the number of a vibration channel would mean something else,
                    // and the unit is fixed to rpm.
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
            .signalRate = noRate,
            .acquisitionRate = noRate,
            .highRangeChannel = alwaysHighChannel,
            .metricUnit = &unitRpm,
            .imperialUnit = &unitRpm,
            .unitFixed = true,
            .channelSource = ChannelSource::SpeedInputs,
            .voltageFed = false,
            .checks = listOf<C::Unit>,
            .descriptionWord = L"speed",
            .propertyRows = PropertyRows::Value,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return channelAndUnit("%03u_speed_ch:%d_%s", id, *p.params<SpeedParams>()); },
        } },
    // Low-speed bearing check: the smallest and largest value of the high-pass filtered signal in
    // each short interval, with the tacho marks that fell into it.
    { { DataTypeZelt, B::Zelt, true, P::Zelt, G::Zelt, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<ZeltParams>,
            .sameFields = sameRecords<ZeltParams>,
            .sameCompatibilityFields = sameMembers<&ZeltParams::zeltSamplingRate, &ZeltParams::unit>,
            .carryOver = carryZelt,
            .signalRate = zeltRate,
            .acquisitionRate = zeltAcquisitionRate,
            .resolution = zeltSpacing,
            .duration = zeltTime,
            .dataLength = samplesLength,
            .highRangeChannel = alwaysHighChannel,
            .fminChoices = zeltFminChoices,
            .inputs = Inputs::Ac,
            .limits = LimitZeltFmin | LimitSampleCounts,
            .checks = listOf<C::ZeltLowEdge, C::ZeltRate, C::Channel, C::SampleCount, C::Unit>,
            .descriptionWord = L"zelt",
            .descriptionParts = listOf<D::Channels, D::ZeltRate, D::Samples>,
            .propertyRows = PropertyRows::Zelt,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Shows the interval rate and the number of intervals, from which the duration
                    // follows. The high-pass edge is not shown, so definitions that differ only in
                    // it have the same text after the id.
                    const auto& r = *p.params<ZeltParams>();
                    return printfText("%03u_zelt_ch:%d_FS:%g_NS:%d_%s", id, shown(r.channel), band(r.zeltSamplingRate),
                        asSigned(r.sampleCount), r.unit.text());
                },
        } },
    // The low-speed bearing check on two channels; only defined, neither kept nor measured.
    { { DataTypeZelt2, B::None, false, P::None, G::Zelt, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<Zelt2Params>,
            .sameFields = sameRecords<Zelt2Params>,
            .sameCompatibilityFields = sameMembers<&Zelt2Params::zeltSamplingRate, &Zelt2Params::unit>,
            .carryOver = carryZelt,
            .signalRate = zeltRate,
            .acquisitionRate = zeltAcquisitionRate,
            .resolution = zeltSpacing,
            .duration = zeltTime,
            .dataLength = samplesLength,
            .channelCount = twoChannels,
            .highRangeChannel = alwaysHighChannel,
            .fminChoices = zeltFminChoices,
            .inputs = Inputs::Ac,
            .limits = LimitZeltFmin | LimitSampleCounts,
            .checks = listOf<C::ZeltLowEdge, C::ZeltRate, C::ChannelPair, C::SampleCount, C::Unit>,
            .descriptionWord = L"zelt",
            .descriptionParts = listOf<D::Channels, D::ZeltRate, D::Samples>,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Its own record has two channel fields, so the name is built separately from
                    // the one-channel form, with the same order of rate, count and unit.
                    const auto& r = *p.params<Zelt2Params>();
                    return printfText("%03u_zelt2_ch:%d;%d_FS:%g_NS:%d_%s", id, shown(r.channelA), shown(r.channelB),
                        band(r.zeltSamplingRate), asSigned(r.sampleCount), r.unit.text());
                },
        } },
    // Order analysis: amplitude and phase of the first eleven multiples of the running speed.
    { { DataTypeOrda, B::Orda, true, P::Orda, G::Orders, UnitConv | Cont, 0 },
        {
            .record = recordOf<OrderParams>,
            .sameFields = sameRecords<OrderParams>,
            .sameCompatibilityFields = sameMembers<&OrderParams::orders, &OrderParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // No band or sample count is taken over because this type has none: what it
                    // measures is set by the running speed and the chosen orders.
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setOrders(old.getOrders());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
            .signalRate = noRate,
            .acquisitionRate = speedSynchronous,
            .dataLength = orderCount,
            .inputs = Inputs::Ac,
            .differentiable = true,
            .checks = listOf<C::Channel, C::Unit>,
            .descriptionWord = L"orders",
            .descriptionParts = listOf<D::Channels, D::Orders>,
            .propertyRows = PropertyRows::Orders,
            .csvLines = CsvLines::Orders,
            .deflection = DeflectionSource::Orders,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return channelAndUnit("%03u_orda_ch:%d_%s", id, *p.params<OrderParams>()); },
        } },
    // Amplitude and phase of the vibration at the running speed (1x).
    { { DataTypeAps, B::Aps, true, P::Aps, G::Orders, UnitConv | Cont, 2 },
        {
            .record = recordOf<ApsParams>,
            .sameFields = sameRecords<ApsParams>,
            .sameCompatibilityFields = sameMembers<&ApsParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The rate code is handed on as well, so switching between this type and the
                    // phase shift, the other one that carries it, keeps that setting.
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    p.setRateCode(old.getRateCode());
                },
            .signalRate = noRate,
            .acquisitionRate = speedSynchronous,
            .inputs = Inputs::Ac,
            .differentiable = true,
            .checks = listOf<C::Channel, C::Unit>,
            .descriptionWord = L"1x amp+phase",
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::Aps,
            .deflection = DeflectionSource::SingleOrder,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return channelAndUnit("%03u_aps_ch:%d_%s", id, *p.params<ApsParams>()); },
        } },
    // Frequency response function from an input to an output channel, with its coherence.
    { { DataTypeFresp, B::Fresp, true, P::Fresp, G::Fresp, UnitConv | Window | Arrays, 0 },
        {
            .record = recordOf<FrespParams>,
            .sameFields = sameRecords<FrespParams>,
            .sameCompatibilityFields
            = sameMembers<&FrespParams::bandFmax, &FrespParams::resultType, &FrespParams::lineCount>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The input and output channels travel through the same two channel fields as
                    // in other pairs. No unit is carried, and compatibility does not compare one
                    // either; the result type describes the quantity instead.
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setBandFmax(old.getBandFmax());
                    p.setFrespResultType(old.getFrespResultType());
                    // Input and output each have a window of their own, since an impact and the
                    // response to it call for different ones. Both have to be taken over.
                    p.setWindow(old.getWindow());
                    p.setOutputWindow(old.getOutputWindow());
                },
            .samplingRate = bandRate,
            .resolution = lineSpacing,
            .duration = linesTime,
            .dataLength = linesLength,
            .channelCount = twoChannels,
            .fmaxChoices = [](const MeasParams&) -> std::span<const float> { return frespFmax; },
            .inputs = Inputs::Ac,
            .limits = LimitFmaxList | LimitOverlap,
            .checks = listOf<C::BandHighEdge, C::ChannelPair, C::LineCount, C::Overlap, C::ResultType, C::Windows>,
            .descriptionWord = L"frf",
            .descriptionParts = listOf<D::ChannelsInToOut, D::BandEndRange, D::Lines>,
            .propertyRows = PropertyRows::Fresp,
            .deflection = DeflectionSource::FrequencyResponse,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The input comes first and the output second. The order matters because
                    // exchanging them inverts the function. There is no unit at the end of this
                    // name.
                    const auto& r = *p.params<FrespParams>();
                    return printfText("%03u_fresp_ch:%d;%d_B:%g_L:%d", id, shown(r.inputChannel),
                        shown(r.outputChannel), band(r.bandFmax), asSigned(r.lineCount));
                },
        } },
    // Overall value of the demodulated (envelope) signal.
    { { DataTypeDemodWideband, B::Static, true, P::Wideband, G::Value, Scalar | Block | Cont, 1 },
        {
            .record = recordOf<DemodOverallParams>,
            .sameFields = sameRecords<DemodOverallParams>,
            .sameCompatibilityFields
            = sameMembers<&DemodOverallParams::demodFmax, &DemodOverallParams::unit, &DemodOverallParams::detectType>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The unit is left out because the entry fixes it to g. An old definition in a
                    // velocity unit could not be measured in this type.
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setDetectType(old.getDetectType());
                    p.setChannel1(old.getChannel1());
                    p.setSampleCount(old.getSampleCount());
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
            .samplingRate = demodRate,
            .duration = samplesTime,
            .highFrequencyRange = demodHighRange,
            .fminChoices = demodFminChoices,
            .fmaxChoices = demodFmaxChoices,
            .metricUnit = &unitG,
            .imperialUnit = &unitG,
            .unitFixed = true,
            .inputs = Inputs::Ac,
            .limits = LimitDemod | LimitSampleCounts,
            .checks = listOf<C::Detector, C::DemodEdges, C::Channel, C::SampleCount, C::Unit>,
            .descriptionWord = L"g-demod ",
            .descriptionWordEnd = DescriptionWordEnd::Detector,
            .descriptionParts = listOf<D::Channels, D::DemodBand, D::Samples>,
            .propertyRows = PropertyRows::Value,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The edges shown are those of the demodulation band. This type has no
                    // trigger-controlled form, so its count always stands after NS:.
                    const auto& r = *p.params<DemodOverallParams>();
                    return printfText("%03u_estat_ch:%d_B:%g-%g_NS:%d_%s", id, shown(r.channel), band(r.demodFmin),
                        band(r.demodFmax), asSigned(r.sampleCount), r.unit.text());
                },
        } },
    // Spectrum of the demodulated signal. Its window is compared even when other windows are not.
    { { DataTypeDemodSpec, B::Spec, true, P::Spec, G::SpectrumWithViews, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<DemodSpectrumParams>,
            .sameFields = sameRecordsWithWindows<DemodSpectrumParams>,
            .sameCompatibilityFields = sameMembers<&DemodSpectrumParams::demodFmax, &DemodSpectrumParams::spectrumRange,
                &DemodSpectrumParams::lineCount, &DemodSpectrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Two separate bands are taken over. The demodulation edges set how fast the
                    // raw signal is sampled, while the range of the envelope spectrum sets the
                    // signal rate, line spacing and duration: a range of 1000 with 800 lines gives
                    // a spacing of 1.25 and a block of 0.8 seconds.
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setSpectrumFmin(old.getSpectrumFmin());
                    p.setDemodRange(old.getDemodRange());
                    p.setChannel1(old.getChannel1());
                    p.setLineCount(old.getLineCount());
                    p.setWindow(old.getWindow());
                    p.setAverageCount(old.getAverageCount());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
            .samplingRate = demodRate,
            .signalRate = [](const MeasParams& p) { return rateFor(*p.getDemodRange()); },
            .resolution = [](const MeasParams& p) { return finiteRatio(*p.getDemodRange(), *p.getLineCount()); },
            .duration = [](const MeasParams& p) { return finiteRatio(*p.getLineCount(), *p.getDemodRange()); },
            .dataLength = linesLength,
            .highFrequencyRange = demodHighRange,
            .fminChoices = demodFminChoices,
            .fmaxChoices = demodFmaxChoices,
            .metricUnit = &unitG,
            .imperialUnit = &unitG,
            .unitFixed = true,
            .inputs = Inputs::Ac,
            .limits = LimitDemod,
            .checks = listOf<C::DemodEdges, C::EnvelopeSpectrum, C::Channel, C::LineCount, C::Unit, C::Windows>,
            .descriptionWord = L"g-demod spectrum",
            .descriptionParts = listOf<D::Channels, D::EnvelopeRange, D::Lines>,
            .propertyRows = PropertyRows::EnvelopeSpectrum,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Prints the demodulation band where an ordinary spectrum prints its frequency
                    // range. The range of the envelope spectrum does not appear, so it cannot be
                    // read back from the name.
                    const auto& r = *p.params<DemodSpectrumParams>();
                    return lineSpectrum("%03u_espec_ch:%d_B:%g-%g_L:%d_%s", id, r, r.demodFmin, r.demodFmax);
                },
        } },
    // Time waveform of the demodulated signal.
    { { DataTypeDemodTime, B::Time, true, P::Time, G::Time, Block | Arrays | Cont, 0 },
        {
            .record = recordOf<DemodTimeParams>,
            .sameFields = sameRecords<DemodTimeParams>,
            .sameCompatibilityFields = sameMembers<&DemodTimeParams::demodFmax, &DemodTimeParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Edges, channel and sample count are enough: the unit is fixed to g, and
                    // neither averaging nor a trigger is taken over for this waveform.
                    p.setDemodFmin(old.getDemodFmin());
                    p.setDemodFmax(old.getDemodFmax());
                    p.setChannel1(old.getChannel1());
                    p.setSampleCount(old.getSampleCount());
                },
            .samplingRate = demodRate,
            .resolution = perSample,
            .duration = samplesTime,
            .dataLength = samplesLength,
            .highFrequencyRange = demodHighRange,
            .highRangeChannel
            = [](const MeasParams& p, int channelIndex,
                  bool allChannels) { return highChannelFor(p, *p.getDemodFmax(), channelIndex, allChannels); },
            .fminChoices = demodFminChoices,
            .fmaxChoices = demodFmaxChoices,
            .metricUnit = &unitG,
            .imperialUnit = &unitG,
            .unitFixed = true,
            .inputs = Inputs::Ac,
            .limits = LimitDemod | LimitSampleCounts,
            .checks = listOf<C::DemodEdges, C::Channel, C::SampleCount, C::Unit>,
            .descriptionWord = L"g-demod time",
            .descriptionParts = listOf<D::Channels, D::DemodBand, D::Samples>,
            .propertyRows = PropertyRows::TimeWaveform,
            .wavExport = WavExport::MainArray,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Same layout as the overall value of the demodulated signal, with another
                    // word after the id.
                    const auto& r = *p.params<DemodTimeParams>();
                    return printfText("%03u_etime_ch:%d_B:%g-%g_NS:%d_%s", id, shown(r.channel), band(r.demodFmin),
                        band(r.demodFmax), asSigned(r.sampleCount), r.unit.text());
                },
        } },
    // Value of a DC input.
    { { DataTypeDc, B::Static, true, P::Dc, G::Value, Scalar | Cont, 1 },
        {
            .record = recordOf<DcParams>,
            .sameFields = sameRecords<DcParams>,
            .sameCompatibilityFields = sameMembers<&DcParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // There is no band and no sample count to carry for a steady value. The
                    // channel is taken over as a bare number and counts DC inputs here, so coming
                    // from an AC type it names a different input.
                    p.setChannel1(old.getChannel1());
                    p.setUnit(old.getUnit());
                    p.setAverageCount(old.getAverageCount());
                    p.setValueAveragingType(old.getValueAveragingType());
                },
            .signalRate = noRate,
            .acquisitionRate = noRate,
            .highRangeChannel = alwaysHighChannel,
            .inputs = Inputs::Dc,
            .checks = listOf<C::Channel, C::Unit>,
            .descriptionWord = L"dc",
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::Value,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return channelAndUnit("%03u_dc_ch:%d_%s", id, *p.params<DcParams>()); },
        } },
    // Shaft centre line: the shaft's position from the gap voltages of two displacement probes.
    { { DataTypeCenterLine, B::Gaps, true, P::Gaps, G::Gaps, Cont, 2 },
        {
            .record = recordOf<CenterlineParams>,
            .sameFields = sameRecords<CenterlineParams>,
            .sameCompatibilityFields = sameMembers<&CenterlineParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t system) {
                    // The unit is set anew from the unit system and not carried, because a
                    // position needs a displacement unit: micrometres or mils.
                    carryChannels(p, old);
                    p.resetUnit(nullptr, nullptr, system);
                    p.setAverageCount(old.getAverageCount());
                },
            .signalRate = noRate,
            .acquisitionRate = noRate,
            .channelCount = twoChannels,
            .highRangeChannel = alwaysHighChannel,
            .metricUnit = &unitMicrometre,
            .imperialUnit = &unitMil,
            .inputs = Inputs::Dc,
            .checks = listOf<C::ChannelPair, C::Unit>,
            .descriptionWord = L"center line",
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::CenterLine,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Only the two probes and the unit tell one centre line from another; there is
                    // no band or count to name.
                    return pairAndUnit("%03u_centerline_ch:%d;%d_%s", id, *p.params<CenterlineParams>());
                },
        } },
    // Largest displacement of the shaft seen by an X-Y probe pair.
    { { DataTypeSmax, B::Static, true, P::Smax, G::Value, UnitConv | Scalar | Block, 1 },
        {
            .record = recordOf<SmaxParams>,
            .sameFields = sameRecords<SmaxParams>,
            .sameCompatibilityFields = sameMembers<&SmaxParams::bandFmax, &SmaxParams::bandFmin, &SmaxParams::unit,
                &SmaxParams::triggerControlled>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t system) {
                    // Reuses the orbit's carry-over, because the largest displacement is found
                    // from the same path of the shaft. The averaging of values comes on top, since
                    // this type reduces the path to one number.
                    carryProbePair(p, old, system);
                    p.setValueAveragingType(old.getValueAveragingType());
                },
            .samplingRate = bandRate,
            .duration = blockTime,
            .channelCount = twoChannels,
            .highFrequencyRange = bandHighRange,
            .highRangeChannel = bandHighChannel,
            .fmaxChoices = blockFmaxChoices,
            .metricUnit = &unitMicrometre,
            .imperialUnit = &unitMil,
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitBandFmax | LimitFmaxListHigh | LimitSampleCounts,
            .checks = listOf<C::BandHighEdge, C::BandLowEdge, C::ChannelPair, C::SampleCount, C::Unit>,
            .descriptionWord = L"Smax",
            .descriptionParts = listOf<D::Channels, D::Band, D::Samples>,
            .propertyRows = PropertyRows::Value,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Follows the orbit's name except for the word after the id, including the
                    // change from NS: to R: under trigger control.
                    return pairBandMax("%03u_smax_ch:%d;%d_B:%g_R:%d_%s", "%03u_smax_ch:%d;%d_B:%g_NS:%d_%s", id,
                        *p.params<SmaxParams>());
                },
        } },
    // State of a binary input; no processor of its own.
    { { DataTypeBinaryInput, B::Binary, true, P::None, G::Binary, Scalar, 0 },
        {
            .record = recordOf<BinaryParams>,
            .sameFields = sameRecords<BinaryParams>,
            .sameCompatibilityFields = compatible,
            .carryOver = carryNothing,
            .signalRate = noRate,
            .highRangeChannel = alwaysHighChannel,
            .inputs = Inputs::Binary,
            .channelSource = ChannelSource::BinaryInputs,
            .voltageFed = false,
            .checks = listOf<C::Channel>,
            .descriptionWord = L"binary input",
            .descriptionParts = listOf<D::Channels>,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // A state has neither a unit nor a band, so the input's number is all that
                    // follows the id.
                    return printfText("%03u_binary_ch:%d", id, shown(p.params<BinaryParams>()->channel));
                },
        } },
    // 1/N-octave spectrum.
    { { DataTypeOctaveSpectrum, B::Octave, true, P::Octave, G::Octave, UnitConv | Arrays, 0 },
        {
            .record = recordOf<OctaveParams>,
            .sameFields = sameRecords<OctaveParams>,
            .sameCompatibilityFields
            = sameMembers<&OctaveParams::resolution, &OctaveParams::frequencyRange, &OctaveParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Resolution and frequency range together decide how many bands the result
                    // has, so taking over only one of them could change its length.
                    p.setChannel1(old.getChannel1());
                    p.setOctaveResolution(old.getOctaveResolution());
                    p.setOctaveFrequencyRange(old.getOctaveFrequencyRange());
                    p.setFrequencyWeighting(old.getFrequencyWeighting());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                    p.setAverageCount(old.getAverageCount());
                    p.setUnit(old.getUnit());
                },
            .samplingRate = octaveRate,
            .duration = [](const MeasParams& p) { return 8192.0 / octaveRate(p); },
            .dataLength = [](const MeasParams& p) { return p.params<OctaveParams>()->getBandCount(); },
            .fullRateLevel = [](const MeasParams& p) { return p.params<OctaveParams>()->frequencyRange == 0; },
            .checks = listOf<C::Unit>,
            .descriptionWord = L"oct ",
            .descriptionWordEnd = DescriptionWordEnd::OctaveFraction,
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::Octave,
            .csvLines = CsvLines::Octaves,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The fraction stands before the channel: three bands per octave on channel
                    // index 0 give octave_1/3_ch:1 after the id.
                    return levelBands("%03u_octave_1/%d_ch:%d_%s", id, *p.params<OctaveParams>());
                },
        } },
    // Sound level; it shares the octave record, without a frequency range of its own.
    { { DataTypeSoundLevel, B::Static, true, P::Level, G::Value, UnitConv | Scalar, 1 },
        {
            .record = recordOf<OctaveParams>,
            .sameFields =
                [](const MeasParams& a, const MeasParams& b, bool) {
                    // Works on a copy of one record and gives it the other's frequency range, so
                    // that this field cannot make a difference while the remaining ones still
                    // count. The first definition itself is not touched.
                    OctaveParams x = *a.params<OctaveParams>();
                    x.frequencyRange = b.params<OctaveParams>()->frequencyRange;
                    return x == *b.params<OctaveParams>();
                },
            .sameCompatibilityFields = sameMembers<&OctaveParams::unit>,
            .carryOver = carryLevel,
            .duration = [](const MeasParams&) { return 1.0; },
            .fullRateLevel = always,
            .metricUnit = &unitPascal,
            .imperialUnit = &unitPascal,
            .unitFixed = true,
            .limits = LimitLevelQuantities,
            .checks = listOf<C::Unit>,
            .descriptionWord = L"L",
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::SoundLevel,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return levelBands("%03u_L_1/%d_ch:%d_%s", id, *p.params<OctaveParams>()); },
        } },
    // Equivalent continuous sound level over a time.
    { { DataTypeEqSoundLevel, B::Static, true, P::EqLevel, G::Value, UnitConv | Scalar, 1 },
        {
            .record = recordOf<EqLevelParams>,
            .sameFields = sameRecords<EqLevelParams>,
            .sameCompatibilityFields = sameMembers<&EqLevelParams::unit>,
            .carryOver = carryLevel,
            .duration = [](const MeasParams& p) { return static_cast<double>(p.params<EqLevelParams>()->eqTime); },
            .fullRateLevel = always,
            .metricUnit = &unitPascal,
            .imperialUnit = &unitPascal,
            .unitFixed = true,
            .limits = LimitLevelQuantities,
            .checks = listOf<C::Unit>,
            .descriptionWord = L"Leq",
            .descriptionParts = listOf<D::Channels>,
            .propertyRows = PropertyRows::SoundLevel,
            .nodeName
            = [](uint32_t id,
                  const MeasParams& p) { return levelBands("%03u_L_1/%d_ch:%d_%s", id, *p.params<EqLevelParams>()); },
        } },
    // Cepstrum of one channel: the spectrum of the log spectrum, which shows harmonic families and
    // sidebands as single peaks.
    { { DataTypeCepstrum, B::Ceps, true, P::Ceps, G::Ceps, UnitConv | Block | Window | Arrays, 0 },
        {
            .record = recordOf<CepstrumParams>,
            .sameFields = sameRecords<CepstrumParams>,
            .sameCompatibilityFields
            = sameMembers<&CepstrumParams::bandFmax, &CepstrumParams::lineCount, &CepstrumParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The line count is what fixes the result here: it selects the FFT length, and
                    // half of that is the number of values. The step between them is one sample
                    // period, so the band edge sets the scale of the axis.
                    p.setAverageCount(old.getAverageCount());
                    p.setChannel1(old.getChannel1());
                    p.setBandFmin(old.getBandFmin());
                    p.setBandFmax(old.getBandFmax());
                    p.setLineCount(old.getLineCount());
                    p.setOverlap(old.getOverlap());
                    p.setUnit(old.getUnit());
                    p.setWindow(old.getWindow());
                },
            .samplingRate = bandRate,
            .resolution = perSample,
            .duration = linesTime,
            .dataLength = [](const MeasParams& p) { return fftLength(p) / 2; },
            .fmaxChoices = spectrumFmaxChoices,
            .inputs = Inputs::Ac,
            .limits = LimitBandFmin | LimitFmaxList | LimitOverlap,
            .checks = listOf<C::BandLowEdge, C::BandHighEdge, C::BandOrder, C::Channel, C::LineCount, C::Overlap,
                C::Unit, C::Windows>,
            .descriptionWord = L"cepstrum",
            .descriptionParts = listOf<D::Channels, D::BandRange, D::Lines>,
            .propertyRows = PropertyRows::Cepstrum,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // Uses the layout of the spectrum's name, because a cepstrum is set up by the
                    // same band and lines from which its underlying spectrum is computed.
                    const auto& r = *p.params<CepstrumParams>();
                    return lineSpectrum("%03u_ceps_ch:%d_B:%g-%g_L:%d_%s", id, r, r.bandFmin, r.bandFmax);
                },
        } },
    // Fault-source expert: two overall values, a spectrum and the 1x amplitude and phase, judged by
    // rules into the likely sources of the vibration. Compared but for its windows, only its
    // channel counts.
    { { DataTypeMorav, B::Morav, true, P::Morav, G::Morav, Cont, 0 },
        {
            .record = recordOf<MoravParams>,
            .sameFields =
                [](const MeasParams& a, const MeasParams& b, bool compareWindows) {
                    // The whole record, windows included, is compared only on request. The short
                    // form goes past sameRecords, which would still have counted the record's
                    // other fields with the windows left out.
                    return compareWindows ? sameRecords<MoravParams>(a, b, true)
                                          : sameMembers<&MoravParams::channel>(a, b);
                },
            .sameCompatibilityFields = compatible,
            .carryOver = [](MeasParams& p, const MeasParams& old, int32_t) { p.setChannel1(old.getChannel1()); },
            .inputs = Inputs::Ac,
            .checks = listOf<C::Channel>,
            .descriptionWord = L"morav",
            .descriptionParts = listOf<D::Channels>,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The settings of the parts that make up this type are not shown, in keeping
                    // with the comparison that looks at the channel alone.
                    return printfText("%03u_morav_ch:%d", id, shown(p.params<MoravParams>()->channel));
                },
        } },
    // Phase shift between two channels at a frequency or at the running speed.
    { { DataTypePhaseShift, B::PhaseShift, true, P::PhaseShift, G::PhaseShift, Cont, 3 },
        {
            .record = recordOf<PhaseShiftParams>,
            .sameFields = sameRecords<PhaseShiftParams>,
            .sameCompatibilityFields = compatible,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // The frequency and the rate code are both taken over, since the frequency
                    // alone decides whether the phase is taken at a fixed frequency or at the
                    // running speed.
                    carryChannels(p, old);
                    p.setAverageCount(old.getAverageCount());
                    p.setRateCode(old.getRateCode());
                    p.setPhaseShiftFrequency(old.getPhaseShiftFrequency());
                },
            .signalRate = noRate,
            .acquisitionRate = speedSynchronous,
            .channelCount = twoChannels,
            .inputs = Inputs::Ac,
            .checks = listOf<C::ChannelPair, C::PhaseShiftFrequency>,
            .descriptionWord = L"phase shift",
            .descriptionParts = listOf<D::Channels, D::PhaseShiftFrequency>,
            .propertyRows = PropertyRows::PhaseShift,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    const auto& r = *p.params<PhaseShiftParams>();
                    // A frequency that is not a number compares false and takes the speed form.
                    if (r.frequency > 0) {
                        // A frequency of 25 on channel indexes 0 and 1 ends the name in
                        // ch:1;2_f:25.
                        return printfText(
                            "%03u_phaseshift_ch:%d;%d_f:%g", id, shown(r.channelA), shown(r.channelB), r.frequency);
                    }
                    // Zero and negative frequencies arrive here too. No number is printed for
                    // them, because the word speed says where the frequency comes from.
                    return printfText("%03u_phaseshift_ch:%d;%d_f:speed", id, shown(r.channelA), shown(r.channelB));
                },
        } },
    // Raw signal record of up to four channels.
    { { DataTypeRecord, B::Record, false, P::Record, G::Record, 0, 0 },
        {
            .record = recordOf<RecordParams>,
            .sameFields = sameRecords<RecordParams>,
            .sameCompatibilityFields = incompatible,
            .carryOver = carryNothing,
            // A rate outside the table samples as the normal range does.
            .samplingRate =
                [](const MeasParams& p) {
                    // A local copy is needed because the lookup takes the rate by address. The
                    // stored definition stays unchanged, whatever the outcome.
                    int32_t rate = recordedRate(p);
                    return rangeFromSamplingRate(&rate, nullptr, nullptr) ? rate : fullRangeRate;
                },
            .signalRate = recordedRate,
            .resolution = [](const MeasParams& p) { return p.getSamplePeriod(); },
            .channelCount = noChannels,
            .highFrequencyRange = [](const MeasParams& p) { return recordedRate(p) > fullRangeRate; },
            .highRangeChannel = recordHighChannel,
            .checks = listOf<C::Record>,
            .descriptionWord = L"record",
            .nodeName = [](uint32_t id, const MeasParams&) { return printfText("%03u_record", id); },
        } },
    // Infrared temperature value; no processor of its own.
    { { DataTypeIrTemperature, B::Static, false, P::None, G::Value, 0, 1 },
        {
            .record = recordOf<OverallParams>,
            .sameFields = sameNothing,
            .sameCompatibilityFields = incompatible,
            .carryOver = carryNothing,
            .signalRate = noRate,
            .channelCount = noChannels,
            .channelSource = ChannelSource::None,
            .voltageFed = false,
            .descriptionWord = L"ir temperature",
            .propertyRows = PropertyRows::ValueWithoutStatistics,
        } },
    // Ultrasound level and its crest factor.
    { { DataTypeUltrasound, B::Ultrasound, true, P::Ultrasound, G::Ultrasound, 0, 2 },
        {
            .record = recordOf<OverallParams>,
            .sameFields = sameNothing,
            .sameCompatibilityFields = incompatible,
            .carryOver = carryNothing,
            .samplingRate = highRate,
            .highFrequencyRange = always,
            .highRangeChannel = alwaysHighChannel,
            .descriptionWord = L"ultrasound",
            .propertyRows = PropertyRows::ValueWithoutStatistics,
            .nodeName = [](uint32_t id, const MeasParams&) { return printfText("%03u_ultrasound", id); },
        } },
    // Orbit filtered to orders of the running speed.
    { { DataTypeFilteredOrbit, B::FOrbit, true, P::FOrbit, G::FOrbit, UnitConv | Cont, 0 },
        {
            .record = recordOf<FilteredOrbitParams>,
            .sameFields = sameRecords<FilteredOrbitParams>,
            .sameCompatibilityFields = sameMembers<&FilteredOrbitParams::orders, &FilteredOrbitParams::unit>,
            .carryOver =
                [](MeasParams& p, const MeasParams& old, int32_t) {
                    // Orders and unit are taken over as in order analysis, with a second channel
                    // added, so switching between the two keeps the selection of orders.
                    p.setAverageCount(old.getAverageCount());
                    carryChannels(p, old);
                    p.setUnit(old.getUnit());
                    p.setOrders(old.getOrders());
                    p.setSpectrumAveragingType(old.getSpectrumAveragingType());
                },
            .signalRate = noRate,
            .acquisitionRate = speedSynchronous,
            .dataLength = orderCount,
            .channelCount = twoChannels,
            .inputs = Inputs::Ac,
            .differentiable = true,
            .checks = listOf<C::ChannelsEachAlone, C::Unit>,
            .descriptionWord = L"filtered orbit",
            .descriptionParts = listOf<D::Channels, D::Orders>,
            .propertyRows = PropertyRows::FilteredOrbit,
            .nodeName =
                [](uint32_t id, const MeasParams& p) {
                    // The channels are joined by a comma here, while the other two-channel names
                    // use a semicolon.
                    return pairAndUnit("%03u_forbit_ch:%d,%d_%s", id, *p.params<FilteredOrbitParams>());
                },
        } },
};

// Walks through the table at compile time and compares each entry with the number that its
// position requires. A swapped, repeated or left-out type in the middle shows up at the first
// entry that does not match.
constexpr bool inTypeOrder()
{
    uint32_t expected = dataTypeFirst;
    for (const MeasurementType& type : types) {
        // The expected number moves on with each comparison, so after the loop it is one past the
        // last entry seen.
        if (type.kind.type != expected++) {
            return false;
        }
    }
    // Catches what the loop cannot: entries left out or added at the end. With types 1 to 3 and
    // only two entries, the loop passes but stops at 3 instead of 4.
    return expected == dataTypeLast + 1;
}
// Without this check a misplaced entry would still compile, and the lookup would quietly give one
// type the rules of another. A new type therefore needs its entry at the matching place before the
// program builds.
static_assert(inTypeOrder(), "one entry per type, in type order");

} // namespace

// Returns null for an unknown type, which callers have to test. Otherwise the pointer leads into
// the constant table, so it stays valid for the whole run and is not to be freed.
const MeasurementKind* measurementKind(uint32_t type)
{
    // The range has to be checked before the subtraction: the numbers are unsigned, so a type
    // below the first would wrap round to a huge index.
    return isKnownDataType(type) ? &types[type - dataTypeFirst].kind : nullptr;
}

// Returns a reference and never fails, unlike measurementKind. An unknown type gets rules under
// which nothing is carried over and no two definitions are compatible, so a caller can use the
// result without a test.
const MeasurementRules& measurementRules(uint32_t type)
{
    return isKnownDataType(type) ? types[type - dataTypeFirst].rules : unknownType;
}

// None is the answer for an unknown type but also for known types whose results are not kept, such
// as the two-channel spectrum. It does not show by itself whether the type exists.
BufferKind bufferKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->buffer : BufferKind::None;
}

// None also comes back for known types that are measured without a processor of their own, such as
// the binary input, so it is no sign of an invalid type.
ProcessorKind processorKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->processor : ProcessorKind::None;
}

// An unknown type counts as having no old layout, so data with a type number outside the table is
// not taken for the old form.
bool hasOldLayout(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr && kind->oldLayout;
}

// Several types share a graph kind, so the kind tells how to draw a result but not which type it
// came from.
GraphKind graphKindOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->graph : GraphKind::None;
}

// Any common bit is enough. Types with an empty groups column, such as the raw record, and unknown
// types belong to no group.
bool inTypeGroup(uint32_t type, TypeGroup group)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr && (kind->groups & group) != 0;
}

// Types that deliver arrays, such as the waveform, have 0 here just as unknown types do; their
// size comes from the dataLength rule. Types with fixed results give their number, for example 1
// for an overall value and 3 for a phase shift.
int valueCountOf(uint32_t type)
{
    const MeasurementKind* kind = measurementKind(type);
    return kind != nullptr ? kind->valueCount : 0;
}

} // namespace k6200
