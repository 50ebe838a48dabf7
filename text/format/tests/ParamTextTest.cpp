/*
 * Pins the texts of parameter rows: label, value, lower and upper limit, and the error messages
 * composed from them. A row number selects the parameter, and the definition's type decides how
 * the row is worded and whether it has a value or limit. Measurement rows take their data from
 * MeasParams and MeasLimits; recorder rows use RecordTrigger and functions of their own. Units and
 * language come from the fixture, and a row with nothing to show gives question marks.
 */
#include "text/format/ParamText.h"

#include <gtest/gtest.h>

#include "core/measure/MeasError.h"
#include "core/measure/MeasLimits.h"
#include "core/measure/MeasParams.h"
#include "core/measure/RecordTrigger.h"
#include "text/format/tests/ValueTextTest.h"

using ParamTextTest = text_testing::ValueTextTest;
using k6200::MeasError;
using k6200::MeasParams;

namespace {

std::wstring label(int32_t row, k6200::DataType type)
{
    return paramLabel(row, MeasParams(type));
}

std::wstring message(const MeasError& error, const MeasParams& params, const k6200::MeasLimits& limits)
{
    // The old content must vanish even when the error has no wording, so the message with code 7
    // below expects an empty text.
    std::wstring text = L"old";
    writeParamErrorText(text, error, params, limits);
    return text;
}

} // namespace

TEST_F(ParamTextTest, LabelsByRowAndType)
{
    struct Case {
        int32_t row;
        k6200::DataType type;
        const wchar_t* label;
    };
    // The same row can be worded differently by type: row 4 is a channel, an input or the A
    // channel, and row 11 is a range for a spectrum but the upper band limit for a time waveform.
    // Rows 2, 6 and 40 have no label for a spectrum.
    const Case cases[] = {
        { 1, k6200::DataTypeSpec, L"Type" },
        { 4, k6200::DataTypeOrbit, L"A channel number" },
        { 4, k6200::DataTypeFresp, L"Input" },
        { 4, k6200::DataTypeCenterLine, L"DC A channel number" },
        { 4, k6200::DataTypeTime, L"Channel" },
        { 5, k6200::DataTypeFresp, L"Output" },
        { 5, k6200::DataTypeOrbit, L"B channel number" },
        { 7, k6200::DataTypeTime, L"Band fmin[Hz]" },
        { 9, k6200::DataTypeDemodSpec, L"DEMOD fmin[Hz]" },
        { 10, k6200::DataTypeDemodSpec, L"Band fmin[Hz]" },
        { 11, k6200::DataTypeSpec, L"Range[Hz]" },
        { 11, k6200::DataTypeTime, L"Band fmax[Hz]" },
        { 12, k6200::DataTypeDemodTime, L"DEMOD fmax[Hz]" },
        { 13, k6200::DataTypeDemodSpec, L"Range[Hz]" },
        { 17, k6200::DataTypeTime, L"Samples" },
        { 27, k6200::DataTypeSpec, L"Shift[ms]" },
        { 31, k6200::DataTypeFresp, L"Length[ms]" },
        { 34, k6200::DataTypeSpec, L"Resolution" },
        { 39, k6200::DataTypePhaseShift, L"Frequency" },
        { 2, k6200::DataTypeSpec, L"???" },
        { 6, k6200::DataTypeSpec, L"???" },
        { 40, k6200::DataTypeSpec, L"???" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label(c.row, c.type), c.label) << c.row << " type " << c.type;
    }

    MeasParams phase(k6200::DataTypePhaseShift);
    // A fixed frequency adds the unit to the label. In the table above, the default phase shift
    // has none, since its frequency is the running speed.
    const double fixed = 25.0;
    phase.setPhaseShiftFrequency(&fixed);
    EXPECT_EQ(paramLabel(39, phase), L"Frequency[Hz]");

    MeasParams time(k6200::DataTypeTime);
    const uint8_t on = 1;
    // Trigger control changes the meaning of row 17, so the label has to follow the flag and not
    // just the type.
    time.setTriggerControlFlag(&on);
    EXPECT_EQ(paramLabel(17, time), L"Number of Triggers");

    settings().frequencyUnit = k6200::UnitCpm;
    EXPECT_EQ(label(11, k6200::DataTypeSpec), L"Range[CPM]");
}

TEST_F(ParamTextTest, ValuesAndLimits)
{
    const k6200::MeasLimits& limits = k6200::measLimits();
    MeasParams time(k6200::DataTypeTime);
    const float zero = 0.0f;
    time.setBandFmin(&zero);
    struct Case {
        int32_t row;
        // Affects the value text alone: a zero band minimum reads none or 0, while the limits of
        // the row stay the same.
        bool allowZero;
        const wchar_t* value;
        const wchar_t* lower;
        const wchar_t* upper;
    };
    // A row may have a value without limits, as the unit in row 23, or only an upper limit, as the
    // channel in row 4. Row 13 has neither value nor limits for a time waveform, though it has a
    // lower limit for a demodulated spectrum.
    const Case cases[] = {
        { 1, false, L"time", L"???", L"???" },
        { 4, false, L"1", L"???", L"4" },
        { 7, false, L"none", L"1", L"12800" },
        { 7, true, L"0", L"1", L"12800" },
        { 11, false, L"1000", L"25", L"90000" },
        { 17, false, L"4096", L"64", L"8388608" },
        { 23, false, L"mm/s", L"???", L"???" },
        { 32, false, L"off", L"???", L"???" },
        { 13, false, L"???", L"???", L"???" },
        { 2, false, L"???", L"???", L"???" },
    };
    for (const Case& c : cases) {
        std::wstring value;
        std::wstring lower;
        std::wstring upper;
        writeParamValueTextById(value, c.row, time, c.allowZero);
        writeParamLowerLimitText(lower, c.row, time, limits);
        writeParamUpperLimitText(upper, c.row, time, limits);
        EXPECT_EQ(value, c.value) << c.row;
        EXPECT_EQ(lower, c.lower) << c.row;
        EXPECT_EQ(upper, c.upper) << c.row;
    }

    MeasParams spectrum(k6200::DataTypeSpec);
    std::wstring text;
    writeParamUpperLimitText(text, 22, spectrum, limits);
    EXPECT_EQ(text, L"100%");
    writeParamValueTextById(text, 26, spectrum, false);
    EXPECT_EQ(text, L"hanning");
    writeParamUpperLimitText(text, 11, spectrum, limits);
    EXPECT_EQ(text, L"90000");

    MeasParams demod(k6200::DataTypeDemodSpec);
    writeParamLowerLimitText(text, 13, demod, limits);
    EXPECT_EQ(text, L"25");
    // For this type row 13 has a lower limit but no upper one, so the two sides must be looked up
    // separately.
    writeParamUpperLimitText(text, 13, demod, limits);
    EXPECT_EQ(text, L"???");

    MeasParams binary(k6200::DataTypeBinaryInput);
    writeParamUpperLimitText(text, 4, binary, limits);
    // The highest channel depends on the type: 8 for binary inputs against 4 for the time waveform
    // above.
    EXPECT_EQ(text, L"8");
    MeasParams phase(k6200::DataTypePhaseShift);
    writeParamLowerLimitText(text, 39, phase, limits);
    EXPECT_EQ(text, L"0.1");
}

TEST_F(ParamTextTest, ErrorMessages)
{
    k6200::MeasLimits limits;
    // Sets a known upper limit for the spectrum range, so the messages below can expect 25600, the
    // first and highest entry, instead of the 90000 given by measLimits().
    static const float spectrumRanges[] = { 25600, 12800, 6400 };
    limits.fmaxListHigh = k6100::ValueList<float>(spectrumRanges);

    const MeasParams spectrum(k6200::DataTypeSpec);
    const MeasParams time(k6200::DataTypeTime);
    // An error holds a code, the row at fault and a second row. Code 4 compares with the row's
    // upper limit and leaves the second row at 0.
    EXPECT_EQ(message({ 4, 11, 0 }, spectrum, limits), L"Range[Hz]: must be less or equal to 25600");
    // Code 6 compares two parameters, so the label of row 11 takes the place of a number.
    EXPECT_EQ(message({ 6, 7, 11 }, time, limits), L"Band fmin[Hz]: must be less than Band fmax[Hz]");
    EXPECT_EQ(message({ 1, 18, 0 }, spectrum, limits), L"Lines: invalid value");
    EXPECT_EQ(message({ 5, 7, 0 }, time, limits), L"Band fmin[Hz]: must be greater or equal to 1");
    MeasParams transient(k6200::DataTypeSpec);
    // Row 28 has a lower limit with this window type. With the default window the same error has
    // no number to show and ends in question marks.
    const uint32_t transientWindow = 2;
    transient.setWindowType(&transientWindow);
    EXPECT_EQ(message({ 2, 28, 0 }, transient, limits), L"Length[ms]: must be greater than 0");
    EXPECT_EQ(message({ 2, 28, 0 }, spectrum, limits), L"Length[ms]: must be greater than ???");
    // Code 11 also names a second row, with both labels taken from the demodulated spectrum.
    EXPECT_EQ(message({ 11, 12, 13 }, MeasParams(k6200::DataTypeDemodSpec), limits),
        L"DEMOD fmax[Hz]: must be greater or equal to Range[Hz]");
    // Code 7 has no wording and leaves an empty message, whatever rows it names.
    EXPECT_EQ(message({ 7, 4, 5 }, time, limits), L"");
    // An unknown row does not suppress the message; its label is replaced by the placeholder.
    EXPECT_EQ(message({ 1, 2, 0 }, time, limits), L"???: invalid value");
    EXPECT_EQ(message({ 4, 23, 0 }, time, limits), L"Unit: must be less or equal to ???");

    std::vector<std::wstring> messages{ L"earlier" };
    // Texts are added behind what the list already holds, in the order of the errors. An error
    // without wording still adds an empty entry, so the number of new entries equals the number of
    // errors.
    appendParamErrorTexts(messages, { { 1, 18, 0 }, { 7, 4, 5 }, { 4, 11, 0 } }, spectrum, limits);
    EXPECT_EQ(messages,
        (std::vector<std::wstring>{
            L"earlier", L"Lines: invalid value", L"", L"Range[Hz]: must be less or equal to 25600" }));

    std::wstring text = L"old";
    // An empty label or limit empties the whole message, so no half sentence is shown. The
    // placeholder is not empty and therefore does appear in messages.
    mustBeLessText(text, L"", L"5");
    EXPECT_EQ(text, L"");
    mustBeGreaterText(text, L"Avg", L"");
    EXPECT_EQ(text, L"");
    invalidValueText(text, L"");
    EXPECT_EQ(text, L"");
}

TEST_F(ParamTextTest, RecorderRows)
{
    k6200::RecordTrigger trigger;
    trigger.lengthLimit = 0.0f;
    trigger.mode = k6200::TriggerAmplitude;
    trigger.level = 0.25f;
    // Stored from zero and shown as 3 in row 82.
    trigger.channel = 2;
    trigger.preTrigger = 1.5f;
    struct Case {
        int32_t row;
        const wchar_t* label;
        const wchar_t* value;
        const wchar_t* lower;
    };
    // Rows 73, 75 and 77 have labels but no value here, since RecordTrigger does not supply one.
    // Row 79 shows its zero lower limit in words, just like its value.
    const Case cases[] = {
        { 73, L"Sampling Frequency[Hz]", L"???", L"???" },
        { 75, L"AC", L"???", L"???" },
        { 77, L"Trigger Channel", L"???", L"???" },
        { 79, L"Time[minutes]", L"manually stopped", L"manually stopped" },
        { 80, L"Start of Rec", L"amplitude", L"???" },
        { 81, L"Ampl Trig Level", L"0.25", L"???" },
        { 82, L"Ampl Trig Channel", L"3", L"???" },
        { 83, L"Pretrig[minutes]", L"1.5", L"0" },
        { 84, L"???", L"???", L"???" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recorderParamLabel(c.row), c.label) << c.row;
        EXPECT_EQ(recorderValueText(trigger, c.row), c.value) << c.row;
        EXPECT_EQ(recorderLowerLimitText(c.row), c.lower) << c.row;
    }
    const float limit = 10.0f;
    EXPECT_EQ(recorderUpperLimitText(83, &limit), L"10");
    // The passed limit belongs to the pre-trigger row; the recording time has no upper limit and
    // ignores it.
    EXPECT_EQ(recorderUpperLimitText(79, &limit), L"???");

    EXPECT_EQ(recorderLimitMessage(8, 83, 0, &limit), L"Pretrig[minutes]: must be greater than 0");
    // The message needs a number after the comparison, so zero stays a digit here although the
    // limit text of the same row says manually stopped.
    EXPECT_EQ(recorderLimitMessage(9, 79, 0, &limit), L"Time[minutes]: must be greater or equal to 0");
    EXPECT_EQ(recorderLimitMessage(4, 83, 0, &limit), L"Pretrig[minutes]: must be less or equal to 10");
    // For recorder limits code 10 means an invalid value, while the rate errors below use code 1
    // for it. Codes unknown to either function give an empty text.
    EXPECT_EQ(recorderLimitMessage(10, 81, 0, &limit), L"Ampl Trig Level: invalid value");
    EXPECT_EQ(recorderLimitMessage(7, 81, 0, &limit), L"");
    EXPECT_EQ(recorderRateErrorText(1, 73, 0), L"Sampling Frequency[Hz]: invalid value");
    EXPECT_EQ(recorderRateErrorText(4, 73, 0), L"");
}

TEST_F(ParamTextTest, MessagesFollowTheLanguage)
{
    // The translated label keeps its %s, which receives the frequency unit. Label and comparison
    // come from different sections and are joined into one message.
    load(L"[Messages]\nMustBeLessOrEqTo=musí být nejvýše\n\n[MeasDlg]\nRange=Rozsah[%s]\n");
    static const float ranges[] = { 25600 };
    k6200::MeasLimits limits;
    limits.fmaxListHigh = k6100::ValueList<float>(ranges);
    EXPECT_EQ(message({ 4, 11, 0 }, MeasParams(k6200::DataTypeSpec), limits), L"Rozsah[Hz]: musí být nejvýše 25600");
}
