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

enum class Bound { Lower, Upper };

// Rows and rule kinds that the recorder's checks use beside those the measurement validation names.
constexpr int32_t RowRecordAcChannels = 75;
constexpr int32_t RowRecordDcChannels = 76;
constexpr int32_t RowRecordChannel = 77;
constexpr int32_t KindNotBelowMax = 3;
constexpr int32_t KindNotAboveZero = 8;
constexpr int32_t KindBelowZero = 9;
constexpr int32_t KindZero = 10;

std::wstring withFrequencyUnit(const LocalizedText& label)
{
    return fillText(label, frequencyUnitName());
}

std::wstring inMilliseconds(const LocalizedText& label)
{
    return printfText(L"%s[ms]", label.str());
}

const LocalizedText& fminLabel(uint32_t type)
{
    return type >= DataTypeDemodWideband && type <= DataTypeDemodTime ? MeasDlgTexts.DemodFmin : MeasDlgTexts.Fmin;
}

const LocalizedText& fmaxLabel(uint32_t type)
{
    if (typeIn(type, { DataTypeSpec, DataTypeCrossSpec, DataTypeFresp, DataTypeCepstrum })) {
        return MeasDlgTexts.Range;
    }
    return type >= DataTypeDemodWideband && type <= DataTypeDemodTime ? MeasDlgTexts.DemodFmax : MeasDlgTexts.Fmax;
}

const LocalizedText& channel1Label(uint32_t type)
{
    if (typeIn(type, { DataTypeOrbit, DataTypeCrossSpec, DataTypeZelt2, DataTypeSmax, DataTypePhaseShift,
            DataTypeFilteredOrbit })) {
        return MeasDlgTexts.Channel1;
    }
    if (type == DataTypeFresp) {
        return MeasDlgTexts.FrespInput;
    }
    return type == DataTypeCenterLine ? MeasDlgTexts.DcChannel1 : MeasDlgTexts.Channel;
}

const LocalizedText& channel2Label(uint32_t type)
{
    if (type == DataTypeFresp) {
        return MeasDlgTexts.FrespOutput;
    }
    return type == DataTypeCenterLine ? MeasDlgTexts.DcChannel2 : MeasDlgTexts.Channel2;
}

template <typename T> T bound(FloatRange range, Bound which)
{
    return static_cast<T>(which == Bound::Lower ? range.min : range.max);
}

template <typename T> std::optional<T> listBound(const k6100::ValueList<T>* list, Bound which)
{
    if (list == nullptr || list->values == nullptr || list->count == 0) {
        return std::nullopt;
    }
    const T* end = list->values + list->count;
    return which == Bound::Lower ? *std::min_element(list->values, end) : *std::max_element(list->values, end);
}

void writeBandLimit(std::wstring& out, std::optional<float> limit)
{
    writeBandFrequencyText(out, limit ? &*limit : nullptr, true);
}

void writeRangeLimit(std::wstring& out, std::optional<FloatRange> range, Bound which)
{
    writeBandLimit(out, range ? std::optional<float>(bound<float>(*range, which)) : std::nullopt);
}

void writeCountLimit(std::wstring& out, std::optional<int32_t> limit)
{
    writeIntOrUnknownText(out, limit ? &*limit : nullptr);
}

// The highest channel the type allows, numbered as its channels are; channel 0 when it has no count.
void writeHighestChannel(std::wstring& out, const MeasParams& params, const MeasLimits& limits)
{
    const uint8_t* count = limits.channelCount(params.dataType());
    const uint8_t highest = count && *count > 0 ? static_cast<uint8_t>(*count - 1) : 0;
    writeMeasChannelNumberText(out, &highest, params.dataType(), 1);
}

// The limit of a row of the definition's type, written as the row's value is; "???" where the
// type has no such parameter or the parameter no such limit.
void writeLimit(std::wstring& out, int32_t row, const MeasParams& params, const MeasLimits& limits, Bound which)
{
    const uint32_t type = params.dataType();
    const bool upper = which == Bound::Upper;
    out = AbsentValueText;
    switch (row) {
    case MeasRowChannel1:
    case MeasRowChannel2:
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
        if (auto range = limits.bandFmaxRange(type)) {
            writeRangeLimit(out, range, which);
        } else {
            const auto* list = params.isZoomSpectrum() ? &limits.zoomFmaxList : limits.fmaxListFor(type);
            writeBandLimit(out, listBound(list, which));
        }
        break;
    case MeasRowDemodFmax:
        writeRangeLimit(out, limits.demodFmaxRange(type), which);
        break;
    case MeasRowSpectrumRange:
        if (!upper && params.getDemodRange()) {
            writeBandLimit(out, listBound(&limits.spectrumRangeList, which));
        }
        break;
    case MeasRowZoomCenter:
        if (params.getZoomCenterField()) {
            writeBandLimit(out, upper ? limits.zoomCenterMax : limits.zoomCenterMin);
        }
        break;
    case MeasRowSamples:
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
        if (upper && (row == MeasRowWindowShift ? params.getWindowShift() : params.getOutputWindowShift())) {
            writeNumberText(out, params.getDuration() * 1000.0, GlobalSettings::live().precisionParams, true, true, true);
        }
        break;
    case MeasRowWindowLength:
    case MeasRowOutputWindowLength:
        if (!upper && (row == MeasRowWindowLength ? params.getWindowLength() : params.getOutputWindowLength())) {
            writeParamFloatText(out, &limits.minWindowLength);
        }
        break;
    case MeasRowFrequency:
        if (params.getPhaseShiftFrequency()) {
            writePhaseShiftFrequencyText(out, upper ? &limits.phaseFreqMax : &limits.phaseFreqMin);
        }
        break;
    default:
        break;
    }
}

void writeMessage(std::wstring& out, std::wstring_view label, const LocalizedText& rule, std::wstring_view limit)
{
    if (label.empty() || limit.empty()) {
        out.clear();
        return;
    }
    out = printfText(L"%s: %s %s", label, rule.str(), limit);
}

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
    const uint32_t type = params.dataType();
    const MeasDlgSection& texts = MeasDlgTexts;
    switch (row) {
    case MeasRowType:
        out = texts.DataType;
        break;
    case MeasRowDetect:
        out = texts.Detect;
        break;
    case MeasRowChannel1:
        out = channel1Label(type);
        break;
    case MeasRowChannel2:
        out = channel2Label(type);
        break;
    case MeasRowBandFmin:
    case MeasRowZeltFmin:
    case MeasRowDemodFmin:
        out = withFrequencyUnit(fminLabel(type));
        break;
    case MeasRowSpectrumFmin:
        out = withFrequencyUnit(texts.Fmin);
        break;
    case MeasRowBandFmax:
    case MeasRowDemodFmax:
        out = withFrequencyUnit(fmaxLabel(type));
        break;
    case MeasRowSpectrumRange:
        out = withFrequencyUnit(texts.Range);
        break;
    case MeasRowZoom:
        out = texts.ZoomSpec;
        break;
    case MeasRowZoomCenter:
        out = withFrequencyUnit(texts.CenterFreq);
        break;
    case MeasRowZeltRate:
        out = withFrequencyUnit(texts.ZeltFs);
        break;
    case MeasRowSamples:
        out = params.isTriggerControlled() ? texts.Triggers : texts.Samples;
        break;
    case MeasRowLines:
        out = texts.Lines;
        break;
    case MeasRowValueAveraging:
    case MeasRowSpectrumAveraging:
        out = texts.AvgType;
        break;
    case MeasRowAverageCount:
        out = texts.Avg;
        break;
    case MeasRowOverlap:
        out = texts.Overlap;
        break;
    case MeasRowUnit:
        out = texts.Unit;
        break;
    case MeasRowOrders:
        out = texts.Orders;
        break;
    case MeasRowResultType:
        out = texts.FrespResultType;
        break;
    case MeasRowWindow:
    case MeasRowOutputWindow:
        out = texts.Win;
        break;
    case MeasRowWindowShift:
    case MeasRowOutputWindowShift:
        out = inMilliseconds(texts.WinShift);
        break;
    case MeasRowWindowLength:
    case MeasRowOutputWindowLength:
        out = inMilliseconds(texts.WinLength);
        break;
    case MeasRowTriggerControl:
        out = texts.TriggerControled;
        break;
    case MeasRowManualEntry:
        out = texts.ManualEntry;
        break;
    case MeasRowRate:
        out = texts.Resolution;
        break;
    case MeasRowOctaveResolution:
        out = texts.OctResolution;
        break;
    case MeasRowOctaveRange:
        out = texts.OctFreqRange;
        break;
    case MeasRowWeighting:
        out = texts.OctFrequencyWeighting;
        break;
    case MeasRowEqTime:
        out = texts.EqLevelTime;
        break;
    case MeasRowFrequency:
        out = params.isPhaseShiftAtFrequency()
            ? printfText(L"%s[%s]", texts.Frequency.str(), frequencyUnitName())
            : texts.Frequency.str();
        break;
    default:
        out = AbsentValueText;
        break;
    }
}

std::wstring paramLabel(int32_t row, const k6200::MeasParams& params)
{
    return returnedText(writeParamLabel, row, params);
}

void writeParamValueTextById(std::wstring& out, int32_t row, const k6200::MeasParams& params, bool allowZero)
{
    const uint32_t type = params.dataType();
    switch (row) {
    case MeasRowType:
        writeDataTypeText(out, &type);
        break;
    case MeasRowDetect:
        writeDetectionKindText(out, params.getDetectType());
        break;
    case MeasRowChannel1:
        writeMeasChannelNumberText(out, params.getChannel1(), type, 1);
        break;
    case MeasRowChannel2:
        writeMeasChannelNumberText(out, params.getChannel2(), type, 1);
        break;
    case MeasRowBandFmin:
        writeBandFrequencyText(out, params.getBandFmin(), allowZero);
        break;
    case MeasRowZeltFmin:
        writeBandFrequencyText(out, params.getZeltFmin(), allowZero);
        break;
    case MeasRowDemodFmin:
        writeBandFrequencyText(out, params.getDemodFmin(), allowZero);
        break;
    case MeasRowSpectrumFmin:
        writeBandFrequencyText(out, params.getSpectrumFmin(), allowZero);
        break;
    case MeasRowBandFmax:
        writeBandFrequencyText(out, params.getBandFmax(), allowZero);
        break;
    case MeasRowDemodFmax:
        writeBandFrequencyText(out, params.getDemodFmax(), allowZero);
        break;
    case MeasRowSpectrumRange:
        writeBandFrequencyText(out, params.getDemodRange(), allowZero);
        break;
    case MeasRowZoom:
        writeYesNoText(out, params.getZoomFlag());
        break;
    case MeasRowZoomCenter:
        writeBandFrequencyText(out, params.getZoomCenterField(), true);
        break;
    case MeasRowZeltRate:
        writeBandFrequencyText(out, params.getZeltSamplingRate(), allowZero);
        break;
    case MeasRowSamples:
        writeUintOrUnknownText(out, params.getSampleCount());
        break;
    case MeasRowLines:
        writeUintOrUnknownText(out, params.getLineCount());
        break;
    case MeasRowAverageCount:
        writeCountOrOffText(out, params.getAverageCount());
        break;
    case MeasRowOverlap:
        writePercentText(out, params.getOverlap());
        break;
    case MeasRowUnit:
        writeUnitText(out, params.getUnit());
        break;
    case MeasRowOrders:
        writeOrderRangeText(out, params.getOrders());
        break;
    case MeasRowResultType:
        writeFrespResultTypeText(out, params.getFrespResultType());
        break;
    case MeasRowWindow:
        writeWindowText(out, params.getWindowType());
        break;
    case MeasRowOutputWindow:
        writeWindowText(out, params.getOutputWindowType());
        break;
    case MeasRowWindowShift:
        writeParamFloatText(out, params.getWindowShift());
        break;
    case MeasRowOutputWindowShift:
        writeParamFloatText(out, params.getOutputWindowShift());
        break;
    case MeasRowWindowLength:
        writeParamFloatText(out, params.getWindowLength());
        break;
    case MeasRowOutputWindowLength:
        writeParamFloatText(out, params.getOutputWindowLength());
        break;
    case MeasRowTriggerControl:
        writeOnOffText(out, params.getTriggerControlFlag());
        break;
    case MeasRowOctaveResolution:
        writeOctaveFractionText(out, params.getOctaveResolution());
        break;
    case MeasRowOctaveRange:
        writeOctaveRangeText(out, params.getOctaveFrequencyRange());
        break;
    case MeasRowWeighting:
        writeFrequencyWeightingText(out, params.getFrequencyWeighting());
        break;
    case MeasRowEqTime:
        writeUintOrUnknownText(out, params.getEqLevelTime());
        break;
    case MeasRowFrequency:
        writePhaseShiftFrequencyText(out, params.getPhaseShiftFrequency());
        break;
    default:
        out = AbsentValueText;
        break;
    }
}

void writeParamLowerLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits)
{
    writeLimit(out, row, params, limits, Bound::Lower);
}

void writeParamUpperLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits)
{
    writeLimit(out, row, params, limits, Bound::Upper);
}

void writeParamErrorText(std::wstring& out, const k6200::MeasError& error, const k6200::MeasParams& params,
    const k6200::MeasLimits& limits)
{
    const std::wstring label = paramLabel(error.row, params);
    switch (error.kind) {
    case MeasErrorNotAllowed:
        invalidValueText(out, label);
        break;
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
    case MeasErrorNotBelow:
        mustBeLessText(out, label, paramLabel(error.row2, params));
        break;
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
        writeParamErrorText(messages.emplace_back(), error, params, limits);
    }
}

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
    const float none = 0.0f;
    switch (row) {
    case RowRecordLengthLimit:
        writeRequiredTimeText(out, &none);
        break;
    case RowRecordPreTrigger:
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

void appendRecorderCheckTexts(std::vector<std::wstring>& messages, const k6200::RecorderCheck& found)
{
    for (const k6200::MeasError& error : found.trigger) {
        messages.push_back(recorderLimitMessage(error.kind, error.row, error.row2, &k6200::maxPreTriggerMinutes));
    }
    for (const k6200::MeasError& error : found.rate) {
        messages.push_back(recorderRateErrorText(error.kind, error.row, error.row2));
    }
    if (found.noChannel) {
        messages.push_back(MessagesTexts.RecordAllChannelsOff);
    }
}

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

void invalidValueText(std::wstring& out, std::wstring_view label)
{
    if (label.empty()) {
        out.clear();
        return;
    }
    out = printfText(L"%s: %s", label, MessagesTexts.InvalidValue.str());
}

std::wstring paramNumberText(double value)
{
    return numberText(value, GlobalSettings::live().precisionParams, true, false, false);
}
