/*
 * Checks which folders a batch takes up, the order in which it hands them to its callback, and how
 * a stop request interrupts it. The fixture builds real record folders in a temporary directory
 * and logs each callback as "folder|name" in one shared list, which the tests compare with the
 * expected calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/records/RecordBatch.h"
#include "core/records/RecordFolder.h"
#include "platform/FsPath.h"
#include "testing/TempDir.h"

using namespace k6200;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

class RecordBatchTest : public ::testing::Test {
protected:
    std::wstring root() const { return platform::widePath(dir.path()); }

    // A failed ASSERT here leaves only this helper, as it returns void; the calling test runs on
    // without the record.
    void makeRecord(const std::wstring& name, size_t dataBytes)
    {
        ASSERT_EQ(createRecord(root(), name), 0);
        writeBytes(platform::fsPath(root() + L"/" + name + L"/data"), std::vector<unsigned char>(dataBytes, 7));
    }

    RecordBatch batch()
    {
        // The callback captures the fixture, so a batch must not outlive the test that made it. It
        // reports failure on purpose, to show that the batch moves on regardless.
        return RecordBatch(root(), [this](std::wstring_view folder, std::wstring_view name) {
            opened.emplace_back(std::wstring(folder) + L"|" + std::wstring(name));
            return false;
        });
    }

    TempDir dir;
    std::vector<std::wstring> opened;
};

TEST_F(RecordBatchTest, TakesRecordsWithDataInNameOrder)
{
    makeRecord(L"beta", 16);
    makeRecord(L"Alpha", 16);
    // An empty "data" file keeps a record out just as a missing one does.
    makeRecord(L"gamma", 0);
    ASSERT_EQ(createRecord(root(), L"delta"), 0); // no "data" at all
    std::filesystem::create_directory(dir.path() / "no header");
    writeBytes(dir.path() / "old.rec", { 1, 2, 3 });

    RecordBatch records = batch();
    EXPECT_EQ(records.names(), (std::vector<std::wstring> { L"Alpha", L"beta" }));

    // A record that fails to open still counts as done.
    EXPECT_TRUE(records.openNext());
    EXPECT_TRUE(records.openNext());
    EXPECT_FALSE(records.openNext());
    EXPECT_EQ(opened, (std::vector<std::wstring> { root() + L"|Alpha", root() + L"|beta" }));
}

TEST_F(RecordBatchTest, EmptyOrMissingFolderGivesAnEmptyBatch)
{
    EXPECT_FALSE(batch().openNext());
    RecordBatch missing(root() + L"/none", [](std::wstring_view, std::wstring_view) { return true; });
    EXPECT_TRUE(missing.names().empty());
    EXPECT_FALSE(missing.openNext());
}

TEST_F(RecordBatchTest, StopEndsTheBatchOnceAndKeepsTheRest)
{
    makeRecord(L"r1", 8);
    makeRecord(L"r2", 8);
    makeRecord(L"r3", 8);
    RecordBatch records = batch();
    ASSERT_TRUE(records.openNext());

    records.requestStop();
    EXPECT_FALSE(records.openNext());
    // The stopped call opened nothing, so the index still points at r2 and no record is skipped.
    EXPECT_EQ(records.nextIndex(), 1u);

    // The request is used up: a further call continues with the remaining records.
    EXPECT_TRUE(records.openNext());
    EXPECT_EQ(opened.back(), root() + L"|r2");
}

} // namespace
