/*
 * Checks what readers find in a cell's shared memory over its life: after construction, after good
 * and faulty saves, during a save that has to wait, and after destruction. Results are stored in a
 * test buffer, the cell saves them, and the blocks are then opened by name as a reader would. Two
 * tests put that reader in a child process, which gives its verdict as a bool that the parent sees
 * through join(). The cells have no queue and so no regulator, which leaves publishing as the only
 * effect under test.
 */
#include "online/cell/OnlineCell.h"

#include <array>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "core/buffer/old/DataBufferOld.h"
#include "core/result/ResultStatus.h"
#include "core/settings/ModuleSettings.h"
#include "online/tests/OnlineTestBuffers.h"
#include "platform/SharedMemoryBlock.h"
#include "testing/ChildProcess.h"
#include "testing/GoldenBytes.h"
#include "testing/LogCapture.h"
#include "testing/RecordBytes.h"
#include "testing/SharedNames.h"
#include "testing/WaitUntil.h"

namespace {

using k6200::OnlineCell;
using platform::SharedMemoryBlock;
using testing_support::ChildProcess;

// Copies the bytes because header fields lie at unaligned offsets such as 53 and 57, where a
// direct int32_t read would not be valid.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// What a reader in another process finds in one of the cell's blocks: the used bytes, or nothing
// when the block cannot be opened.
std::optional<std::vector<uint8_t>> readBlock(const std::string& name, const char* block)
{
    SharedMemoryBlock reader(OnlineCell::blockId(name, block));
    if (!reader.open(SharedMemoryBlock::Read)) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(reader.capacity()));
    // Goes in as the room available and comes back as the bytes used, so a block that was created
    // but never written gives an empty vector, not nullopt.
    int32_t length = static_cast<int32_t>(bytes.size());
    if (!reader.read(bytes.data(), length)) {
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(length));
    return bytes;
}

class OnlineCellTest : public testing::Test {
protected:
    // A cell name unique to the test, whose blocks and mutexes are removed afterwards.
    std::string cellName(const std::string& name)
    {
        std::string unique = names_.unique(name);
        names_.rememberCell(unique);
        return unique;
    }

    std::unique_ptr<OnlineCell> makeCell(k6200::DataBuffer* buffer, const std::string& name)
    {
        return std::make_unique<OnlineCell>(buffer, name, nullptr, config_, k6200::RegulatorFolders {});
    }

    testing_support::SharedNames names_;
    k6200::OnlineQueueCfg config_;
};

TEST_F(OnlineCellTest, NewCellPublishesItsDefinitionAndAnEmptyResult)
{
    auto spectrum = online_test::makeMeasurement(17, k6200::DataTypeSpec);
    const std::string name = cellName("new");
    auto cell = makeCell(spectrum.buffer.get(), name);
    EXPECT_EQ(readBlock(name, "STATUS"), testing_support::GoldenBytes().i32(0).bytes());
    EXPECT_EQ(readBlock(name, "PARAM"), testing_support::writtenBytes(spectrum.node->content.measurement()->params));
    // Empty, not nullopt: the block exists and can be opened, but no save has filled it yet.
    EXPECT_EQ(readBlock(name, "HEAD"), std::vector<uint8_t>());
    EXPECT_EQ(readBlock(name, "DATA"), std::vector<uint8_t>());
    SharedMemoryBlock data(OnlineCell::blockId(name, "DATA"));
    // Builds the expected capacity as OnlineData does: an old buffer of the same type, resized to
    // the definition's data length.
    auto old = k6200::createOldDataBuffer(k6200::DataTypeSpec);
    old->resize(static_cast<uint32_t>(spectrum.node->content.measurement()->params.getDataLength()));
    EXPECT_EQ(data.capacity(), static_cast<int32_t>(old->getByteSize()));
}

TEST_F(OnlineCellTest, SecondProcessReadsHeadAndDataOfTheLatestResult)
{
    auto spectrum = online_test::makeMeasurement(17, k6200::DataTypeSpec);
    const std::string name = cellName("saved");
    auto cell = makeCell(spectrum.buffer.get(), name);
    online_test::storeArrays(*spectrum.buffer, online_test::at(60), 400, 0.25);
    cell->save();

    ChildProcess reader([&](ChildProcess&) {
        // The reader makes its own mutex object from the name alone, as a separate program has to.
        platform::NamedMutex group(OnlineCell::groupMutexName(name));
        if (!group.lock()) {
            return false;
        }
        auto status = readBlock(name, "STATUS");
        auto head = readBlock(name, "HEAD");
        auto data = readBlock(name, "DATA");
        group.unlock();
        // The size is checked before fields are picked out by offset, so the reads below stay
        // inside the 131 header bytes.
        if (!status || !head || !data || head->size() != 131) {
            return false;
        }
        FILETIME expected = online_test::at(60);
        uint32_t second[2];
        std::memcpy(second, head->data() + 12, 8);
        // Offset 12 holds the 8-byte time stamp, compared as its low and high halves. The other
        // offsets are 0 for the node id, 53 for the value count, 57 for the data size and 61 for
        // the status. Here 400 lines of 8 bytes make a data size of 3200.
        double firstLine = 0.0;
        std::memcpy(&firstLine, data->data(), 8);
        return int32At(*status, 0) == 1 && int32At(*head, 0) == 17 && second[0] == expected.dwLowDateTime
            && second[1] == expected.dwHighDateTime && int32At(*head, 53) == 400
            && int32At(*head, 57) == static_cast<int32_t>(data->size()) && int32At(*head, 61) == 0
            && data->size() == 400 * 8 && firstLine == 0.25;
    });
    EXPECT_EQ(reader.join(), 0);
}

// Both cells save an overloaded result. The spectrum's header must drop to no values and no bytes
// yet keep the status, while the single wideband value is published in full.
TEST_F(OnlineCellTest, FaultyResultsAreWithheldUnlessTheyAreSingleValues)
{
    auto spectrum = online_test::makeMeasurement(17, k6200::DataTypeSpec);
    auto overall = online_test::makeMeasurement(16, k6200::DataTypeWideband);
    const std::string spectrumName = cellName("spectrum");
    const std::string overallName = cellName("overall");
    auto spectrumCell = makeCell(spectrum.buffer.get(), spectrumName);
    auto overallCell = makeCell(overall.buffer.get(), overallName);

    // This good result has to come first: it fills DATA with 1.5, so the check below can tell that
    // the faulty 9.0 values were never written.
    online_test::storeArrays(*spectrum.buffer, online_test::at(0), 100, 1.5);
    spectrumCell->save();
    online_test::storeArrays(*spectrum.buffer, online_test::at(5), 100, 9.0, ResultStatus::Overload1);
    spectrumCell->save();
    auto head = readBlock(spectrumName, "HEAD");
    ASSERT_TRUE(head);
    EXPECT_EQ(int32At(*head, 53), 0);
    EXPECT_EQ(int32At(*head, 57), 0);
    EXPECT_EQ(int32At(*head, 61), static_cast<int32_t>(ResultStatus::Overload1));
    auto data = readBlock(spectrumName, "DATA");
    ASSERT_TRUE(data);
    double line = 0.0;
    std::memcpy(&line, data->data(), 8);
    EXPECT_EQ(line, 1.5) << "the previous result's data stay";

    online_test::storeValue(*overall.buffer, online_test::at(5), 4.0, ResultStatus::Overload1);
    overallCell->save();
    head = readBlock(overallName, "HEAD");
    ASSERT_TRUE(head);
    EXPECT_EQ(int32At(*head, 53), 1);
    EXPECT_EQ(int32At(*head, 57), 8);
}

TEST_F(OnlineCellTest, TypesWithoutAnOldLayoutGetNoCell)
{
    int refused = 0;
    for (auto type : { k6200::DataTypeCrossSpec, k6200::DataTypeZelt2, k6200::DataTypeRecord, k6200::DataTypeIrTemperature }) {
        auto m = online_test::makeMeasurement(20, type);
        // A type for which the helper makes no buffer cannot be tried and is not counted.
        if (!m.buffer) {
            continue;
        }
        // Counted so that the test cannot pass by skipping every type; at least two must have
        // reached the constructor.
        ++refused;
        try {
            makeCell(m.buffer.get(), cellName("none"));
            ADD_FAILURE() << type;
        } catch (const std::runtime_error& e) {
            // The exact text shows that OnlineData refused the type, and not a later step such as
            // making the mutex or a block.
            EXPECT_STREQ(e.what(), "OnlineData: unknown data buffer");
        }
    }
    EXPECT_GE(refused, 2);
    EXPECT_THROW(makeCell(nullptr, cellName("null")), std::runtime_error);
}

// The steps are forced into order: the reader locks and signals, the parent starts the save and
// waits for its log line, and only then lets the reader look. The reader must still find status 0
// and an empty HEAD, and after it unlocks the save completes with status 1.
TEST_F(OnlineCellTest, ReaderHoldingTheGroupMutexHoldsUpTheSave)
{
    testing_support::LogCapture log;
    auto overall = online_test::makeMeasurement(16, k6200::DataTypeWideband);
    const std::string name = cellName("group");
    // The logged line shows that a save has begun: it comes just before the save takes the mutex.
    bool& logSaves = ModuleSettings::live().log.logOpcSaves;
    // The cell copies this setting when it is made, so it needs to be on only around makeCell and
    // can be restored before the save.
    const bool wasLogging = logSaves;
    logSaves = true;
    auto cell = makeCell(overall.buffer.get(), name);
    logSaves = wasLogging;
    ChildProcess reader([&](ChildProcess& self) {
        platform::NamedMutex group(OnlineCell::groupMutexName(name));
        bool ok = group.lock();
        self.signal();
        self.await();
        // The save has begun; while this reader holds the mutex it must not have written.
        auto status = readBlock(name, "STATUS");
        auto head = readBlock(name, "HEAD");
        ok = ok && status && int32At(*status, 0) == 0 && head && head->empty();
        // Unlocking stands first in the expression so that it happens even when ok is already
        // false; otherwise the saver could stay blocked.
        return group.unlock() && ok;
    });
    ASSERT_TRUE(reader.await());
    online_test::storeValue(*overall.buffer, online_test::at(1), 2.0);
    // save() blocks until the reader unlocks, so it needs its own thread; this one still has to
    // signal the reader.
    std::thread saver([&] { cell->save(); });
    // An EXPECT, because an ASSERT would return with the thread still joinable, and destroying
    // such a std::thread ends the program.
    EXPECT_TRUE(testing_support::waitUntil([&] { return log.contains("OnlineCell 16 saving"); }));
    reader.signal();
    EXPECT_EQ(reader.join(), 0) << "the save must wait for the reader";
    saver.join();
    auto status = readBlock(name, "STATUS");
    ASSERT_TRUE(status);
    EXPECT_EQ(int32At(*status, 0), 1);
}

TEST_F(OnlineCellTest, DestroyedCellIsWithdrawnForReaders)
{
    auto overall = online_test::makeMeasurement(16, k6200::DataTypeWideband);
    const std::string name = cellName("gone");
    auto cell = makeCell(overall.buffer.get(), name);
    SharedMemoryBlock head(OnlineCell::blockId(name, "HEAD"));
    // Opened before the cell goes, to show that a reader already attached sees the withdrawal too.
    // The STATUS check below covers a reader that comes later.
    ASSERT_TRUE(head.open(SharedMemoryBlock::Read));
    cell.reset();
    EXPECT_EQ(head.isInitialised(), 0);
    EXPECT_FALSE(readBlock(name, "STATUS"));
}

} // namespace
