/*
 * Maps the coded settings of a measurement definition to the wording of their choices. The coded
 * settings share one path: a table of codes and texts goes to writeCodeText, which also deals with
 * missing and unlisted codes. Order ranges and rate divisors are formatted from their values
 * instead and test for null themselves. The returning forms hand the matching writer to
 * returnedText, so both forms give the same wording; orderText, which takes a plain number, builds
 * its result directly.
 */
#include "text/format/MeasEnumTexts.h"

#include "core/textfile/StringUtils.h"
#include "core/util/AbsentValueText.h"
#include "core/util/BandTable.h"
#include "core/util/OrdersParam.h"
#include "core/util/Printf.h"
#include "text/format/CodeTable.h"
#include "text/format/ReturnedText.h"
#include "text/sections/CommonTexts.h"
#include "text/sections/MeasDlgTexts.h"

void writeDataTypeText(std::wstring& out, BoundCode type)
{
    // The codes start at 1 and have gaps, so an entry's position says nothing about its code. A
    // new type needs its number written out and may stand anywhere in the list.
    static const CodeText table[] = {
        { 1, &MeasDlgTexts.DataTypeWideband },
        { 2, &MeasDlgTexts.DataTypeTime },
        { 3, &MeasDlgTexts.DataTypeOrbit },
        { 4, &MeasDlgTexts.DataTypeSpec },
        { 6, &MeasDlgTexts.DataTypeSpeed },
        { 7, &MeasDlgTexts.DataTypeZelt },
        { 9, &MeasDlgTexts.DataTypeOrda },
        { 10, &MeasDlgTexts.DataTypeAps },
        { 11, &MeasDlgTexts.DataTypeFresp },
        { 12, &MeasDlgTexts.DataTypeDemodWideband },
        { 13, &MeasDlgTexts.DataTypeDemodSpec },
        { 14, &MeasDlgTexts.DataTypeDemodTime },
        { 15, &MeasDlgTexts.DataTypeDc },
        { 16, &MeasDlgTexts.DataTypeCenterLine },
        { 17, &MeasDlgTexts.DataTypeSmax },
        { 18, &MeasDlgTexts.DataTypeBinaryInput },
        { 19, &MeasDlgTexts.DataTypeOctaveSpectrum },
        { 20, &MeasDlgTexts.DataTypeSoundLevel },
        { 21, &MeasDlgTexts.DataTypeEqSoundLevel },
        { 22, &MeasDlgTexts.DataTypeCepstrum },
        { 23, &MeasDlgTexts.DataTypeMorav },
        { 24, &MeasDlgTexts.DataTypePhaseShift },
        { 25, &MeasDlgTexts.DataTypeRecord },
        { 27, &MeasDlgTexts.DataTypeUltrasound },
        { 28, &MeasDlgTexts.DataTypeFilteredOrbit },
    };
    writeCodeText(out, type, table);
}

std::wstring dataTypeText(BoundCode type)
{
    return returnedText(writeDataTypeText, type);
}

void writeDetectionText(std::wstring& out, BoundCode detector)
{
    // Covers only three detectors. Codes 3 to 7 of writeDetectionKindText have no entry here and
    // give the unknown text, so a definition's detector must not be sent through this table.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.DetectRMS },
        { 1, &MeasDlgTexts.Detect0P },
        { 2, &MeasDlgTexts.DetectPP },
    };
    writeCodeText(out, detector, table);
}

std::wstring detectionText(BoundCode detector)
{
    return returnedText(writeDetectionText, detector);
}

void writeDetectionKindText(std::wstring& out, BoundCode detector)
{
    // Codes 1 and 2 are the true peak values here, with texts different from those of
    // writeDetectionText; the scaled ones are 6 and 7. Code 0 is RMS in both.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.DetectRMS },
        { 1, &MeasDlgTexts.DetectTrue0P },
        { 2, &MeasDlgTexts.DetectTruePP },
        { 3, &MeasDlgTexts.DetectCrest },
        { 4, &MeasDlgTexts.DetectKurtosis },
        { 5, &MeasDlgTexts.DetectAvg },
        { 6, &MeasDlgTexts.DetectScaled0P },
        { 7, &MeasDlgTexts.DetectScaledPP },
    };
    writeCodeText(out, detector, table);
}

std::wstring detectionKindText(BoundCode detector)
{
    return returnedText(writeDetectionKindText, detector);
}

void writeAveragingText(std::wstring& out, BoundCode averaging)
{
    // Shares only code 0 with writeAveragingKindText. Code 1 is peak hold here and maximum there,
    // code 2 exponential here and minimum there, so the kind of measurement must decide which
    // function is called.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.AvgTypeLinear },
        { 1, &MeasDlgTexts.AvgTypePeakHold },
        { 2, &MeasDlgTexts.AvgTypeExponential },
    };
    writeCodeText(out, averaging, table);
}

std::wstring averagingText(BoundCode averaging)
{
    return returnedText(writeAveragingText, averaging);
}

void writeAveragingKindText(std::wstring& out, BoundCode averaging)
{
    // Has a fourth choice, the median, which writeAveragingText would show as unknown.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.AvgTypeLinear },
        { 1, &MeasDlgTexts.AvgTypeMaximum },
        { 2, &MeasDlgTexts.AvgTypeMinimum },
        { 3, &MeasDlgTexts.AvgTypeMedian },
    };
    writeCodeText(out, averaging, table);
}

std::wstring averagingKindText(BoundCode averaging)
{
    return returnedText(writeAveragingKindText, averaging);
}

void writeFrespResultTypeText(std::wstring& out, BoundCode resultType)
{
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.FrespResultTypeH1 },
        { 1, &MeasDlgTexts.FrespResultTypeH2 },
        { 2, &MeasDlgTexts.FrespResultTypeH3 },
    };
    writeCodeText(out, resultType, table);
}

void writeWindowText(std::wstring& out, BoundCode window)
{
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.WinHanning },
        { 1, &MeasDlgTexts.WinRectangular },
        { 2, &MeasDlgTexts.WinTransient },
        { 3, &MeasDlgTexts.WinExponential },
    };
    writeCodeText(out, window, table);
}

void writeOctaveRangeText(std::wstring& out, BoundCode range)
{
    // The high range is code 0 and the low one code 1, the reverse of what the numbers suggest.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.OctFreqRangeHigh },
        { 1, &MeasDlgTexts.OctFreqRangeLow },
    };
    writeCodeText(out, range, table);
}

std::wstring octaveRangeText(BoundCode range)
{
    return returnedText(writeOctaveRangeText, range);
}

void writeOctaveFractionText(std::wstring& out, BoundCode fraction)
{
    // The entries carry literals with a null text because fractions read the same in each
    // language. The code is an index and not the divisor: code 2 stands for 1/12.
    static const CodeText table[] = {
        { 0, nullptr, L"1/1" },
        { 1, nullptr, L"1/3" },
        { 2, nullptr, L"1/12" },
        { 3, nullptr, L"1/24" },
    };
    writeCodeText(out, fraction, table);
}

std::wstring octaveFractionText(BoundCode fraction)
{
    return returnedText(writeOctaveFractionText, fraction);
}

void writeFrequencyWeightingText(std::wstring& out, BoundCode weighting)
{
    // Mixes both kinds of entry: "none" is a word and is translated, the letters are literals.
    static const CodeText table[] = {
        { 0, &MeasDlgTexts.OctFrequencyWeightingNone },
        { 1, nullptr, L"A" },
        { 2, nullptr, L"B" },
        { 3, nullptr, L"C" },
        { 4, nullptr, L"D" },
    };
    writeCodeText(out, weighting, table);
}

std::wstring frequencyWeightingText(BoundCode weighting)
{
    return returnedText(writeFrequencyWeightingText, weighting);
}

void writeOrderRangeText(std::wstring& out, const OrdersParam* orders)
{
    if (orders == nullptr) {
        out = AbsentValueText;
        return;
    }
    // Both formats take the same single argument, the highest whole order. The half order only
    // adds the "1/2," in front and is not counted: a count of 10 ends in "1-10" either way.
    out = printfText(orders->halfOrder ? L"1/2,1-%u" : L"1-%u", orders->orderCount);
}

std::wstring orderRangeText(const OrdersParam* orders)
{
    return returnedText(writeOrderRangeText, orders);
}

std::wstring orderText(int32_t order)
{
    // The half order has no whole number of its own, so 0 stands for it. Other values, negative
    // ones included, are printed as they are.
    return order == 0 ? std::wstring(L"1/2") : printfText(L"%d", order);
}

void writeRateDivisorText(std::wstring& out, const uint8_t* code, bool speed)
{
    if (code == nullptr) {
        out = AbsentValueText;
        return;
    }
    // A copy, because lowerFirst changes the string in place and the section's text must keep its
    // capital for its other uses.
    std::wstring base = speed ? CommonTexts.Speed : MeasDlgTexts.Frequency;
    lowerFirst(base, base.size());
    // The code is not the divisor itself; rateDivisorFromCode translates it before it is printed.
    out = printfText(L"%s / %d", base, rateDivisorFromCode(*code));
}

std::wstring rateDivisorText(const uint8_t* code, bool speed)
{
    return returnedText(writeRateDivisorText, code, speed);
}

std::wstring speedDetectionText(BoundCode method)
{
    static const CodeText table[] = {
        { 0, nullptr, L"amplitude" },
        { 1, nullptr, L"frequency" },
    };
    // This text has no writer of its own, so writeCodeText goes to returnedText directly, with the
    // table wrapped as the span it takes.
    return returnedText(writeCodeText, method, std::span<const CodeText>(table));
}
