/*
 * Builds the names and numbers of inputs from channel and unit indexes that start at 0. Two values
 * that are not arguments shape the result: the live module offset, which shifts the numbering by
 * whole units, and the instrument's unit count, which decides whether a unit letter appears. The
 * write functions compose the text, and the returning forms mostly pass them to returnedText.
 */
#include "text/format/ChannelText.h"

#include "core/instrument/InstrumentState.h"
#include "core/measure/SensorAC.h"
#include "core/settings/GlobalSettings.h"
#include "core/util/AbsentValueText.h"
#include "core/util/Printf.h"
#include "text/format/ReturnedText.h"
#include "text/sections/MenuSensorsTexts.h"
#include "text/sections/SensorDlgTexts.h"

namespace {

int32_t moduleOffset()
{
    return GlobalSettings::live().modulOffset;
}

bool severalUnits()
{
    return k6200::InstrumentState::instance().unitCount() >= 2;
}

wchar_t unitLetter(int32_t unit)
{
    // Unit 1 with a module offset of 2 gives 'A' + 3, which is 'D'.
    return static_cast<wchar_t>(L'A' + unit + moduleOffset());
}

// A global channel: its number, or with several units its unit's letter and number.
void writeGlobalChannel(std::wstring& out, const std::wstring& kind, int32_t channel)
{
    // The channel already counts across units, so only the module offset is added, in whole units.
    // With 4 channels per unit and no offset, channel 5 is number 6; an offset of 1 makes it 10.
    const int32_t number = channel + AcChannelsPerUnit * moduleOffset() + 1;
    if (severalUnits()) {
        // The unit comes from the unshifted channel because unitLetter adds the offset itself;
        // dividing the shifted number would count the offset twice. Channel 5 with 4 per unit is
        // unit 1, hence "B6".
        out = printfText(L"%s %c%d", kind, unitLetter(channel / AcChannelsPerUnit), number);
    } else {
        out = printfText(L"%s %d", kind, number);
    }
}

void writeChannelOfUnit(std::wstring& out, const std::wstring& kind, int32_t channel, int32_t unit)
{
    std::wstring number;
    writeChannelNumberOfUnitText(number, channel, unit);
    out = severalUnits() ? kind + L' ' + number : kind + number;
}

} // namespace

void writeAcChannelText(std::wstring& out, int32_t channel)
{
    writeGlobalChannel(out, MenuSensorsTexts.Ac, channel);
}

std::wstring acChannelText(int32_t channel)
{
    return returnedText(writeAcChannelText, channel);
}

void writeDcChannelText(std::wstring& out, int32_t channel)
{
    writeGlobalChannel(out, MenuSensorsTexts.Dc, channel);
}

std::wstring dcChannelText(int32_t channel)
{
    return returnedText(writeDcChannelText, channel);
}

void writeTachoChannelText(std::wstring& out, int32_t unit)
{
    if (severalUnits()) {
        out = printfText(L"%s %c", MenuSensorsTexts.Tacho.str(), unitLetter(unit));
    } else {
        // The offset counts units and a unit has one tacho name, so it is added without a channel
        // factor: unit 0 with offset 2 is number 3.
        out = printfText(L"%s %d", MenuSensorsTexts.Tacho.str(), unit + moduleOffset() + 1);
    }
}

std::wstring tachoChannelText(int32_t unit)
{
    return returnedText(writeTachoChannelText, unit);
}

void writeAcChannelTextOfUnit(std::wstring& out, int32_t channel, int32_t unit)
{
    writeChannelOfUnit(out, MenuSensorsTexts.Ac, channel, unit);
}

std::wstring acChannelTextOfUnit(int32_t channel, int32_t unit)
{
    return returnedText(writeAcChannelTextOfUnit, channel, unit);
}

void writeDcChannelTextOfUnit(std::wstring& out, int32_t channel, int32_t unit)
{
    writeChannelOfUnit(out, MenuSensorsTexts.Dc, channel, unit);
}

std::wstring dcChannelTextOfUnit(int32_t channel, int32_t unit)
{
    return returnedText(writeDcChannelTextOfUnit, channel, unit);
}

void writeChannelNumberOfUnitText(std::wstring& out, int32_t channel, int32_t unit)
{
    if (severalUnits()) {
        // Here the channel counts within its unit, so the channels of the earlier units are added.
        // With 4 per unit and no offset, channel 1 of unit 1 gives 1 + 4 + 1, the same "B6" as
        // global channel 5.
        out = printfText(L"%c%d", unitLetter(unit), channel + AcChannelsPerUnit * (unit + moduleOffset()) + 1);
    } else {
        // With a single unit the unit argument has no effect on the number.
        out = printfText(L"%d", channel + AcChannelsPerUnit * moduleOffset() + 1);
    }
}

std::wstring channelNumberText(const uint8_t* channel, int width)
{
    return returnedText(writeChannelNumberText, channel, width);
}

std::wstring measChannelNumberText(const uint8_t* channel, uint32_t type, int width)
{
    return returnedText(writeMeasChannelNumberText, channel, type, width);
}

std::wstring dcGapChannelText(const uint8_t* channel)
{
    // The marker is tested first, or it would be formatted like a real channel number. A null
    // channel skips the test and is left to channelNumberText.
    if (channel != nullptr && *channel == k6200::SensorAC::noGapChannel) {
        return SensorDlgTexts.DcGapChannelUndef;
    }
    return channelNumberText(channel, 1);
}

void writeUnitLetterText(std::wstring& out, const int32_t* unit)
{
    out = unit ? std::wstring(1, unitLetter(*unit)) : std::wstring(AbsentValueText);
}

std::wstring unitLetterText(const int32_t* unit)
{
    return returnedText(writeUnitLetterText, unit);
}
