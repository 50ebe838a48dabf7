/*
 * Turns zero-based channel indexes into the numbers shown to the user. The public writers differ
 * only in how many channels a unit has and share one formula, and the measurement type decides
 * which of them applies.
 */
#include "core/settings/ChannelNumberText.h"

#include "core/measure/MeasParams.h"
#include "core/measure/MeasurementRules.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"

namespace {

void writeNumber(std::wstring& out, const uint8_t* channel, int width, int channelsPerUnit)
{
    if (channel == nullptr) {
        out = AbsentValueText;
        return;
    }
    // With an offset of 2, AC channel 1 gives 1 + 4 x 2 + 1 = 10, and a width of 3 pads it to
    // "010".
    const int number = *channel + channelsPerUnit * GlobalSettings::live().modulOffset + 1;
    out = printfText(L"%0*d", width, number);
}

} // namespace

void writeChannelNumberText(std::wstring& out, const uint8_t* channel, int width)
{
    writeNumber(out, channel, width, AcChannelsPerUnit);
}

void writeSpeedChannelNumberText(std::wstring& out, const uint8_t* channel, int width)
{
    writeNumber(out, channel, width, 1);
}

void writeBinaryChannelNumberText(std::wstring& out, const uint8_t* channel, int width)
{
    writeNumber(out, channel, width, 8);
}

// The kind of input matters because the offset shifts each kind by a different amount: with an
// offset of 1, index 0 is 5 for a sensor, 2 for a speed input and 9 for a binary input.
void writeMeasChannelNumberText(std::wstring& out, const uint8_t* channel, uint32_t type, int width)
{
    switch (k6200::measurementRules(type).channelSource) {
    case k6200::ChannelSource::SensorInputs:
        writeChannelNumberText(out, channel, width);
        break;
    case k6200::ChannelSource::SpeedInputs:
        writeSpeedChannelNumberText(out, channel, width);
        break;
    case k6200::ChannelSource::BinaryInputs:
        writeBinaryChannelNumberText(out, channel, width);
        break;
    case k6200::ChannelSource::None:
        out = AbsentValueText;
        break;
    }
}

void measChannelsText(std::wstring& out, const k6200::MeasParams& params, int width, std::wstring_view separator)
{
    const int count = params.getChannelCount();
    if (count < 1) {
        return;
    }
    // The number writers replace their target, so each number goes through this buffer to be
    // appended to out.
    std::wstring text;
    writeMeasChannelNumberText(text, params.getChannel1(), params.dataType(), width);
    out += text;
    if (count > 1) {
        writeMeasChannelNumberText(text, params.getChannel2(), params.dataType(), width);
        out += separator;
        out += text;
    }
}
