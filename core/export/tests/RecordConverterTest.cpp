/*
 * Checks the export of stored records to 24-bit WAV files by building small records with
 * predictable counts, running RecordConverter on them and decoding the bytes it wrote. The fixture
 * writes a record into a temporary folder, convert() runs the converter into the wav subfolder,
 * and wavOf() with sampleAt() turns the result back into counts to hold against storedCount().
 * Settings reach the converter through the shared ModuleSettings::live().wavExport, so a test sets
 * them before it calls convert(). Where an export is refused or stopped, the tests look at both
 * the result code and the files left behind.
 */
#include "core/export/RecordConverter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/files/tests/FilesTestSupport.h"
#include "core/records/tests/RecordFixture.h"
#include "core/settings/ModuleSettings.h"
#include "testing/FailAtCall.h"

using namespace k6200;
using namespace testing_support;

namespace {

constexpr double valuePerCount = 0.0016450883919105997;

// Channel c carries the count (c + 1) x (sample + 1) x sign, the sign alternating by sample.
int32_t storedCount(int channel, int sample)
{
    // Channel 1 gives 6 for sample 2 and -8 for sample 3. The count is never 0 and its size grows
    // with the sample, so a lost, swapped or silent sample shows up in a comparison.
    return (channel + 1) * (sample + 1) * (sample % 2 == 0 ? 1 : -1);
}

int32_t sampleAt(const std::vector<uint8_t>& wav, size_t index)
{
    // The samples start after 68 bytes of header, three bytes apiece. The index counts interleaved
    // samples: in a file of two channels, channel c of sample n is at 2 * n + c.
    const uint8_t* bytes = wav.data() + 68 + 3 * index;
    const uint32_t raw = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    // Extends the sign of 24 bits to 32: 0xFFFFFE becomes 0x7FFFFE after the exclusive or, and
    // taking away 0x800000 leaves -2.
    return static_cast<int32_t>(raw ^ 0x800000u) - 0x800000;
}

uint32_t u32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    // The top byte is widened before its shift, because a value of 128 or more shifted by 24 does
    // not fit a signed int.
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// Keeps a temporary folder for the records and their WAV files, and puts the shared export
// settings back after each test.
class RecordConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = ModuleSettings::live().wavExport;
        std::filesystem::create_directories(dir.path() / "wav");
    }
    // Without this, gains or a mixer flag set by one test would reach the next;
    // ChannelsFollowTheRecordsChannelMap, for one, sets rangeType alone and relies on the other
    // settings.
    void TearDown() override { ModuleSettings::live().wavExport = saved; }

    // Two blocks of four frames; with the head behind the frames unless asked otherwise.
    void addRecord(const std::wstring& name, const std::array<uint8_t, 4>& acEnable,
        const std::array<uint32_t, 4>& channelMap = { 0, 1, 2, 3 }, bool headFirst = false)
    {
        RecorderHeader header = smallRecordHeader(acEnable);
        // The map has to be in the header before layoutOf() and storedBlock() use it, and the same
        // header is then written with the record.
        header.format.channelMap = channelMap;
        const StoredLayout layout = layoutOf(header, headFirst);
        std::vector<uint8_t> data;
        for (int b = 0; b < 2; ++b) {
            // A block holds 32 samples per channel, so block 1 continues the count at sample 32
            // and the record has 64 samples per channel.
            const auto block = storedBlock(layout, static_cast<uint8_t>(b),
                [b](int channel, int sample) { return storedCount(channel, 32 * b + sample); });
            data.insert(data.end(), block.begin(), block.end());
        }
        writeRecord(dir.path(), name, header, data);
    }

    int convert(std::vector<std::wstring> names, ILongProcessListener* listener = nullptr)
    {
        // The converter is given a pointer to the list, so the names are kept in a member that
        // outlives it.
        names_ = std::move(names);
        RecordConverter converter(dir.path().wstring(), (dir.path() / "wav").wstring(), &names_, listener);
        const int result = converter.run();
        // Taken over here because the converter is gone once this method returns.
        clipped = converter.clipped();
        return result;
    }

    std::vector<uint8_t> wavOf(const std::string& name) { return readBytes(dir.path() / "wav" / (name + ".wav")); }

    TempDir dir;
    WavExportSettings saved;
    std::vector<std::wstring> names_;
    bool clipped = false;
};

TEST_F(RecordConverterTest, AChannelWithoutGainIsSteppedOver)
{
    addRecord(L"rec", { 1, 0, 1, 0 });
    WavExportSettings& settings = ModuleSettings::live().wavExport;
    settings.rangeType = 1;
    // Channels 0 and 2 are enabled, but channel 2 has a gain of 0, so channel 0 alone is left and
    // the file holds 64 samples of three bytes.
    settings.gains = { 1.0, 1.0, 0.0, 1.0 };
    ASSERT_EQ(convert({ L"rec" }), 0);

    const auto wav = wavOf("rec");
    ASSERT_EQ(wav.size(), 68u + 64 * 3);
    EXPECT_EQ(wav[22], 1); // channels
    EXPECT_EQ(u32At(wav, 24), 256u);
    EXPECT_EQ(u32At(wav, 64), 64u * 3);
    // Samples 31 and 32 lie on either side of the border between the two blocks; 0 and 63 are the
    // ends of the record.
    for (int n : { 0, 1, 31, 32, 63 }) {
        EXPECT_EQ(sampleAt(wav, n), storedCount(0, n)) << n;
    }
    EXPECT_FALSE(clipped);
}

TEST_F(RecordConverterTest, ChannelsFollowTheRecordsChannelMap)
{
    // A converted older record stores the slots in the order 0, 2, 1, 3.
    addRecord(L"old", { 0, 1, 1, 0 }, { 0, 2, 1, 3 }, true);
    ModuleSettings::live().wavExport.rangeType = 1;
    ASSERT_EQ(convert({ L"old" }), 0);
    const auto wav = wavOf("old");
    ASSERT_EQ(wav.size(), 68u + 2 * 64 * 3);
    // The builder wrote channel 2's count into the first slot; it comes out as the second channel.
    for (int n : { 0, 5, 40 }) {
        EXPECT_EQ(sampleAt(wav, 2 * n), storedCount(1, n)) << n;
        EXPECT_EQ(sampleAt(wav, 2 * n + 1), storedCount(2, n)) << n;
    }
}

TEST_F(RecordConverterTest, ScalingModes)
{
    addRecord(L"rec", { 1, 1, 0, 0 });
    struct Case {
        int32_t type;
        double value;
        bool mixer;
        std::vector<double> gains;
        // Expected output count of sample n.
        std::function<int32_t(int n)> expected;
    };
    // The peak is 192 counts, about 0.316 after valuePerCount, which gives a scale of about 37992.
    const double automaticScale = 12000.0 / (3 * 64 * valuePerCount); // the mixed peak: (1 + 2) x 64 counts
    // In the second case the halved range doubles the counts and the gain of 0.5 undoes this for
    // channel 0 alone, so a gain applied to the wrong channel would be noticed. The mixed cases
    // expect the sum of both channels in one output channel.
    const Case cases[] = {
        { 0, 13.8, false, { 1, 1, 1, 1 }, [](int n) { return storedCount(n % 2, n / 2); } },
        { 0, 6.9, false, { 0.5, 1, 1, 1 }, [](int n) { return n % 2 == 0 ? storedCount(0, n / 2) : 2 * storedCount(1, n / 2); } },
        { 1, 0.0, true, { 1, 1, 1, 1 }, [](int n) { return storedCount(0, n) + storedCount(1, n); } },
        { 2, 0.0, true, { 1, 1, 1, 1 },
            [automaticScale](int n) {
                return static_cast<int32_t>(std::round(automaticScale * (storedCount(0, n) + storedCount(1, n))));
            } },
    };
    for (const Case& c : cases) {
        WavExportSettings& settings = ModuleSettings::live().wavExport;
        settings.rangeType = c.type;
        settings.rangeValue = c.value;
        settings.mixer = c.mixer;
        settings.gains = c.gains;
        ASSERT_EQ(convert({ L"rec" }), 0) << c.type;
        const auto wav = wavOf("rec");
        const int channels = c.mixer ? 1 : 2;
        ASSERT_EQ(wav.size(), 68u + channels * 64 * 3) << c.type;
        // The odd step reaches both channels of an interleaved file, and in a mixed file it ends
        // on sample 63, where the peak lies.
        for (int i = 0; i < channels * 64; i += 7) {
            EXPECT_EQ(sampleAt(wav, i), c.expected(i)) << c.type << " " << i;
        }
    }
    // The largest value lands at 12000 / 0.00164... counts, about 87 % of full scale.
    EXPECT_EQ(std::abs(sampleAt(wavOf("rec"), 63)), static_cast<int32_t>(std::round(12000.0 / valuePerCount)));
}

TEST_F(RecordConverterTest, ValuesBeyondFullScaleAreClipped)
{
    addRecord(L"rec", { 1, 0, 0, 0 });
    WavExportSettings& settings = ModuleSettings::live().wavExport;
    settings.rangeType = 1;
    // Sample 40 gives 41 x 200000 = 8200000, which still fits. Sample 41 gives -8400000 and sample
    // 42 gives 8600000, so they are held at the two ends of the 24-bit range.
    settings.gains = { 200000.0, 1.0, 1.0, 1.0 };
    ASSERT_EQ(convert({ L"rec" }), 0);
    const auto wav = wavOf("rec");
    EXPECT_EQ(sampleAt(wav, 0), 200000);
    EXPECT_EQ(sampleAt(wav, 40), 41 * 200000);
    EXPECT_EQ(sampleAt(wav, 41), -8388608);
    EXPECT_EQ(sampleAt(wav, 42), 8388607);
    EXPECT_TRUE(clipped);
}

TEST_F(RecordConverterTest, NothingToConvertOrNoRoom)
{
    EXPECT_EQ(convert({}), InterfaceError::Unknown);
    writeRecord(dir.path(), L"empty", smallRecordHeader({ 1, 0, 0, 0 }), {});
    // A record without any sample data gets the same answer as an empty list, and no WAV file is
    // left for it.
    EXPECT_EQ(convert({ L"empty" }), InterfaceError::Unknown);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wav" / "empty.wav"));

    // A record whose samples would make a WAV file of 4 GiB or more.
    writeRecord(dir.path(), L"huge", smallRecordHeader({ 1, 0, 0, 0 }), { 1 });
    // Grows the file to 5 GiB without writing the data from here. The 64-bit operand matters, as 5
    // << 30 overflows an int.
    std::filesystem::resize_file(dir.path() / "huge" / "data", uint64_t { 5 } << 30);
    ModuleSettings::live().wavExport.rangeType = 1;
    EXPECT_EQ(convert({ L"huge" }), InterfaceError::NoSpace);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wav" / "huge.wav"));
}

TEST_F(RecordConverterTest, ARecordShorterThanItsHeadersBlockIsRefusedBeforeAnythingIsAllocated)
{
    // The header's block is about 1 GB; "data" holds one byte. Sizing the block buffer from the
    // header would take that gigabyte before the read finds nothing.
    RecorderHeader header = smallRecordHeader({ 1, 0, 0, 0 });
    header.format.trailerSize = 0x40000010;
    writeRecord(dir.path(), L"short", header, { 1 });
    ModuleSettings::live().wavExport.rangeType = 1;
    EXPECT_EQ(convert({ L"short" }), InterfaceError::Conversion);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wav" / "short.wav"));
}

TEST_F(RecordConverterTest, SettingsThatWouldScaleToNanAreRefused)
{
    addRecord(L"rec", { 1, 0, 0, 0 });
    struct Case {
        int32_t type;
        double value;
        double gain;
    };
    // The counts from storedCount() are never 0, so the refusal cannot hang on a silent sample
    // being present in this record.
    const Case cases[] = {
        { 0, 1e-310, 1.0 }, // an infinite scale times a silent sample
        { 2, 0.0, 1e308 }, // an infinite peak gives a scale of 0
        { 1, 0.0, std::nan("") },
    };
    for (const Case& c : cases) {
        WavExportSettings& settings = ModuleSettings::live().wavExport;
        settings.rangeType = c.type;
        settings.rangeValue = c.value;
        settings.gains = { c.gain, 1.0, 1.0, 1.0 };
        EXPECT_EQ(convert({ L"rec" }), InterfaceError::BadArg) << c.value << " " << c.gain;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "wav" / "rec.wav"));
    }
}

TEST_F(RecordConverterTest, ADamagedHeadStopsTheExport)
{
    addRecord(L"rec", { 1, 0, 0, 0 });
    auto data = readBytes(dir.path() / "rec" / "data");
    // addRecord() put the head behind the frames, so the last byte of the file belongs to the head
    // of block 1. Block 0 stays intact, and the fault is met only after good data.
    data[data.size() - 1] ^= 0xFF; // the second block's checksum
    writeBytes(dir.path() / "rec" / "data", data);
    ModuleSettings::live().wavExport.rangeType = 1;
    EXPECT_EQ(convert({ L"rec" }), InterfaceError::Conversion);
    EXPECT_EQ(entryNames(dir.path() / "wav"), std::vector<std::string> {}) << "no file that looks whole";

    // With every gain at 0 no channel is left to write. That is reported as a conversion error,
    // unlike the Unknown given for a record without data.
    ModuleSettings::live().wavExport.gains = { 0.0, 0.0, 0.0, 0.0 };
    addRecord(L"silent", { 1, 0, 0, 0 });
    EXPECT_EQ(convert({ L"silent" }), InterfaceError::Conversion);
}

// A read error or a cancel part way through an export over an earlier one keeps the earlier file.
TEST_F(RecordConverterTest, AnExportStoppedPartWayKeepsTheEarlierExport)
{
    addRecord(L"rec", { 1, 0, 0, 0 });
    // Type 2 derives its scale from the peak and so goes through the blocks twice, which adds
    // reads that can fail before any sample is written.
    for (int32_t rangeType : { 1, 2 }) {
        ModuleSettings::live().wavExport.rangeType = rangeType;
        ASSERT_EQ(convert({ L"rec" }), 0);
        const std::vector<uint8_t> earlier = wavOf("rec");
        // Every read of the record's samples fails in turn; the last one read is the end.
        int n = 1;
        // Fails read 1, then read 2 and so on, until a run gets through with no read left to fail.
        // That last run writes the same bytes again, so the comparison with the earlier file holds
        // for it too.
        for (bool failed = true; failed; ++n) {
            const int code = runFailingAt(
                n, [](const TracedCall& call) { return readsFrom(call, "/rec/data"); },
                [&] { return convert({ L"rec" }); }, failed);
            if (failed) {
                EXPECT_EQ(code, InterfaceError::Read) << "read " << n;
            }
            EXPECT_EQ(wavOf("rec"), earlier) << "read " << n;
            EXPECT_EQ(entryNames(dir.path() / "wav"), std::vector<std::string> { "rec.wav" }) << "read " << n;
        }
        // The round without a failure also raises n, so n ends two above the last read that
        // failed.
        EXPECT_GE(n, rangeType == 1 ? 4 : 6) << "the head, then each block once or twice";

        files_test::RecordingListener listener;
        // Asks for the cancel only once some progress is reported, so that the export has already
        // begun.
        listener.onStep = [](files_test::RecordingListener& l) { l.cancel = l.done > 0; };
        // A cancel returns 0 just as a finished export does, so the checks below rely on the
        // listener's flag and on the folder.
        EXPECT_EQ(convert({ L"rec" }, &listener), 0);
        EXPECT_TRUE(listener.cancel);
        EXPECT_EQ(wavOf("rec"), earlier);
        EXPECT_EQ(entryNames(dir.path() / "wav"), std::vector<std::string> { "rec.wav" });
    }
}

} // namespace
