/*
 * Checks the profile menu built from a folder of .cfg files, and the row preselected in it, with
 * no current profile, with an existing one and with one whose file is missing.
 */
#include "ui/model/ProfileItems.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/TempDir.h"

TEST(ProfileItems, CurrentProfileGetsItsSaveItemAndTheSelection)
{
    testing_support::TempDir dir;
    for (const char* name : { "winter.cfg", "Bearings.cfg" })
        std::ofstream(dir.path() / name) << "x";
    const std::wstring folder = dir.path().wstring();

    const std::vector<ProfileItem> none = profileItems(L"", folder);
    // Two fixed rows, the second of them Factory, come before the two files, which are sorted by
    // name and lose their extension.
    ASSERT_EQ(none.size(), 4u);
    EXPECT_EQ(none[0].id, profileitem::SaveAsNew);
    EXPECT_EQ(none[2].label, L"Bearings");
    EXPECT_EQ(none[3].label, L"winter");
    EXPECT_EQ(profileItemToSelect(none, L""), 1); // Factory

    const std::vector<ProfileItem> current = profileItems(L"winter", folder);
    // The save item for the current profile goes in front and moves the rest down by one: Factory
    // to 2, winter to 4.
    ASSERT_EQ(current.size(), 5u);
    EXPECT_EQ(current[0].label, L"Save settings to winter");
    EXPECT_EQ(current[0].id, profileitem::SaveToCurrent);
    EXPECT_EQ(profileItemToSelect(current, L"winter"), 4);
    // A current profile whose file went: Factory.
    EXPECT_EQ(profileItemToSelect(profileItems(L"gone", folder), L"gone"), 2);
}
