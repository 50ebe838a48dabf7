/*
 * Pins the byte layout of the online script and the way its reader treats short and damaged input.
 * A script filled with non-default values is turned into bytes by the test writer and read back
 * through a memory stream; hand-built bytes cover blocks that end early, and patched copies of
 * good bytes provoke the error codes. Blocks start with a size word that counts itself, and the
 * offsets used here are derived from that rule, so a change of layout has to be followed in these
 * tests as well as in the writer.
 */
#include "online/script/OnlineScript.h"

#include <gtest/gtest.h>

#include "core/stream/Stream.h"
#include "platform/FsPath.h"
#include "testing/GoldenBytes.h"
#include "testing/OnlineScriptWriter.h"
#include "testing/RecordBytes.h"
#include "testing/TempDir.h"

namespace {

using k6200::OnlineScript;
using k6200::ScriptNodeItem;
using k6200::ScriptRangeItem;
using k6200::ScriptUnitRecord;
using k6200::TreeNode;
using testing_support::GoldenBytes;
using testing_support::onlineScriptBytes;
using testing_support::writtenBytes;
namespace InterfaceError = ::InterfaceError;

// The bytes are taken by value so that the stream has a writable buffer that stays alive until
// readBody returns. The result is 0 or an InterfaceError code.
int32_t readScript(std::vector<uint8_t> bytes, OnlineScript& script)
{
    k6200::StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return script.readBody(stream);
}

// The params are replaced as a whole before the channel is set, since the assignment would
// otherwise overwrite the channel. The key is offset from the id, 117 for id 17, so that a reader
// mixing up the two fields is noticed.
TreeNode measurementNode(uint32_t id, k6200::DataType type, uint8_t channel)
{
    TreeNode node;
    node.initDefaultMeasurement();
    node.id = id;
    node.externalKey3 = 100 + id;
    auto& record = *node.content.measurement();
    record.params = k6200::MeasParams(type);
    record.params.setChannel1(&channel);
    node.setDefaultName(0);
    return node;
}

// The condition stays at its defaults; a test that needs one fills it in afterwards.
OnlineScriptMeasurement measurementRecord(const TreeNode& node)
{
    OnlineScriptMeasurement record;
    record.node = node;
    return record;
}

// A script in which every field differs from its default.
OnlineScript fullScript()
{
    OnlineScript script;
    script.runupTimeStep = 30;
    script.opaque4 = { 1, 2, 3, 4 };
    script.opaque32.fill(0x5A);
    script.extra.word1 = 7;
    script.extra.word2 = 8;
    script.extra.byte1 = 9;
    script.extra.word3 = 10;
    script.extra.byte2 = 11;
    script.extra.byte3 = 12;
    script.extra.word4 = 13;
    script.extra.bytes200.fill(0xA5);
    k6200::RelayAlarmRecord relay;
    relay.word1 = 2;
    relay.word2 = 5;
    relay.word3 = 6;
    relay.flag = 1;
    // A default relay record holds 1 here, so 0 is the value that shows the field is really read.
    relay.word4 = 0;
    relay.word5 = 0;
    // The umlaut lies outside ASCII, so a name cut down to plain ASCII would not compare equal.
    relay.name = L"Relais Pumpe ä";
    // The second, default record checks that the reader moves on correctly from one list item to
    // the next.
    script.relayAlarms = { relay, k6200::RelayAlarmRecord() };
    ScriptRangeItem range;
    range.flag = 1;
    range.word1 = 3;
    range.word2 = 17;
    // The six values avoid the defaults 0, 32, 4, 20, 3.5 and 24, which the reader would leave in
    // place if it skipped a field.
    range.value1 = 0.5;
    range.value2 = 12.0;
    range.value3 = 4.5;
    range.value4 = 19.5;
    range.value5 = 3.6;
    range.value6 = 23.0;
    range.name = L"Schleife";
    script.ranges = { range };
    ScriptNodeItem item;
    item.node = measurementNode(40, k6200::DataTypeSpec, 1);
    // The eight bytes of the 64-bit number all differ, so swapped bytes or swapped halves would
    // show.
    item.value = { L"Wert", 0x0102030405060708ull, 99, 1.25 };
    script.nodeItems = { item, ScriptNodeItem() };
    script.flag = 1;
    script.projectName = L"Kesselhaus/Ost";

    ScriptUnitRecord unit;
    unit.setup.acSensors[2].sensitivity = 10.0f;
    unit.setup.trigger.runupTime = 7.0f;
    // The 2 must come back as 2: the reader keeps the enable bytes as they are and leaves their
    // meaning to the loader.
    unit.acEnabled = { 1, 0, 1, 2 };
    unit.dcEnabled = { 0, 1, 0, 0 };
    unit.speedEnabled = 1;
    unit.opaque32.fill(0x33);
    script.units = { unit, ScriptUnitRecord() };

    // One measurement out of four carries a condition, placed second, so a condition attached to
    // the wrong record is noticed.
    auto spectrum = measurementRecord(measurementNode(17, k6200::DataTypeSpec, 5));
    spectrum.condition.name = L"Grenze";
    spectrum.condition.threshold = 2.0;
    spectrum.condition.mode = AlarmCondition::ModeWithin;
    spectrum.condition.upperThreshold = 5.0;
    script.measurements = { measurementRecord(measurementNode(16, k6200::DataTypeWideband, 0)), spectrum,
        measurementRecord(measurementNode(18, k6200::DataTypeSpeed, 1)),
        measurementRecord(measurementNode(19, k6200::DataTypeDc, 2)) };
    return script;
}

// Nodes are compared by their serialized bytes, which covers what the node's writer stores without
// listing the fields here. The node's name labels a failure.
void expectSameNode(const TreeNode& a, const TreeNode& b)
{
    EXPECT_EQ(writtenBytes(a, 1 << 16), writtenBytes(b, 1 << 16)) << a.nameText();
}

TEST(OnlineScriptTest, WriterAndReaderAgreeOnEveryField)
{
    const OnlineScript written = fullScript();
    OnlineScript read;
    ASSERT_EQ(readScript(onlineScriptBytes(written), read), 0);

    // The writer is given no counts by fullScript(), so 2 and 4 have to follow from the sizes of
    // the two record lists.
    EXPECT_EQ(read.unitCount, 2u);
    EXPECT_EQ(read.measCount, 4u);
    EXPECT_EQ(read.runupTimeStep, 30u);
    EXPECT_EQ(read.opaque4, written.opaque4);
    EXPECT_EQ(read.opaque32, written.opaque32);
    EXPECT_EQ(read.extra.word1, 7u);
    EXPECT_EQ(read.extra.word2, 8u);
    EXPECT_EQ(read.extra.byte1, 9);
    EXPECT_EQ(read.extra.word3, 10u);
    EXPECT_EQ(read.extra.byte2, 11);
    EXPECT_EQ(read.extra.byte3, 12);
    EXPECT_EQ(read.extra.word4, 13u);
    EXPECT_EQ(read.extra.bytes200, written.extra.bytes200);

    // Sizes are checked with ASSERT, here and below, because the lines that follow index into the
    // lists.
    ASSERT_EQ(read.relayAlarms.size(), 2u);
    const auto& relay = read.relayAlarms[0];
    // The literals carry the fields' types, so the whole record is compared in one expectation
    // without mixing signed and unsigned numbers.
    EXPECT_EQ(std::tie(relay.word1, relay.word2, relay.word3, relay.flag, relay.word4, relay.word5),
        std::make_tuple(2u, 5u, 6u, uint8_t(1), 0u, 0u));
    EXPECT_EQ(relay.name, L"Relais Pumpe ä");
    // The second record was left at its defaults, where this word is 1, unlike the 0 of the first.
    EXPECT_EQ(read.relayAlarms[1].word4, 1u);

    ASSERT_EQ(read.ranges.size(), 1u);
    const auto& range = read.ranges[0];
    EXPECT_EQ(std::tie(range.flag, range.word1, range.word2), std::make_tuple(uint8_t(1), 3u, 17u));
    EXPECT_EQ(std::tie(range.value1, range.value2, range.value3, range.value4, range.value5, range.value6),
        std::make_tuple(0.5, 12.0, 4.5, 19.5, 3.6, 23.0));
    EXPECT_EQ(range.name, L"Schleife");

    ASSERT_EQ(read.nodeItems.size(), 2u);
    expectSameNode(read.nodeItems[0].node, written.nodeItems[0].node);
    EXPECT_EQ(read.nodeItems[0].value.text, L"Wert");
    EXPECT_EQ(read.nodeItems[0].value.word64, 0x0102030405060708ull);
    EXPECT_EQ(read.nodeItems[0].value.word, 99u);
    EXPECT_EQ(read.nodeItems[0].value.value, 1.25);
    EXPECT_EQ(read.flag, 1);
    EXPECT_EQ(read.projectName, L"Kesselhaus/Ost");

    ASSERT_EQ(read.units.size(), 2u);
    EXPECT_TRUE(read.units[0].setup.equals(written.units[0].setup));
    EXPECT_EQ(read.units[0].setup.trigger.runupTime, 7.0f);
    EXPECT_EQ(read.units[0].acEnabled, written.units[0].acEnabled);
    EXPECT_EQ(read.units[0].dcEnabled, written.units[0].dcEnabled);
    EXPECT_EQ(read.units[0].speedEnabled, 1);
    EXPECT_EQ(read.units[0].opaque32, written.units[0].opaque32);

    ASSERT_EQ(read.measurements.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        expectSameNode(read.measurements[i].node, written.measurements[i].node);
    }
    const auto& condition = read.measurements[1].condition;
    EXPECT_EQ(condition.name, L"Grenze");
    EXPECT_EQ(condition.mode, AlarmCondition::ModeWithin);
    EXPECT_EQ(condition.threshold, 2.0);
    EXPECT_EQ(condition.upperThreshold, 5.0);
}

TEST(OnlineScriptTest, ShortBlocksKeepTheirDefaults)
{
    // A header of size and counts only, no records.
    OnlineScript script;
    // Leftovers from an earlier read: the expectations below show that readBody resets what the
    // new bytes do not contain.
    script.runupTimeStep = 5;
    script.projectName = L"old";
    // After version 1 comes a header of 12 bytes: the size word itself and the two counts, both 0.
    ASSERT_EQ(readScript(GoldenBytes().u32(1).u32(12).u32(0).u32(0), script), 0);
    EXPECT_EQ(script.runupTimeStep, 0u);
    EXPECT_EQ(script.extra.word1, 0xFFFFFFFFu);
    EXPECT_TRUE(script.relayAlarms.empty() && script.ranges.empty() && script.nodeItems.empty());
    EXPECT_TRUE(script.projectName.empty());

    // A unit record that ends after its set-up block, a measurement record without any node, and
    // a range item holding only flag and index.
    std::vector<uint8_t> setup = writtenBytes(k6200::MeasurementSet(), 1 << 16);
    GoldenBytes range;
    // The item's size of 9 is the size word (4), the flag (1) and one word (4); the name and the
    // six values are left out.
    range.u32(9).u8(1).u32(4);
    GoldenBytes header;
    // After the unit count, measurement count and time step come 36 zero bytes for the two opaque
    // arrays (4 + 32). The 4 is an extra block made up of its size word alone. Then follow no
    // relays, one range, no node items, the flag and an empty project name.
    header.u32(1).u32(1).u32(0).zeros(36).u32(4).u32(0).u32(1).append(range).u32(0).u8(0).u32(0);
    GoldenBytes file;
    // The 4 added to each size accounts for the size word, which counts itself.
    file.u32(1).u32(static_cast<uint32_t>(header.size() + 4)).append(header);
    file.u32(static_cast<uint32_t>(setup.size() + 4)).append(setup);
    // A record of size 4 is nothing but its size word.
    file.u32(4);
    ASSERT_EQ(readScript(file, script), 0);
    ASSERT_EQ(script.units.size(), 1u);
    EXPECT_EQ(script.units[0].acEnabled, (std::array<uint8_t, 4> {}));
    EXPECT_EQ(script.units[0].speedEnabled, 0);
    ASSERT_EQ(script.measurements.size(), 1u);
    // A record without a node still yields a measurement node, of the wideband type, so callers
    // find valid content in it.
    EXPECT_EQ(script.measurements[0].node.kind(), k6200::NodeMeasurement);
    EXPECT_EQ(script.measurements[0].node.content.measurement()->params.dataType(), k6200::DataTypeWideband);
    ASSERT_EQ(script.ranges.size(), 1u);
    EXPECT_EQ(script.ranges[0].word1, 4u);
    // Values beyond the end of the short item take the defaults of a range.
    EXPECT_EQ(std::tie(script.ranges[0].value1, script.ranges[0].value2, script.ranges[0].value3,
                  script.ranges[0].value4, script.ranges[0].value5, script.ranges[0].value6),
        std::make_tuple(0.0, 32.0, 4.0, 20.0, 3.5, 24.0));
}

TEST(OnlineScriptTest, NoMeasurementRecordIsReadBeyondTheCount)
{
    OnlineScript written = fullScript();
    // The count is patched while the four measurement records stay in the bytes, so the reader has
    // to stop after the two units and accept the unread rest. Clearing one byte is enough, because
    // the count of 4 sits in the lowest byte of a little-endian word.
    std::vector<uint8_t> bytes = onlineScriptBytes(written);
    // measCount sits after the version word, the header's size word and unitCount.
    bytes[12] = 0;
    OnlineScript read;
    ASSERT_EQ(readScript(bytes, read), 0);
    EXPECT_EQ(read.measCount, 0u);
    EXPECT_TRUE(read.measurements.empty());
    EXPECT_EQ(read.units.size(), 2u);
}

TEST(OnlineScriptTest, DamagedFilesFailWithTheirCodeAndKeepNoRecords)
{
    const std::vector<uint8_t> good = onlineScriptBytes(fullScript());
    // The header starts after the 4-byte version and its size counts itself, so it ends at 4 plus
    // that size. The three lower bytes of the size word are enough for a script this small.
    const size_t headerEnd = 4 + (good[4] | good[5] << 8 | good[6] << 16);
    // Overwrites bytes in a copy and never changes the length, so each case differs from the good
    // file in one place.
    auto patched = [&](size_t offset, std::vector<uint8_t> with) {
        std::vector<uint8_t> bytes = good;
        std::copy(with.begin(), with.end(), bytes.begin() + offset);
        return bytes;
    };
    auto u32 = [](uint32_t v) { return GoldenBytes().u32(v).bytes(); };
    // The first measurement record follows the two unit records.
    size_t firstUnit = headerEnd;
    // Two bytes of the size word suffice while a unit record stays below 65536 bytes.
    size_t secondUnit = firstUnit + (good[firstUnit] | good[firstUnit + 1] << 8);
    size_t firstMeasurement = secondUnit + (good[secondUnit] | good[secondUnit + 1] << 8);
    // In a measurement record: the node begins at 4, its content's kind at 4 + 78 and the
    // measurement type at 4 + 92. In the header: the relay count after version, size, the three
    // counts, 36 opaque bytes and the 223-byte extra block; its first item's name 25 bytes later.
    const size_t relayCount = 4 + 4 + 12 + 36 + 223;
    // relayCount comes to 279. The count word takes 4 bytes, and the item's size word, five words
    // and flag take 4 + 20 + 1 = 25, which puts the name's length word at 308.
    const size_t relayName = relayCount + 4 + 25;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t code;
    };
    // Where the data stops decides the code: missing whole records give Eof, while a field that
    // does not fit its own block gives StructSizeError. The length 0x7FFFFFF0 is even, so that
    // case fails for its size and not for the odd length, which has a case of its own with 27.
    const Case cases[] = {
        { "version 2", patched(0, u32(2)), InterfaceError::BadVersion },
        { "fewer records than counted", std::vector<uint8_t>(good.begin(), good.begin() + firstMeasurement),
            InterfaceError::Eof },
        { "record ends inside a field", std::vector<uint8_t>(good.begin(), good.end() - 3),
            InterfaceError::StructSizeError },
        { "node of an unknown kind", patched(firstMeasurement + 82, u32(9)), InterfaceError::UnknownLevel },
        { "measurement of an unknown type", patched(firstMeasurement + 96, u32(29)),
            InterfaceError::UnknownDatacell },
        // Counts and lengths that ask for more than the file holds fail before any allocation.
        { "unit count of 2^32-1", patched(8, u32(0xFFFFFFFF)), InterfaceError::Eof },
        { "relay list of 2^31", patched(relayCount, u32(0x80000000)), InterfaceError::StructSizeError },
        { "relay name longer than its block", patched(relayName, u32(0x7FFFFFF0)),
            InterfaceError::StructSizeError },
        { "relay name of an odd length", patched(relayName, u32(27)),
            InterfaceError::StructSizeError },
    };
    for (const auto& c : cases) {
        OnlineScript script;
        EXPECT_EQ(readScript(c.bytes, script), c.code) << c.what;
    }

    testing_support::TempDir dir;
    testing_support::writeBytes(dir / "empty.r26", {});
    OnlineScript empty;
    EXPECT_EQ(empty.loadFile(dir / "empty.r26"), InterfaceError::Eof);
    testing_support::writeBytes(dir / "script.r26", patched(0, u32(2)));
    OnlineScript script;
    // A record is put in beforehand so that the failed load has something to clear.
    script.measurements.resize(1);
    EXPECT_EQ(script.loadFromFolder(platform::widePath(dir.path())), InterfaceError::BadVersion);
    EXPECT_TRUE(script.measurements.empty() && script.units.empty());
    // A file that cannot be opened is reported by a code, as damaged content is.
    EXPECT_EQ(script.loadFile(dir / "missing.r26"), InterfaceError::FileDescriptor);
}

} // namespace
