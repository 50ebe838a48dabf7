/*
 * Holds the table that describes each row of the measurement definition dialog, and the small
 * functions its entries are made of. An entry ties a field accessor to functions that tell whether
 * the row is shown, write its value, list its choices and store a chosen or typed value. The
 * choices go out as labels with a parallel list of numbers, and the picked number comes back to
 * apply as a double. Most value and choice functions dereference their field untested, so the
 * entry's shown has to hold before they are called.
 */
#include "module/common/model/MeasDefinitionRows.h"

#include <algorithm>
#include <array>

#include "core/instrument/InstrumentState.h"
#include "core/measure/MeasLimits.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnitParse.h"
#include "core/units/DisplayUnits.h"
#include "core/util/CodePageText.h"
#include "core/util/Printf.h"
#include "core/util/TextParse.h"
#include "module/common/model/MeasDefinitionEditor.h"
#include "text/format/ChannelText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/ParamText.h"
#include "text/format/SettingsEnumTexts.h"
#include "text/format/UnitText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"

namespace k6200 {

namespace {

using S = MeasDefinitionState;
using E = MeasDefinitionEditor;
using Choices = MeasDefinitionChoices;

// The order matters: type 12 is offered just the first five, which are 0, 6, 7, 1 and 2.
constexpr std::array<uint32_t, 8> detectChoices { 0, 6, 7, 1, 2, 5, 3, 4 };
// The entry 1 is shown as "off", see averageText.
constexpr std::array<uint8_t, 6> averageChoices { 1, 2, 4, 8, 16, 32 };
constexpr std::array<uint8_t, 4> overlapChoices { 0, 25, 50, 75 };
constexpr std::array<float, 9> demodRangeChoices { 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
constexpr std::array<float, 8> zeltRateChoices { 8192, 4096, 2048, 1024, 512, 256, 128, 64 };
constexpr std::array<uint32_t, 5> triggerCountChoices { 1, 2, 4, 8, 16 };
constexpr std::array<uint32_t, 4> offeredWindows { WindowHanning, WindowRectangular, WindowTransient,
    WindowExponential };
// A choice carries the index into this list, so index 2 stands for the pair { 1, 10 }.
constexpr std::array<OrdersParam, 4> orderChoices { { { 1, 5 }, { 0, 5 }, { 1, 10 }, { 0, 10 } } };
// This is also the largest count that averageText can take in its uint8_t parameter.
constexpr int maxAverageCount = 255;
constexpr int maxEqTimeSeconds = 100000;

// ---- texts

std::wstring frequencyValueText(double hertz)
{
    // Zero is no frequency here but the absence of a lower edge, and gets a word.
    if (hertz == 0.0) {
        return MeasDlgTexts.FminNone.str();
    }
    // One decimal is printed and then dropped if it is zero. With a unit factor of 1, 1000 prints
    // as "1000.0", loses the "0" and then the dot, and ends as "1000", while 2.5 stays "2.5".
    std::wstring text = printfText(std::wstring_view(L"%.1f"), hertz * frequencyUnitFactor());
    while (!text.empty() && (text.back() == L'0' || text.back() == L'.')) {
        const bool dot = text.back() == L'.';
        text.pop_back();
        // Stopping at the dot keeps the zeros of the whole number; without it "1000" would shrink
        // to "1".
        if (dot) {
            break;
        }
    }
    return text;
}

std::wstring millisecondsText(float value)
{
    // %g drops trailing zeros, so 2.50 shows as "2.5".
    return printfText(std::wstring_view(L"%g"), static_cast<double>(value));
}

std::wstring windowText(BoundCode window)
{
    std::wstring text;
    writeWindowText(text, window);
    return text;
}

std::wstring frespResultTypeText(BoundCode result)
{
    std::wstring text;
    writeFrespResultTypeText(text, result);
    return text;
}

std::wstring onOffText(bool on)
{
    return (on ? CommonTexts.On : CommonTexts.Off).str();
}

std::wstring yesNoText(bool yes)
{
    return (yes ? CommonTexts.Yes : CommonTexts.No).str();
}

std::wstring countText(uint32_t n)
{
    return printfText(std::wstring_view(L"%u"), n);
}

std::wstring averageText(uint8_t n)
{
    // An average over one block is no averaging, so 1 shows as "off", and so does 0.
    return n > 1 ? countText(n) : CommonTexts.Off.str();
}

std::wstring overlapText(uint8_t percent)
{
    // The doubled percent sign prints one, so 25 gives "25%".
    return printfText(std::wstring_view(L"%d%%"), percent);
}

std::wstring phaseFrequencyText(double hertz)
{
    // Zero stands for the running speed. Other values show three significant digits: 16.667 gives
    // "16.7" with a unit factor of 1.
    return hertz == 0.0 ? CommonTexts.Speed.str()
                        : printfText(std::wstring_view(L"%.3g"), hertz * frequencyUnitFactor());
}

// A time in seconds as the rows' values are written.
std::wstring secondsText(double seconds)
{
    return numberText(seconds, GlobalSettings::live().precisionParams, true, false, false);
}

// ---- the fields the rows show; each reads a const definition and changes a mutable one

constexpr auto detectType = [](auto& p) { return p.getDetectType(); };
// The lambdas capture nothing, so they can be template arguments, and one accessor serves the
// value, choice and store functions of a row. The getter returns a pointer into the definition,
// null when the type lacks the field.
constexpr auto channel1 = [](auto& p) { return p.getChannel1(); };
constexpr auto channel2 = [](auto& p) { return p.getChannel2(); };
constexpr auto windowType = [](auto& p) { return p.getWindowType(); };
constexpr auto windowShift = [](auto& p) { return p.getWindowShift(); };
constexpr auto windowLength = [](auto& p) { return p.getWindowLength(); };
constexpr auto outputWindowType = [](auto& p) { return p.getOutputWindowType(); };
constexpr auto outputWindowShift = [](auto& p) { return p.getOutputWindowShift(); };
constexpr auto outputWindowLength = [](auto& p) { return p.getOutputWindowLength(); };
constexpr auto frespResultType = [](auto& p) { return p.getFrespResultType(); };
constexpr auto octaveResolution = [](auto& p) { return p.getOctaveResolution(); };
constexpr auto eqLevelTime = [](auto& p) { return p.getEqLevelTime(); };
constexpr auto octaveFrequencyRange = [](auto& p) { return p.getOctaveFrequencyRange(); };
constexpr auto frequencyWeighting = [](auto& p) { return p.getFrequencyWeighting(); };
constexpr auto zoomFlag = [](auto& p) { return p.getZoomFlag(); };
constexpr auto zoomCenter = [](auto& p) { return p.getZoomCenterField(); };
constexpr auto zeltFmin = [](auto& p) { return p.getZeltFmin(); };
constexpr auto demodFmin = [](auto& p) { return p.getDemodFmin(); };
constexpr auto bandFmin = [](auto& p) { return p.getBandFmin(); };
constexpr auto demodFmax = [](auto& p) { return p.getDemodFmax(); };
constexpr auto bandFmax = [](auto& p) { return p.getBandFmax(); };
constexpr auto demodRange = [](auto& p) { return p.getDemodRange(); };
constexpr auto zeltSamplingRate = [](auto& p) { return p.getZeltSamplingRate(); };
constexpr auto triggerControlFlag = [](auto& p) { return p.getTriggerControlFlag(); };
constexpr auto sampleCount = [](auto& p) { return p.getSampleCount(); };
constexpr auto lineCount = [](auto& p) { return p.getLineCount(); };
constexpr auto orders = [](auto& p) { return p.getOrders(); };
constexpr auto spectrumAveragingType = [](auto& p) { return p.getSpectrumAveragingType(); };
constexpr auto valueAveragingType = [](auto& p) { return p.getValueAveragingType(); };
constexpr auto averageCount = [](auto& p) { return p.getAverageCount(); };
constexpr auto overlap = [](auto& p) { return p.getOverlap(); };
constexpr auto phaseShiftFrequency = [](auto& p) { return p.getPhaseShiftFrequency(); };
constexpr auto rateCode = [](auto& p) { return p.getRateCode(); };

template <auto field> bool has(const S& s)
{
    // The null pointer of an absent field is what hides the row, and it is the guard for the
    // functions below that dereference the field.
    return field(s.params()) != nullptr;
}

// Averaging rows only where the type averages at all.
template <auto field> bool hasAveraging(const S& s)
{
    return s.params().isAveragingApplicable() && has<field>(s);
}

// ---- value texts

template <auto field, std::wstring (*text)(BoundCode)> std::wstring codeValue(const S& s)
{
    // The pointer goes to the text function as it is; the value functions below dereference it
    // instead and need a field that is present.
    return text(field(s.params()));
}

template <auto field> std::wstring frequencyValue(const S& s)
{
    return frequencyValueText(*field(s.params()));
}

template <auto field> std::wstring millisecondsValue(const S& s)
{
    return millisecondsText(*field(s.params()));
}

template <auto field> std::wstring countValue(const S& s)
{
    return countText(*field(s.params()));
}

// ---- what the rows depend on

// The trigger set-up of the measuring unit the measurement uses; null without units.
const TriggerSettings* triggerOf(const MeasParams& p)
{
    // The unit is found through the definition, so a change of its channel can bring another
    // unit's trigger settings.
    InstrumentState& instrument = InstrumentState::instance();
    return instrument.triggerSettings(instrument.unitIndexOf(p));
}

bool isDemodType(uint32_t type)
{
    return type >= 12 && type <= 14;
}

// The band edges a type lets the user type in beside its choices.
bool fminTypedByUser(uint32_t type)
{
    // The two edges have separate rules: type 4 takes a typed low edge but no typed high edge, and
    // type 5 takes neither.
    return (type >= 1 && type <= 4) || type == 7 || type == 8 || isDemodType(type) || type == 17 || type == 22;
}

bool fmaxTypedByUser(uint32_t type)
{
    return !(type == 4 || type == 5 || type == 11 || type == 22);
}

// The shift and length rows of a transient or exponential window.
template <auto window> bool hasShiftAndLength(const S& s)
{
    // The template takes the window accessor, so the input and the output window each show these
    // rows by their own type. The Hanning and rectangular windows have none.
    const uint32_t* type = window(s.params());
    return type != nullptr && (*type == WindowTransient || *type == WindowExponential);
}

// A band edge carried over that the type does not offer becomes the highest offered edge below it
// (the lowest when none is below).
void keepFmaxOffered(MeasParams& p)
{
    const float* fmax = p.getBandFmax();
    const std::span<const float> offered = p.getFmaxChoices();
    // An empty list has to leave here, since the minimum taken below needs at least one element.
    if (fmax == nullptr || offered.empty() || std::find(offered.begin(), offered.end(), *fmax) != offered.end()) {
        return;
    }
    // Starting from the lowest edge gives a result even when none lies below. With 100, 200 and
    // 400 on offer, a carried-over 300 becomes 200, 1000 becomes 400 and 50 becomes 100. The order
    // of the list does not matter.
    float best = *std::min_element(offered.begin(), offered.end());
    for (float f : offered) {
        if (f <= *fmax && f > best) {
            best = f;
        }
    }
    p.setBandFmax(&best);
}

void resetUnit(MeasParams& p)
{
    // The unit follows from the sensors on the definition's channels, so this has to run after the
    // type or a channel has changed.
    const InstrumentState& instrument = InstrumentState::instance();
    p.resetUnit(instrument.sensorUnit(p), instrument.sensorUnit2(p), GlobalSettings::live().unitsType);
}

// An instrument of one unit measures the speed on its only speed input, which needs no row.
bool channel1Shown(const S& s)
{
    const MeasParams& p = s.params();
    const uint8_t* channel = p.getChannel1();
    // The row is hidden only while the channel is 0. With another channel stored it stays visible,
    // so that the user can change it.
    return channel != nullptr && !(InstrumentState::instance().unitCount() == 1 && p.dataType() == 6 && *channel == 0);
}

bool channelSelectable(const S& s)
{
    // While the definition is meant for every channel, the channel rows stay visible but cannot be
    // chosen.
    return !s.allChannels;
}

template <auto field> std::wstring channelValue(const S& s)
{
    return measChannelNumberText(field(s.params()), s.params().dataType(), 0);
}

template <auto field> void channelChoices(Choices& list, S& s)
{
    const MeasParams& p = s.params();
    // The count is asked for this definition, as it can depend on its type.
    const int32_t count = InstrumentState::instance().channelCountFor(p);
    for (int32_t c = 0; c < count; ++c) {
        const auto channel = static_cast<uint8_t>(c);
        // The stored channel counts from 0, and that number is the choice's value; the label is
        // left to the text function.
        list.add(measChannelNumberText(&channel, p.dataType(), 0), c, *field(p) == channel);
    }
}

// The two inputs of a pair never share a channel.
template <auto chosen, auto other> bool chooseChannel(S& s, double value)
{
    // The new channel is written first and then compared with the other input. With inputs 0 and
    // 1, choosing 1 for the first moves the second to 0; with inputs 3 and 2, choosing 2 for the
    // first also moves the second to 0, not to the 3 just given up.
    MeasParams& p = s.params();
    const auto channel = static_cast<uint8_t>(value);
    *chosen(p) = channel;
    // A type with one input gives null here and has nothing to move.
    if (uint8_t* second = other(p); second != nullptr && *second == channel) {
        *second = channel == 0 ? 1 : 0;
    }
    // Comes after both channels are settled, because the sensors of both go into the unit.
    resetUnit(p);
    return true;
}

template <auto field> void windowChoices(Choices& list, S& s)
{
    // The window's code itself is the choice's value, so storeChoice can write it back unchanged.
    for (uint32_t w : offeredWindows) {
        list.add(windowText(&w), w, *field(s.params()) == w);
    }
}

template <auto field, std::wstring (*text)(BoundCode), uint32_t count> void codeChoices(Choices& list, S& s)
{
    // The codes run from 0 to count - 1, so the field's codes must be consecutive for this list;
    // windows and detectors, which are not offered that way, have their own functions.
    list.addCodes(count, field(s.params()), text);
}

template <auto field, const auto& offered> void frequencyChoices(Choices& list, S& s)
{
    // No user entry is added here, so these rows accept the listed frequencies only.
    list.addFrequencies(offered, field(s.params()));
}

template <auto field> void fminChoices(Choices& list, S& s)
{
    const MeasParams& p = s.params();
    // The offered low edges depend on how many integration steps lie between the sensor's signal
    // and the measured value, which the instrument works out from the definition.
    list.addFrequencies(p.getFminChoices(InstrumentState::instance().integrationStepsFor(p)), field(p));
    // The low-edge rows have a parse function whatever the type; this entry is what offers typing
    // to the user.
    if (fminTypedByUser(p.dataType())) {
        list.addUser();
    }
}

template <auto field> void fmaxChoices(Choices& list, S& s)
{
    const MeasParams& p = s.params();
    // The list comes from the definition itself, so it follows the type and the zoom flag.
    list.addFrequencies(p.getFmaxChoices(), field(p));
    if (fmaxTypedByUser(p.dataType())) {
        list.addUser();
    }
}

// A flag offered as its two texts, set first.
template <auto field, std::wstring (*text)(bool)> void flagChoices(Choices& list, S& s)
{
    // A flag counts as set for any value but 0, while a choice stores exactly 1 or 0.
    const uint8_t* flag = field(s.params());
    list.add(text(true), 1, *flag != 0);
    list.add(text(false), 0, *flag == 0);
}

template <auto field, std::wstring (*text)(bool)> std::wstring flagValue(const S& s)
{
    return text(*field(s.params()) != 0);
}

std::wstring triggerSetupText(const S& s)
{
    // The column stays empty when the set-up is not to be shown and when there is no unit to ask.
    const TriggerSettings* trigger = s.triggerSetupShown ? triggerOf(s.params()) : nullptr;
    if (trigger == nullptr) {
        return {};
    }
    std::wstring mode;
    // Both modes come from the same trigger settings; the module decides which one matters.
    if (s.runup) {
        writeRunupModeText(mode, &trigger->runupMode);
    } else {
        writeTriggerModeText(mode, &trigger->triggerMode);
    }
    // Octave mode shows the mode alone, other modules put the trigger source and a comma before
    // it.
    return s.octaveMode ? mode
                        : printfText(std::wstring_view(L"%s,%s"), triggerSourceText(&trigger->triggerSource), mode);
}

std::wstring fmaxUnitText(const S& s)
{
    // The sampling rate is scaled to the displayed frequency unit and rounded to a whole number.
    const double rate = s.params().getSamplingRate() * frequencyUnitFactor();
    return printfText(std::wstring_view(L"fs=%.0f%s"), rate, frequencyUnitName());
}

std::wstring samplesUnitText(const S& s)
{
    const MeasParams& p = s.params();
    // Under trigger control the samples are events to wait for, so no duration can be given
    // beforehand.
    return p.isTriggerControlled() ? std::wstring()
                                   : printfText(std::wstring_view(L"t=%ss"), secondsText(p.getDuration()));
}

std::wstring linesUnitText(const S& s)
{
    const double seconds = s.params().getDuration();
    // The line spacing is the reciprocal of the duration: 0.8 s gives 1.25 Hz with a unit factor
    // of 1. A duration of zero gives a spacing of 0 instead of a division by zero.
    const double spacing = seconds > 0.0 ? frequencyUnitFactor() / seconds : 0.0;
    return printfText(
        std::wstring_view(L"t=%ss,df=%s%s"), secondsText(seconds), secondsText(spacing), frequencyUnitName());
}

std::wstring averageUnitText(const S& s)
{
    const MeasParams& p = s.params();
    // Tacho-triggered blocks start at the pulses, so their overlap saves no time.
    const TriggerSettings* trigger = triggerOf(p);
    // The argument tells whether the overlap shortens the total. Without a unit there is no
    // trigger to look at, and the overlap is counted.
    const double seconds = p.getTotalTime(trigger == nullptr || trigger->triggerSource != 4);
    // A total of zero leaves the column empty.
    return seconds > 0.0 ? printfText(std::wstring_view(L"total t=%ss"), secondsText(seconds)) : std::wstring();
}

// Counts from the instrument's list, largest first.
void countChoices(Choices& list, const k6100::ValueList<int32_t>& counts, uint32_t current)
{
    // The test comes before the decrement, so the unsigned index runs from count - 1 down to 0 and
    // an empty list adds nothing.
    for (uint32_t i = counts.count; i-- > 0;) {
        const int32_t n = counts.values[i];
        list.add(countText(static_cast<uint32_t>(n)), n, static_cast<int32_t>(current) == n);
    }
}

// ---- how chosen and typed values are stored

template <auto field> bool storeChoice(S& s, double value)
{
    // The cast takes the type from the accessor, so a choice of 50.0 is stored as 50 in an integer
    // field. A double holds each uint32_t and float exactly, so the stored value later compares
    // equal to its list entry. The field must be present, as there is no null test.
    auto* stored = field(s.params());
    *stored = static_cast<std::remove_pointer_t<decltype(stored)>>(value);
    // True asks applyChoice to correct the definition, since another field may no longer fit.
    return true;
}

template <auto field> bool typedFrequency(MeasParams& p, std::wstring_view text, const S&)
{
    // The text is read in the displayed unit and stored in hertz. No limits are tested here:
    // parseText passes the copy to commit, which does that.
    const double hertz = parseFrequencyText(text);
    auto* stored = field(p);
    // Unlike a choice, typed text is guarded against an absent field, and parseText then returns
    // false without a message.
    if (stored == nullptr) {
        return false;
    }
    *stored = static_cast<std::remove_pointer_t<decltype(stored)>>(hertz);
    return true;
}

template <auto field> bool typedMilliseconds(MeasParams& p, std::wstring_view text, const S&)
{
    // The row shows and takes milliseconds, so no conversion is made.
    float* stored = field(p);
    if (stored == nullptr) {
        return false;
    }
    *stored = parseFloatText(text);
    return true;
}

// A typed count of at least one; one beyond the limit is cut to it, and the user told. The row's
// name is a member of the section, as clang takes no reference to a member as a template argument.
template <auto field, int limit, LocalizedText MeasDlgSection::*name>
bool typedCount(MeasParams& p, std::wstring_view text, const S& s)
{
    auto* stored = field(p);
    if (stored == nullptr) {
        return false;
    }
    // The limit is applied to the int, before the cast to the field's type, as 300 would wrap to
    // 44 in eight bits. For the averages a typed 300 is reported and stored as 255, and a typed 0
    // is raised to 1 without a message.
    int n = parseCount(text);
    if (n > limit) {
        std::wstring detail;
        mustBeLessOrEqualText(detail, (MeasDlgTexts.*name).str(), std::to_wstring(limit));
        // Despite its name the call does not end the entry: the cut count is stored and the
        // function returns true.
        s.refuse(detail);
        n = limit;
    }
    *stored = static_cast<std::remove_pointer_t<decltype(stored)>>(std::max(n, 1));
    return true;
}

// In the order the dialog shows them. A row's functions reach only fields the definition has, as
// its shown says, since the dialog opens the choices of shown rows only.
constexpr MeasDefinitionRow rows[] = {
    // A value entered by hand has no measurement set-up, only its unit.
    { .id = MeasRowManualEntry,
        .definitions = DefinitionManualEntry,
        .value = [](const S&) { return CommonTexts.On.str(); },
        .selectable = [](const S&) { return false; } },
    { .id = MeasRowType,
        .definitions = DefinitionMeasured | DefinitionRecord,
        .value =
            [](const S& s) {
                const uint32_t type = s.params().dataType();
                return dataTypeText(&type);
            },
        .unit = triggerSetupText,
        .choices =
            [](Choices& list, S& s) {
                // Without a list set by the dialog's user, the types are those of the analyser or
                // of its octave mode.
                const std::span<const uint32_t> offered
                    = s.offeredTypes.empty() ? E::analyserTypes(s.octaveMode) : s.offeredTypes;
                for (uint32_t type : offered) {
                    // The record type is skipped for run-up even when the given list has it.
                    if (type != DataTypeRecord || !s.runup) {
                        list.add(dataTypeText(&type), type, type == s.params().dataType());
                    }
                }
            },
        .apply =
            [](S& s, double value) {
                MeasParams& p = s.params();
                const auto type = static_cast<uint32_t>(value);
                // Choosing the present type again must not reset the unit or the band, so nothing
                // is touched and no correction is asked for.
                if (type == p.dataType()) {
                    return false;
                }
                refreshSpeedUnit();
                refreshFrequencyUnit();
                // The order counts: the new type decides which unit fits and which band edges are
                // offered, so the unit and the high edge are brought in line only after it.
                p.changeType(type, GlobalSettings::live().unitsType);
                resetUnit(p);
                keepFmaxOffered(p);
                // Left in this mode, the definition would be given the manual entry rows instead
                // of those of its new type.
                if (p.modeWord() == MeasParams::manualEntryMode) {
                    p.setModeWord(0);
                }
                return true;
            } },
    // Whether the definition is added once for every channel of the instrument.
    { .id = MeasRowAllChannels,
        .shown = [](const S& s) { return s.offerAllChannels && channel1Shown(s); },
        .label = &MeasDlgTexts.AllChannels,
        .value = [](const S& s) { return yesNoText(s.allChannels); },
        .choices =
            [](Choices& list, S& s) {
                list.add(CommonTexts.Yes.str(), 1, s.allChannels);
                list.add(CommonTexts.No.str(), 0, !s.allChannels);
            },
        .apply =
            [](S& s, double value) {
                // The answer lies in the dialog's state and not in the definition, so false is
                // returned and nothing is corrected.
                s.allChannels = value != 0;
                return false;
            } },
    { .id = MeasRowChannel1,
        .shown = channel1Shown,
        .value = channelValue<channel1>,
        .selectable = channelSelectable,
        .choices = channelChoices<channel1>,
        .apply = chooseChannel<channel1, channel2> },
    { .id = MeasRowWindow,
        .shown = has<windowType>,
        .value = codeValue<windowType, windowText>,
        .choices = windowChoices<windowType>,
        .apply = storeChoice<windowType> },
    { .id = MeasRowWindowShift,
        .shown = hasShiftAndLength<windowType>,
        .indented = true,
        .value = millisecondsValue<windowShift>,
        .typed = true,
        .parse = typedMilliseconds<windowShift> },
    { .id = MeasRowWindowLength,
        .shown = hasShiftAndLength<windowType>,
        .indented = true,
        .value = millisecondsValue<windowLength>,
        .typed = true,
        .parse = typedMilliseconds<windowLength> },
    { .id = MeasRowChannel2,
        .shown = has<channel2>,
        .value = channelValue<channel2>,
        .selectable = channelSelectable,
        .choices = channelChoices<channel2>,
        .apply = chooseChannel<channel2, channel1> },
    // The window of a response's output.
    { .id = MeasRowOutputWindow,
        .shown = has<outputWindowType>,
        .value = codeValue<outputWindowType, windowText>,
        .choices = windowChoices<outputWindowType>,
        .apply = storeChoice<outputWindowType> },
    { .id = MeasRowOutputWindowShift,
        .shown = hasShiftAndLength<outputWindowType>,
        .indented = true,
        .value = millisecondsValue<outputWindowShift>,
        .typed = true,
        .parse = typedMilliseconds<outputWindowShift> },
    { .id = MeasRowOutputWindowLength,
        .shown = hasShiftAndLength<outputWindowType>,
        .indented = true,
        .value = millisecondsValue<outputWindowLength>,
        .typed = true,
        .parse = typedMilliseconds<outputWindowLength> },
    // A unit the user names is typed in letters and shows as "user" with its text in the unit column.
    { .id = MeasRowUnit,
        .definitions = DefinitionMeasured | DefinitionRecord | DefinitionManualEntry,
        .shown = [](const S& s) { return s.params().getUnit() != nullptr || s.params().isManualEntry(); },
        .value =
            [](const S& s) {
                // The unit can be null, since the row is also shown for a manual entry that has
                // none yet.
                const Unit* unit = s.params().getUnit();
                return unit != nullptr && unit->isUser() ? MeasDlgTexts.USER.str() : unitText(unit);
            },
        .unit =
            [](const S& s) {
                const Unit* unit = s.params().getUnit();
                // The name the user gave goes into the unit column, because the value column
                // already says "user".
                return unit != nullptr && unit->isUser() ? userUnitText(unit) : std::wstring();
            },
        .choices =
            [](Choices& list, S& s) {
                const MeasParams& p = s.params();
                // The list is kept in the state because a choice's value is an index into it. The
                // apply function reads the same list, which must not change in between.
                s.unitChoices = E::offeredUnits(p, s.octaveMode);
                for (size_t i = 0; i < s.unitChoices.size(); ++i) {
                    const bool current = p.getUnit() != nullptr && *p.getUnit() == s.unitChoices[i];
                    list.add(unitText(&s.unitChoices[i]), static_cast<double>(i), current);
                }
                // A value entered by hand may be in a unit the user names.
                if (p.isManualEntry()) {
                    list.addUser();
                }
            },
        .apply =
            [](S& s, double value) {
                // The index comes from the list built when the choices were opened, so it fits
                // unitChoices.
                s.params().setUnit(&s.unitChoices[static_cast<size_t>(value)]);
                return true;
            },
        .letters = static_cast<int>(Unit::userTextBytes) - 1,
        .parse =
            [](MeasParams& p, std::wstring_view text, const S&) {
                // A definition without a unit field refuses the text; the row can still be visible
                // then, for a manual entry.
                if (p.getUnit() == nullptr) {
                    return false;
                }
                // A fresh unit is built, so nothing of the former one, such as its prefix, is
                // carried over.
                Unit user(UnitUser);
                NarrowText narrow;
                // The unit keeps its name as narrow text in the language's code page, so the wide
                // text is converted first.
                toLanguageCodePage(text, narrow);
                user.setUserText(narrow);
                p.setUnit(&user);
                return true;
            } },
    // The envelope's detector offers only its first five.
    { .id = MeasRowDetect,
        .shown = has<detectType>,
        .value = codeValue<detectType, detectionKindText>,
        .choices =
            [](Choices& list, S& s) {
                const MeasParams& p = s.params();
                // For type 12 the count cuts the list after its fifth entry, so the order of
                // detectChoices decides what is offered.
                const size_t count = p.dataType() == 12 ? 5 : detectChoices.size();
                for (size_t i = 0; i < count; ++i) {
                    const uint32_t detect = detectChoices[i];
                    list.add(detectionKindText(&detect), detect, *p.getDetectType() == detect);
                }
            },
        .apply = storeChoice<detectType> },
    { .id = MeasRowResultType,
        .shown = has<frespResultType>,
        .value = codeValue<frespResultType, frespResultTypeText>,
        .choices = codeChoices<frespResultType, frespResultTypeText, 3>,
        .apply = storeChoice<frespResultType> },
    { .id = MeasRowOctaveResolution,
        .shown = has<octaveResolution>,
        .value = codeValue<octaveResolution, octaveFractionText>,
        .choices = codeChoices<octaveResolution, octaveFractionText, 4>,
        .apply = storeChoice<octaveResolution> },
    // The seconds an equivalent level is taken over.
    { .id = MeasRowEqTime,
        .shown = has<eqLevelTime>,
        .value = countValue<eqLevelTime>,
        .typed = true,
        .parse = typedCount<eqLevelTime, maxEqTimeSeconds, &MeasDlgSection::EqLevelTime> },
    { .id = MeasRowOctaveRange,
        .shown = has<octaveFrequencyRange>,
        .value = codeValue<octaveFrequencyRange, octaveRangeText>,
        .choices = codeChoices<octaveFrequencyRange, octaveRangeText, 2>,
        .apply = storeChoice<octaveFrequencyRange> },
    { .id = MeasRowWeighting,
        .shown = has<frequencyWeighting>,
        .value = codeValue<frequencyWeighting, frequencyWeightingText>,
        .choices = codeChoices<frequencyWeighting, frequencyWeightingText, 5>,
        .apply = storeChoice<frequencyWeighting> },
    // A zoomed spectrum offers narrower bands.
    { .id = MeasRowZoom,
        .shown = has<zoomFlag>,
        .value = flagValue<zoomFlag, yesNoText>,
        .choices = flagChoices<zoomFlag, yesNoText>,
        .apply =
            [](S& s, double value) {
                // The flag has to be stored first, because the band edges on offer depend on it. A
                // high edge too wide for the zoomed spectrum then drops to the next one offered.
                storeChoice<zoomFlag>(s, value);
                keepFmaxOffered(s.params());
                return true;
            } },
    { .id = MeasRowZoomCenter,
        .shown = [](const S& s) { return has<zoomFlag>(s) && *s.params().getZoomFlag() != 0 && has<zoomCenter>(s); },
        .value = frequencyValue<zoomCenter>,
        .typed = true,
        .parse = typedFrequency<zoomCenter> },
    // The band's low edges: of the interval rate's high-pass, of the demodulation and of the band.
    { .id = MeasRowZeltFmin,
        .shown = has<zeltFmin>,
        .value = frequencyValue<zeltFmin>,
        .choices = fminChoices<zeltFmin>,
        .apply = storeChoice<zeltFmin>,
        .parse = typedFrequency<zeltFmin> },
    { .id = MeasRowDemodFmin,
        .shown = has<demodFmin>,
        .value = frequencyValue<demodFmin>,
        .choices = fminChoices<demodFmin>,
        .apply = storeChoice<demodFmin>,
        .parse = typedFrequency<demodFmin> },
    { .id = MeasRowBandFmin,
        .shown = has<bandFmin>,
        .value = frequencyValue<bandFmin>,
        .choices = fminChoices<bandFmin>,
        .apply = storeChoice<bandFmin>,
        .parse = typedFrequency<bandFmin> },
    // The high edges, with the sampling rate they take in the unit column.
    { .id = MeasRowDemodFmax,
        .shown = has<demodFmax>,
        .value = frequencyValue<demodFmax>,
        .unit = fmaxUnitText,
        .choices = fmaxChoices<demodFmax>,
        .apply = storeChoice<demodFmax>,
        .parse = typedFrequency<demodFmax> },
    { .id = MeasRowBandFmax,
        .shown = has<bandFmax>,
        .value = frequencyValue<bandFmax>,
        .unit = fmaxUnitText,
        .choices = fmaxChoices<bandFmax>,
        .apply = storeChoice<bandFmax>,
        .parse = typedFrequency<bandFmax> },
    // The range of the envelope spectrum.
    { .id = MeasRowSpectrumRange,
        .shown = has<demodRange>,
        .value = frequencyValue<demodRange>,
        .choices = frequencyChoices<demodRange, demodRangeChoices>,
        .apply = storeChoice<demodRange> },
    { .id = MeasRowZeltRate,
        .shown = has<zeltSamplingRate>,
        .value = frequencyValue<zeltSamplingRate>,
        .choices = frequencyChoices<zeltSamplingRate, zeltRateChoices>,
        .apply = storeChoice<zeltSamplingRate> },
    { .id = MeasRowTriggerControl,
        .shown = has<triggerControlFlag>,
        .value = flagValue<triggerControlFlag, onOffText>,
        .choices = flagChoices<triggerControlFlag, onOffText>,
        .apply = storeChoice<triggerControlFlag> },
    // Trigger-controlled, the samples are the triggers to wait for, which the user may also type.
    { .id = MeasRowSamples,
        .shown = has<sampleCount>,
        .value = countValue<sampleCount>,
        .unit = samplesUnitText,
        .choices =
            [](Choices& list, S& s) {
                const MeasParams& p = s.params();
                // The same field has two meanings: under trigger control a small number of
                // triggers with free entry, otherwise a block size from the instrument's list.
                if (p.isTriggerControlled()) {
                    for (uint32_t n : triggerCountChoices) {
                        list.add(countText(n), n, *p.getSampleCount() == n);
                    }
                    list.addUser();
                } else if (const auto* counts = measLimits().sampleCountListFor(p.dataType())) {
                    // A type without a list of its own gets no choices at all.
                    countChoices(list, *counts, *p.getSampleCount());
                }
            },
        .apply = storeChoice<sampleCount>,
        .parse =
            [](MeasParams& p, std::wstring_view text, const S&) {
                // The number of samples can be typed under trigger control only; otherwise the
                // text is turned down without a message.
                if (!p.isTriggerControlled() || p.getSampleCount() == nullptr) {
                    return false;
                }
                *p.getSampleCount() = static_cast<uint32_t>(parseCount(text));
                // No range is applied here; the count meets the limits in commit.
                return true;
            } },
    { .id = MeasRowLines,
        .shown = has<lineCount>,
        .value = countValue<lineCount>,
        .unit = linesUnitText,
        .choices
        = [](Choices& list, S& s) { countChoices(list, measLimits().lineCountList, *s.params().getLineCount()); },
        .apply = storeChoice<lineCount> },
    // The choice's value is its index among the order ranges.
    { .id = MeasRowOrders,
        .shown = has<orders>,
        .value = [](const S& s) { return orderRangeText(s.params().getOrders()); },
        .choices =
            [](Choices& list, S& s) {
                for (size_t i = 0; i < orderChoices.size(); ++i) {
                    // The label comes from the pair and the value is its position, so picking { 0,
                    // 5 } hands 1 to the apply function, which copies orderChoices[1].
                    list.add(orderRangeText(&orderChoices[i]), static_cast<double>(i),
                        *s.params().getOrders() == orderChoices[i]);
                }
            },
        .apply =
            [](S& s, double value) {
                *s.params().getOrders() = orderChoices[static_cast<size_t>(value)];
                return true;
            } },
    // Exponential averaging is the octave module's only.
    { .id = MeasRowSpectrumAveraging,
        .shown = hasAveraging<spectrumAveragingType>,
        .value = codeValue<spectrumAveragingType, averagingText>,
        .choices
        = [](Choices& list,
              S& s) { list.addCodes(s.octaveMode ? 3u : 2u, s.params().getSpectrumAveragingType(), averagingText); },
        .apply = storeChoice<spectrumAveragingType> },
    { .id = MeasRowValueAveraging,
        .shown = hasAveraging<valueAveragingType>,
        .value = codeValue<valueAveragingType, averagingKindText>,
        .choices = codeChoices<valueAveragingType, averagingKindText, 4>,
        .apply = storeChoice<valueAveragingType> },
    { .id = MeasRowAverageCount,
        .shown = hasAveraging<averageCount>,
        .value = [](const S& s) { return averageText(*s.params().getAverageCount()); },
        .unit = averageUnitText,
        .choices =
            [](Choices& list, S& s) {
                for (uint8_t n : averageChoices) {
                    // A typed count such as 3 equals none of the entries, so no entry is marked as
                    // the present one.
                    list.add(averageText(n), n, *s.params().getAverageCount() == n);
                }
                list.addUser();
            },
        .apply = storeChoice<averageCount>,
        .parse = typedCount<averageCount, maxAverageCount, &MeasDlgSection::Avg> },
    { .id = MeasRowOverlap,
        .shown = has<overlap>,
        .value = [](const S& s) { return overlapText(*s.params().getOverlap()); },
        .choices =
            [](Choices& list, S& s) {
                for (uint8_t n : overlapChoices) {
                    list.add(overlapText(n), n, *s.params().getOverlap() == n);
                }
            },
        .apply = storeChoice<overlap> },
    // The phase shift at the running speed (0) or at a frequency; the frequencies typed are
    // offered again, newest first.
    { .id = MeasRowFrequency,
        .shown = has<phaseShiftFrequency>,
        .value = [](const S& s) { return phaseFrequencyText(*s.params().getPhaseShiftFrequency()); },
        .choices =
            [](Choices& list, S& s) {
                const double current = *s.params().getPhaseShiftFrequency();
                // The running speed comes first and has the value 0, the same 0 that
                // phaseFrequencyText turns into a word.
                list.add(phaseFrequencyText(0.0), 0.0, current == 0.0);
                const RecentList<double>& recent = InstrumentState::instance().recentPhaseShiftFrequencies;
                // Counts down from the last entry: with three frequencies the indexes are 2, 1 and
                // 0.
                for (int i = recent.count(); i-- > 0;) {
                    const double f = *recent.at(i);
                    list.add(phaseFrequencyText(f), f, current == f);
                }
                list.addUser();
            },
        .apply = storeChoice<phaseShiftFrequency>,
        .parse = typedFrequency<phaseShiftFrequency>,
        .kept =
            [](const MeasParams& p) {
                // Called by parseText after the commit. A typed 0 means the running speed, which
                // has its own entry and need not be remembered.
                if (p.isPhaseShiftAtFrequency()) {
                    InstrumentState::instance().recentPhaseShiftFrequencies.addValue(*p.getPhaseShiftFrequency());
                }
            } },
    { .id = MeasRowRate,
        .shown = has<rateCode>,
        .value
        = [](const S& s) { return rateDivisorText(s.params().getRateCode(), !s.params().isPhaseShiftAtFrequency()); },
        .choices =
            [](Choices& list, S& s) {
                const MeasParams& p = s.params();
                for (uint8_t code = 0; code < 5; ++code) {
                    // The label takes the same flag as the value text, so that the entry reads
                    // like the row, at the running speed or at a frequency.
                    list.add(rateDivisorText(&code, !p.isPhaseShiftAtFrequency()), code, *p.getRateCode() == code);
                }
            },
        .apply = storeChoice<rateCode> },
};

} // namespace

void MeasDefinitionChoices::add(std::wstring label, double value, bool current)
{
    // The id follows from the position: in a list that starts empty the entries get 2, 3, 4 and so
    // on. Both lists grow together, because the editor uses the entry's index to find its value.
    choices_.push_back({ static_cast<int32_t>(choices_.size()) + 2, std::move(label), current });
    values_.push_back(value);
}

void MeasDefinitionChoices::addUser()
{
    // This entry is known by its special id, and its 0 is no value to store but keeps the two
    // lists equally long. It is never marked as current, so a typed value leaves the list without
    // a mark.
    choices_.push_back({ ParamEditCycle::manualEntryId, MeasDlgTexts.USER.str(), false });
    values_.push_back(0);
}

void MeasDefinitionChoices::addFrequencies(std::span<const float> frequencies, const float* current)
{
    for (float f : frequencies) {
        // The exact comparison works because a chosen frequency was copied from such a list. A
        // typed value between two entries marks none, and neither does a null pointer.
        add(frequencyValueText(f), f, current != nullptr && *current == f);
    }
}

void MeasDefinitionChoices::addCodes(uint32_t count, const uint32_t* current, std::wstring (*text)(BoundCode code))
{
    for (uint32_t c = 0; c < count; ++c) {
        // The text function takes a pointer to the code, so it is given the loop variable's
        // address for the length of the call.
        add(text(&c), c, current != nullptr && *current == c);
    }
}

ParamRow MeasDefinitionRow::paramRow(const MeasDefinitionState& s) const
{
    // A row's own label goes before the general one for its id, which can depend on the
    // definition.
    std::wstring text = label != nullptr ? label->str() : paramLabel(id, s.params());
    if (indented) {
        text.insert(0, L"  ");
    }
    // The value function is called without a test, so each entry needs one, and the row must be
    // shown for this definition. A missing selectable means that the row can be chosen, a missing
    // unit function that the column is empty.
    return { id, std::move(text), value(s), selectable == nullptr || selectable(s), 0,
        unit != nullptr ? unit(s) : std::wstring() };
}

std::span<const MeasDefinitionRow> measDefinitionRows()
{
    // The table is a constant with static lifetime, so the span and the pointers handed out below
    // stay valid.
    return rows;
}

const MeasDefinitionRow* findMeasDefinitionRow(int32_t id)
{
    // An id without an entry gives null, which callers have to expect for rows that are not in
    // this table.
    const auto found
        = std::find_if(std::begin(rows), std::end(rows), [id](const MeasDefinitionRow& row) { return row.id == id; });
    return found != std::end(rows) ? found : nullptr;
}

} // namespace k6200
