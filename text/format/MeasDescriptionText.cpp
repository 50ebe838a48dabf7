/*
 * Composes the short line that describes a measurement definition. The rules of its data type
 * supply the leading word, an optional ending for that word and the list of parts, and Description
 * appends them in that order, reading the values from the parameters. Manual entries bypass the
 * rules, and the finished line is cut to MeasDescriptionLength last, so the limit holds for both
 * kinds.
 */
#include "text/format/MeasDescriptionText.h"

#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementRules.h"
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
    // Keeps only a reference, so the parameters must outlive the object; describe() uses it within
    // a single call.
    explicit Description(const MeasParams& params)
        : params_(params)
    {
    }

    // Adds no blank of its own, so a detector or octave fraction follows directly on the type
    // word.
    void word(const std::wstring& text)
    {
        text_ += text;
    }

    void part(DescriptionPart part)
    {
        // Has no default: a part added to DescriptionPart writes nothing until it gets a case
        // here.
        switch (part) {
        case DescriptionPart::Channels:
            channels();
            break;
        case DescriptionPart::ChannelsInToOut:
            channels(L"->");
            break;
        case DescriptionPart::Band:
            band(L" B:", params_.getBandFmin(), params_.getBandFmax());
            break;
        case DescriptionPart::DemodBand:
            band(L" B:", params_.getDemodFmin(), params_.getDemodFmax());
            break;
        // Shows the same edges as Band, only under the prefix R instead of B.
        case DescriptionPart::BandRange:
            band(L" R:", params_.getBandFmin(), params_.getBandFmax());
            break;
        case DescriptionPart::SpectrumRange:
            spectrumRange();
            break;
        case DescriptionPart::BandEndRange:
            frequency(L" R:", params_.getBandFmax());
            break;
        case DescriptionPart::EnvelopeRange:
            frequency(L" R:", params_.getDemodRange());
            break;
        case DescriptionPart::ZeltRate:
            frequency(L" FS:", params_.getZeltSamplingRate());
            break;
        case DescriptionPart::Samples:
            samples();
            break;
        case DescriptionPart::Lines:
            lines();
            break;
        case DescriptionPart::Orders:
            orders();
            break;
        case DescriptionPart::PhaseShiftFrequency:
            phaseShiftFrequency();
            break;
        }
    }

    std::wstring text() const { return text_; }

private:
    void channels(const wchar_t* separator = L";")
    {
        text_ += L" ch:";
        measChannelsText(text_, params_, 1, separator);
    }

    void band(const wchar_t* prefix, const float* low, const float* high)
    {
        // allowZero is true for both edges, so a band starting at 0 shows "0" and not the word for
        // a missing edge. The unit is written once, after the upper edge: 0 and 1000 in Hz give
        // "0-1000Hz".
        text_ += prefix + bandFrequencyText(low, true) + L'-' + bandFrequencyText(high, true) + unit();
    }

    void frequency(const wchar_t* prefix, const float* value)
    {
        text_ += prefix + bandFrequencyText(value, true) + unit();
    }

    void samples()
    {
        const bool triggers = params_.isTriggerControlled();
        // The same count is announced as R when triggers control the measurement and as NS
        // otherwise.
        text_ += (triggers ? L" R:" : L" NS:") + uintOrUnknownText(params_.getSampleCount());
    }

    void lines()
    {
        text_ += L" L:" + uintOrUnknownText(params_.getLineCount());
    }

    void orders()
    {
        text_ += L' ' + orderRangeText(params_.getOrders());
    }

    void spectrumRange()
    {
        text_ += L" R:";
        // A zoom spectrum stores its start and its width, so the upper edge must be added up:
        // start 100 and span 50 show as "100-150". In the other case getBandFmax() is already the
        // upper edge.
        if (params_.isZoomSpectrum()) {
            const double start = params_.getZoomStart();
            const float* span = params_.getBandFmax();
            std::wstring from;
            std::wstring to;
            writeBandFrequencyValueText(from, start, true);
            // The span may be null and is tested before it is read; kNoValue then takes the place
            // of the sum, while the start is still shown.
            writeBandFrequencyValueText(to, span ? start + *span : kNoValue, true);
            text_ += from + L'-' + to;
        } else {
            text_ += bandFrequencyText(params_.getBandFmin(), true) + L'-' + bandFrequencyText(params_.getBandFmax(), true);
        }
        text_ += unit();
    }

    void phaseShiftFrequency()
    {
        text_ += L" f:" + phaseShiftFrequencyText(params_.getPhaseShiftFrequency());
        // phaseShiftFrequencyText gives a word instead of a number for a frequency of 0, and a
        // unit after that word would make no sense.
        if (params_.isPhaseShiftAtFrequency()) {
            text_ += unit();
        }
    }

    static std::wstring unit() { return frequencyUnitName(); }

    const MeasParams& params_;
    std::wstring text_;
};

std::wstring describe(const MeasParams& params)
{
    const MeasurementRules& rules = measurementRules(params.dataType());
    // A data type without a word has no description, so neither its word ending nor its parts are
    // consulted.
    if (rules.descriptionWord == nullptr) {
        return std::wstring(AbsentValueText);
    }
    Description d(params);
    d.word(rules.descriptionWord);
    switch (rules.descriptionWordEnd) {
    case DescriptionWordEnd::Detector:
        d.word(detectionKindText(params.getDetectType()));
        break;
    case DescriptionWordEnd::OctaveFraction:
        d.word(octaveFractionText(params.getOctaveResolution()));
        break;
    case DescriptionWordEnd::None:
        break;
    }
    // The order in the rules is the order in the line. As the line is cut at its end, the parts
    // listed last are lost first.
    for (DescriptionPart part : rules.descriptionParts) {
        d.part(part);
    }
    return d.text();
}

} // namespace

void writeMeasDescription(std::wstring& out, const k6200::MeasParams& params)
{
    out = params.isManualEntry() ? MeasDlgTexts.ManualEntry.str() : describe(params);
    // Guarded because resize() on a shorter text would lengthen it with zero characters.
    if (out.size() > MeasDescriptionLength) {
        out.resize(MeasDescriptionLength);
    }
}

std::wstring measDescriptionText(const k6200::MeasParams& params)
{
    return returnedText(writeMeasDescription, params);
}
