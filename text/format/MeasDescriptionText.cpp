#include "text/format/MeasDescriptionText.h"

#include "core/measure/DataType.h"
#include "core/measure/MeasParams.h"
#include "core/units/DisplayUnits.h"
#include "core/util/AbsentValueText.h"
#include "text/format/ChannelText.h"
#include "text/format/FixedNumberText.h"
#include "text/format/MeasEnumTexts.h"
#include "text/format/NumberText.h"
#include "text/format/ReturnedText.h"
#include "text/sections/MeasDlgTexts.h"

namespace {

using namespace k6200;

// Builds the line element by element; each element begins with a blank and its prefix.
class Description {
public:
    explicit Description(const MeasParams& params)
        : params_(params)
    {
    }

    Description& word(const std::wstring& text)
    {
        text_ += text;
        return *this;
    }

    Description& channels(const wchar_t* separator = L";")
    {
        text_ += L" ch:";
        measChannelsText(text_, params_, 1, separator);
        return *this;
    }

    Description& band(const wchar_t* prefix, const float* low, const float* high)
    {
        text_ += prefix + bandFrequencyText(low, true) + L'-' + bandFrequencyText(high, true) + unit();
        return *this;
    }

    Description& frequency(const wchar_t* prefix, const float* value)
    {
        text_ += prefix + bandFrequencyText(value, true) + unit();
        return *this;
    }

    Description& samples()
    {
        const bool triggers = params_.isTriggerControlled();
        text_ += (triggers ? L" R:" : L" NS:") + uintOrUnknownText(params_.getSampleCount());
        return *this;
    }

    Description& lines()
    {
        text_ += L" L:" + uintOrUnknownText(params_.getLineCount());
        return *this;
    }

    Description& orders()
    {
        text_ += L' ' + orderRangeText(params_.getOrders());
        return *this;
    }

    Description& spectrumRange()
    {
        text_ += L" R:";
        if (params_.isZoomSpectrum()) {
            const double start = params_.getZoomStart();
            const float* span = params_.getBandFmax();
            std::wstring from;
            std::wstring to;
            writeBandFrequencyValueText(from, start, true);
            writeBandFrequencyValueText(to, span ? start + *span : kNoValue, true);
            text_ += from + L'-' + to;
        } else {
            text_ += bandFrequencyText(params_.getBandFmin(), true) + L'-' + bandFrequencyText(params_.getBandFmax(), true);
        }
        text_ += unit();
        return *this;
    }

    Description& phaseShiftFrequency()
    {
        text_ += L" f:" + phaseShiftFrequencyText(params_.getPhaseShiftFrequency());
        if (params_.isPhaseShiftAtFrequency()) {
            text_ += unit();
        }
        return *this;
    }

    std::wstring text() const { return text_; }

private:
    static std::wstring unit() { return frequencyUnitName(); }

    const MeasParams& params_;
    std::wstring text_;
};

std::wstring describe(const MeasParams& params)
{
    Description d(params);
    switch (params.dataType()) {
    case DataTypeWideband:
        return d.word(detectionKindText(params.getDetectType())).channels()
            .band(L" B:", params.getBandFmin(), params.getBandFmax()).samples().text();
    case DataTypeTime:
        return d.word(L"time").channels().band(L" B:", params.getBandFmin(), params.getBandFmax()).samples().text();
    case DataTypeOrbit:
        return d.word(L"orbit").channels().band(L" B:", params.getBandFmin(), params.getBandFmax()).samples().text();
    case DataTypeSpec:
        return d.word(L"spectrum").channels().spectrumRange().lines().text();
    case DataTypeCrossSpec:
        return d.word(L"spectrum").channels().band(L" R:", params.getBandFmin(), params.getBandFmax()).lines().text();
    case DataTypeSpeed:
        return L"speed";
    case DataTypeZelt:
    case DataTypeZelt2:
        return d.word(L"zelt").channels().frequency(L" FS:", params.getZeltSamplingRate()).samples().text();
    case DataTypeOrda:
        return d.word(L"orders").channels().orders().text();
    case DataTypeAps:
        return d.word(L"1x amp+phase").channels().text();
    case DataTypeFresp:
        return d.word(L"frf").channels(L"->").frequency(L" R:", params.getBandFmax()).lines().text();
    case DataTypeDemodWideband:
        return d.word(L"g-demod " + detectionKindText(params.getDetectType())).channels()
            .band(L" B:", params.getDemodFmin(), params.getDemodFmax()).samples().text();
    case DataTypeDemodSpec:
        return d.word(L"g-demod spectrum").channels().frequency(L" R:", params.getDemodRange()).lines().text();
    case DataTypeDemodTime:
        return d.word(L"g-demod time").channels().band(L" B:", params.getDemodFmin(), params.getDemodFmax())
            .samples().text();
    case DataTypeDc:
        return d.word(L"dc").channels().text();
    case DataTypeCenterLine:
        return d.word(L"center line").channels().text();
    case DataTypeSmax:
        return d.word(L"Smax").channels().band(L" B:", params.getBandFmin(), params.getBandFmax()).samples().text();
    case DataTypeBinaryInput:
        return d.word(L"binary input").channels().text();
    case DataTypeOctaveSpectrum:
        return d.word(L"oct " + octaveFractionText(params.getOctaveResolution())).channels().text();
    case DataTypeSoundLevel:
        return d.word(L"L").channels().text();
    case DataTypeEqSoundLevel:
        return d.word(L"Leq").channels().text();
    case DataTypeCepstrum:
        return d.word(L"cepstrum").channels().band(L" R:", params.getBandFmin(), params.getBandFmax()).lines().text();
    case DataTypeMorav:
        return d.word(L"morav").channels().text();
    case DataTypePhaseShift:
        return d.word(L"phase shift").channels().phaseShiftFrequency().text();
    case DataTypeRecord:
        return L"record";
    case DataTypeIrTemperature:
        return L"ir temperature";
    case DataTypeUltrasound:
        return L"ultrasound";
    case DataTypeFilteredOrbit:
        return d.word(L"filtered orbit").channels().orders().text();
    default:
        return std::wstring(AbsentValueText);
    }
}

} // namespace

void writeMeasDescription(std::wstring& out, const k6200::MeasParams& params)
{
    out = params.isManualEntry() ? MeasDlgTexts.ManualEntry.str() : describe(params);
    if (out.size() > MeasDescriptionLength) {
        out.resize(MeasDescriptionLength);
    }
}

std::wstring measDescriptionText(const k6200::MeasParams& params)
{
    return returnedText(writeMeasDescription, params);
}
