/*
 * Writes small result files, loads them into an index and checks what the index holds, how it is
 * searched by time and how damaged files end the load. Most tests follow one path: records are
 * appended to a file in a temporary folder, the file is reopened for reading, and the entries are
 * compared with what went in. Spectra stay in the file and are reached through the position kept
 * in their entry, while single values are held in the entry itself. A few search and sort tests
 * fill the index in memory and need no file.
 */
#include <gtest/gtest.h>

#include "core/result/ResultFile.h"
#include "core/result/StoreTrigger.h"
#include "core/result/tests/ResultFileFixture.h"
#include "core/stream/StreamFile.h"
#include "testing/TempDir.h"

using namespace result_testing;
using k6200::MeasParams;

namespace {

// Passes everything to a file and checks that the index reads it in one forward pass.
class ForwardOnlyStream : public k6200::Stream {
public:
    // Keeps a reference only, so the inner stream must outlive this wrapper.
    explicit ForwardOnlyStream(k6200::Stream& inner)
        : inner_(inner)
    {
    }

    bool write(const void* data, uint32_t count) override { return inner_.write(data, count); }
    bool read(void* data, uint32_t count) override
    {
        // The position is taken before the read because the read itself moves it. Starting below
        // the furthest point reached so far means the bytes were already passed.
        int64_t at = inner_.tell();
        movedBack_ |= at < furthest_;
        bool ok = inner_.read(data, count);
        // A failed read adds nothing, so the total counts just the bytes that were delivered in
        // full requests.
        if (ok) {
            bytesRead_ += count;
        }
        furthest_ = std::max(furthest_, inner_.tell());
        return ok;
    }
    int64_t length() override { return inner_.length(); }
    bool seek(int64_t position) override { return note(inner_.seek(position)); }
    bool seekRelative(int64_t offset) override { return note(inner_.seekRelative(offset)); }
    bool seekFromEnd(int64_t offset) override { return note(inner_.seekFromEnd(offset)); }
    bool rewind() override { return note(inner_.rewind()); }
    int64_t tell() override { return inner_.tell(); }
    bool setLength(int64_t length) override { return inner_.setLength(length); }

    uint64_t bytesRead() const { return bytesRead_; }
    bool movedBack() const { return movedBack_; }

private:
    // The seek has already run when this is called, since its result is the argument, so tell()
    // gives the new position. A failed seek is judged by where it left the stream, and its result
    // is passed on unchanged.
    bool note(bool ok)
    {
        movedBack_ |= inner_.tell() < furthest_;
        furthest_ = std::max(furthest_, inner_.tell());
        return ok;
    }

    k6200::Stream& inner_;
    // Seeks raise this mark as well as reads, so jumping ahead and coming back counts as moving
    // back even when nothing was read in between.
    int64_t furthest_ = 0;
    uint64_t bytesRead_ = 0;
    bool movedBack_ = false;
};

// Test fixture that writes records to one path and reads them back. The framework builds a new
// object for each test, so changes to the sensors or the trigger do not carry over. Within a test
// the file stays, and further writes are added to it.
class ResultIndexTest : public ::testing::Test {
protected:
    // Appends spectra stamped at the given seconds, each tagged with its position in the list; the
    // headers name the given nodes where there are any.
    void writeSpectra(const std::vector<int64_t>& seconds, const std::vector<uint32_t>& nodes = {})
    {
        ResultFile file(trigger);
        // Opens for appending, so a second call in the same test adds a new run after the first
        // instead of replacing it.
        ASSERT_TRUE(file.openAppend(path, kNodeId));
        for (size_t i = 0; i < seconds.size(); ++i) {
            ResultHeader header = spectrumHeader(stamp(seconds[i]), i < nodes.size() ? nodes[i] : kNodeId);
            ASSERT_TRUE(file.append(header, params, sensors, doublesWriter(spectrumValues(static_cast<double>(i)))));
        }
    }

    // Loads the file with a definition chosen by the caller, which lets a test offer one that does
    // not match the file. The stream is gone on return; reading a spectrum afterwards means
    // opening the file again, as tagOf() does.
    bool load(ResultIndex& index, const MeasParams& definition)
    {
        k6200::StreamFile stream;
        EXPECT_TRUE(stream.openRead(path));
        return index.load(stream, definition, sensors, kNodeId);
    }

    // The tag of the spectrum an entry points at.
    double tagOf(const ResultEntry& entry)
    {
        k6200::StreamFile stream;
        EXPECT_TRUE(stream.openRead(path));
        std::vector<double> values = readDoubles(stream, entry.dataPosition, 1);
        // The first value of a spectrum is its tag times 100, so 432100 gives 4321. A failed read
        // gives -1, which matches no tag because tags count up from 0.
        return values.empty() ? -1.0 : values[0] / 100.0;
    }

    // The count must not exceed the file size, because the unsigned subtraction would wrap to a
    // huge length.
    void cutFileBy(uint64_t bytes)
    {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - bytes);
    }

    testing_support::TempDir folder;
    // Built from the folder, so it has to be declared after it: members are initialised in the
    // order of declaration.
    std::filesystem::path path = folder / "Data_00007.bin";
    MeasParams params { k6200::DataTypeSpec };
    ChannelSensors sensors;
    StoreTrigger trigger;
};

// An entry with nothing but a time, for tests that search without a file.
ResultEntry entryAt(int64_t seconds)
{
    ResultEntry entry;
    entry.header.timeStamp = stamp(seconds);
    return entry;
}

// One tick is 100 ns, the smallest step a FILETIME can hold.
FILETIME oneTickAfter(const FILETIME& time) { return fileTimeFromTicks(fileTimeTicks(time) + 1); }

} // namespace

TEST_F(ResultIndexTest, ThousandsOfSpectraIndexedInOnePassAndFoundByTime)
{
    constexpr int count = 5000;
    std::vector<int64_t> seconds;
    for (int i = 0; i < count; ++i) {
        // Stamps two seconds apart leave 20,000,000 ticks between neighbours, so the time one tick
        // after a stamp still lies before the next one.
        seconds.push_back(2 * i);
    }
    writeSpectra(seconds);

    k6200::StreamFile file;
    ASSERT_TRUE(file.openRead(path));
    // The counting wrapper is needed here, so this test calls the index directly and not through
    // load().
    ForwardOnlyStream stream(file);
    ResultIndex index;
    ASSERT_TRUE(index.load(stream, params, sensors, kNodeId));
    ASSERT_EQ(index.size(), static_cast<uint32_t>(count));
    EXPECT_FALSE(stream.movedBack());
    // Headers and the first record's blocks are read; the spectra are skipped.
    const uint64_t blocks = params.blockSize() + sensors.ac[0].blockSize();
    // For 5000 records this is 655,000 header bytes plus one set of blocks. Reading even one
    // spectrum, or blocks for a later record, would break the equality.
    EXPECT_EQ(stream.bytesRead(), count * 131ull + blocks);

    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(index.find(stamp(2 * i)));
        ASSERT_EQ(index.foundIndex(), i);
        ASSERT_FALSE(index.find(oneTickAfter(stamp(2 * i))));
        ASSERT_EQ(index.below(), i);
        // After the last entry this is 5000, the size of the index and not a valid entry, so it
        // has to be checked before use.
        ASSERT_EQ(index.above(), i + 1);
    }
    // One sample far into the file shows that the positions added up from the skipped lengths
    // still land on the right spectrum.
    EXPECT_EQ(tagOf(index.at(4321)), 4321.0);
}

TEST_F(ResultIndexTest, EqualStampsAreMadeDistinctAndBothFound)
{
    writeSpectra({ 10, 10 });
    ResultIndex index;
    ASSERT_TRUE(load(index, params));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(fileTimeTicks(index.at(0).header.timeStamp), fileTimeTicks(stamp(10)));
    EXPECT_EQ(fileTimeTicks(index.at(1).header.timeStamp), fileTimeTicks(stamp(10)) + 1);

    // Either record may take the stamp: each is found by its own time and keeps its own data.
    ASSERT_TRUE(index.find(stamp(10)));
    double first = tagOf(index.at(static_cast<uint32_t>(index.foundIndex())));
    ASSERT_TRUE(index.find(oneTickAfter(stamp(10))));
    double second = tagOf(index.at(static_cast<uint32_t>(index.foundIndex())));
    EXPECT_EQ(first + second, 1.0); // tags 0 and 1
    EXPECT_NE(first, second);
}

TEST_F(ResultIndexTest, RunsOfEqualStampsBecomeStrictlyIncreasing)
{
    ResultIndex index;
    FILETIME t = stamp(10);
    // The third entry moves from 0 to 2 and so passes the one stamped 1, which in turn has to
    // become 3. Comparing only the original stamps would leave that last entry out of order.
    for (int64_t ticks : { 0, 0, 0, 1 }) {
        ResultEntry entry;
        entry.header.timeStamp = fileTimeFromTicks(fileTimeTicks(t) + ticks);
        index.append(entry);
    }
    index.sortByTime();
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(fileTimeTicks(index.at(i).header.timeStamp), fileTimeTicks(t) + i);
    }
}

TEST_F(ResultIndexTest, RecordsOutOfTimeOrderAreSortedWithTheirOwnPositions)
{
    writeSpectra({ 30, 10, 20 });
    ResultIndex index;
    ASSERT_TRUE(load(index, params));
    ASSERT_EQ(index.size(), 3u);
    const int64_t expectedSeconds[] = { 10, 20, 30 };
    // In file order the stamps 30, 10 and 20 carry the tags 0, 1 and 2, so by time the tags read
    // 1, 2, 0.
    const double expectedTags[] = { 1, 2, 0 };
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fileTimeTicks(index.at(i).header.timeStamp), fileTimeTicks(stamp(expectedSeconds[i])));
        EXPECT_EQ(tagOf(index.at(i)), expectedTags[i]);
    }
    // The full record (stamped 30) is still the one at the start of the file.
    EXPECT_EQ(index.at(2).recordPosition, 0u);
    EXPECT_EQ(index.at(2).header.paramsFollow, 1);
}

TEST_F(ResultIndexTest, SearchesBetweenAndAtTheEnds)
{
    ResultIndex index;
    for (int64_t s : { 10, 20, 30 }) {
        index.append(entryAt(s));
    }
    struct Case {
        int64_t seconds;
        int32_t below, above, firstAfter, lastBefore;
    };
    // The two pairs mark a missing neighbour differently at the upper end: for 35, above() is 3,
    // the size of the index, while firstAfter() is -1. At the lower end below() and lastBefore()
    // are both -1.
    const Case cases[] = {
        { 5, -1, 0, 0, -1 },
        { 15, 0, 1, 1, 0 },
        { 25, 1, 2, 2, 1 },
        { 35, 2, 3, -1, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_FALSE(index.find(stamp(c.seconds)));
        EXPECT_FALSE(index.found());
        EXPECT_EQ(index.below(), c.below);
        EXPECT_EQ(index.above(), c.above);
        EXPECT_EQ(index.firstAfter(stamp(c.seconds)), c.firstAfter);
        EXPECT_EQ(index.lastBefore(stamp(c.seconds)), c.lastBefore);
    }
    // At an entry's own time the neighbours are the entries beside it.
    EXPECT_EQ(index.firstAfter(stamp(10)), 1);
    EXPECT_EQ(index.lastBefore(stamp(10)), -1);
    EXPECT_EQ(index.firstAfter(stamp(20)), 2);
    EXPECT_EQ(index.lastBefore(stamp(20)), 0);
    EXPECT_EQ(index.firstAfter(stamp(30)), -1);
    EXPECT_EQ(index.lastBefore(stamp(30)), 1);

    ResultIndex empty;
    EXPECT_FALSE(empty.find(stamp(10)));
    EXPECT_EQ(empty.below(), -1);
    // With no entries the size is 0, so above() follows the same rule as past the last entry.
    EXPECT_EQ(empty.above(), 0);
    EXPECT_EQ(empty.firstAfter(stamp(10)), -1);
    EXPECT_EQ(empty.lastBefore(stamp(10)), -1);
}

TEST_F(ResultIndexTest, RecordOfAnotherNodeStopsTheLoad)
{
    writeSpectra({ 1, 2 });
    // The third record names another node and the fourth the right one. The load stops at the
    // third and does not pick up again, but the two entries before it stay in the index.
    writeSpectra({ 3, 4 }, { kNodeId + 1, kNodeId });
    ResultIndex index;
    EXPECT_FALSE(load(index, params));
    EXPECT_EQ(index.size(), 2u);
}

TEST_F(ResultIndexTest, ParametersOfAnotherTypeStopTheLoad)
{
    writeSpectra({ 1 });
    ResultIndex index;
    // The file holds spectrum parameters and the definition asks for time data. The mismatch shows
    // in the first record, before an entry is made, so the index stays empty.
    EXPECT_FALSE(load(index, MeasParams(k6200::DataTypeTime)));
    EXPECT_EQ(index.size(), 0u);
}

TEST_F(ResultIndexTest, HowACutFileEnds)
{
    // A header and 16 bytes for each line. This is the size of the later records; the first one of
    // a run is longer by its blocks, so the cuts below are meant for the end of the file.
    const uint64_t record = 131 + 16 * kLines;
    struct Case {
        const char* what;
        uint64_t cut;
        bool ok;
        uint32_t entries;
    };
    // A header that breaks off counts as the end of the file, and the load still succeeds. Cutting
    // 10 bytes from the last spectrum keeps its entry, as the data is skipped and not read, so
    // having an entry does not prove that its data is complete.
    const Case cases[] = {
        { "inside the last header", record - 60, true, 2 },
        { "inside the last data section", 10, true, 3 }, // the skip passes the end
        { "right after a record", record, true, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing appends, so without this the next case would start with the cut file of the one
        // before.
        std::filesystem::remove(path);
        writeSpectra({ 1, 2, 3 });
        cutFileBy(c.cut);
        ResultIndex index;
        EXPECT_EQ(load(index, params), c.ok);
        EXPECT_EQ(index.size(), c.entries);
    }
}

TEST_F(ResultIndexTest, LengthBeyondTheStoredDataIsDamage)
{
    // One value short of eight bytes each: a header that would size arrays the file never held.
    ResultFile file(trigger);
    ASSERT_TRUE(file.openAppend(path, kNodeId));
    ResultHeader header = spectrumHeader(stamp(1));
    // As doubles this length would need 2^33 bytes. Worked out in 32 bits that product wraps to 0
    // and would look harmless, so the comparison needs wider arithmetic.
    header.dataLength = 0x40000000;
    ASSERT_TRUE(file.append(header, params, sensors, doublesWriter(spectrumValues(0))));
    // The file object is still alive when the index opens the same path, so it has to be closed by
    // hand; elsewhere the end of a scope does it.
    file.close();
    ResultIndex index;
    EXPECT_FALSE(load(index, params));
    EXPECT_EQ(index.size(), 0u);
}

TEST_F(ResultIndexTest, FileCutInsideABlockFailsAtThatRecord)
{
    writeSpectra({ 1, 2 });
    const uint64_t before = std::filesystem::file_size(path);
    writeSpectra({ 3 }); // a new run: a full record
    // Keeps the third header whole and six bytes of the block after it. The header has announced
    // that block, so running out here is an error, unlike a cut inside a header.
    std::filesystem::resize_file(path, before + 131 + 6);
    ResultIndex index;
    EXPECT_FALSE(load(index, params));
    EXPECT_EQ(index.size(), 2u);
}

// Records of single values, binary input and DC sensors carry what their type needs.
TEST_F(ResultIndexTest, BlocksAndValuesByType)
{
    struct Case {
        k6200::DataType type;
        uint8_t sensor1, sensor2;
        std::vector<double> values;
    };
    const Case cases[] = {
        { k6200::DataTypeSpeed, 0, 0, { 24.5 } },
        { k6200::DataTypeWideband, 1, 0, { 3.25 } },
        { k6200::DataTypeDc, 1, 0, { -2.0 } },
        { k6200::DataTypeCenterLine, 1, 1, { 1.5, 2.5 } },
        { k6200::DataTypeAps, 1, 0, { 4.0, 90.0 } },
        { k6200::DataTypePhaseShift, 1, 1, { 0.5, 45.0, 0.9 } },
    };
    // Four different values, so a swapped channel or an AC block taken for a DC one gives a wrong
    // number.
    sensors.ac[0].sensitivity = 33.0f;
    sensors.ac[1].sensitivity = 44.0f;
    sensors.dc[0].offset = 1.25f;
    sensors.dc[1].offset = 2.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::filesystem::remove(path);
        MeasParams definition(c.type);
        {
            // The inner scope closes the file before it is opened for reading below.
            ResultFile file(trigger);
            ASSERT_TRUE(file.openAppend(path, kNodeId));
            for (int s = 1; s <= 2; ++s) {
                ResultHeader header = spectrumHeader(stamp(s));
                header.dataLength = 1;
                // Eight bytes for each value, so the three values of a phase shift record give 24,
                // although the length stays 1.
                header.dataSize = static_cast<uint32_t>(8 * c.values.size());
                ASSERT_TRUE(file.append(header, definition, sensors, doublesWriter(c.values)));
                // append() sets these flags in the header it is given. Sensor blocks go with the
                // first record of a run only, so the second must show 0.
                EXPECT_EQ(header.sensor1Follows, s == 1 ? c.sensor1 : 0);
                EXPECT_EQ(header.sensor2Follows, s == 1 ? c.sensor2 : 0);
            }
        }
        ChannelSensors fallback; // the buffer's own: replaced by the file's blocks where they follow
        k6200::StreamFile stream;
        ASSERT_TRUE(stream.openRead(path));
        ResultIndex index;
        ASSERT_TRUE(index.load(stream, definition, fallback, kNodeId));
        ASSERT_EQ(index.size(), 2u);
        // Both entries are held to the same sensor values although only the first record carries
        // blocks: the second takes over those read before it. Channels without a block keep the
        // fallback.
        for (uint32_t i = 0; i < 2; ++i) {
            const ResultEntry& entry = index.at(i);
            for (size_t v = 0; v < c.values.size(); ++v) {
                EXPECT_EQ(entry.values[v], c.values[v]);
            }
            const bool dc = definition.isDcType();
            EXPECT_EQ(entry.sensors().ac[0].sensitivity, !dc && c.sensor1 ? 33.0f : fallback.ac[0].sensitivity);
            EXPECT_EQ(entry.sensors().ac[1].sensitivity, !dc && c.sensor2 ? 44.0f : fallback.ac[1].sensitivity);
            EXPECT_EQ(entry.sensors().dc[0].offset, dc && c.sensor1 ? 1.25f : fallback.dc[0].offset);
            EXPECT_EQ(entry.sensors().dc[1].offset, dc && c.sensor2 ? 2.5f : fallback.dc[1].offset);
        }
    }
}

TEST_F(ResultIndexTest, BinaryInputKeepsItsByte)
{
    MeasParams definition(k6200::DataTypeBinaryInput);
    {
        ResultFile file(trigger);
        ASSERT_TRUE(file.openAppend(path, kNodeId));
        for (uint8_t state : { 1, 0 }) {
            // State 1 is written first but stamped 2 s, and state 0 is stamped 1 s, so the entries
            // also have to change places when sorted.
            ResultHeader header = spectrumHeader(stamp(state + 1));
            header.dataSize = 1;
            // The writer returns the number of bytes it wrote, here 1, or 0 when the write failed.
            ASSERT_TRUE(file.append(header, definition, sensors,
                [state](k6200::Stream& s) -> uint32_t { return s.writeU8(state) ? 1 : 0; }));
            EXPECT_EQ(header.sensor1Follows, 0);
        }
    }
    ResultIndex index;
    ASSERT_TRUE(load(index, definition));
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at(0).binaryValue, 0); // stamped 1 s
    EXPECT_EQ(index.at(1).binaryValue, 1);
}

TEST_F(ResultIndexTest, SingleValueCutShortFailsTheLoad)
{
    MeasParams definition(k6200::DataTypeWideband);
    {
        ResultFile file(trigger);
        ASSERT_TRUE(file.openAppend(path, kNodeId));
        for (int s = 1; s <= 2; ++s) {
            ResultHeader header = spectrumHeader(stamp(s));
            header.dataSize = 8;
            ASSERT_TRUE(file.append(header, definition, sensors, doublesWriter({ 1.0 })));
        }
    }
    // Leaves five of the last value's eight bytes. Single values are read during the load, so this
    // fails, whereas a spectrum cut in its data section still gets an entry.
    cutFileBy(3);
    ResultIndex index;
    EXPECT_FALSE(load(index, definition));
    EXPECT_EQ(index.size(), 1u);
}
