/*
 * Turns the rows of a measurement or recorder definition into dialog texts: a label, the current
 * value, the lower or upper limit, and the sentence for a failed check. Measurement rows get their
 * label and value through a lookup table of small writer functions, while limits and all recorder
 * texts come from switches on the row number. The error writers combine these pieces: the error's
 * kind picks the rule, its row gives the label, and a limit text or the label of a second row
 * completes the sentence. Unknown rows give the absent-value text and unknown error kinds an empty
 * message. Units, precision and wording are read from global settings and text sections on each
 * call.
 */
#include "text/format/ParamText.h"

#include <algorithm>
#include <optional>

#include "core/instrument/MeasurementChecks.h"
#include "core/limits/ValueList.h"
#include "core/measure/DataType.h"
#include "core/measure/MeasError.h"
#include "core/measure/MeasErrorCodes.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/RecordChecks.h"
#include "core/measure/RecordTrigger.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/ReturnedText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/UnitText.h"
#include "text/lang/FillText.h"
#include "text/sections/MeasDlgTexts.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/MessagesTexts.h"
#include "text/sections/RecordDlgTexts.h"
#include "text/sections/TrigDlgTexts.h"

namespace {

using namespace k6200;

// Selects which end of a range or value list a limit text is made from; passed down unchanged from
// the limit writers to bound and listBound.
enum class Bound { Lower, Upper };

// Rows and rule kinds that the recorder's checks use beside those the measurement validation names.
constexpr int32_t RowRecordAcChannels = 75;
// These row numbers are cases beside the RowRecord names in writeRecorderParamLabel, so a number
// that collided with one of those would not compile.
constexpr int32_t RowRecordDcChannels = 76;
constexpr int32_t RowRecordChannel = 77;
// A strict maximum: the value has to stay below the limit, while MeasErrorAboveMax lets it equal
// the limit. Both error writers handle this kind.
constexpr int32_t KindNotBelowMax = 3;
// The kinds from here on are known only to writeRecorderLimitMessage; this one asks for a value
// greater than 0.
constexpr int32_t KindNotAboveZero = 8;
// Here 0 itself is accepted, so the message says greater than or equal to 0.
constexpr int32_t KindBelowZero = 9;
// Reported as an invalid value without naming a limit.
constexpr int32_t KindZero = 10;

// The unit name is fetched at each call, so the label follows a change of the display unit. The
// label text takes the unit through fillText, unlike phaseFrequencyLabel, which adds the brackets
// itself.
std::wstring withFrequencyUnit(const LocalizedText& label)
{
    return fillText(label, frequencyUnitName());
}

// Appends the fixed unit, so a label "Shift" becomes "Shift[ms]". The values and limits of these
// rows must therefore be in milliseconds too; see the conversion of the duration in writeLimit.
std::wstring inMilliseconds(const LocalizedText& label)
{
    return printfText(L"%s[ms]", label.str());
}

// ---- each row's label and value text

using LabelWriter = void (*)(std::wstring& out, const MeasParams& params);
using ValueWriter = void (*)(std::wstring& out, const MeasParams& params, bool allowZero);

// One table entry, tying a row number to the functions that write its texts. The writers receive
// the whole definition because some labels and the channel numbers depend on the data type.
struct RowTexts {
    MeasRow row;
    // Must be set in every entry: writeParamLabel calls it without a null check.
    LabelWriter label;
    // Null: the row has no value text.
    ValueWriter value = nullptr;
};

// The section's member, as clang takes no reference to a member as a template argument.
template <LocalizedText MeasDlgSection::*text> void plainLabel(std::wstring& out, const MeasParams&)
{
    // The text is read through the member pointer when the label is written, not when the table is
    // built, so the constexpr table holds no text itself.
    out = MeasDlgTexts.*text;
}

// Same scheme as plainLabel, for labels that carry the frequency unit. Each text used makes its
// own function with the LabelWriter signature, which is what lets it stand in the table.
template <LocalizedText MeasDlgSection::*text> void frequencyLabel(std::wstring& out, const MeasParams&)
{
    out = withFrequencyUnit(MeasDlgTexts.*text);
}

template <LocalizedText MeasDlgSection::*text> void millisecondsLabel(std::wstring& out, const MeasParams&)
{
    out = inMilliseconds(MeasDlgTexts.*text);
}

// Tests a span of type numbers with both ends included, so it relies on the numeric order of the
// data types: a type numbered between these two counts as a demodulation type.
bool isDemodType(uint32_t type)
{
    return type >= DataTypeDemodWideband && type <= DataTypeDemodTime;
}

// Shared by the band, zelt and demodulation rows; the wording follows the data type of the
// definition, not the row that asks.
void fminLabel(std::wstring& out, const MeasParams& params)
{
    out = withFrequencyUnit(isDemodType(params.dataType()) ? MeasDlgTexts.DemodFmin : MeasDlgTexts.Fmin);
}

// For four types the upper frequency is labelled as the range. They are tested first, and only the
// remaining types are split into demodulation and ordinary ones.
void fmaxLabel(std::wstring& out, const MeasParams& params)
{
    const uint32_t type = params.dataType();
    if (typeIn(type, { DataTypeSpec, DataTypeCrossSpec, DataTypeFresp, DataTypeCepstrum })) {
        out = withFrequencyUnit(MeasDlgTexts.Range);
    } else {
        out = withFrequencyUnit(isDemodType(type) ? MeasDlgTexts.DemodFmax : MeasDlgTexts.Fmax);
    }
}

// Types listed here number their first channel, a frequency response calls it the input, and the
// centre line has its own DC wording. Any other type gets the plain channel label. A new type with
// two channels needs adding to the list, or its first channel will be labelled without a number.
void channel1Label(std::wstring& out, const MeasParams& params)
{
    const uint32_t type = params.dataType();
    if (typeIn(type, { DataTypeOrbit, DataTypeCrossSpec, DataTypeZelt2, DataTypeSmax, DataTypePhaseShift,
            DataTypeFilteredOrbit })) {
        out = MeasDlgTexts.Channel1;
    } else if (type == DataTypeFresp) {
        out = MeasDlgTexts.FrespInput;
    } else {
        out = type == DataTypeCenterLine ? MeasDlgTexts.DcChannel1 : MeasDlgTexts.Channel;
    }
}

// Counterpart of channel1Label. No list of types is needed here, as a second channel is labelled
// as such unless the type has its own wording.
void channel2Label(std::wstring& out, const MeasParams& params)
{
    const uint32_t type = params.dataType();
    if (type == DataTypeFresp) {
        out = MeasDlgTexts.FrespOutput;
    } else {
        out = type == DataTypeCenterLine ? MeasDlgTexts.DcChannel2 : MeasDlgTexts.Channel2;
    }
}

// Under trigger control the same row counts triggers. writeLimit makes the same distinction for
// its limits, so the two must change together.
void samplesLabel(std::wstring& out, const MeasParams& params)
{
    out = params.isTriggerControlled() ? MeasDlgTexts.Triggers : MeasDlgTexts.Samples;
}

// With its unit once the phase is taken at a frequency rather than at the running speed.
void phaseFrequencyLabel(std::wstring& out, const MeasParams& params)
{
    // At the running speed the value shows as a word instead of a number, so a unit in the label
    // would have nothing to refer to.
    out = params.isPhaseShiftAtFrequency()
        ? printfText(L"%s[%s]", MeasDlgTexts.Frequency.str(), frequencyUnitName())
        : MeasDlgTexts.Frequency.str();
}

// Getters wrapped as constants so that fieldValue, bandValue and channelValue can take them as
// template arguments. That works only while the lambdas capture nothing, since a closure with
// captures is not allowed as a template argument.
constexpr auto detectType = [](const MeasParams& p) { return p.getDetectType(); };
constexpr auto channel1 = [](const MeasParams& p) { return p.getChannel1(); };
constexpr auto channel2 = [](const MeasParams& p) { return p.getChannel2(); };
constexpr auto bandFmin = [](const MeasParams& p) { return p.getBandFmin(); };
constexpr auto zeltFmin = [](const MeasParams& p) { return p.getZeltFmin(); };
constexpr auto demodFmin = [](const MeasParams& p) { return p.getDemodFmin(); };
constexpr auto spectrumFmin = [](const MeasParams& p) { return p.getSpectrumFmin(); };
constexpr auto bandFmax = [](const MeasParams& p) { return p.getBandFmax(); };
constexpr auto demodFmax = [](const MeasParams& p) { return p.getDemodFmax(); };
constexpr auto demodRange = [](const MeasParams& p) { return p.getDemodRange(); };
constexpr auto zoomFlag = [](const MeasParams& p) { return p.getZoomFlag(); };
constexpr auto zeltSamplingRate = [](const MeasParams& p) { return p.getZeltSamplingRate(); };
constexpr auto sampleCount = [](const MeasParams& p) { return p.getSampleCount(); };
constexpr auto lineCount = [](const MeasParams& p) { return p.getLineCount(); };
constexpr auto averageCount = [](const MeasParams& p) { return p.getAverageCount(); };
constexpr auto overlap = [](const MeasParams& p) { return p.getOverlap(); };
constexpr auto unit = [](const MeasParams& p) { return p.getUnit(); };
constexpr auto orders = [](const MeasParams& p) { return p.getOrders(); };
constexpr auto frespResultType = [](const MeasParams& p) { return p.getFrespResultType(); };
constexpr auto windowType = [](const MeasParams& p) { return p.getWindowType(); };
constexpr auto windowShift = [](const MeasParams& p) { return p.getWindowShift(); };
constexpr auto windowLength = [](const MeasParams& p) { return p.getWindowLength(); };
constexpr auto outputWindowType = [](const MeasParams& p) { return p.getOutputWindowType(); };
constexpr auto outputWindowShift = [](const MeasParams& p) { return p.getOutputWindowShift(); };
constexpr auto outputWindowLength = [](const MeasParams& p) { return p.getOutputWindowLength(); };
constexpr auto triggerControlFlag = [](const MeasParams& p) { return p.getTriggerControlFlag(); };
constexpr auto octaveResolution = [](const MeasParams& p) { return p.getOctaveResolution(); };
constexpr auto octaveFrequencyRange = [](const MeasParams& p) { return p.getOctaveFrequencyRange(); };
constexpr auto frequencyWeighting = [](const MeasParams& p) { return p.getFrequencyWeighting(); };
constexpr auto eqLevelTime = [](const MeasParams& p) { return p.getEqLevelTime(); };
constexpr auto phaseShiftFrequency = [](const MeasParams& p) { return p.getPhaseShiftFrequency(); };

// Joins one getter and one text writer into a function with the ValueWriter signature. The
// getter's result type must suit the writer, which the compiler checks for each table entry. The
// unnamed parameter is allowZero, which has no meaning for these rows.
template <auto field, auto write> void fieldValue(std::wstring& out, const MeasParams& params, bool)
{
    write(out, field(params));
}

// Without allowZero a band edge of 0 shows as "none".
template <auto field> void bandValue(std::wstring& out, const MeasParams& params, bool allowZero)
{
    writeBandFrequencyText(out, field(params), allowZero);
}

// The data type goes along because the numbering of channels depends on it. writeHighestChannel
// uses the same writer with the same last argument, so a channel and its limit are numbered alike.
template <auto field> void channelValue(std::wstring& out, const MeasParams& params, bool)
{
    writeMeasChannelNumberText(out, field(params), params.dataType(), 1);
}

void typeValue(std::wstring& out, const MeasParams& params, bool)
{
    // The writer takes a pointer, so the type needs a variable of its own that lives through the
    // call.
    const uint32_t type = params.dataType();
    writeDataTypeText(out, &type);
}

// The zoom's centre is a frequency, never "none".
void zoomCenterValue(std::wstring& out, const MeasParams& params, bool)
{
    writeBandFrequencyText(out, params.getZoomCenterField(), true);
}

// The all-channels row is the dialog's own and no parameter: it has no entry.
constexpr RowTexts rowTexts[] = {
    { MeasRowType, plainLabel<&MeasDlgSection::DataType>, typeValue },
    { MeasRowDetect, plainLabel<&MeasDlgSection::Detect>, fieldValue<detectType, writeDetectionKindText> },
    { MeasRowChannel1, channel1Label, channelValue<channel1> },
    { MeasRowChannel2, channel2Label, channelValue<channel2> },
    { MeasRowBandFmin, fminLabel, bandValue<bandFmin> },
    { MeasRowZeltFmin, fminLabel, bandValue<zeltFmin> },
    { MeasRowDemodFmin, fminLabel, bandValue<demodFmin> },
    { MeasRowSpectrumFmin, frequencyLabel<&MeasDlgSection::Fmin>, bandValue<spectrumFmin> },
    { MeasRowBandFmax, fmaxLabel, bandValue<bandFmax> },
    { MeasRowDemodFmax, fmaxLabel, bandValue<demodFmax> },
    { MeasRowSpectrumRange, frequencyLabel<&MeasDlgSection::Range>, bandValue<demodRange> },
    { MeasRowZoom, plainLabel<&MeasDlgSection::ZoomSpec>, fieldValue<zoomFlag, writeYesNoText> },
    { MeasRowZoomCenter, frequencyLabel<&MeasDlgSection::CenterFreq>, zoomCenterValue },
    { MeasRowZeltRate, frequencyLabel<&MeasDlgSection::ZeltFs>, bandValue<zeltSamplingRate> },
    { MeasRowSamples, samplesLabel, fieldValue<sampleCount, writeUintOrUnknownText> },
    { MeasRowLines, plainLabel<&MeasDlgSection::Lines>, fieldValue<lineCount, writeUintOrUnknownText> },
    { MeasRowSpectrumAveraging, plainLabel<&MeasDlgSection::AvgType> },
    { MeasRowValueAveraging, plainLabel<&MeasDlgSection::AvgType> },
    { MeasRowAverageCount, plainLabel<&MeasDlgSection::Avg>, fieldValue<averageCount, writeCountOrOffText> },
    { MeasRowOverlap, plainLabel<&MeasDlgSection::Overlap>, fieldValue<overlap, writePercentText> },
    { MeasRowUnit, plainLabel<&MeasDlgSection::Unit>, fieldValue<unit, writeUnitText> },
    { MeasRowOrders, plainLabel<&MeasDlgSection::Orders>, fieldValue<orders, writeOrderRangeText> },
    { MeasRowResultType, plainLabel<&MeasDlgSection::FrespResultType>,
        fieldValue<frespResultType, writeFrespResultTypeText> },
    { MeasRowWindow, plainLabel<&MeasDlgSection::Win>, fieldValue<windowType, writeWindowText> },
    { MeasRowWindowShift, millisecondsLabel<&MeasDlgSection::WinShift>, fieldValue<windowShift, writeParamFloatText> },
    { MeasRowWindowLength, millisecondsLabel<&MeasDlgSection::WinLength>,
        fieldValue<windowLength, writeParamFloatText> },
    { MeasRowOutputWindow, plainLabel<&MeasDlgSection::Win>, fieldValue<outputWindowType, writeWindowText> },
    { MeasRowOutputWindowShift, millisecondsLabel<&MeasDlgSection::WinShift>,
        fieldValue<outputWindowShift, writeParamFloatText> },
    { MeasRowOutputWindowLength, millisecondsLabel<&MeasDlgSection::WinLength>,
        fieldValue<outputWindowLength, writeParamFloatText> },
    { MeasRowTriggerControl, plainLabel<&MeasDlgSection::TriggerControled>,
        fieldValue<triggerControlFlag, writeOnOffText> },
    { MeasRowManualEntry, plainLabel<&MeasDlgSection::ManualEntry> },
    { MeasRowRate, plainLabel<&MeasDlgSection::Resolution> },
    { MeasRowOctaveResolution, plainLabel<&MeasDlgSection::OctResolution>,
        fieldValue<octaveResolution, writeOctaveFractionText> },
    { MeasRowOctaveRange, plainLabel<&MeasDlgSection::OctFreqRange>,
        fieldValue<octaveFrequencyRange, writeOctaveRangeText> },
    { MeasRowWeighting, plainLabel<&MeasDlgSection::OctFrequencyWeighting>,
        fieldValue<frequencyWeighting, writeFrequencyWeightingText> },
    { MeasRowEqTime, plainLabel<&MeasDlgSection::EqLevelTime>, fieldValue<eqLevelTime, writeUintOrUnknownText> },
    { MeasRowFrequency, phaseFrequencyLabel, fieldValue<phaseShiftFrequency, writePhaseShiftFrequencyText> },
};

// Searches the table from the front and returns the first match, so a second entry for the same
// row would never be reached. Null means the row has no entry; callers have to test for it.
const RowTexts* findRowTexts(int32_t row)
{
    const auto* found = std::find_if(
        std::begin(rowTexts), std::end(rowTexts), [row](const RowTexts& texts) { return texts.row == row; });
    return found != std::end(rowTexts) ? found : nullptr;
}

// Picks one end of a range and converts it to the type the text writer works with.
template <typename T> T bound(FloatRange range, Bound which)
{
    return static_cast<T>(which == Bound::Lower ? range.min : range.max);
}

// Gives the smallest or largest value of a list. The whole list is searched, so its order does not
// matter: 400, 100, 1000 gives 100 for Lower and 1000 for Upper.
template <typename T> std::optional<T> listBound(const k6100::ValueList<T>* list, Bound which)
{
    // An empty list has to stop here: min_element and max_element would return the end pointer,
    // which must not be dereferenced.
    if (list == nullptr || list->values == nullptr || list->count == 0) {
        return std::nullopt;
    }
    const T* end = list->values + list->count;
    return which == Bound::Lower ? *std::min_element(list->values, end) : *std::max_element(list->values, end);
}

// An absent limit is handed on as null. Zero is allowed, so a limit of 0 is written as a frequency
// and not as "none". The pointer refers to the local parameter and is valid only during the call.
void writeBandLimit(std::wstring& out, std::optional<float> limit)
{
    writeBandFrequencyText(out, limit ? &*limit : nullptr, true);
}

// Keeps a missing range distinct from a range whose end is 0: the first stays an empty optional,
// the second is written as a number.
void writeRangeLimit(std::wstring& out, std::optional<FloatRange> range, Bound which)
{
    writeBandLimit(out, range ? std::optional<float>(bound<float>(*range, which)) : std::nullopt);
}

// The counterpart of writeBandLimit for whole numbers, used for samples and triggers.
void writeCountLimit(std::wstring& out, std::optional<int32_t> limit)
{
    writeIntOrUnknownText(out, limit ? &*limit : nullptr);
}

// The highest channel the type allows, numbered as its channels are; channel 0 when it has no count.
void writeHighestChannel(std::wstring& out, const MeasParams& params, const MeasLimits& limits)
{
    const uint8_t* count = limits.channelCount(params.dataType());
    // Channels are stored from 0, so a count of 4 gives 3 as the highest. The test for a count
    // above 0 also keeps 0 - 1 from wrapping round to 255 in the 8-bit result.
    const uint8_t highest = count && *count > 0 ? static_cast<uint8_t>(*count - 1) : 0;
    writeMeasChannelNumberText(out, &highest, params.dataType(), 1);
}

// The limit of a row of the definition's type, written as the row's value is; "???" where the
// type has no such parameter or the parameter no such limit.
void writeLimit(std::wstring& out, int32_t row, const MeasParams& params, const MeasLimits& limits, Bound which)
{
    const uint32_t type = params.dataType();
    const bool upper = which == Bound::Upper;
    // Set before the switch, so each branch that finds no limit can simply leave without writing.
    // Removing it would leave the previous contents of out standing for those rows.
    out = AbsentValueText;
    switch (row) {
    case MeasRowChannel1:
    case MeasRowChannel2:
        // Channels have an upper limit only; a request for the lower one keeps the absent text.
        if (upper) {
            writeHighestChannel(out, params, limits);
        }
        break;
    case MeasRowBandFmin:
        writeRangeLimit(out, limits.bandFminRange(type), which);
        break;
    case MeasRowZeltFmin:
        writeRangeLimit(out, limits.zeltFminRange(type), which);
        break;
    case MeasRowDemodFmin:
        writeRangeLimit(out, limits.demodFminRange(type), which);
        break;
    case MeasRowSpectrumFmin:
        writeRangeLimit(out, limits.spectrumFminRange(type), which);
        break;
    case MeasRowBandFmax:
        // A continuous range for the type comes first. Only without one are the ends taken from a
        // list of allowed values.
        if (auto range = limits.bandFmaxRange(type)) {
            writeRangeLimit(out, range, which);
        } else {
            // A zoom spectrum has its own list, which replaces the one for its data type.
            const auto* list = params.isZoomSpectrum() ? &limits.zoomFmaxList : limits.fmaxListFor(type);
            writeBandLimit(out, listBound(list, which));
        }
        break;
    case MeasRowDemodFmax:
        writeRangeLimit(out, limits.demodFmaxRange(type), which);
        break;
    case MeasRowSpectrumRange:
        // Only the lower end is given, and only if the definition has this parameter. The list
        // itself does not depend on the type, so without the test a limit would appear for types
        // that lack the row.
        if (!upper && params.getDemodRange()) {
            writeBandLimit(out, listBound(&limits.spectrumRangeList, which));
        }
        break;
    case MeasRowZoomCenter:
        // The centre limits do not depend on the type either, so the presence of the parameter
        // decides whether they apply.
        if (params.getZoomCenterField()) {
            writeBandLimit(out, upper ? limits.zoomCenterMax : limits.zoomCenterMin);
        }
        break;
    case MeasRowSamples:
        // Must follow the same condition as samplesLabel, or the limit of a sample count would
        // stand beside a label for triggers.
        if (params.isTriggerControlled()) {
            writeCountLimit(out, upper ? limits.maxTriggers : limits.minTriggers);
        } else {
            writeCountLimit(out, listBound(limits.sampleCountListFor(type), which));
        }
        break;
    case MeasRowOverlap:
        if (upper) {
            writePercentText(out, limits.overlapLimit(type));
        }
        break;
    case MeasRowWindowShift:
    case MeasRowOutputWindowShift:
        // The window cannot be shifted beyond the measured time, so the upper limit is the
        // duration. It is multiplied by 1000 to match the [ms] of the label: a duration of 0.4
        // shows as 400. Both windows share this limit, but each needs its own parameter to be
        // present.
        if (upper && (row == MeasRowWindowShift ? params.getWindowShift() : params.getOutputWindowShift())) {
            writeNumberText(out, params.getDuration() * 1000.0, GlobalSettings::live().precisionParams, true, true, true);
        }
        break;
    case MeasRowWindowLength:
    case MeasRowOutputWindowLength:
        // The reverse of the shift: a window length has a lower limit only, the same for both
        // windows.
        if (!upper && (row == MeasRowWindowLength ? params.getWindowLength() : params.getOutputWindowLength())) {
            writeParamFloatText(out, &limits.minWindowLength);
        }
        break;
    case MeasRowFrequency:
        // The limits are the same for all types, so they are shown only if the definition has a
        // phase shift frequency.
        if (params.getPhaseShiftFrequency()) {
            writePhaseShiftFrequencyText(out, upper ? &limits.phaseFreqMax : &limits.phaseFreqMin);
        }
        break;
    default:
        break;
    }
}

// Builds the sentence as label, colon, rule and limit: label "Fmin" and limit "10" give "Fmin:",
// the rule's words, then "10". The limit may also be the label of another row.
void writeMessage(std::wstring& out, std::wstring_view label, const LocalizedText& rule, std::wstring_view limit)
{
    if (label.empty() || limit.empty()) {
        out.clear();
        return;
    }
    out = printfText(L"%s: %s %s", label, rule.str(), limit);
}

// Returns the limit by value so it can be used directly as an argument. The temporary string lives
// until the message call has finished, long enough for the string_view that refers to it.
std::wstring lowerLimit(int32_t row, const MeasParams& params, const MeasLimits& limits)
{
    std::wstring text;
    writeLimit(text, row, params, limits, Bound::Lower);
    return text;
}

std::wstring upperLimit(int32_t row, const MeasParams& params, const MeasLimits& limits)
{
    std::wstring text;
    writeLimit(text, row, params, limits, Bound::Upper);
    return text;
}

} // namespace

void writeParamLabel(std::wstring& out, int32_t row, const k6200::MeasParams& params)
{
    if (const RowTexts* texts = findRowTexts(row)) {
        texts->label(out, params);
    } else {
        out = AbsentValueText;
    }
}

std::wstring paramLabel(int32_t row, const k6200::MeasParams& params)
{
    // Hands the job to the writer, so the wording is defined in one place; the other returning
    // forms here work the same way.
    return returnedText(writeParamLabel, row, params);
}

// allowZero matters only to the rows written by bandValue, where it makes an edge of 0 show as a
// number. The other value writers ignore it.
void writeParamValueTextById(std::wstring& out, int32_t row, const k6200::MeasParams& params, bool allowZero)
{
    const RowTexts* texts = findRowTexts(row);
    // Two cases end in the absent text: a row without an entry, and an entry with a label only,
    // such as the averaging types or the manual entry.
    if (texts != nullptr && texts->value != nullptr) {
        texts->value(out, params, allowZero);
    } else {
        out = AbsentValueText;
    }
}

// Writes the absent text for rows limited only from above, such as channels, overlap and window
// shifts.
void writeParamLowerLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits)
{
    writeLimit(out, row, params, limits, Bound::Lower);
}

// Writes the absent text for rows limited only from below, such as window lengths and the spectrum
// range.
void writeParamUpperLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits)
{
    writeLimit(out, row, params, limits, Bound::Upper);
}

// The kind decides what stands after the rule: a limit of the same row, the label of row2, or
// nothing. For MeasErrorBelowMin on MeasRowWindowLength the label ends in "[ms]" and the limit is
// minWindowLength, joined by the greater-or-equal rule.
void writeParamErrorText(std::wstring& out, const k6200::MeasError& error, const k6200::MeasParams& params,
    const k6200::MeasLimits& limits)
{
    const std::wstring label = paramLabel(error.row, params);
    switch (error.kind) {
    case MeasErrorNotAllowed:
        invalidValueText(out, label);
        break;
    // A strict lower bound: the limit itself is not accepted, in contrast to MeasErrorBelowMin.
    case MeasErrorWindowLength:
        mustBeGreaterText(out, label, lowerLimit(error.row, params, limits));
        break;
    case KindNotBelowMax:
        mustBeLessText(out, label, upperLimit(error.row, params, limits));
        break;
    case MeasErrorAboveMax:
        mustBeLessOrEqualText(out, label, upperLimit(error.row, params, limits));
        break;
    case MeasErrorBelowMin:
        mustBeGreaterOrEqualText(out, label, lowerLimit(error.row, params, limits));
        break;
    // The comparison is with another parameter, so the message names that row by its label instead
    // of quoting its value. row2 has meaning only for this kind and MeasErrorExceeds.
    case MeasErrorNotBelow:
        mustBeLessText(out, label, paramLabel(error.row2, params));
        break;
    // Worded from the side of row, which must be at least as large as row2.
    case MeasErrorExceeds:
        mustBeGreaterOrEqualText(out, label, paramLabel(error.row2, params));
        break;
    default:
        out.clear();
        break;
    }
}

void appendParamErrorTexts(std::vector<std::wstring>& messages, const std::vector<k6200::MeasError>& errors,
    const k6200::MeasParams& params, const k6200::MeasLimits& limits)
{
    for (const MeasError& error : errors) {
        // The new string is created in the vector and filled in place. An error of unknown kind
        // therefore leaves an empty string behind, and the messages stay in step with the errors,
        // one for one.
        writeParamErrorText(messages.emplace_back(), error, params, limits);
    }
}

// The recorder's rows have labels that do not depend on a definition, so a switch is enough and no
// MeasParams is needed.
void writeRecorderParamLabel(std::wstring& out, int32_t row)
{
    switch (row) {
    case RowRecordSamplingRate:
        out = withFrequencyUnit(RecordDlgTexts.Fs);
        break;
    case RowRecordAcChannels:
        out = MenuSensorsTexts.Ac;
        break;
    case RowRecordDcChannels:
        out = MenuSensorsTexts.Dc;
        break;
    case RowRecordChannel:
        out = RecordDlgTexts.TrigChannel;
        break;
    case RowRecordLengthLimit:
        out = RecordDlgTexts.RequiredTime;
        break;
    case RowRecordTriggerMode:
        out = RecordDlgTexts.RecTrigger;
        break;
    case RowRecordTriggerLevel:
        out = TrigDlgTexts.TresholdLevel;
        break;
    case RowRecordTriggerChannel:
        out = TrigDlgTexts.TresholdChannel;
        break;
    case RowRecordPreTrigger:
        out = RecordDlgTexts.Pretrig;
        break;
    default:
        out = AbsentValueText;
        break;
    }
}

std::wstring recorderParamLabel(int32_t row)
{
    return returnedText(writeRecorderParamLabel, row);
}

// Covers only the rows stored in the trigger settings. The sampling rate and the channel rows have
// a label but no value here, so they give the absent text.
void writeRecorderValueText(std::wstring& out, const k6200::RecordTrigger& trigger, int32_t row)
{
    switch (row) {
    case RowRecordLengthLimit:
        writeRequiredTimeText(out, &trigger.lengthLimit);
        break;
    case RowRecordTriggerMode:
        writeRecTriggerText(out, &trigger.mode);
        break;
    case RowRecordTriggerLevel:
        writeParamFloatText(out, &trigger.level);
        break;
    case RowRecordTriggerChannel:
        writeChannelNumberText(out, &trigger.channel, 1);
        break;
    case RowRecordPreTrigger:
        writeParamFloatText(out, &trigger.preTrigger);
        break;
    default:
        out = AbsentValueText;
        break;
    }
}

std::wstring recorderValueText(const k6200::RecordTrigger& trigger, int32_t row)
{
    return returnedText(writeRecorderValueText, trigger, row);
}

void writeRecorderLowerLimitText(std::wstring& out, int32_t row)
{
    // The required time writer takes a pointer, so the zero needs a variable. It shows a time of 0
    // in its own way, as recording until stopped by hand.
    const float none = 0.0f;
    switch (row) {
    case RowRecordLengthLimit:
        writeRequiredTimeText(out, &none);
        break;
    case RowRecordPreTrigger:
        // Trimming removes the decimals that the precision setting would otherwise add to the
        // zero.
        writeNumberText(out, 0.0, GlobalSettings::live().precisionParams, true, false, false);
        break;
    default:
        out = AbsentValueText;
        break;
    }
}

std::wstring recorderLowerLimitText(int32_t row)
{
    return returnedText(writeRecorderLowerLimitText, row);
}

std::wstring recorderUpperLimitText(int32_t row, const float* limit)
{
    return row == RowRecordPreTrigger ? requiredTimeText(limit) : std::wstring(AbsentValueText);
}

// Works like writeParamErrorText, with the additional kinds that compare with zero. limit is used
// only by the two kinds that name a maximum, and row2 only by the two that compare rows.
void writeRecorderLimitMessage(std::wstring& out, int32_t kind, int32_t row, int32_t row2, const float* limit)
{
    const std::wstring label = recorderParamLabel(row);
    switch (kind) {
    case MeasErrorNotAllowed:
    case KindZero:
        invalidValueText(out, label);
        break;
    case MeasErrorWindowLength:
        mustBeGreaterText(out, label, recorderLowerLimitText(row));
        break;
    case KindNotBelowMax:
        mustBeLessText(out, label, recorderUpperLimitText(row, limit));
        break;
    case MeasErrorAboveMax:
        mustBeLessOrEqualText(out, label, recorderUpperLimitText(row, limit));
        break;
    case MeasErrorBelowMin:
        mustBeGreaterOrEqualText(out, label, recorderLowerLimitText(row));
        break;
    case MeasErrorNotBelow:
        mustBeLessText(out, label, recorderParamLabel(row2));
        break;
    case KindNotAboveZero:
        mustBeGreaterText(out, label, L"0");
        break;
    case KindBelowZero:
        mustBeGreaterOrEqualText(out, label, L"0");
        break;
    case MeasErrorExceeds:
        mustBeGreaterOrEqualText(out, label, recorderParamLabel(row2));
        break;
    default:
        out.clear();
        break;
    }
}

std::wstring recorderLimitMessage(int32_t kind, int32_t row, int32_t row2, const float* limit)
{
    return returnedText(writeRecorderLimitMessage, kind, row, row2, limit);
}

// For the rate only a value that is not allowed has a message; other kinds clear out, and row2 has
// no influence.
void writeRecorderRateErrorText(std::wstring& out, int32_t kind, int32_t row, int32_t /*row2*/)
{
    if (kind == MeasErrorNotAllowed) {
        invalidValueText(out, recorderParamLabel(row));
    } else {
        out.clear();
    }
}

std::wstring recorderRateErrorText(int32_t kind, int32_t row, int32_t row2)
{
    return returnedText(writeRecorderRateErrorText, kind, row, row2);
}

// Adds to what messages already holds, in a fixed order: trigger errors, rate errors, then the
// missing channel. Kinds without a message add an empty string.
void appendRecorderCheckTexts(std::vector<std::wstring>& messages, const k6200::RecorderCheck& found)
{
    for (const k6200::MeasError& error : found.trigger) {
        // The maximum goes along with every trigger error, but it reaches the text only for the
        // pre-trigger row.
        messages.push_back(recorderLimitMessage(error.kind, error.row, error.row2, &k6200::maxPreTriggerMinutes));
    }
    for (const k6200::MeasError& error : found.rate) {
        messages.push_back(recorderRateErrorText(error.kind, error.row, error.row2));
    }
    // This message concerns the recording as a whole, so it has no row label and is not built from
    // a rule.
    if (found.noChannel) {
        messages.push_back(MessagesTexts.RecordAllChannelsOff);
    }
}

// This and the next three functions differ only in the rule text they pass to writeMessage, so an
// empty label or limit clears out in all of them.
void mustBeGreaterText(std::wstring& out, std::wstring_view label, std::wstring_view limit)
{
    writeMessage(out, label, MessagesTexts.MustBeGreaterThan, limit);
}

void mustBeLessText(std::wstring& out, std::wstring_view label, std::wstring_view limit)
{
    writeMessage(out, label, MessagesTexts.MustBeLessThan, limit);
}

void mustBeGreaterOrEqualText(std::wstring& out, std::wstring_view label, std::wstring_view limit)
{
    writeMessage(out, label, MessagesTexts.MustBeGreaterOrEqTo, limit);
}

void mustBeLessOrEqualText(std::wstring& out, std::wstring_view label, std::wstring_view limit)
{
    writeMessage(out, label, MessagesTexts.MustBeLessOrEqTo, limit);
}

// There is no limit to name, so only the label can be missing, and that again gives an empty
// message.
void invalidValueText(std::wstring& out, std::wstring_view label)
{
    if (label.empty()) {
        out.clear();
        return;
    }
    out = printfText(L"%s: %s", label, MessagesTexts.InvalidValue.str());
}

// Uses the precision of the settings dialogs and drops trailing zeros, so 12.500 shows as "12.5".
// With the exponent for small values switched off, 0.0005 stays a decimal number, while values
// from 10^7 on still get an exponent.
std::wstring paramNumberText(double value)
{
    return numberText(value, GlobalSettings::live().precisionParams, true, false, false);
}
