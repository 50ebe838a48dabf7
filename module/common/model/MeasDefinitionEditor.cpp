#include "module/common/model/MeasDefinitionEditor.h"

#include <algorithm>
#include <array>

#include "core/instrument/InstrumentState.h"
#include "core/instrument/MeasurementChecks.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasValidation.h"
#include "core/settings/GlobalSettings.h"
#include "core/units/DisplayUnits.h"
#include "core/units/StandardUnits.h"
#include "core/util/CodePageText.h"
#include "core/units/DisplayUnitParse.h"
#include "core/util/Printf.h"
#include "core/util/TextParse.h"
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

constexpr std::array<uint32_t, 22> typeChoices { 23, 1, 4, 2, 13, 14, 12, 10, 3, 28, 6, 7, 9, 24, 15, 11, 19, 16, 17,
    22, 27, 25 };
constexpr std::array<uint32_t, 3> octaveTypeChoices { 19, 20, 21 };
constexpr std::array<uint32_t, 8> detectChoices { 0, 6, 7, 1, 2, 5, 3, 4 };
constexpr std::array<uint8_t, 6> averageChoices { 1, 2, 4, 8, 16, 32 };
constexpr std::array<uint8_t, 4> overlapChoices { 0, 25, 50, 75 };
constexpr std::array<float, 9> demodRangeChoices { 6400, 3200, 1600, 800, 400, 200, 100, 50, 25 };
constexpr std::array<float, 8> zeltRateChoices { 8192, 4096, 2048, 1024, 512, 256, 128, 64 };
constexpr std::array<uint32_t, 5> triggerCountChoices { 1, 2, 4, 8, 16 };
constexpr std::array<OrdersParam, 4> orderChoices { { { 1, 5 }, { 0, 5 }, { 1, 10 }, { 0, 10 } } };
constexpr int maxAverageCount = 255;
constexpr int maxEqTimeSeconds = 100000;

std::wstring frequencyValueText(double hertz)
{
    if (hertz == 0.0) {
        return MeasDlgTexts.FminNone.str();
    }
    std::wstring text = printfText(std::wstring_view(L"%.1f"), hertz * frequencyUnitFactor());
    while (!text.empty() && (text.back() == L'0' || text.back() == L'.')) {
        const bool dot = text.back() == L'.';
        text.pop_back();
        if (dot) {
            break;
        }
    }
    return text;
}

std::wstring frequencyLabel(const LocalizedText& label)
{
    return printfText(std::wstring_view(label.str()), frequencyUnitName());
}

// The window rows' shift and length, set in below their window.
std::wstring windowPartLabel(const LocalizedText& part)
{
    return printfText(std::wstring_view(L"  %s[ms]"), part.str());
}

std::wstring millisecondsText(float value)
{
    return printfText(std::wstring_view(L"%g"), static_cast<double>(value));
}

std::wstring windowText(const uint32_t* window)
{
    std::wstring text;
    writeWindowText(text, window);
    return text;
}

std::wstring frespResultTypeText(const uint32_t* result)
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

std::wstring phaseFrequencyText(double hertz)
{
    return hertz == 0.0 ? CommonTexts.Speed.str()
                        : printfText(std::wstring_view(L"%.3g"), hertz * frequencyUnitFactor());
}

// A time in seconds as the rows' values are written.
std::wstring secondsText(double seconds)
{
    return numberText(seconds, GlobalSettings::live().precisionParams, true, false, false);
}

// The trigger set-up of the measuring unit the measurement uses; null without units.
const TriggerSettings* triggerOf(const MeasParams& p)
{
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
    return (type >= 1 && type <= 4) || type == 7 || type == 8 || isDemodType(type) || type == 17 || type == 22;
}

bool fmaxTypedByUser(uint32_t type)
{
    return !(type == 4 || type == 5 || type == 11 || type == 22);
}

bool hasShiftAndLength(const uint32_t* window)
{
    return window != nullptr && (*window == WindowTransient || *window == WindowExponential);
}

// A band edge carried over that the type does not offer becomes the highest offered edge below it
// (the lowest when none is below).
void keepFmaxOffered(MeasParams& p)
{
    const float* fmax = p.getBandFmax();
    const std::span<const float> offered = p.getFmaxChoices();
    if (fmax == nullptr || offered.empty() || std::find(offered.begin(), offered.end(), *fmax) != offered.end()) {
        return;
    }
    float best = *std::min_element(offered.begin(), offered.end());
    for (float f : offered) {
        if (f <= *fmax && f > best) {
            best = f;
        }
    }
    p.setBandFmax(&best);
}

MeasCheckContext checkContext(const MeasParams& p)
{
    const InstrumentState& instrument = InstrumentState::instance();
    MeasCheckContext context;
    context.system = GlobalSettings::live().unitsType;
    context.sensorUnit1 = instrument.sensorUnit(p);
    context.sensorUnit2 = instrument.sensorUnit2(p);
    context.dcCurrent = instrument.dcInputInMilliamps;
    return context;
}

// The choice brings the fields that depend on it back into the limits.
void correct(MeasParams& p)
{
    MeasCheckContext context = checkContext(p);
    context.autoCorrect = 1;
    p.validate(&context, &measLimits());
}

} // namespace

std::span<const uint32_t> MeasDefinitionEditor::analyserTypes(bool octaveMode)
{
    return octaveMode ? std::span<const uint32_t>(octaveTypeChoices) : std::span<const uint32_t>(typeChoices);
}

void MeasDefinitionEditor::setDefinition(const MeasurementRecord& definition, bool offerAllChannels, bool octaveMode)
{
    definition_ = definition;
    offerAllChannels_ = offerAllChannels;
    octaveMode_ = octaveMode;
    allChannels_ = false;
}

void MeasDefinitionEditor::getDefinition(MeasurementRecord& definition, bool* allChannels) const
{
    definition = definition_;
    if (allChannels != nullptr) {
        *allChannels = offerAllChannels_ && allChannels_;
    }
}

void MeasDefinitionEditor::setRecordParams(const RecordSettings& settings, const RecordTrigger& trigger)
{
    if (RecordParams* record = definition_.params.params<RecordParams>()) {
        record->recordSettings = settings;
        record->triggerSettings = trigger;
    }
}

void MeasDefinitionEditor::fillRows(std::vector<ParamRow>& rows)
{
    MeasParams& p = definition_.params;
    if (!octaveMode_ && p.getSpectrumAveragingType() != nullptr && *p.getSpectrumAveragingType() == 2) {
        const uint32_t linear = 0;
        p.setSpectrumAveragingType(&linear);
    }
    const uint32_t type = p.dataType();
    const InstrumentState& instrument = InstrumentState::instance();
    // A band the sensor's signal is integrated over starts where the integration stays meaningful.
    if (float* fmin = p.getBandFmin()) {
        clampBandFmin(type, *fmin, p.getUnit(), instrument.sensorUnit(p), instrument.sensorUnit2(p), measLimits());
    }
    const Unit* unit = p.getUnit();
    const ParamRow unitRow = unit != nullptr && unit->isUser()
        ? ParamRow { UnitRow, MeasDlgTexts.Unit.str(), MeasDlgTexts.USER.str(), true, 0, userUnitText(unit) }
        : ParamRow { UnitRow, MeasDlgTexts.Unit.str(), unitText(unit) };
    if (p.isManualEntry()) {
        rows.push_back({ ManualEntryRow, MeasDlgTexts.ManualEntry.str(), CommonTexts.On.str(), false });
        rows.push_back(unitRow);
        return;
    }
    rows.push_back({ TypeRow, MeasDlgTexts.DataType.str(), dataTypeText(&type), true, 0, triggerSetupText() });
    if (type == DataTypeRecord) {
        if (unit != nullptr) {
            rows.push_back(unitRow);
        }
        return;
    }
    if (const uint8_t* channel = p.getChannel1();
        channel != nullptr && !(instrument.unitCount() == 1 && type == 6 && *channel == 0)) {
        if (offerAllChannels_) {
            rows.push_back({ AllChannelsRow, MeasDlgTexts.AllChannels.str(), yesNoText(allChannels_) });
        }
        const LocalizedText& label = type == 11 ? MeasDlgTexts.FrespInput
            : type == 16                       ? MeasDlgTexts.DcChannel1
            : p.getChannel2() != nullptr        ? MeasDlgTexts.Channel1
                                                : MeasDlgTexts.Channel;
        rows.push_back({ Channel1Row, label.str(), measChannelNumberText(channel, type, 0), !allChannels_ });
    }
    if (const uint32_t* window = p.getWindowType()) {
        rows.push_back({ WindowRow, MeasDlgTexts.Win.str(), windowText(window) });
        if (hasShiftAndLength(window)) {
            rows.push_back({ WindowShiftRow, windowPartLabel(MeasDlgTexts.WinShift), millisecondsText(*p.getWindowShift()) });
            rows.push_back(
                { WindowLengthRow, windowPartLabel(MeasDlgTexts.WinLength), millisecondsText(*p.getWindowLength()) });
        }
    }
    if (const uint8_t* channel = p.getChannel2()) {
        const LocalizedText& label = type == 11 ? MeasDlgTexts.FrespOutput
            : type == 16                       ? MeasDlgTexts.DcChannel2
                                                : MeasDlgTexts.Channel2;
        rows.push_back({ Channel2Row, label.str(), measChannelNumberText(channel, type, 0), !allChannels_ });
    }
    if (const uint32_t* window = p.getOutputWindowType()) {
        rows.push_back({ OutputWindowRow, MeasDlgTexts.Win.str(), windowText(window) });
        if (hasShiftAndLength(window)) {
            rows.push_back(
                { OutputShiftRow, windowPartLabel(MeasDlgTexts.WinShift), millisecondsText(*p.getOutputWindowShift()) });
            rows.push_back({ OutputLengthRow, windowPartLabel(MeasDlgTexts.WinLength),
                millisecondsText(*p.getOutputWindowLength()) });
        }
    }
    if (unit != nullptr) {
        rows.push_back(unitRow);
    }
    if (const uint32_t* detect = p.getDetectType()) {
        rows.push_back({ DetectRow, MeasDlgTexts.Detect.str(), detectionKindText(detect) });
    }
    if (const uint32_t* result = p.getFrespResultType()) {
        rows.push_back({ ResultTypeRow, MeasDlgTexts.FrespResultType.str(), frespResultTypeText(result) });
    }
    if (const uint32_t* resolution = p.getOctaveResolution()) {
        rows.push_back({ OctaveResolutionRow, MeasDlgTexts.OctResolution.str(), octaveFractionText(resolution) });
    }
    if (const uint32_t* seconds = p.getEqLevelTime()) {
        rows.push_back({ EqTimeRow, MeasDlgTexts.EqLevelTime.str(), countText(*seconds) });
    }
    if (const uint32_t* range = p.getOctaveFrequencyRange()) {
        rows.push_back({ OctaveRangeRow, MeasDlgTexts.OctFreqRange.str(), octaveRangeText(range) });
    }
    if (const uint32_t* weighting = p.getFrequencyWeighting()) {
        rows.push_back({ WeightingRow, MeasDlgTexts.OctFrequencyWeighting.str(), frequencyWeightingText(weighting) });
    }
    if (const uint8_t* zoom = p.getZoomFlag()) {
        rows.push_back({ ZoomRow, MeasDlgTexts.ZoomSpec.str(), yesNoText(*zoom != 0) });
        if (*zoom != 0 && p.getZoomCenterField() != nullptr) {
            rows.push_back({ CenterFrequencyRow, frequencyLabel(MeasDlgTexts.CenterFreq),
                frequencyValueText(*p.getZoomCenterField()) });
        }
    }
    const LocalizedText& fminLabel = isDemodType(type) ? MeasDlgTexts.DemodFmin : MeasDlgTexts.Fmin;
    if (const float* fmin = p.getZeltFmin()) {
        rows.push_back({ ZeltFminRow, frequencyLabel(fminLabel), frequencyValueText(*fmin) });
    }
    if (const float* fmin = p.getDemodFmin()) {
        rows.push_back({ DemodFminRow, frequencyLabel(fminLabel), frequencyValueText(*fmin) });
    }
    if (const float* fmin = p.getBandFmin()) {
        rows.push_back({ FminRow, frequencyLabel(fminLabel), frequencyValueText(*fmin) });
    }
    const bool range = type == 4 || type == 5 || type == 11 || type == 22;
    const LocalizedText& fmaxLabel = range ? MeasDlgTexts.Range : isDemodType(type) ? MeasDlgTexts.DemodFmax : MeasDlgTexts.Fmax;
    if (const float* fmax = p.getDemodFmax()) {
        rows.push_back({ DemodFmaxRow, frequencyLabel(fmaxLabel), frequencyValueText(*fmax), true, 0, fmaxUnitText() });
    }
    if (const float* fmax = p.getBandFmax()) {
        rows.push_back({ FmaxRow, frequencyLabel(fmaxLabel), frequencyValueText(*fmax), true, 0, fmaxUnitText() });
    }
    if (const float* demodRange = p.getDemodRange()) {
        rows.push_back({ DemodRangeRow, frequencyLabel(MeasDlgTexts.Range), frequencyValueText(*demodRange) });
    }
    if (const float* rate = p.getZeltSamplingRate()) {
        rows.push_back({ ZeltRateRow, frequencyLabel(MeasDlgTexts.ZeltFs), frequencyValueText(*rate) });
    }
    if (const uint8_t* control = p.getTriggerControlFlag()) {
        rows.push_back({ TriggerControlRow, MeasDlgTexts.TriggerControled.str(), onOffText(*control != 0) });
    }
    if (const uint32_t* samples = p.getSampleCount()) {
        rows.push_back({ SamplesRow, (p.isTriggerControlled() ? MeasDlgTexts.Triggers : MeasDlgTexts.Samples).str(),
            countText(*samples), true, 0, samplesUnitText() });
    }
    if (const uint32_t* lines = p.getLineCount()) {
        rows.push_back({ LinesRow, MeasDlgTexts.Lines.str(), countText(*lines), true, 0, linesUnitText() });
    }
    if (const OrdersParam* orders = p.getOrders()) {
        rows.push_back({ OrdersRow, MeasDlgTexts.Orders.str(), orderRangeText(orders) });
    }
    if (p.isAveragingApplicable()) {
        if (const uint32_t* averaging = p.getSpectrumAveragingType()) {
            rows.push_back({ SpectrumAveragingRow, MeasDlgTexts.AvgType.str(), averagingText(averaging) });
        }
        if (const uint32_t* averaging = p.getValueAveragingType()) {
            rows.push_back({ ValueAveragingRow, MeasDlgTexts.AvgType.str(), averagingKindText(averaging) });
        }
        if (const uint8_t* count = p.getAverageCount()) {
            rows.push_back({ AverageRow, MeasDlgTexts.Avg.str(), *count > 1 ? countText(*count) : CommonTexts.Off.str(),
                true, 0, averageUnitText() });
        }
    }
    if (const uint8_t* overlap = p.getOverlap()) {
        rows.push_back({ OverlapRow, MeasDlgTexts.Overlap.str(), printfText(std::wstring_view(L"%d%%"), *overlap) });
    }
    if (const double* frequency = p.getPhaseShiftFrequency()) {
        const std::wstring label = p.isPhaseShiftAtFrequency()
            ? printfText(std::wstring_view(L"%s[%s]"), MeasDlgTexts.Frequency.str(), frequencyUnitName())
            : MeasDlgTexts.Frequency.str();
        rows.push_back({ PhaseFrequencyRow, label, phaseFrequencyText(*frequency) });
    }
    if (const uint8_t* rate = p.getRateCode()) {
        rows.push_back({ RateRow, MeasDlgTexts.Resolution.str(), rateDivisorText(rate, !p.isPhaseShiftAtFrequency()) });
    }
}

std::wstring MeasDefinitionEditor::triggerSetupText() const
{
    const TriggerSettings* trigger = triggerSetupShown_ ? triggerOf(definition_.params) : nullptr;
    if (trigger == nullptr) {
        return {};
    }
    std::wstring mode;
    if (runup_) {
        writeRunupModeText(mode, &trigger->runupMode);
    } else {
        writeTriggerModeText(mode, &trigger->triggerMode);
    }
    return octaveMode_ ? mode : printfText(std::wstring_view(L"%s,%s"), triggerSourceText(&trigger->triggerSource), mode);
}

std::wstring MeasDefinitionEditor::fmaxUnitText() const
{
    const double rate = definition_.params.getSamplingRate() * frequencyUnitFactor();
    return printfText(std::wstring_view(L"fs=%.0f%s"), rate, frequencyUnitName());
}

std::wstring MeasDefinitionEditor::samplesUnitText() const
{
    const MeasParams& p = definition_.params;
    return p.isTriggerControlled() ? std::wstring() : printfText(std::wstring_view(L"t=%ss"), secondsText(p.getDuration()));
}

std::wstring MeasDefinitionEditor::linesUnitText() const
{
    const double seconds = definition_.params.getDuration();
    const double spacing = seconds > 0.0 ? frequencyUnitFactor() / seconds : 0.0;
    return printfText(std::wstring_view(L"t=%ss,df=%s%s"), secondsText(seconds), secondsText(spacing), frequencyUnitName());
}

std::wstring MeasDefinitionEditor::averageUnitText() const
{
    const MeasParams& p = definition_.params;
    // Tacho-triggered blocks start at the pulses, so their overlap saves no time.
    const TriggerSettings* trigger = triggerOf(p);
    const double seconds = p.getTotalTime(trigger == nullptr || trigger->triggerSource != 4);
    return seconds > 0.0 ? printfText(std::wstring_view(L"total t=%ss"), secondsText(seconds)) : std::wstring();
}

std::vector<Unit> MeasDefinitionEditor::offeredUnits(const MeasParams& p, bool octaveMode)
{
    const int32_t system = GlobalSettings::live().unitsType;
    const MeasCheckContext context = checkContext(p);
    std::vector<Unit> units;
    for (const Unit& unit : standardUnits()) {
        if (!unit.fitsSystem(system)) {
            continue;
        }
        if (!p.isManualEntry()) {
            const bool octaveUnit = unit == Unit(UnitPascal) || unit == Unit(UnitVolt, PrefixMilli) || unit == Unit(UnitVolt);
            if ((octaveMode && !octaveUnit) || !checkUnit(p.dataType(), &unit, context)) {
                continue;
            }
        }
        units.push_back(unit);
    }
    if (!p.isManualEntry() && context.sensorUnit1 != nullptr && context.sensorUnit1->isUser()) {
        units.push_back(*context.sensorUnit1);
    }
    return units;
}

void MeasDefinitionEditor::proposeOfferedUnit(MeasParams& params, bool octaveMode)
{
    const std::vector<Unit> units = offeredUnits(params, octaveMode);
    const Unit* unit = params.getUnit();
    if (unit == nullptr || units.empty() || std::find(units.begin(), units.end(), *unit) != units.end()) {
        return;
    }
    params.setUnit(&units.front());
}

void MeasDefinitionEditor::fillUnitChoices(std::vector<ParamChoice>& choices)
{
    const MeasParams& p = definition_.params;
    unitChoices_ = offeredUnits(p, octaveMode_);
    for (size_t i = 0; i < unitChoices_.size(); ++i) {
        const bool current = p.getUnit() != nullptr && *p.getUnit() == unitChoices_[i];
        choices.push_back({ static_cast<int32_t>(i) + 2, unitText(&unitChoices_[i]), current });
        choiceValues_.push_back(static_cast<double>(i));
    }
}

void MeasDefinitionEditor::fillChoices(int32_t rowId, std::vector<ParamChoice>& choices)
{
    const MeasParams& p = definition_.params;
    choiceValues_.clear();
    auto add = [&](std::wstring label, double value, bool current) {
        choices.push_back({ static_cast<int32_t>(choices.size()) + 2, std::move(label), current });
        choiceValues_.push_back(value);
    };
    // "user": the value is typed in.
    auto addUser = [&] {
        choices.push_back({ ParamEditCycle::manualEntryId, MeasDlgTexts.USER.str(), false });
        choiceValues_.push_back(0);
    };
    auto addFrequencies = [&](std::span<const float> values, const float* current) {
        for (float f : values) {
            add(frequencyValueText(f), f, current != nullptr && *current == f);
        }
    };
    auto addCodes = [&](uint32_t count, const uint32_t* current, auto text) {
        for (uint32_t c = 0; c < count; ++c) {
            add(text(&c), c, current != nullptr && *current == c);
        }
    };
    const uint32_t type = p.dataType();
    switch (rowId) {
    case TypeRow:
        for (uint32_t offered : offeredTypes_.empty() ? analyserTypes(octaveMode_) : offeredTypes_) {
            if (offered == 25 && runup_) {
                continue;
            }
            add(dataTypeText(&offered), offered, offered == type);
        }
        break;
    case DetectRow: {
        const size_t count = type == 12 ? 5 : detectChoices.size();
        for (size_t i = 0; i < count; ++i) {
            add(detectionKindText(&detectChoices[i]), detectChoices[i], *p.getDetectType() == detectChoices[i]);
        }
        break;
    }
    case Channel1Row:
    case Channel2Row: {
        const uint8_t* current = rowId == Channel1Row ? p.getChannel1() : p.getChannel2();
        const int32_t count = InstrumentState::instance().channelCountFor(p);
        for (int32_t c = 0; c < count; ++c) {
            const auto channel = static_cast<uint8_t>(c);
            add(measChannelNumberText(&channel, type, 0), c, *current == channel);
        }
        break;
    }
    case AllChannelsRow:
        add(CommonTexts.Yes.str(), 1, allChannels_);
        add(CommonTexts.No.str(), 0, !allChannels_);
        break;
    case FminRow:
    case ZeltFminRow:
    case DemodFminRow: {
        const float* current = rowId == FminRow ? p.getBandFmin() : rowId == ZeltFminRow ? p.getZeltFmin() : p.getDemodFmin();
        addFrequencies(p.getFminChoices(0), current);
        if (fminTypedByUser(type)) {
            addUser();
        }
        break;
    }
    case FmaxRow:
    case DemodFmaxRow:
        addFrequencies(p.getFmaxChoices(), rowId == FmaxRow ? p.getBandFmax() : p.getDemodFmax());
        if (fmaxTypedByUser(type)) {
            addUser();
        }
        break;
    case DemodRangeRow:
        addFrequencies(demodRangeChoices, p.getDemodRange());
        break;
    case ZeltRateRow:
        addFrequencies(zeltRateChoices, p.getZeltSamplingRate());
        break;
    case ZoomRow:
    case TriggerControlRow: {
        const uint8_t* flag = rowId == ZoomRow ? p.getZoomFlag() : p.getTriggerControlFlag();
        const auto text = rowId == ZoomRow ? yesNoText : onOffText;
        add(text(true), 1, *flag != 0);
        add(text(false), 0, *flag == 0);
        break;
    }
    case SamplesRow:
        if (p.isTriggerControlled()) {
            for (uint32_t n : triggerCountChoices) {
                add(countText(n), n, *p.getSampleCount() == n);
            }
            addUser();
        } else if (const auto* list = measLimits().sampleCountListFor(type)) {
            for (uint32_t i = list->count; i-- > 0;) {
                const int32_t n = list->values[i];
                add(countText(static_cast<uint32_t>(n)), n, static_cast<int32_t>(*p.getSampleCount()) == n);
            }
        }
        break;
    case LinesRow: {
        const auto& list = measLimits().lineCountList;
        for (uint32_t i = list.count; i-- > 0;) {
            const int32_t n = list.values[i];
            add(countText(static_cast<uint32_t>(n)), n, static_cast<int32_t>(*p.getLineCount()) == n);
        }
        break;
    }
    case SpectrumAveragingRow:
        addCodes(octaveMode_ ? 3u : 2u, p.getSpectrumAveragingType(), [](const uint32_t* a) { return averagingText(a); });
        break;
    case ValueAveragingRow:
        addCodes(4, p.getValueAveragingType(), [](const uint32_t* a) { return averagingKindText(a); });
        break;
    case AverageRow:
        for (uint8_t n : averageChoices) {
            add(n > 1 ? countText(n) : CommonTexts.Off.str(), n, *p.getAverageCount() == n);
        }
        addUser();
        break;
    case OverlapRow:
        for (uint8_t n : overlapChoices) {
            add(printfText(std::wstring_view(L"%d%%"), n), n, *p.getOverlap() == n);
        }
        break;
    case OrdersRow:
        for (size_t i = 0; i < orderChoices.size(); ++i) {
            add(orderRangeText(&orderChoices[i]), static_cast<double>(i), *p.getOrders() == orderChoices[i]);
        }
        break;
    case ResultTypeRow:
        addCodes(3, p.getFrespResultType(), [](const uint32_t* r) { return frespResultTypeText(r); });
        break;
    case WindowRow:
    case OutputWindowRow:
        for (uint32_t w : { WindowHanning, WindowRectangular, WindowTransient, WindowExponential }) {
            const uint32_t* current = rowId == WindowRow ? p.getWindowType() : p.getOutputWindowType();
            add(windowText(&w), w, *current == w);
        }
        break;
    case RateRow:
        for (uint8_t code = 0; code < 5; ++code) {
            add(rateDivisorText(&code, !p.isPhaseShiftAtFrequency()), code, *p.getRateCode() == code);
        }
        break;
    case OctaveResolutionRow:
        addCodes(4, p.getOctaveResolution(), [](const uint32_t* r) { return octaveFractionText(r); });
        break;
    case OctaveRangeRow:
        addCodes(2, p.getOctaveFrequencyRange(), [](const uint32_t* r) { return octaveRangeText(r); });
        break;
    case WeightingRow:
        addCodes(5, p.getFrequencyWeighting(), [](const uint32_t* w) { return frequencyWeightingText(w); });
        break;
    case PhaseFrequencyRow: {
        add(phaseFrequencyText(0.0), 0.0, *p.getPhaseShiftFrequency() == 0.0);
        const RecentList<double>& recent = InstrumentState::instance().recentPhaseShiftFrequencies;
        for (int i = recent.count(); i-- > 0;) {
            const double f = *recent.at(i);
            add(phaseFrequencyText(f), f, *p.getPhaseShiftFrequency() == f);
        }
        addUser();
        break;
    }
    case UnitRow:
        fillUnitChoices(choices);
        if (p.isManualEntry()) {
            addUser();
        }
        break;
    default:
        break;
    }
}

void MeasDefinitionEditor::applyChoice(int32_t rowId, int index)
{
    if (index < 0 || index >= static_cast<int>(choiceValues_.size())) {
        return;
    }
    const double value = choiceValues_[static_cast<size_t>(index)];
    MeasParams& p = definition_.params;
    const InstrumentState& instrument = InstrumentState::instance();
    switch (rowId) {
    case TypeRow: {
        const auto type = static_cast<uint32_t>(value);
        if (type == p.dataType()) {
            return;
        }
        refreshSpeedUnit();
        refreshFrequencyUnit();
        p.changeType(type, GlobalSettings::live().unitsType);
        p.resetUnit(instrument.sensorUnit(p), instrument.sensorUnit2(p), GlobalSettings::live().unitsType);
        keepFmaxOffered(p);
        if (p.modeWord() == MeasParams::manualEntryMode) {
            p.setModeWord(0);
        }
        break;
    }
    case AllChannelsRow:
        allChannels_ = value != 0;
        return;
    case Channel1Row:
    case Channel2Row: {
        const auto channel = static_cast<uint8_t>(value);
        uint8_t* chosen = rowId == Channel1Row ? p.getChannel1() : p.getChannel2();
        uint8_t* other = rowId == Channel1Row ? p.getChannel2() : p.getChannel1();
        *chosen = channel;
        // The two inputs of a pair never share a channel.
        if (other != nullptr && *other == channel) {
            *other = channel == 0 ? 1 : 0;
        }
        p.resetUnit(instrument.sensorUnit(p), instrument.sensorUnit2(p), GlobalSettings::live().unitsType);
        break;
    }
    case DetectRow:
    case SpectrumAveragingRow:
    case ValueAveragingRow:
    case ResultTypeRow:
    case WindowRow:
    case OutputWindowRow:
    case OctaveResolutionRow:
    case OctaveRangeRow:
    case WeightingRow: {
        const auto code = static_cast<uint32_t>(value);
        uint32_t* field = rowId == DetectRow ? p.getDetectType()
            : rowId == SpectrumAveragingRow   ? p.getSpectrumAveragingType()
            : rowId == ValueAveragingRow      ? p.getValueAveragingType()
            : rowId == ResultTypeRow          ? p.getFrespResultType()
            : rowId == WindowRow              ? p.getWindowType()
            : rowId == OutputWindowRow        ? p.getOutputWindowType()
            : rowId == OctaveResolutionRow    ? p.getOctaveResolution()
            : rowId == OctaveRangeRow         ? p.getOctaveFrequencyRange()
                                              : p.getFrequencyWeighting();
        *field = code;
        break;
    }
    case FminRow:
    case ZeltFminRow:
    case DemodFminRow:
    case FmaxRow:
    case DemodFmaxRow:
    case DemodRangeRow:
    case ZeltRateRow: {
        float* field = rowId == FminRow ? p.getBandFmin()
            : rowId == ZeltFminRow      ? p.getZeltFmin()
            : rowId == DemodFminRow     ? p.getDemodFmin()
            : rowId == FmaxRow          ? p.getBandFmax()
            : rowId == DemodFmaxRow     ? p.getDemodFmax()
            : rowId == DemodRangeRow    ? p.getDemodRange()
                                        : p.getZeltSamplingRate();
        *field = static_cast<float>(value);
        break;
    }
    case ZoomRow:
    case TriggerControlRow:
    case AverageRow:
    case OverlapRow:
    case RateRow: {
        uint8_t* field = rowId == ZoomRow ? p.getZoomFlag()
            : rowId == TriggerControlRow  ? p.getTriggerControlFlag()
            : rowId == AverageRow         ? p.getAverageCount()
            : rowId == OverlapRow         ? p.getOverlap()
                                          : p.getRateCode();
        *field = static_cast<uint8_t>(value);
        if (rowId == ZoomRow) {
            keepFmaxOffered(p);
        }
        break;
    }
    case SamplesRow:
    case LinesRow: {
        const auto n = static_cast<uint32_t>(value);
        *(rowId == SamplesRow ? p.getSampleCount() : p.getLineCount()) = n;
        break;
    }
    case OrdersRow:
        *p.getOrders() = orderChoices[static_cast<size_t>(value)];
        break;
    case PhaseFrequencyRow:
        *p.getPhaseShiftFrequency() = value;
        break;
    case UnitRow:
        p.setUnit(&unitChoices_[static_cast<size_t>(value)]);
        break;
    default:
        return;
    }
    correct(p);
}

bool MeasDefinitionEditor::isTextRow(int32_t rowId) const
{
    return rowId == CenterFrequencyRow || rowId == WindowShiftRow || rowId == WindowLengthRow
        || rowId == OutputShiftRow || rowId == OutputLengthRow || rowId == EqTimeRow;
}

bool MeasDefinitionEditor::parseText(int32_t rowId, std::wstring_view text)
{
    MeasParams working = definition_.params;
    MeasParams& p = working;
    switch (rowId) {
    case FminRow:
    case ZeltFminRow:
    case DemodFminRow:
    case FmaxRow:
    case DemodFmaxRow:
    case CenterFrequencyRow: {
        const auto hertz = static_cast<float>(parseFrequencyText(text));
        float* field = rowId == FminRow ? p.getBandFmin()
            : rowId == ZeltFminRow      ? p.getZeltFmin()
            : rowId == DemodFminRow     ? p.getDemodFmin()
            : rowId == FmaxRow          ? p.getBandFmax()
            : rowId == DemodFmaxRow     ? p.getDemodFmax()
                                        : p.getZoomCenterField();
        if (field == nullptr) {
            return false;
        }
        *field = hertz;
        break;
    }
    case SamplesRow:
        if (!p.isTriggerControlled() || p.getSampleCount() == nullptr) {
            return false;
        }
        *p.getSampleCount() = static_cast<uint32_t>(parseCount(text));
        break;
    case AverageRow: {
        if (p.getAverageCount() == nullptr) {
            return false;
        }
        int n = parseCount(text);
        if (n > maxAverageCount) {
            std::wstring detail;
            mustBeLessOrEqualText(detail, MeasDlgTexts.Avg.str(), std::to_wstring(maxAverageCount));
            refuse(detail);
            n = maxAverageCount;
        }
        *p.getAverageCount() = static_cast<uint8_t>(std::max(n, 1));
        break;
    }
    case EqTimeRow: {
        if (p.getEqLevelTime() == nullptr) {
            return false;
        }
        int n = parseCount(text);
        if (n > maxEqTimeSeconds) {
            std::wstring detail;
            mustBeLessOrEqualText(detail, MeasDlgTexts.EqLevelTime.str(), std::to_wstring(maxEqTimeSeconds));
            refuse(detail);
            n = maxEqTimeSeconds;
        }
        *p.getEqLevelTime() = static_cast<uint32_t>(std::max(n, 1));
        break;
    }
    case WindowShiftRow:
    case WindowLengthRow:
    case OutputShiftRow:
    case OutputLengthRow: {
        float* field = rowId == WindowShiftRow ? p.getWindowShift()
            : rowId == WindowLengthRow         ? p.getWindowLength()
            : rowId == OutputShiftRow          ? p.getOutputWindowShift()
                                               : p.getOutputWindowLength();
        if (field == nullptr) {
            return false;
        }
        *field = parseFloatText(text);
        break;
    }
    case PhaseFrequencyRow:
        if (p.getPhaseShiftFrequency() == nullptr) {
            return false;
        }
        *p.getPhaseShiftFrequency() = parseFrequencyText(text);
        break;
    case UnitRow: {
        if (p.getUnit() == nullptr) {
            return false;
        }
        Unit user(UnitUser);
        NarrowText narrow;
        toLanguageCodePage(text, narrow);
        user.setUserText(narrow);
        p.setUnit(&user);
        break;
    }
    default:
        return false;
    }
    if (!commit(working)) {
        return false;
    }
    if (rowId == PhaseFrequencyRow && working.isPhaseShiftAtFrequency()) {
        InstrumentState::instance().recentPhaseShiftFrequencies.addValue(*working.getPhaseShiftFrequency());
    }
    return true;
}

bool MeasDefinitionEditor::commit(const MeasParams& working)
{
    std::vector<MeasError> errors;
    if (checkMeasParams(working, checkContext(working), errors)) {
        definition_.params = working;
        return true;
    }
    std::vector<std::wstring> lines;
    appendParamErrorTexts(lines, errors, working, measLimits());
    refuse(lines.empty() ? std::wstring() : lines.front());
    return false;
}

void MeasDefinitionEditor::refuse(const std::wstring& text) const
{
    if (refusal_) {
        refusal_(text);
    }
}

} // namespace k6200
