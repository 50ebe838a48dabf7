/*
 * Rebuilds a current record header from the raw bytes of three older layouts. A table holds one
 * row of byte offsets per version, and a single conversion routine reads through the row it is
 * given, so the three public converters differ just in the row they pick. Values not taken from
 * the old bytes, such as the sampling rate and the block framing, are set as constants on top of
 * the default record.
 */
#include "core/records/OldRecordHeader.h"

#include <optional>

#include "core/measure/OldSensor.h"
#include "core/stream/LittleEndian.h"

namespace k6200 {

namespace {

// Byte offsets of the fields of one old header version.
struct OldHeaderLayout {
    uint32_t version;
    size_t size;
    int64_t dataOffset;
    size_t acEnables;
    size_t tachoEnable;
    size_t channelEntries;
    size_t channelAngles;
    size_t acScales;
    size_t tachoValue;
    size_t formatValue;
    size_t trailingDoubles;
    size_t trigger;
    // Empty for a layout without a stored start time; convertHeader then also sets fixed probe
    // angles.
    std::optional<size_t> startTime;
};

// The rows are positional and follow the field order of OldHeaderLayout, so moving a field there
// changes the meaning of the numbers here.
constexpr OldHeaderLayout layouts[] = {
    { 2, 262, 183, 40, 44, 62, 204, 8, 146, 0, 24, 45, std::nullopt },
    { 3, 1024, 1024, 8, 12, 272, 414, 480, 356, 472, 496, 13, 512 },
    { 4, 2048, 2048, 8, 12, 272, 414, 1080, 356, 1072, 1096, 13, 1112 },
};

const OldHeaderLayout* layoutOf(uint32_t version)
{
    for (const OldHeaderLayout& layout : layouts) {
        if (layout.version == version) {
            return &layout;
        }
    }
    return nullptr;
}

bool convertHeader(const OldHeaderLayout& layout, std::span<const uint8_t> old, RecorderHeader& header)
{
    // This comes before the first write to header, so a short input leaves it unchanged. The reads
    // below have no further checks, so the offsets must stay inside layout.size.
    if (old.size() < layout.size) {
        return false;
    }
    const uint8_t* bytes = old.data();
    header = RecorderHeader::defaultRecord();
    RecordFormat& format = header.format;

    RecordSettings& settings = format.settings;
    settings.samplingRate = 65536;
    settings.flag = 0;
    settings.acChannelCount = RecordSettings::acChannels;
    settings.dcChannelCount = RecordSettings::dcChannels;
    settings.tachoChannelCount = RecordSettings::tachoChannels;
    for (size_t i = 0; i < RecordSettings::acChannels; ++i) {
        settings.acEnable[i] = bytes[layout.acEnables + i];
    }
    settings.tachoEnable = bytes[layout.tachoEnable];

    for (size_t i = 0; i < format.acSensors.size(); ++i) {
        // Sensor entries are kOldSensorEntryBytes apart, while angles and scales are packed
        // four-byte floats: in version 3 the angle of channel 2 is at 414 + 4 * 2 = 422.
        format.acSensors[i] = convertOldSensorAC(
            bytes + layout.channelEntries + kOldSensorEntryBytes * i, loadFloatLE(bytes + layout.channelAngles + 4 * i));
        format.acScale[i] = loadFloatLE(bytes + layout.acScales + 4 * i);
    }
    format.tachoSensor = convertOldSensorTacho(loadDoubleLE(bytes + layout.tachoValue));
    // Old units wrote this block layout, with the tacho lagging nine samples behind.
    format.formatValue = loadU32LE(bytes + layout.formatValue);
    format.framesPerBlock = 1024;
    format.trailerSize = 16;
    format.tachoDelayRing = 9;
    format.channelMap = { 0, 2, 1, 3 };
    format.trailingFloats = { static_cast<float>(loadDoubleLE(bytes + layout.trailingDoubles)),
        static_cast<float>(loadDoubleLE(bytes + layout.trailingDoubles + 8)) };
    if (layout.startTime) {
        format.startTime = FILETIME { loadU32LE(bytes + *layout.startTime), loadU32LE(bytes + *layout.startTime + 4) };
    } else {
        // The oldest records did not note how their probes were mounted; they stood crosswise.
        constexpr float angles[] = { 0.0f, 90.0f, 0.0f, 90.0f };
        for (size_t i = 0; i < format.acSensors.size(); ++i) {
            format.acSensors[i].angle = angles[i];
        }
    }

    RecordTrigger& trigger = header.trigger;
    // The trigger is packed without padding, with a one-byte channel before the last float: in
    // version 2 the fields start at 45, 49, 53, 57 and 58.
    trigger.lengthLimit = loadFloatLE(bytes + layout.trigger);
    trigger.mode = loadU32LE(bytes + layout.trigger + 4);
    trigger.level = loadFloatLE(bytes + layout.trigger + 8);
    trigger.channel = bytes[layout.trigger + 12];
    trigger.preTrigger = loadFloatLE(bytes + layout.trigger + 13);
    header.startTrigger = trigger;
    header.settings = settings;
    return true;
}

} // namespace

size_t oldRecordHeaderBytes(uint32_t version)
{
    const OldHeaderLayout* layout = layoutOf(version);
    return layout != nullptr ? layout->size : 0;
}

int64_t oldRecordDataOffset(uint32_t version)
{
    const OldHeaderLayout* layout = layoutOf(version);
    return layout != nullptr ? layout->dataOffset : 0;
}

bool convertRecordHeaderV2(std::span<const uint8_t> old, RecorderHeader& header)
{
    // The table has a row for 2, so the lookup cannot give null. The version stored in old is not
    // compared; the caller must choose the matching converter.
    return convertHeader(*layoutOf(2), old, header);
}

bool convertRecordHeaderV3(std::span<const uint8_t> old, RecorderHeader& header)
{
    return convertHeader(*layoutOf(3), old, header);
}

bool convertRecordHeaderV4(std::span<const uint8_t> old, RecorderHeader& header)
{
    return convertHeader(*layoutOf(4), old, header);
}

} // namespace k6200
