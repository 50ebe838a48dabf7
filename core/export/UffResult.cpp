/*
 * Turns a measurement result into the description line and the UffFunction that the dataset code
 * writes out. The data type selects the case, and file chooses between a frequency response (0)
 * and its coherence (1), with uffFunctionCount giving the number of files. The filled function
 * only points into the result's arrays, so these must stay valid until it is written. A new type
 * needs its case in uffExportsType, uffDescription and uffFunctionOf alike.
 */
#include "core/export/UffResult.h"

#include "core/measure/MeasParams.h"
#include "core/result/ResultHeader.h"
#include "core/util/Printf.h"

namespace {

constexpr int32_t timeResponse = 1;
constexpr int32_t frequencyResponse = 4;
constexpr int32_t coherenceFunction = 6;
constexpr int32_t autoSpectrum = 12;

constexpr int32_t axisTime = 17;
constexpr int32_t axisFrequency = 18;
constexpr int32_t axisGeneral = 1;

int channelNumber(const uint8_t* channel)
{
    // Channels are stored from 0 and shown from 1: a stored 2 prints as 3. An absent channel
    // prints as 0, which no stored number can give.
    return channel != nullptr ? *channel + 1 : 0;
}

double field(const float* value)
{
    return value != nullptr ? *value : 0.0;
}

UffAxis frequencyAxis()
{
    return { axisFrequency, "Frequency", "Hz" };
}

} // namespace

int32_t uffFunctionCount(const k6200::MeasParams& params)
{
    return params.dataType() == k6200::DataTypeFresp ? 2 : 1;
}

bool uffExportsType(const k6200::MeasParams& params)
{
    switch (params.dataType()) {
    case k6200::DataTypeTime:
    case k6200::DataTypeSpec:
    case k6200::DataTypeFresp:
    case k6200::DataTypeDemodSpec:
    case k6200::DataTypeDemodTime:
        return true;
    default:
        return false;
    }
}

std::string uffDescription(const k6200::MeasParams& params, int32_t file)
{
    const int channel = channelNumber(params.getChannel1());
    switch (params.dataType()) {
    case k6200::DataTypeTime:
        return printfText(
            "TIME WAVEFORM ch:%d B:%g-%gHz", channel, field(params.getBandFmin()), field(params.getBandFmax()));
    case k6200::DataTypeDemodTime:
        return printfText(
            "DEMOD TIME WAVEFORM ch:%d B:%g-%gHz", channel, field(params.getDemodFmin()), field(params.getDemodFmax()));
    case k6200::DataTypeSpec:
        if (params.isZoomSpectrum()) {
            return printfText("SPECTRUM ch:%d B:%g-%gHz", channel, params.getZoomStart(), params.getZoomEnd());
        }
        return printfText(
            "SPECTRUM ch:%d B:%g-%gHz", channel, field(params.getBandFmin()), field(params.getBandFmax()));
    case k6200::DataTypeDemodSpec:
        return printfText(
            "DEMOD SPECTRUM ch:%d B:%g-%gHz", channel, field(params.getSpectrumFmin()), field(params.getDemodRange()));
    case k6200::DataTypeFresp:
        // Both formats take the same arguments in the same order, so one call serves both files:
        // stored channels 0 and 1 with a maximum of 1000 give "FRF ch:1,2 B:1000Hz" or "COHERENCE
        // ch:1,2 B:1000Hz".
        return printfText(file == 0 ? "FRF ch:%d,%d B:%gHz" : "COHERENCE ch:%d,%d B:%gHz", channel,
            channelNumber(params.getChannel2()), field(params.getBandFmax()));
    default:
        return {};
    }
}

bool uffFunctionOf(const UffResult& result, int32_t file, UffFunction& function)
{
    const k6200::MeasParams& params = *result.params;
    // The reset leaves xMinimum at 0, imaginary null and the denominator at type 0 with "NONE"
    // labels, so the cases below set only what differs.
    function = UffFunction {};
    function.count = result.header->dataLength;
    function.xIncrement = params.getResolution();
    switch (params.dataType()) {
    case k6200::DataTypeTime:
    case k6200::DataTypeDemodTime:
        function.functionType = timeResponse;
        function.abscissa = { axisTime, "Time", "Seconds" };
        function.numerator = uffOrdinateAxis("Y", params.getUnit(), true, false);
        function.real = result.data[0];
        return true;
    case k6200::DataTypeSpec:
    case k6200::DataTypeDemodSpec:
        function.functionType = autoSpectrum;
        function.xMinimum = result.header->xStart;
        function.abscissa = frequencyAxis();
        function.numerator = uffOrdinateAxis("Amplitude", params.getUnit(), false, true);
        function.real = result.data[0];
        return true;
    case k6200::DataTypeFresp:
        function.abscissa = frequencyAxis();
        if (file == 0) {
            function.functionType = frequencyResponse;
            // With complex set, the writer reads imaginary at each point too, so both arrays must
            // hold count values.
            function.complex = true;
            function.numerator = uffOrdinateAxis("Out", result.outputUnit, false, false);
            function.denominator = uffOrdinateAxis("In", result.inputUnit, true, false);
            function.real = result.data[0];
            function.imaginary = result.data[1];
        } else {
            // Coherence is a real ratio: complex stays false, the denominator keeps its defaults,
            // and the values come from the third array.
            function.functionType = coherenceFunction;
            function.numerator = { axisGeneral, "Coherence", "/" };
            function.real = result.data[2];
        }
        return true;
    default:
        // By now function holds only the count and the increment, with real still null, so it must
        // not be written after false.
        return false;
    }
}
