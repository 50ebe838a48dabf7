/*
 * Exercises a list of limited size that keeps the latest entry last, once with plain numbers and
 * once with records that are equal when their ident is.
 */
#include "core/settings/RecentList.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<double> itemsOf(const RecentList<double>& list)
{
    std::vector<double> items;
    for (int i = 0; i < list.count(); ++i) {
        items.push_back(*list.at(i));
    }
    return items;
}

// Compares like a bearing record: by identity, not by the note it carries.
struct Record {
    int ident;
    std::string note;
    bool equals(const Record& other) const { return ident == other.ident; }
};

} // namespace

TEST(RecentList, MovesAFoundItemToTheEndAndDropsTheOldestWhenFull)
{
    RecentList<double> list(3);
    for (double value : { 1.0, 2.0, 3.0 }) {
        list.addValue(value);
    }
    // 2 is already held, so it moves to the end and nothing is dropped. The 4 added next finds the
    // list full and pushes out 1, the entry at the front.
    list.addValue(2.0);
    EXPECT_EQ(itemsOf(list), (std::vector<double> { 1.0, 3.0, 2.0 }));
    list.addValue(4.0);
    EXPECT_EQ(itemsOf(list), (std::vector<double> { 3.0, 2.0, 4.0 }));
    EXPECT_EQ(list.at(-1), nullptr);
    EXPECT_EQ(list.at(3), nullptr);
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.capacity(), 3);
}

TEST(RecentList, RecordsKeepTheirStoredCopy)
{
    RecentList<Record> list(10);
    EXPECT_EQ(list.addBearing(nullptr), nullptr);
    Record first { 7, "first" };
    Record* stored = list.addBearing(&first);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &first);
    Record other { 8, "other" };
    list.addBearing(&other);
    Record again { 7, "changed" };
    // The ident 7 matches, so the stored record moves behind 8 and keeps its address and its note.
    EXPECT_EQ(list.addBearing(&again), stored);
    EXPECT_EQ(list.at(1)->note, "first");
    EXPECT_EQ(list.count(), 2);
}
