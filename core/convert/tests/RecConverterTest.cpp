/*
 * Builds old single-file records byte by byte and checks what the header functions and
 * RecConverter make of them. The offset table drives the input: oldHeader writes known values at a
 * version's offsets, and writeOld adds junk, generated blocks and an optional tail before convert
 * runs the job in a temporary folder. The tests then compare the folder's entries, the stored
 * bytes and the record as ProjectRecorder and RecordPlayer read it. Runs that fail, are cancelled
 * or are killed are checked for what stays under the old name.
 */
#include "core/convert/RecConverter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <optional>

#include "core/files/DirListing.h"
#include "core/files/tests/FilesTestSupport.h"
#include "core/records/OldRecordHeader.h"
#include "core/stream/InterfaceError.h"
#include "core/records/ProjectRecorder.h"
#include "core/records/RecordPlayer.h"
#include "core/records/tests/RecordFixture.h"
#include "core/util/FileModifiedTime.h"
#include "core/util/FileTime.h"
#include "testing/FileSizeLimit.h"
#include "testing/KillAtFileChange.h"
#include "testing/SyncTrace.h"

using namespace k6200;
using namespace testing_support;

namespace {

// Field offsets of the old header versions, from their layout table.
struct OldOffsets {
    uint32_t version;
    size_t size;
    size_t acEnables, tachoEnable, entries, angles, scales, tachoValue, formatValue, doubles, trigger;
    std::optional<size_t> startTime;
};

// The rows stand in version order without a gap, because writeOld picks its row as version - 2.
// Neighbouring fields fit exactly: in version 3 the four 21-byte entries from 272 end at 356,
// where the tacho value begins.
const OldOffsets oldLayouts[] = {
    { 2, 262, 40, 44, 62, 204, 8, 146, 0, 24, 45, std::nullopt },
    { 3, 1024, 8, 12, 272, 414, 480, 356, 472, 496, 13, 512 },
    { 4, 2048, 8, 12, 272, 414, 1080, 356, 1072, 1096, 13, 1112 },
};

// Uses memcpy because the old fields are packed and can be unaligned, such as the float at entry +
// 5. The offset is not checked, so the whole value must lie within the vector.
template <typename T> void put(std::vector<uint8_t>& bytes, size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

constexpr int64_t oldStartTicks = 133'000'000'000'000'000;

// An old header enabling AC channels 0 and 1 and the tacho. The entries use distinct values per
// channel: word 100 + i, ICP on for even channels, sensitivity 10 (i + 1) mV per unit, unit type
// 7 + i with prefix 4, angle 15 i degrees, scale factor 1 + i / 8.
std::vector<uint8_t> oldHeader(const OldOffsets& at)
{
    std::vector<uint8_t> bytes(at.size, 0);
    put<uint32_t>(bytes, 0, at.version);
    put<uint8_t>(bytes, at.acEnables, 1);
    put<uint8_t>(bytes, at.acEnables + 1, 1);
    put<uint8_t>(bytes, at.tachoEnable, 1);
    // An entry takes 21 bytes: word at 0, ICP byte at 4, sensitivity at 5, unit type at 9, prefix
    // at 13, and four bytes left zero from 17. Entry 1 of version 3 thus starts at 272 + 21 = 293.
    for (size_t i = 0; i < 4; ++i) {
        const size_t entry = at.entries + 21 * i;
        put<uint32_t>(bytes, entry, 100 + static_cast<uint32_t>(i));
        put<uint8_t>(bytes, entry + 4, i % 2 == 0 ? 1 : 0);
        put<float>(bytes, entry + 5, 10.0f * static_cast<float>(i + 1));
        put<uint32_t>(bytes, entry + 9, 7 + static_cast<uint32_t>(i));
        put<uint32_t>(bytes, entry + 13, 4);
        put<float>(bytes, at.angles + 4 * i, 15.0f * static_cast<float>(i));
    }
    // Version 2 keeps the scale factors and the trailing doubles in front of the AC enables, so
    // its scale factors end where the doubles begin; the version word doubles as format value.
    for (size_t i = 0; i < 4; ++i) {
        put<float>(bytes, at.scales + 4 * i, 1.0f + static_cast<float>(i) / 8.0f);
    }
    put<double>(bytes, at.tachoValue, 2.5);
    // For version 2 formatValue is offset 0, so writing 77 here would replace the version number
    // itself.
    if (at.version != 2) {
        put<uint32_t>(bytes, at.formatValue, 77);
    }
    put<double>(bytes, at.doubles, 0.25);
    put<double>(bytes, at.doubles + 8, 4.0);
    // The trigger fields are packed into 17 bytes: length limit, mode, level, channel byte and
    // pre-trigger at 0, 4, 8, 12 and 13. In version 2 they run from 45 to 62, where the sensor
    // entries start.
    put<float>(bytes, at.trigger, 3.0f);
    put<uint32_t>(bytes, at.trigger + 4, TriggerAmplitude);
    put<float>(bytes, at.trigger + 8, 1.5f);
    put<uint8_t>(bytes, at.trigger + 12, 1);
    put<float>(bytes, at.trigger + 13, 0.5f);
    if (at.startTime) {
        put<int64_t>(bytes, *at.startTime, oldStartTicks);
    }
    return bytes;
}

bool convertOld(uint32_t version, const std::vector<uint8_t>& bytes, RecorderHeader& header)
{
    switch (version) {
    case 2:
        return convertRecordHeaderV2(bytes, header);
    case 3:
        return convertRecordHeaderV3(bytes, header);
    default:
        return convertRecordHeaderV4(bytes, header);
    }
}

// Sampling rate, frames per block, trailer size, delay ring and channel map are not written by
// oldHeader, so they must come from the conversion or the target's defaults.
TEST(OldRecordHeader, EveryVersionTakesItsFieldsFromItsOffsets)
{
    for (const OldOffsets& at : oldLayouts) {
        SCOPED_TRACE(at.version);
        RecorderHeader header;
        ASSERT_TRUE(convertOld(at.version, oldHeader(at), header));
        const RecordFormat& format = header.format;
        EXPECT_EQ(format.settings.samplingRate, 65536u);
        EXPECT_EQ(format.settings.flag, 0);
        EXPECT_EQ(format.settings.acEnable, (std::array<uint8_t, 4> { 1, 1, 0, 0 }));
        EXPECT_EQ(format.settings.dcEnable, RecordSettings::defaultRecord().dcEnable);
        EXPECT_EQ(format.settings.tachoEnable, 1);
        EXPECT_TRUE(header.settings.equals(format.settings));
        for (size_t i = 0; i < 4; ++i) {
            const SensorAC& sensor = format.acSensors[i];
            EXPECT_EQ(sensor.leadingWord, 100 + i);
            EXPECT_EQ(sensor.icp, i % 2 == 0 ? 1 : 0);
            EXPECT_FLOAT_EQ(sensor.sensitivity, 10.0f * static_cast<float>(i + 1));
            EXPECT_EQ(sensor.unit.type, static_cast<UnitTypeIdEnum>(7 + i));
            EXPECT_EQ(sensor.unit.prefix, PrefixNone);
            EXPECT_EQ(sensor.gapChannel, SensorAC::generalDefault().gapChannel);
            // Version 2 expects 0 and 90 degrees in turn although oldHeader wrote 15 i at its
            // angle offset as well: channel 1 must give 90, not 15, so the stored angles have to
            // be passed over.
            const float angle = at.version == 2 ? (i % 2 == 0 ? 0.0f : 90.0f) : 15.0f * static_cast<float>(i);
            EXPECT_FLOAT_EQ(sensor.angle, angle);
            EXPECT_FLOAT_EQ(format.acScale[i], 1.0f + static_cast<float>(i) / 8.0f);
        }
        EXPECT_FLOAT_EQ(format.tachoSensor.triggerThreshold, 2.5f);
        EXPECT_EQ(format.tachoSensor.pulsesPerRotation, SensorTacho::defaultRecord().pulsesPerRotation);
        EXPECT_EQ(format.formatValue, at.version == 2 ? 2u : 77u);
        EXPECT_EQ(format.framesPerBlock, 1024u);
        EXPECT_EQ(format.trailerSize, 16u);
        EXPECT_EQ(format.tachoDelayRing, 9u);
        EXPECT_EQ(format.channelMap, (std::array<uint32_t, 4> { 0, 2, 1, 3 }));
        EXPECT_EQ(format.trailingFloats, (std::array<float, 2> { 0.25f, 4.0f }));
        EXPECT_FLOAT_EQ(header.trigger.lengthLimit, 3.0f);
        EXPECT_EQ(header.trigger.mode, TriggerAmplitude);
        EXPECT_FLOAT_EQ(header.trigger.level, 1.5f);
        EXPECT_EQ(header.trigger.channel, 1);
        EXPECT_FLOAT_EQ(header.trigger.preTrigger, 0.5f);
        EXPECT_TRUE(header.startTrigger.equals(header.trigger));
        const int64_t start = fileTimeTicks(format.startTime);
        if (at.startTime) {
            EXPECT_EQ(start, oldStartTicks);
        } else {
            EXPECT_EQ(start, fileTimeTicks(RecordFormat::defaultRecord().startTime));
        }
    }
}

TEST(OldRecordHeader, ShortHeaderIsRefusedAndLeavesTheTargetAlone)
{
    for (const OldOffsets& at : oldLayouts) {
        std::vector<uint8_t> bytes = oldHeader(at);
        bytes.pop_back();
        RecorderHeader header;
        // 1234 is a marker: a conversion would put 65536 here, so finding it again shows that the
        // refused call, one byte short at 261, 1023 or 2047 bytes, did not write this field.
        header.format.settings.samplingRate = 1234;
        EXPECT_FALSE(convertOld(at.version, bytes, header)) << at.version;
        EXPECT_EQ(header.format.settings.samplingRate, 1234u);
    }
}

// Old single-file records in a recorder folder, and what the converter leaves there.
class RecConverterTest : public ::testing::Test {
protected:
    static constexpr size_t blockBytes = 1024 * (2 * 24 + 1) + 16; // AC channels 0 and 1

    // Stored counts: channel c at sample i carries (c + 1) x ((i % 101) - 50) x 1000, so the
    // extremes of a block are +-50,000 (c + 1) counts.
    static int32_t count(int channel, int sample) { return (channel + 1) * ((sample % 101) - 50) * 1000; }

    // Head-first blocks as the old layout stores them; pulses at samples 0, 2048, 4096, 6144.
    static std::vector<uint8_t> oldBlock(uint8_t counter)
    {
        StoredLayout layout;
        layout.frames = 1024;
        layout.acOn = { true, true, false, false };
        layout.slots = { 0, 2, 1, 3 };
        layout.headFirst = true;
        return storedBlock(layout, counter, count, { 0, 2048, 4096, 6144 });
    }

    // Versions outside 2 to 4 would index past the table. The block counter starts at 0 and rises
    // by one, so a tail block posing as the next one has to carry the number of blocks, as
    // oldBlock(3) does after three.
    std::filesystem::path writeOld(const std::string& name, uint32_t version, size_t junk, int blocks,
        const std::vector<uint8_t>& tail = {})
    {
        const OldOffsets& at = oldLayouts[version - 2];
        std::vector<uint8_t> bytes = oldHeader(at);
        // Brings the header to the length at which the version's data starts, filling any added
        // bytes with zero; for version 3 the tests expect 1024.
        bytes.resize(oldRecordDataOffset(version));
        bytes.insert(bytes.end(), junk, 0x5A);
        for (int b = 0; b < blocks; ++b) {
            const std::vector<uint8_t> block = oldBlock(static_cast<uint8_t>(b));
            bytes.insert(bytes.end(), block.begin(), block.end());
        }
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        writeBytes(dir / name, bytes);
        return dir / name;
    }

    int convert(const std::string& name, ILongProcessListener* listener = nullptr)
    {
        RecConverter converter(dir.path().wstring(), std::wstring(name.begin(), name.end()), listener);
        return converter.run();
    }

    TempDir dir;
};

TEST_F(RecConverterTest, OldRecordBecomesAFolderThatPlaysBack)
{
    // A damaged block ends the conversion; the blocks before it are kept.
    std::vector<uint8_t> damaged = oldBlock(3);
    // Byte 15 is the last of the 16 bytes in front of the block, so the samples stay as they were
    // and only the head is bad.
    damaged[15] ^= 0xFF;
    const auto oldPath = writeOld("run", 3, 37, 3, damaged);
    const std::vector<uint8_t> oldBytes = readBytes(oldPath);
    files_test::RecordingListener listener;
    ASSERT_EQ(convert("run", &listener), 0);

    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "run", "run_back01" }));
    EXPECT_EQ(readBytes(dir / "run_back01"), oldBytes);
    // The total is the whole file, 1024 + 37 + 4 x 50,192 = 201,829 bytes, while done stops at
    // 1024 + 3 x 50,192 = 151,600: neither the junk nor the damaged block is counted.
    EXPECT_EQ(listener.total, oldBytes.size());
    EXPECT_EQ(listener.done, 1024 + 3 * blockBytes);

    const std::vector<uint8_t> data = readBytes(dir / "run" / "data");
    ASSERT_EQ(data.size(), 3 * blockBytes);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), oldBytes.begin() + 1024 + 37));

    ProjectRecorder record;
    ASSERT_EQ(record.open(dir.path().wstring(), L"run"), 0);
    EXPECT_EQ(record.getBlockCount(), 3);
    EXPECT_EQ(fileTimeTicks(record.getStartTime()), oldStartTicks);

    // Preview: the speed, then minimum and maximum of channels 0 and 1 with their scale factors.
    const std::vector<uint8_t> preview = readBytes(dir / "run" / "preview");
    ASSERT_EQ(preview.size(), 3 * 5 * sizeof(float));
    std::array<float, 15> values {};
    std::memcpy(values.data(), preview.data(), preview.size());
    const double pulseDistance = 2048.0;
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const float* row = values.data() + 5 * b;
        // Pulses every 2048 samples at 65536 Hz with the stored 1 pulse per revolution: 32 rev/s.
        EXPECT_NEAR(row[0], 65536.0 / pulseDistance, 1e-3);
        for (int c = 0; c < 2; ++c) {
            // Scale factor over sensitivity, as oldHeader stored them: 1.0 / 10 = 0.1 for channel
            // 0 and 1.125 / 20 = 0.05625 for channel 1.
            const double factor = (1.0 + c / 8.0) / (10.0 * (c + 1));
            EXPECT_FLOAT_EQ(row[1 + 2 * c], static_cast<float>(acValue(-50000 * (c + 1), 1.0) * factor));
            EXPECT_FLOAT_EQ(row[2 + 2 * c], static_cast<float>(acValue(50000 * (c + 1), 1.0) * factor));
        }
    }

    // The player finds the heads in front and serves the blocks as stored.
    RecordPlayer player;
    ASSERT_TRUE(player.open(dir.path().wstring(), L"run", false));
    EXPECT_TRUE(player.isHeadFirst());
    ASSERT_TRUE(player.startReading(0));
    std::vector<uint8_t> block(blockBytes);
    ASSERT_TRUE(player.readBlock(block.data(), static_cast<uint32_t>(block.size())));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), data.begin()));
}

TEST_F(RecConverterTest, OldFileOfAnotherVersionIsNotConverted)
{
    std::filesystem::create_directory(dir / "old_tmp01");
    const auto oldPath = writeOld("old", 3, 0, 1);
    std::vector<uint8_t> bytes = readBytes(oldPath);
    put<uint32_t>(bytes, 0, 5);
    writeBytes(oldPath, bytes);

    EXPECT_EQ(convert("old"), 22);
    EXPECT_EQ(readBytes(oldPath), bytes);
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "old", "old_tmp01" }));
}

TEST_F(RecConverterTest, FileWithoutAValidHeadGivesAnEmptyRecord)
{
    // The 5000 bytes after the header are all 0x5A and contain no block. That still counts as
    // success: both files exist with no bytes, and the header settings are converted all the same.
    writeOld("quiet", 4, 5000, 0);
    ASSERT_EQ(convert("quiet"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "quiet" / "data"), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir / "quiet" / "preview"), 0u);
    ProjectRecorder record;
    ASSERT_EQ(record.open(dir.path().wstring(), L"quiet"), 0);
    EXPECT_EQ(record.getHeader().format.settings.acEnable, (std::array<uint8_t, 4> { 1, 1, 0, 0 }));
}

TEST_F(RecConverterTest, VersionTwoTakesTheFileTimeAndSearchesFromItsDataOffset)
{
    writeOld("v2", 2, 0, 2);
    ASSERT_EQ(convert("v2"), 0);
    ProjectRecorder record;
    ASSERT_EQ(record.open(dir.path().wstring(), L"v2"), 0);
    EXPECT_EQ(record.getBlockCount(), 2);
    // Renaming to the backup name keeps the file's last-write time.
    EXPECT_EQ(fileTimeTicks(record.getStartTime()), fileTimeTicks(fileModifiedTime(dir / "v2_back01")));
}

TEST_F(RecConverterTest, CancelLeavesNothingNew)
{
    writeOld("long", 3, 0, 3);
    files_test::RecordingListener listener;
    // The flag is worked out anew at each step and asks for the stop from the second report on. A
    // cancelled job returns 0 like a finished one, so the result code alone does not tell the two
    // apart.
    listener.onStep = [](files_test::RecordingListener& l) { l.cancel = l.reports >= 2; };
    EXPECT_EQ(convert("long", &listener), 0);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "long" });
}

TEST_F(RecConverterTest, FullDiscFailsAndKeepsTheOldFile)
{
    const auto oldPath = writeOld("big", 3, 0, 3);
    const std::vector<uint8_t> oldBytes = readBytes(oldPath);
    {
        // The limit of 75,288 bytes is set after the old file is written. It leaves room for one
        // block of 50,192 bytes but not for two, so the converted data cannot be completed.
        FileSizeLimit full(blockBytes + blockBytes / 2);
        EXPECT_EQ(convert("big"), 24);
    }
    EXPECT_EQ(readBytes(oldPath), oldBytes);
    EXPECT_EQ(entryNames(dir.path()), std::vector<std::string> { "big" });
}

// Killed at any step, the conversion leaves the record under its name, old or converted, once the
// folder is listed again; nothing else but the old file's backup beside a converted record.
TEST_F(RecConverterTest, AConversionKilledAnywhereLeavesTheRecordUnderItsName)
{
    const auto oldPath = writeOld("quiet", 3, 0, 2);
    const std::vector<uint8_t> oldBytes = readBytes(oldPath);
    int converted = 0;
    bool killed = true;
    // Each round kills the run one file change later. The loop ends when a run gets through
    // without being killed, so the steps need not be counted here, and that last run is checked
    // like the others.
    for (int n = 1; killed; ++n) {
        SCOPED_TRACE("change " + std::to_string(n));
        for (const std::string& name : entryNames(dir.path())) {
            std::filesystem::remove_all(dir / name);
        }
        writeBytes(oldPath, oldBytes);
        killed = runKilledAtFileChange(n, [&] { convert("quiet"); });

        std::vector<DirEntry> listed;
        ASSERT_EQ(listAndClean(listed, dir.path().wstring(), L"*"), InterfaceError::NoError);
        const std::vector<std::string> names = entryNames(dir.path());
        ASSERT_EQ(names.size(), listed.size());
        // A converted record is a folder, so a regular file under the name means the old one is
        // still in place; its bytes must then be whole and nothing may stand beside it.
        if (std::filesystem::is_regular_file(oldPath)) {
            EXPECT_EQ(names, std::vector<std::string> { "quiet" });
            EXPECT_EQ(readBytes(oldPath), oldBytes);
            continue;
        }
        ++converted;
        ProjectRecorder record;
        ASSERT_EQ(record.open(dir.path().wstring(), L"quiet"), InterfaceError::NoError);
        EXPECT_EQ(record.getBlockCount(), 2);
        EXPECT_EQ(names.front(), "quiet");
        if (names.size() > 1) {
            EXPECT_EQ(names, (std::vector<std::string> { "quiet", "quiet_back01" }));
            EXPECT_EQ(readBytes(dir / "quiet_back01"), oldBytes);
        }
    }
    // Without this the test would pass even if no round ever got as far as a converted record.
    EXPECT_GT(converted, 0);
}

} // namespace

// The finished folder cannot show in which order its parts reached the disc, so the run's disc
// calls are traced and judged for the final path.
TEST_F(RecConverterTest, TheConvertedRecordIsOnTheDiscBeforeItTakesItsName)
{
    writeOld("run", 3, 0, 2);
    std::vector<testing_support::DiscCall> trace;
    const int code = testing_support::runNotingSyncs([&] { return convert("run"); }, trace);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(entryNames(dir.path()), (std::vector<std::string> { "run", "run_back01" }));
    EXPECT_EQ(testing_support::durabilityFault(trace, dir / "run"), "");
}
