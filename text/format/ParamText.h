#pragma once

// Labels, values and limits of the parameters of a measurement definition and of the recorder,
// by the settings row that names them, and the messages that tell the user which rule a value
// broke ("Range[Hz]: must be less or equal to 25600").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace k6200 {
class MeasParams;
struct MeasError;
struct MeasLimits;
struct RecorderCheck;
struct RecordTrigger;
} // namespace k6200

// Measurement rows (1 the type to 39 the phase-shift frequency); a row the type does not know
// gives "???" for all four texts.
void writeParamLabel(std::wstring& out, int32_t row, const k6200::MeasParams& params);
std::wstring paramLabel(int32_t row, const k6200::MeasParams& params);
// allowZero is passed on to the band edges: without it an edge of 0 shows as "none".
void writeParamValueTextById(std::wstring& out, int32_t row, const k6200::MeasParams& params, bool allowZero);
void writeParamLowerLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits);
void writeParamUpperLimitText(
    std::wstring& out, int32_t row, const k6200::MeasParams& params, const k6200::MeasLimits& limits);

// One message per error record of the definition's validation; a kind without a message gives an
// empty line.
void writeParamErrorText(std::wstring& out, const k6200::MeasError& error, const k6200::MeasParams& params,
    const k6200::MeasLimits& limits);
void appendParamErrorTexts(std::vector<std::wstring>& messages, const std::vector<k6200::MeasError>& errors,
    const k6200::MeasParams& params, const k6200::MeasLimits& limits);

// Recorder rows (73 the sampling rate, 79 to 83 the trigger fields).
void writeRecorderParamLabel(std::wstring& out, int32_t row);
std::wstring recorderParamLabel(int32_t row);
void writeRecorderValueText(std::wstring& out, const k6200::RecordTrigger& trigger, int32_t row);
std::wstring recorderValueText(const k6200::RecordTrigger& trigger, int32_t row);
void writeRecorderLowerLimitText(std::wstring& out, int32_t row);
std::wstring recorderLowerLimitText(int32_t row);
// The pre-trigger's limit is the caller's.
std::wstring recorderUpperLimitText(int32_t row, const float* limit);
// One message of the trigger check, and one of the sampling-rate check.
void writeRecorderLimitMessage(std::wstring& out, int32_t kind, int32_t row, int32_t row2, const float* limit);
std::wstring recorderLimitMessage(int32_t kind, int32_t row, int32_t row2, const float* limit);
void writeRecorderRateErrorText(std::wstring& out, int32_t kind, int32_t row, int32_t row2);
std::wstring recorderRateErrorText(int32_t kind, int32_t row, int32_t row2);
// The messages of the recorder settings' check: the trigger's, the sampling rate's, then the
// missing channel's.
void appendRecorderCheckTexts(std::vector<std::wstring>& messages, const k6200::RecorderCheck& found);

// "label: must be greater than limit" and its kin; empty when the label or the limit is empty.
void mustBeGreaterText(std::wstring& out, std::wstring_view label, std::wstring_view limit);
void mustBeLessText(std::wstring& out, std::wstring_view label, std::wstring_view limit);
void mustBeGreaterOrEqualText(std::wstring& out, std::wstring_view label, std::wstring_view limit);
void mustBeLessOrEqualText(std::wstring& out, std::wstring_view label, std::wstring_view limit);
// "label: invalid value"; empty without a label.
void invalidValueText(std::wstring& out, std::wstring_view label);
// A number of a settings row at the precision the user chose for parameters.
std::wstring paramNumberText(double value);
