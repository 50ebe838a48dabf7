/*
 * Checks how a node number and a project folder are joined into the data, records, ref and notices
 * paths of a node, with the number padded to five digits.
 */
#include "core/project/NodeFiles.h"

#include <gtest/gtest.h>

using namespace k6200;

TEST(NodeFiles, NamesFromTheNodeNumber)
{
    struct Case {
        uint32_t id;
        const wchar_t* data;
        const wchar_t* records;
        const wchar_t* ref;
        const wchar_t* notices;
    };
    const Case cases[] = {
        { 7, L"P:/Plant/Data_00007.bin", L"P:/Plant/Records_00007", L"P:/Plant/Ref_00007.bin",
            L"P:/Plant/Notices_00007.txt" },
        { 0, L"P:/Plant/Data_00000.bin", L"P:/Plant/Records_00000", L"P:/Plant/Ref_00000.bin",
            L"P:/Plant/Notices_00000.txt" },
        { 99999, L"P:/Plant/Data_99999.bin", L"P:/Plant/Records_99999", L"P:/Plant/Ref_99999.bin",
            L"P:/Plant/Notices_99999.txt" },
        // Five digits are a minimum, not a limit.
        { 123456, L"P:/Plant/Data_123456.bin", L"P:/Plant/Records_123456", L"P:/Plant/Ref_123456.bin",
            L"P:/Plant/Notices_123456.txt" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dataFilePath(c.id, L"P:/Plant"), c.data);
        // Records are kept in a folder, so this name has no extension.
        EXPECT_EQ(recordsFolderPath(c.id, L"P:/Plant"), c.records);
        EXPECT_EQ(refFilePath(c.id, L"P:/Plant"), c.ref);
        EXPECT_EQ(noticesFilePath(c.id, L"P:/Plant"), c.notices);
    }
    // An empty folder gives the bare file name; a leading slash would turn it into a path from the
    // file system's root.
    EXPECT_EQ(dataFilePath(12, L""), L"Data_00012.bin");
}
