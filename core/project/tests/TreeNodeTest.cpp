/*
 * Pins down the byte layout of a tree node and how its reader handles shorter, longer and damaged
 * blocks. Node, content and record are nested blocks that each start with their own size, which
 * lets a reader default what is absent and skip what it does not know. Expected bytes are put
 * together by hand, and what is read back is compared field by field with sameNode. Later tests
 * patch the nested sizes directly, so they depend on the content block starting at byte 74.
 */
#include "core/project/TreeNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/stream/Stream.h"
#include "core/util/NoValue.h"
#include "testing/GoldenBytes.h"
#include "testing/RecordBytes.h"
#include "testing/UnitBlockBytes.h"

using namespace k6200;
using testing_support::GoldenBytes;
using testing_support::readFromBytes;
using testing_support::writtenBytes;

namespace {

// The parts of a node block before its content: size, id, 50 name bytes, parent, three keys.
GoldenBytes nodeHead(uint32_t size, uint32_t id, const std::string& name, uint32_t parent)
{
    // The head is 4 + 4 + 50 + 4 + 12 = 74 bytes, where the content block begins. A name longer
    // than 50 characters would make the unsigned padding count wrap around.
    GoldenBytes bytes;
    bytes.u32(size).u32(id).chars(name).zeros(50 - name.size()).u32(parent).u32(0).u32(0).u32(0);
    return bytes;
}

using testing_support::unitBlock;

// The default measurement definition: type 1 with the default overall-value record.
std::vector<uint8_t> defaultMeasParamsBlock()
{
    // The outer 12 bytes are size, type and one further field. With the 67-byte record, which
    // counts its own size field, the block has 79 bytes.
    return GoldenBytes()
        .u32(12 + 67)
        .u32(1)
        .u32(0)
        .u32(67)
        .u32(0)
        .f32(10.0f)
        .f32(1000.0f)
        .u8(0)
        .u32(4096)
        .u8(1)
        .append(unitBlock(UnitMetrePerSecond, PrefixMilli))
        .u8(0)
        .u32(4)
        .u32(0);
}

std::vector<uint8_t> defaultGraphViewBlock()
{
    GoldenBytes bytes;
    bytes.u32(121).u8(1).u32(3).u32(0).u32(0).u32(0).u32(0).f64(1.0).f64(1.0).u32(0).u32(0);
    bytes.u8(0).u32(0).f64(100.0).u8(0).u8(0).u32(0).u32(0).u8(0).u32(0).u32(0).u8(0).u8(0).f64(120.0);
    bytes.zeros(5).u8(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    return bytes;
}

// The kind comes first, because the content's record exists only once the kind is set. The name
// tag 1 is not the default, so a lost tag is noticed.
TreeNode makeNode(uint32_t kind, uint32_t id, uint32_t parent, const std::string& name)
{
    TreeNode node;
    node.content.setKind(kind);
    node.id = id;
    node.parentId = parent;
    node.setName(name, 1);
    return node;
}

// The kinds are compared before the contents, so in the switch both nodes hold the same record
// type and the accessors fit both. A root has nothing further to compare.
bool sameNode(const TreeNode& a, const TreeNode& b)
{
    if (a.id != b.id || a.name != b.name || a.parentId != b.parentId || a.externalKey1 != b.externalKey1
        || a.externalKey2 != b.externalKey2 || a.externalKey3 != b.externalKey3 || a.nameTag != b.nameTag
        || a.hasRelayAlarms != b.hasRelayAlarms || !(a.relayAlarms == b.relayAlarms) || a.kind() != b.kind()) {
        return false;
    }
    switch (a.kind()) {
    case NodeMachine:
        return std::get<MachineRecord>(a.content.record()).flag == std::get<MachineRecord>(b.content.record()).flag;
    case NodeMeasPlace:
        return a.content.measurementSet()->equals(*b.content.measurementSet());
    case NodeMeasurement:
        return a.content.measurement()->equals(*b.content.measurement());
    default:
        return true;
    }
}

// The bytes are taken by value, so the stream works on its own copy and the caller's block stays
// usable. Error and position are optional and are filled after a failed read too.
bool readNode(TreeNode& node, std::vector<uint8_t> bytes, int32_t* error = nullptr, int64_t* position = nullptr)
{
    StreamMem stream;
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bool ok = node.read(stream);
    if (error) {
        *error = stream.error();
    }
    if (position) {
        *position = stream.tell();
    }
    return ok;
}

// Rewrites the u32 at offset.
void putU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Only existing bytes are overwritten, so offset + 4 must lie within the block. In a node
    // block, offset 0 holds the node size, 74 the content size and 82 the record size.
    std::vector<uint8_t> le = GoldenBytes().u32(value);
    std::copy(le.begin(), le.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

} // namespace

TEST(TreeNode, DefaultBlockSizeOfEachKind)
{
    // 79 + the content block: 12 root, 13 machine, 8 + 953 measuring place, 8 + 180 + 79 measurement.
    const struct {
        uint32_t kind;
        uint32_t size;
    } cases[] = { { NodeRoot, 91 }, { NodeMachine, 92 }, { NodeMeasPlace, 1040 }, { NodeMeasurement, 346 } };
    // The fixed 79 are the 74-byte head, the 4-byte name tag and the relay flag byte. Three relay
    // items add 44 + 39 = 83, which takes a root from 91 to 174.
    for (const auto& c : cases) {
        TreeNode node;
        ASSERT_TRUE(node.content.setKind(c.kind));
        EXPECT_EQ(node.blockSize(), c.size) << "kind " << c.kind;
        EXPECT_EQ(writtenBytes(node).size(), c.size) << "kind " << c.kind;
        node.hasRelayAlarms = 1;
        node.relayAlarms.assignments.resize(3);
        EXPECT_EQ(node.blockSize(), c.size + 44 + 3 * 13) << "kind " << c.kind;
        EXPECT_EQ(writtenBytes(node).size(), c.size + 44 + 3 * 13) << "kind " << c.kind;
    }
    TreeNode node;
    // An unknown kind is refused and the node stays a root, the kind it was created with.
    EXPECT_FALSE(node.content.setKind(4));
    EXPECT_EQ(node.kind(), NodeRoot);
}

TEST(TreeNode, RootAndMachineBlockLayout)
{
    TreeNode root = makeNode(NodeRoot, 0, 0, "Plant");
    // The root's content is just size 12, kind 0 and an empty record of size 4. Name tag and relay
    // flag follow it.
    std::vector<uint8_t> expected = nodeHead(91, 0, "Plant", 0).u32(12).u32(0).u32(4).u32(1).u8(0);
    EXPECT_EQ(writtenBytes(root), expected);

    TreeNode machine = makeNode(NodeMachine, 1, 0, "Pump 1");
    // Only the middle key is set, so swapped keys would show up in the bytes.
    machine.externalKey2 = 0x1234;
    machine.hasRelayAlarms = 1;
    machine.relayAlarms.assignments.push_back({ 2, { 1, 0, 0, 0, 1 } });
    machine.relayAlarms.limits.limits = { 1.0, 2.0, 3.0, 4.0 };
    GoldenBytes machineBytes;
    // One relay item makes the list 44 + 13 = 57 bytes, added to the plain machine's 92 for 149 in
    // total. "Pump 1" takes 6 of the 50 name bytes, hence 44 zeros.
    machineBytes.u32(92 + 57).u32(1).chars("Pump 1").zeros(44).u32(0).u32(0).u32(0x1234).u32(0);
    machineBytes.u32(13).u32(1).u32(5).u8(0).u32(1).u8(1);
    machineBytes.u32(57).u32(1).u32(13).u32(2).u8(1).u8(0).u8(0).u8(0).u8(1);
    machineBytes.u32(36).f64(1.0).f64(2.0).f64(3.0).f64(4.0);
    EXPECT_EQ(writtenBytes(machine), machineBytes.bytes());

    TreeNode read;
    ASSERT_TRUE(readFromBytes(read, machineBytes));
    EXPECT_TRUE(sameNode(read, machine));
}

// The record of 259 bytes is 6 bytes up to the measured state, 79 of definition, 121 of graph
// view, 8 of two zero fields and 45 of statistics.
TEST(TreeNode, DefaultMeasurementBlockLayout)
{
    TreeNode node;
    node.initDefaultMeasurement();
    node.id = 4;
    node.parentId = 3;
    std::vector<uint8_t> expected = nodeHead(346, 4, "", 3)
                                        .u32(8 + 259)
                                        .u32(3)
                                        .u32(259)
                                        .u8(1)
                                        .u8(0)
                                        .append(defaultMeasParamsBlock())
                                        .append(defaultGraphViewBlock())
                                        .u32(0)
                                        .u32(0)
                                        .u32(45)
                                        .zeros(41)
                                        .u32(0)
                                        .u8(0);
    // Checks the hand-built block itself first, so a slip in it is not mistaken for a writer
    // error.
    ASSERT_EQ(expected.size(), 346u);
    EXPECT_EQ(writtenBytes(node), expected);

    TreeNode read;
    ASSERT_TRUE(readFromBytes(read, expected));
    EXPECT_TRUE(sameNode(read, node));
    EXPECT_EQ(read.content.measurement()->params.dataType(), DataTypeWideband);
}

// Builds 19 nodes: the root and two machines, each with two places of three measurements. Ids are
// given out in list order, so each id equals its index, and the checks at the end rely on that.
TEST(TreeNode, ProjectTreeWrittenAndReadBack)
{
    // A project lists its nodes in pre-order: root, machine, its places and their measurements.
    std::vector<TreeNode> tree;
    tree.push_back(makeNode(NodeRoot, 0, 0, "Plant"));
    uint32_t next = 1;
    for (int m = 0; m < 2; ++m) {
        uint32_t machine = next++;
        tree.push_back(makeNode(NodeMachine, machine, 0, "Machine " + std::to_string(m)));
        for (int p = 0; p < 2; ++p) {
            uint32_t place = next++;
            TreeNode placeNode = makeNode(NodeMeasPlace, place, machine, "Place " + std::to_string(p));
            MeasurementSet& set = *placeNode.content.measurementSet();
            set.acSensors[1].name.assign("Bearing housing");
            set.placeSpeed = 1480.0 + p;
            set.isoClasses[0] = { 2, 1 };
            tree.push_back(placeNode);
            for (uint32_t type : { 1u, 4u, 24u }) {
                TreeNode measurement;
                measurement.initDefaultMeasurement();
                measurement.content.measurement()->params = MeasParams(type);
                measurement.id = next++;
                measurement.parentId = place;
                // The default name is made from the id and the definition, so both must be set
                // before this call.
                measurement.setDefaultName(0);
                measurement.content.measurement()->measuredState = MeasurementRecord::ResultStored;
                // The result depends on the id, so records that got mixed up would not compare
                // equal.
                measurement.content.measurement()->statistics.setLastResult(
                    fileTimeFromTicks(130'000'000'000'000'000 + measurement.id), 1480.0, 2.5, kNoValue, kNoValue, 0);
                measurement.content.measurement()->view.spectrumView = type == 4 ? 1 : 0;
                if (type == 1) {
                    // Only one type carries relay alarms, so blocks with and without the optional
                    // list follow each other in the stream.
                    measurement.hasRelayAlarms = 1;
                    measurement.relayAlarms.assignments.push_back({ 1, { 0, 0, 1, 0, 1 } });
                    measurement.relayAlarms.limits.limits = { kNoValue, 4.5, kNoValue, 7.1 };
                }
                measurement.externalKey1 = measurement.id * 10;
                tree.push_back(measurement);
            }
        }
    }

    std::vector<uint8_t> buffer(64 * 1024);
    StreamMem out;
    out.attach(buffer.data(), static_cast<uint32_t>(buffer.size()));
    uint32_t expectedLength = 0;
    for (const TreeNode& node : tree) {
        ASSERT_TRUE(node.write(out));
        // blockSize must agree with what write really produces, since its sum is checked against
        // the stream position.
        expectedLength += node.blockSize();
    }
    ASSERT_EQ(out.tell(), expectedLength);

    StreamMem in;
    in.attach(buffer.data(), expectedLength);
    std::vector<TreeNode> read;
    // No node count is stored. The loop ends at the right place only if each read consumes exactly
    // one block.
    while (in.tell() < expectedLength) {
        TreeNode node;
        ASSERT_TRUE(node.read(in));
        read.push_back(node);
    }
    ASSERT_EQ(read.size(), tree.size());
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_TRUE(sameNode(read[i], tree[i])) << "node " << i;
    }
    EXPECT_EQ(read[2].nameText(), "Place 0");
    EXPECT_EQ(read[3].nameText(), "003_stat_ch:1_B:10-1000_NS:4096_mm/s");
    EXPECT_EQ(read[4].nameText(), "004_spec_ch:1_B:10-1600_L:1600_mm/s");
    EXPECT_EQ(read[5].nameText(), "005_phaseshift_ch:1;2_f:speed");
    EXPECT_EQ(read[3].relayAlarms.assignments.size(), 1u);
    // Node 9 is the last measurement of the second place, whose id is 6: the root, the machine,
    // and the first place with its three measurements take 0 to 5.
    EXPECT_EQ(read[9].parentId, 6u);
}

TEST(TreeNode, OlderBlocks)
{
    // A block that ends right after the name.
    std::vector<uint8_t> nameOnly = GoldenBytes().u32(58).u32(9).chars("Old").zeros(47);
    // The node starts out with other values, since fields that the block lacks must be reset to
    // defaults and not keep what was there. The 58 bytes are size, id and the 50 name bytes.
    TreeNode node = makeNode(NodeMachine, 1, 5, "x");
    node.externalKey3 = 8;
    int64_t position = 0;
    ASSERT_TRUE(readNode(node, nameOnly, nullptr, &position));
    EXPECT_EQ(position, 58);
    EXPECT_EQ(node.id, 9u);
    EXPECT_EQ(node.nameText(), "Old");
    EXPECT_EQ(node.parentId, 0u);
    EXPECT_EQ(node.externalKey3, 0u);
    EXPECT_EQ(node.kind(), NodeRoot);
    EXPECT_EQ(node.hasRelayAlarms, 0);

    // A measurement content that holds only its kind gives the default measurement.
    std::vector<uint8_t> kindOnly = nodeHead(74 + 8, 2, "M", 1).u32(8).u32(3);
    ASSERT_TRUE(readNode(node, kindOnly));
    ASSERT_EQ(node.kind(), NodeMeasurement);
    const MeasurementRecord& record = *node.content.measurement();
    EXPECT_EQ(record.inRoute, 1);
    EXPECT_EQ(record.measuredState, 0);
    EXPECT_EQ(record.params.dataType(), DataTypeWideband);
    EXPECT_TRUE(record.view.equals(GraphViewSettings()));

    // A measurement record without its statistics block reads them as all zero.
    TreeNode full;
    full.initDefaultMeasurement();
    // Results are stored first, so the default statistics found after reading cannot simply come
    // from the bytes that were cut off.
    full.content.measurement()->statistics.setLastResult(fileTimeFromTicks(5), 1.0, 2.0, 3.0, 4.0, 0);
    std::vector<uint8_t> bytes = writtenBytes(full);
    // The statistics block starts at 135 + m in the record, m = 79 for the default definition.
    std::vector<uint8_t> noStatistics(bytes.begin(), bytes.begin() + 74 + 8 + 135 + 79);
    // The cut leaves 74 + 8 + 214 = 296 bytes. All three nested sizes must shrink with it, to 296,
    // 222 and 214, or the reader would expect bytes that are gone. Name tag and relay flag are cut
    // off too.
    putU32(noStatistics, 0, static_cast<uint32_t>(noStatistics.size()));
    putU32(noStatistics, 74, 8 + 135 + 79);
    putU32(noStatistics, 82, 135 + 79);
    ASSERT_TRUE(readNode(node, noStatistics));
    EXPECT_TRUE(node.content.measurement()->statistics.equals(NodeStatistics()));

    // An old block without the flag byte: no relay alarms.
    std::vector<uint8_t> noFlag = nodeHead(74 + 13 + 4, 3, "Machine", 0).u32(13).u32(1).u32(5).u8(0).u32(0);
    // The block ends at 74 + 13 + 4 = 91, one byte before the flag, and the reader must not take
    // that byte from whatever follows.
    ASSERT_TRUE(readNode(node, noFlag, nullptr, &position));
    EXPECT_EQ(position, 91);
    EXPECT_EQ(node.kind(), NodeMachine);
    EXPECT_EQ(node.hasRelayAlarms, 0);

    // A relay-alarm count larger than the items stored appends default items.
    std::vector<uint8_t> shortList = nodeHead(79 + 12 + 8 + 13, 4, "", 0)
                                         .u32(12)
                                         .u32(0)
                                         .u32(4)
                                         .u32(0)
                                         .u8(1)
                                         .u32(8 + 13)
                                         .u32(3)
                                         .u32(13)
                                         .u32(6)
                                         .u8(1)
                                         .zeros(4);
    // The list block has 8 + 13 = 21 bytes with one item, but its count is 3. Items two and three
    // and the limits get their defaults.
    ASSERT_TRUE(readNode(node, shortList));
    ASSERT_EQ(node.relayAlarms.assignments.size(), 3u);
    EXPECT_EQ(node.relayAlarms.assignments[0].relay, 6u);
    EXPECT_EQ(node.relayAlarms.assignments[2], RelayAssignment());
    EXPECT_EQ(node.relayAlarms.limits, AlarmLimits());
}

// Fields added at the end of a block must not shift what comes after it, so a reader moves on to
// the end the size announces.
TEST(TreeNode, NewerBlocksAreSkippedToTheirEnd)
{
    TreeNode node = makeNode(NodeMeasPlace, 2, 1, "Place");
    std::vector<uint8_t> bytes = writtenBytes(node);
    uint32_t contentSize = node.content.blockSize();
    // A newer writer added 3 bytes to the content block and 5 to the node block.
    std::vector<uint8_t> newer(bytes.begin(), bytes.begin() + 74 + contentSize);
    newer.insert(newer.end(), { 1, 2, 3 });
    newer.insert(newer.end(), bytes.begin() + 74 + contentSize, bytes.end());
    newer.insert(newer.end(), { 9, 9, 9, 9, 9 });
    // The size is set before the extra byte is appended, so 0x77 lies outside the block. The block
    // has 1040 + 3 + 5 = 1048 bytes, and reading must stop there.
    putU32(newer, 0, static_cast<uint32_t>(newer.size()));
    putU32(newer, 74, contentSize + 3);
    newer.push_back(0x77); // the next node's first byte

    TreeNode read;
    int64_t position = 0;
    ASSERT_TRUE(readNode(read, newer, nullptr, &position));
    EXPECT_EQ(position, static_cast<int64_t>(newer.size()) - 1);
    EXPECT_TRUE(sameNode(read, node));
}

TEST(TreeNode, DamagedBlocksFailWithTheirCode)
{
    int32_t error = 0;
    TreeNode node;
    // Kind 4 is no node kind.
    std::vector<uint8_t> unknownKind = nodeHead(79 + 12, 1, "", 0).u32(12).u32(4).u32(4).u32(0).u8(0);
    EXPECT_FALSE(readNode(node, unknownKind, &error));
    EXPECT_EQ(error, InterfaceError::UnknownLevel);

    // A relay-alarm count that no relay board comes near: refused before anything is allocated.
    std::vector<uint8_t> hugeCount = nodeHead(79 + 12 + 44, 1, "", 0)
                                         .u32(12)
                                         .u32(0)
                                         .u32(4)
                                         .u32(0)
                                         .u8(1)
                                         .u32(44)
                                         .u32(0xFFFFFFF0u)
                                         .u32(36)
                                         .zeros(32);
    EXPECT_FALSE(readNode(node, hugeCount, &error));
    EXPECT_EQ(error, InterfaceError::StructSizeError);
    // The refused count must not leave items behind in the node.
    EXPECT_TRUE(node.relayAlarms.assignments.empty());

    // A block that announces more than the file holds.
    std::vector<uint8_t> truncated = writtenBytes(makeNode(NodeMeasPlace, 1, 0, "P"));
    // The size field still announces the full 1040 bytes. Only the failure is required here, not a
    // certain code.
    truncated.resize(500);
    EXPECT_FALSE(readNode(node, truncated, &error));
    EXPECT_NE(error, InterfaceError::NoError);
}

TEST(TreeNode, NamesAndDefaultMeasurement)
{
    TreeNode node;
    // The name field has 50 bytes, and the last is kept for the terminator, so 60 characters are
    // cut to 49.
    node.setName(std::string(60, 'n'), 77);
    EXPECT_EQ(node.nameText(), std::string(49, 'n'));
    EXPECT_EQ(node.name[49], '\0');
    EXPECT_EQ(node.nameTag, 77u);
    node.setName("short", 2);
    EXPECT_EQ(node.nameText(), "short");
    EXPECT_EQ(node.name[6], '\0'); // no tail of the longer name survives in the block

    // Fifty stored bytes without a terminator are cut to 49.
    std::vector<uint8_t> unterminated = GoldenBytes().u32(58).u32(1).chars(std::string(50, 'z'));
    ASSERT_TRUE(readNode(node, unterminated));
    EXPECT_EQ(node.nameText(), std::string(49, 'z'));

    // Everything set here must be gone after initDefaultMeasurement, which resets the whole node
    // and not just its content. An id therefore has to be assigned after that call.
    node.id = 12;
    node.externalKey1 = 5;
    node.hasRelayAlarms = 1;
    node.relayAlarms.assignments.resize(2);
    node.initDefaultMeasurement();
    EXPECT_EQ(node.id, 0u);
    EXPECT_EQ(node.externalKey1, 0u);
    EXPECT_EQ(node.hasRelayAlarms, 0);
    EXPECT_TRUE(node.relayAlarms.assignments.empty());
    ASSERT_EQ(node.kind(), NodeMeasurement);
    EXPECT_EQ(node.content.measurement()->inRoute, 1);

    node.id = 7;
    // The return value is the length of the name: "007_" has 4 characters and the rest 32.
    EXPECT_EQ(node.setDefaultName(0), 36u);
    EXPECT_EQ(node.nameText(), "007_stat_ch:1_B:10-1000_NS:4096_mm/s");
    EXPECT_EQ(node.nameTag, 0u);

    // Copies are independent, the relay list included.
    TreeNode copy = node;
    // Changes to the copy must not reach the original, neither in the relay list nor in the
    // content record.
    copy.relayAlarms.assignments.push_back({ 1, {} });
    copy.content.measurement()->inRoute = 0;
    EXPECT_TRUE(node.relayAlarms.assignments.empty());
    EXPECT_EQ(node.content.measurement()->inRoute, 1);
}
