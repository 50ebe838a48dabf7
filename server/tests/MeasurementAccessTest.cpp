/*
 * Checks how the server gets at measurements: reading an online cell's shared memory into a
 * record, encoding a script's tree node, listing measurements by name, and reading a script with
 * the server's choice of fields. Cell plays the instrument and writes header and data blocks;
 * CR26ServerMeas picks them up on refresh() and hands out the record, which IR26Meas reads back on
 * the viewer's side. ServerFolder holds the script files and is told the cells' names.
 */
#include "server/data/DataServer.h"

#include <gtest/gtest.h>

#include "online/cell/OnlineCell.h"
#include "server/data/ServerScriptFields.h"
#include "server/tests/RawClient.h"
#include "server/tests/ServerFolder.h"
#include "testing/OnlineScriptWriter.h"

namespace {

using namespace server_test;

// An online cell as the instrument writes it.
class Cell {
public:
    Cell(ServerFolder& folder, const k6200::TreeNode& node)
        : name_(cellName(node))
        , group_(k6200::OnlineCell::groupMutexName(name_))
        , head_(k6200::OnlineCell::blockId(name_, "HEAD"))
        , data_(k6200::OnlineCell::blockId(name_, "DATA"))
    {
        folder.rememberCell(name_);
        // The capacity of 200 is more than the 131 bytes a valid header may have, so that a test
        // can also write one that is too long.
        head_.create(200);
        data_.create(1000);
    }
    void write(const std::vector<uint8_t>& head, const std::vector<uint8_t>& data)
    {
        // Header and data are written under the group's mutex as one step, so a reader that takes
        // it too cannot pair the header of one result with the data of another.
        group_.lock();
        head_.write(head.data(), static_cast<int32_t>(head.size()));
        data_.write(data.data(), static_cast<int32_t>(data.size()));
        group_.unlock();
    }

private:
    // Must stay the first member: the mutex and both blocks are built from it, and members are
    // initialized in the order of declaration.
    std::string name_;
    platform::NamedMutex group_;
    platform::SharedMemoryBlock head_;
    platform::SharedMemoryBlock data_;
};

TEST(MeasurementAccess, RecordOfTheLatestResult)
{
    ServerFolder folder;
    const auto node = measurementNode(4, k6200::DataTypeWideband, 40);
    folder.rememberCell(cellName(node));
    r2616::CR26ServerMeas meas(node);
    // No cell yet: no result.
    EXPECT_FALSE(meas.refresh());
    EXPECT_TRUE(meas.getRecord().empty());
    Cell cell(folder, node);

    cell.write(std::vector<uint8_t>(131, 0xAB), std::vector<uint8_t>(400, 0xCD));
    ASSERT_TRUE(meas.refresh());
    auto record = meas.getRecord();
    // 4 + 131 + 4 + 400 bytes: header length, header, data length, data. The data length therefore
    // stands at 135 and the last byte of data at 538.
    ASSERT_EQ(record.size(), 539u);
    EXPECT_EQ(getU32(record, 0), 131u);
    EXPECT_EQ(record[4], 0xAB);
    EXPECT_EQ(getU32(record, 135), 400u);
    EXPECT_EQ(record[538], 0xCD);
    const auto named = meas.getNamedRecord();
    // The named record puts a field of 128 bytes with the cell's name, ended by a zero, before the
    // plain one.
    ASSERT_EQ(named.size(), 128 + 539u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(named.data())), cellName(node));

    // The data length changes; a header longer than 131 bytes is no result.
    cell.write(std::vector<uint8_t>(131, 1), std::vector<uint8_t>(24, 2));
    ASSERT_TRUE(meas.refresh());
    // The 139 bytes before the data stay the same; what follows has the length of the latest
    // write, with nothing left of the 400 bytes before.
    EXPECT_EQ(meas.getRecord().size(), 139 + 24u);
    cell.write(std::vector<uint8_t>(132, 1), std::vector<uint8_t>(24, 2));
    EXPECT_FALSE(meas.refresh());
    // A failed refresh also drops the result read earlier, so an old one is never taken for the
    // latest.
    EXPECT_TRUE(meas.getRecord().empty());

    // The viewer's side reads the record back.
    cell.write(std::vector<uint8_t>(131, 3), std::vector<uint8_t>(16, 4));
    ASSERT_TRUE(meas.refresh());
    r2616::IR26Meas copy(r2616::encodeNodeRecord(node));
    const auto bytes = meas.getRecord();
    ASSERT_TRUE(copy.setRecord(bytes.data(), bytes.size()));
    EXPECT_EQ(copy.data(), std::vector<uint8_t>(16, 4));
    // One byte less than the lengths inside the record call for is refused, and the copy that was
    // valid until then becomes invalid.
    EXPECT_FALSE(copy.setRecord(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(copy.isValid());
}

// Pins the byte offsets of the encoded node, which both sides must agree on. The keys and the
// parent get different values, so that two swapped fields would show. The fields are packed: the
// name's tag, for one, starts at the odd offset 1455.
TEST(MeasurementAccess, NodeRecordLayout)
{
    auto node = measurementNode(12, k6200::DataTypeSpec, 77);
    node.parentId = 3;
    node.externalKey1 = 4;
    node.externalKey3 = 6;
    node.nameTag = 1252;
    const auto record = r2616::encodeNodeRecord(node);
    const std::vector<uint8_t> bytes(record.begin(), record.end());
    EXPECT_EQ(getU32(bytes, 4), 12u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[8])), std::string(node.nameText()));
    EXPECT_EQ(getU32(bytes, 58), 3u);
    EXPECT_EQ(getU32(bytes, 62), 4u);
    EXPECT_EQ(getU32(bytes, 66), 77u);
    EXPECT_EQ(getU32(bytes, 70), 6u);
    EXPECT_EQ(getU32(bytes, 78), 3u); // the content's kind: a measurement
    EXPECT_EQ(getU32(bytes, 92), static_cast<uint32_t>(k6200::DataTypeSpec));
    EXPECT_EQ(getU32(bytes, 1455), 1252u);
    EXPECT_TRUE(std::all_of(bytes.begin() + 1460, bytes.end(), [](uint8_t b) { return b == 0; }));
    // Decoding must give back what the measurement's name is made from, as well as the key.
    const auto back = r2616::decodeNodeRecord(record);
    EXPECT_EQ(r2616::measurementName(back), r2616::measurementName(node));
    EXPECT_EQ(back.externalKey2, 77u);
}

TEST(MeasurementAccess, DataServerListsByNameAndSkipsUnknownTypes)
{
    ServerFolder folder;
    const auto later = measurementNode(2, k6200::DataTypeWideband, 1);
    // The same description name twice: the later record counts.
    auto earlier = later;
    earlier.externalKey2 = 9;
    const auto first = measurementNode(1, k6200::DataTypeWideband, 2);
    const auto orbit = measurementNode(8, k6200::DataTypeFilteredOrbit, 3);
    // The orbit stands between the two records of the same name, so skipping it must not disturb
    // the one that follows.
    folder.writeScript(scriptOf(L"P", { earlier, orbit, later, first }));
    r2616::CR26DataServer server(folder / "Data" / "script.r26");
    r2616::CR26DataServer::MeasMap map;
    ASSERT_TRUE(server.getMeasList(map));
    // Four records leave two entries: the orbit is skipped and the two of the same name become
    // one.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, r2616::measurementName(first));
    // Key 1 is that of the later record; the earlier one has 9.
    EXPECT_EQ(server.find(r2616::measurementName(later))->node().externalKey2, 1u);
    EXPECT_EQ(server.find(L"nothing"), nullptr);

    std::filesystem::remove(folder / "Data" / "script.r26");
    server.load();
    // Emptied by hand, so that an entry found afterwards can only come from the server. Loading
    // without the file must leave it with no measurements, not with the earlier ones.
    map.clear();
    server.getMeasList(map);
    EXPECT_TRUE(map.empty());
}

// Writes a script with values that differ from the defaults and reads it with the server's set of
// fields. Some of them, such as an item's text, come through, while the others must come back as
// their defaults.
TEST(ServerScriptFields, OlderFieldsKeepTheirDefaults)
{
    k6200::OnlineScript written = scriptOf(L"P", { measurementNode(1, k6200::DataTypeWideband, 1) });
    k6200::ScriptNodeItem item;
    item.value.text = L"v";
    item.value.value = 2.5;
    written.nodeItems.push_back(item);
    written.units.resize(1);
    written.units[0].setup.settlingProlongation = 7;
    written.units[0].setup.tachoSensor.minimumSpeed = 3.0;
    written.units[0].setup.acSensors[0].trailingWord = 5;
    auto bytes = testing_support::onlineScriptBytes(written);
    k6200::StreamMem stream;
    // The stream is attached to these bytes, so they have to stay in place until the script has
    // been read.
    stream.attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    k6200::OnlineScript read;
    ASSERT_EQ(read.readBody(stream, r2616::ServerScriptFields::instance()), 0);
    ASSERT_EQ(read.nodeItems.size(), 1u);
    EXPECT_EQ(read.nodeItems[0].value.text, L"v");
    EXPECT_EQ(read.nodeItems[0].value.value, kNoValue);
    const auto& defaults = k6200::MeasurementSet::defaultRecord();
    EXPECT_EQ(read.units[0].setup.settlingProlongation, defaults.settlingProlongation);
    EXPECT_EQ(read.units[0].setup.tachoSensor.minimumSpeed, defaults.tachoSensor.minimumSpeed);
    EXPECT_EQ(read.units[0].setup.acSensors[0].trailingWord, defaults.acSensors[0].trailingWord);
    // The measurement is still found, so leaving fields out has not shifted the reading of the
    // rest.
    EXPECT_EQ(read.measurements.size(), 1u);
}

} // namespace
